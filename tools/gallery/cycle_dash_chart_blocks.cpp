/*
 * Builds gallery pages that show the study-cycle dashboard charts with made-up student data. A
 * block name picks a page function, which page() wraps in a scrolling CycleDashPage inside an
 * overlay host. The page function runs later, once, when the window's width is known, and packs
 * cards with charts into the column it is given. The sample data comes from fixed dates and simple
 * arithmetic, not from the clock or random numbers, so it is the same on each run.
 */
#include "cycle_dash_chart_blocks.h"

#include <gtkmm.h>

#include <functional>
#include <memory>

#include "core/theme/app_theme.h"
#include "core/widgets/canvas.h"
#include "core/widgets/charts/cartesian_chart_view.h"
#include "core/widgets/dashboard/dash_widgets.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/responsive_widgets.h"
#include "features/screens/study_cycle/dashboard/charts/adherence_chart.h"
#include "features/screens/study_cycle/dashboard/charts/breakdown_charts.h"
#include "features/screens/study_cycle/dashboard/charts/dash_chart_rules.h"

namespace pexaro::gallery {

namespace {

using Builder = std::function<void(Gtk::Box&, const Responsive&)>;

// Builds once the window's width is known, as the dashboard's views do.
class CycleDashPage : public Gtk::ScrolledWindow {
 public:
  // Horizontal scrolling is off, so the cards have to fit the window's width; extra height
  // scrolls.
  explicit CycleDashPage(Builder builder) : builder_(std::move(builder)) {
    set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    column_.set_border_width(16);
    add(column_);
    // Connected to run before the default handler (the false at the end), so the background lies
    // under the cards. The handler returns false to let normal drawing go on; true would stop it
    // and leave an empty page.
    signal_draw().connect(
        [](const Cairo::RefPtr<Cairo::Context>& cr) {
          canvas::setColour(cr->cobj(), palette::kPageBackground);
          cr->paint();
          return false;
        },
        false);
  }

 protected:
  // Waits for the first allocation with a real window width, then builds the content a single
  // time. Later resizes do not rebuild it, so the layout chosen at that moment stays.
  void on_size_allocate(Gtk::Allocation& a) override {
    Gtk::ScrolledWindow::on_size_allocate(a);
    if (built_ || windowMetricsOf(*this).width <= 0) return;
    // Set before the idle call is queued, not inside it: another allocation may arrive first and
    // would queue a second build, doubling the cards.
    built_ = true;
    // Adding widgets in the middle of an allocation would ask for a new layout while one is
    // running, so the build waits until the main loop is idle.
    Glib::signal_idle().connect_once([this] {
      const Responsive r(windowMetricsOf(*this));
      builder_(column_, r);
      // GTK 3 widgets start hidden, and these are added after the page itself was shown, so they
      // need their own call.
      show_all();
    });
  }

 private:
  Builder builder_;
  Gtk::Box column_{Gtk::ORIENTATION_VERTICAL, 16};
  bool built_ = false;
};

// The caller owns the host. The page inside is managed, so it is freed with the container that
// holds it.
std::unique_ptr<Gtk::Widget> page(Builder builder) {
  auto host = std::make_unique<OverlayHost>();
  host->setContent(*Gtk::make_managed<CycleDashPage>(std::move(builder)));
  return host;
}

// Fills in the DashCard arguments that are the same on all these pages. body is taken by
// reference, so callers pass managed widgets that live on after this call.
DashCard* card(const Responsive& r, char32_t icon, const std::string& title,
               const std::string& subtitle, Color accent, Gtk::Widget& body) {
  return Gtk::make_managed<DashCard>(r, icon, title, subtitle, accent, body, nullptr,
                                     std::function<void()>{}, true);
}

// Cards side by side on a wide window, one above the other on a narrow one.
Gtk::Box* row(const Responsive& r, std::vector<Gtk::Widget*> cards) {
  // Decided once, from the width at build time.
  const bool wide = r.width() >= 900;
  auto* box =
      Gtk::make_managed<Gtk::Box>(wide ? Gtk::ORIENTATION_HORIZONTAL : Gtk::ORIENTATION_VERTICAL,
                                  static_cast<int>(16 * r.scaleFactor()));
  // On a wide window the cards get equal widths, whatever their content asks for; stacked cards
  // keep their own heights.
  box->set_homogeneous(wide);
  for (auto* c : cards) box->pack_start(*c, wide ? Gtk::PACK_EXPAND_WIDGET : Gtk::PACK_SHRINK);
  return box;
}

// weekStart(0) is 14 December 2026 and weekStart(1) is 7 December. The cast comes first so that
// the product is worked out in 64 bits: one week is already 604,800,000,000 microseconds.
DateTime weekStart(int weeksBack) {
  // Weeks start on Monday; the current one on 14 December 2026.
  return DateTime::local(2026, 12, 14)
      .addUs(-static_cast<std::int64_t>(weeksBack) * 7 * 86400 * 1000000LL);
}

// A student's weeks: about 10 h a week against 12 h, a few hand-logged sessions, the school's
// exam week without a target, and the current week still under way.
std::vector<DashWeek> studentWeeks(int n) {
  std::vector<DashWeek> out;
  for (int i = 0; i < n; ++i) {
    // Weeks run from oldest to newest, so the last entry has back 0 and is the current one.
    const int back = n - 1 - i;
    DashWeek w;
    w.week_start = weekStart(back);
    w.is_current = back == 0;
    // Weeks more than 40 back have a lower target of 8 h. Only the year page reaches them: with 52
    // entries they are the first 11.
    w.target_seconds = back > 40 ? 8 * 3600 : 12 * 3600;
    // A repeatable scatter: the remainder runs from 0 to 16, so the share lies between 0.55 and
    // 1.10 of the target. For i = 0 it is 11, giving about 0.93, or 11.1 h of 12 h. It depends on
    // i and not on the date, so the same week differs between lists of different length.
    const double share = 0.55 + 0.55 * static_cast<double>((i * 37 + 11) % 17) / 16.0;
    w.invested_seconds = static_cast<std::int64_t>(static_cast<double>(w.target_seconds) * share);
    // Every fourth week has hand-logged time: 1 h at i = 1, 1.5 h at i = 5, half an hour at i = 9.
    w.manual_seconds = i % 4 == 1 ? 1800 + (i % 3) * 1800 : 0;
    // Replaces the values set above, so it has to come after them. Lists of fewer than 8 weeks do
    // not reach it.
    if (back == 7) {  // exam week at school: no target, little study
      w.target_seconds = 0;
      w.invested_seconds = 2 * 3600 + 900;
      w.manual_seconds = 0;
    }
    if (w.is_current) w.invested_seconds = 5 * 3600 + 1200;
    // The counts are derived after the special weeks have set their time, so they agree with it:
    // the current week's 19,200 s give 8 sessions and 6 blocks.
    w.sessions_count = w.invested_seconds / 2400;
    w.blocks_planned = 14;
    // Capped at the 14 planned: the best weeks, 47,520 s at a share of 1.10, would otherwise give
    // 15.
    w.blocks_done = std::min<std::int64_t>(14, w.invested_seconds / 3000);
    out.push_back(w);
  }
  return out;
}

// A target of 0 stands for a group without a weekly goal, as groupsPage uses it.
DashGroup group(std::string id, std::string label, std::string colour, std::string icon,
                std::int64_t invested, std::int64_t target) {
  DashGroup g;
  g.group_id = std::move(id);
  g.label = std::move(label);
  g.color_hex = std::move(colour);
  g.icon_name = std::move(icon);
  g.is_active = true;
  g.invested_seconds = invested;
  g.target_seconds = target;
  return g;
}

// The first group is past its target (14 h 20 min of 12 h) and the others are below theirs, so the
// chart shows both cases.
std::vector<DashGroup> studentGroups() {
  return {group("g-enem", "ENEM 2027", "#8B45A3", "graduation", 14 * 3600 + 1200, 12 * 3600),
          group("g-obmep", "OBMEP 2ª fase", "#29B6F6", "sigma", 5 * 3600 + 2400, 8 * 3600),
          group("g-fuvest", "Fuvest 1ª fase", "#ECC855", "book", 2 * 3600 + 600, 6 * 3600),
          group("g-redacao", "Redação semanal", "#4CAF50", "pen", 5400, 2 * 3600)};
}

DashIntent intent(std::string name, std::int64_t seconds) {
  DashIntent i;
  i.intent = std::move(name);
  i.seconds = seconds;
  return i;
}

// The names are keys without accents, not display text. The times run from 40 minutes to 9 h 20
// min, so small shares are seen next to large ones.
std::vector<DashIntent> studentIntents() {
  return {intent("questoes", 9 * 3600 + 1200),
          intent("teoria", 6 * 3600 + 600),
          intent("revisao", 3 * 3600 + 300),
          intent("simulado", 4 * 3600 + 1800),
          intent("correcao", 4500),
          intent("resumo", 2400)};
}

// days is passed in and not worked out from date, so the two must be kept in step by hand. The
// calls here all count from 19 December 2026: 20 February 2027 is 63 days later, and 15 December
// 2026 is -4.
DashPace pace(std::string label, std::string colour, DateTime date, std::int64_t days,
              std::int64_t total, std::int64_t never) {
  DashPace p;
  // Must stay above the next line, which moves label away.
  p.group_id = "g-" + label;
  p.label = std::move(label);
  p.color_hex = std::move(colour);
  p.target_date = date;
  p.days_until = days;
  // 63 days give 9 weeks and 22 give 3, the remainder dropped; a date that has passed gives 0.
  p.weeks_left = days > 0 ? days / 7 : 0;
  p.topics_total = total;
  p.topics_never = never;
  // The share of topics studied at least once: 38 of 64 never touched gives 26 / 64, about 0.41.
  // With no topics it is 0 instead of a division by zero.
  p.coverage_ratio =
      total > 0 ? static_cast<double>(total - never) / static_cast<double>(total) : 0;
  return p;
}

DashSubject subject(std::string name, std::string groupLabel, std::int64_t invested,
                    std::int64_t target) {
  DashSubject s;
  // Reads name before the next line moves it.
  s.subject_id = "s-" + name;
  s.name = std::move(name);
  s.group_label = std::move(groupLabel);
  s.invested_seconds = invested;
  s.target_seconds = target;
  return s;
}

// Covers the cases a bar can meet: above target, below it, exactly on it (Redação), time without a
// target (Geografia) and a target without time (Filosofia).
std::vector<DashSubject> studentSubjects() {
  return {subject("Matemática", "ENEM 2027", 5 * 3600 + 2400, 5 * 3600),
          subject("Física", "ENEM 2027", 3 * 3600 + 600, 4 * 3600),
          subject("Combinatória", "OBMEP 2ª fase", 2 * 3600 + 2700, 3 * 3600 + 1800),
          subject("Redação", "Redação semanal", 2 * 3600, 2 * 3600),
          subject("Química", "ENEM 2027", 4800, 3 * 3600),
          subject("História", "Fuvest 1ª fase", 3000, 2 * 3600),
          subject("Geografia", "Fuvest 1ª fase", 3900, 0),
          subject("Filosofia", "ENEM 2027", 0, 3600)};
}

// The same purple as the ENEM group's #8B45A3, with full opacity in the leading FF.
constexpr Color kAccentPurple{0xFF8B45A3};

// Two charts of different density, one above the other. The week callbacks are empty: the gallery
// has no detail view to open.
void adherencePage(Gtk::Box& column, const Responsive& r) {
  const auto twelve = studentWeeks(12);
  auto* chart = Gtk::make_managed<AdherenceChart>(r, twelve, false, [](const DashWeek&) {});
  // The tooltip of the week the student tapped.
  chart->view()->chart().track(8);
  column.pack_start(*card(r, dashcharts::kAdherenceIcon, "Meta x realizado",
                          "toque numa semana para ver o detalhe", kAccentPurple, *chart),
                    Gtk::PACK_SHRINK);
  // Four weeks, no hand-logged time and one week without target.
  auto four = studentWeeks(4);
  // Clears the 1 h that studentWeeks gives to the second week, so the chart is drawn without
  // hand-logged time.
  for (auto& w : four) w.manual_seconds = 0;
  auto* month = Gtk::make_managed<AdherenceChart>(r, four, false, [](const DashWeek&) {});
  column.pack_start(
      *card(r, dashcharts::kAdherenceIcon, "Meta x realizado", "4 semanas", kAccentPurple, *month),
      Gtk::PACK_SHRINK);
}

void adherenceYearPage(Gtk::Box& column, const Responsive& r) {
  const auto year = studentWeeks(52);
  auto* all = Gtk::make_managed<AdherenceChart>(r, year, true, [](const DashWeek&) {});
  column.pack_start(*card(r, dashcharts::kAdherenceIcon, "Meta x realizado",
                          "clique numa semana · role para dar zoom", kAccentPurple, *all),
                    Gtk::PACK_SHRINK);
  // The same year zoomed to its last quarter, a week tracked and the target line hidden.
  auto* zoomed = Gtk::make_managed<AdherenceChart>(r, year, true, [](const DashWeek&) {});
  auto* view = zoomed->view();
  // The handler runs at every allocation, so it needs a memory that outlives this function; the
  // shared flag lives as long as the handler does.
  auto once = std::make_shared<bool>(false);
  // The zoom needs the plot's real size, which is known only after the view has been allocated.
  view->signal_size_allocate().connect([view, once](Gtk::Allocation&) {
    // Without this a resize would zoom in further and toggle the hidden line back on.
    if (*once) return;
    *once = true;
    auto& c = view->chart();
    const auto l = view->layoutNow();
    // Anchored at the right edge, a factor of 4 leaves 52 / 4 = 13 weeks, the last quarter named
    // in the subtitle.
    c.zoomAt(l, l.plot.right(), 4);
    // Indexes count from the start of the year, not of the zoomed part: 39 to 51 are in view, so
    // 46 is visible.
    c.track(46);
    c.toggle(2);
  });
  column.pack_start(*card(r, dashcharts::kAdherenceIcon, "Meta x realizado",
                          "1 ano · últimas 13 semanas, \"Meta\" oculta", kAccentPurple, *zoomed),
                    Gtk::PACK_SHRINK);
}

// Puts groups with targets beside groups that have none, since the chart has to show both kinds.
void groupsPage(Gtk::Box& column, const Responsive& r) {
  auto* rings = Gtk::make_managed<GroupRadialChart>(r, studentGroups(), [](const DashGroup&) {});
  auto* rowsOnly = Gtk::make_managed<GroupRadialChart>(
      r,
      std::vector<DashGroup>{group("g-livre", "Estudo livre", "#AB68C4", "brain", 4 * 3600, 0),
                             group("g-ingles", "Inglês", "#26C6DA", "languages", 2700, 0)},
      [](const DashGroup&) {});
  column.pack_start(*row(r, {card(r, dashcharts::kGroupsIcon, "Por grupo",
                                  "cada anel é a meta do grupo", Color(0xFF29B6F6), *rings),
                             card(r, dashcharts::kGroupsIcon, "Por grupo",
                                  "grupos sem meta semanal", Color(0xFF29B6F6), *rowsOnly)}),
                    Gtk::PACK_SHRINK);
}

void intentsPacePage(Gtk::Box& column, const Responsive& r) {
  // One value feeds the subtitle, the accent and the card's body, so they cannot disagree.
  const auto pace0 = pace("OBMEP 2ª fase", "#29B6F6", DateTime::local(2027, 2, 20), 63, 64, 38);
  column.pack_start(
      *row(r, {card(r, dashcharts::kIntentsIcon, "Como você estuda", "tempo por intenção do bloco",
                    Color(0xFF29B6F6), *Gtk::make_managed<IntentSplit>(r, studentIntents())),
               card(r, dashcharts::kPaceIcon, "Corrida contra o prazo", pace0.label, pace0.color(),
                    *Gtk::make_managed<PaceCard>(r, pace0))}),
      Gtk::PACK_SHRINK);
}

void pacePage(Gtk::Box& column, const Responsive& r) {
  // Four different situations: a distant date with about half the topics untouched, a near one
  // with 26 of 70 left, one that passed 4 days ago, and one with full coverage.
  const std::vector<DashPace> paces = {
      pace("ENEM 2027", "#8B45A3", DateTime::local(2027, 11, 7), 323, 180, 96),
      pace("Unicamp 1ª fase", "#FF6B35", DateTime::local(2027, 1, 10), 22, 70, 26),
      pace("Fuvest 1ª fase", "#ECC855", DateTime::local(2026, 12, 15), -4, 52, 12),
      pace("Redação semanal", "#4CAF50", DateTime::local(2027, 3, 1), 72, 14, 0),
  };
  std::vector<Gtk::Widget*> first, second;
  // The first two go in the upper row and the rest in the lower one, so each row holds two cards
  // on a wide window.
  for (std::size_t i = 0; i < paces.size(); ++i)
    (i < 2 ? first : second)
        .push_back(card(r, dashcharts::kPaceIcon, "Corrida contra o prazo", paces[i].label,
                        paces[i].color(), *Gtk::make_managed<PaceCard>(r, paces[i])));
  column.pack_start(*row(r, first), Gtk::PACK_SHRINK);
  column.pack_start(*row(r, second), Gtk::PACK_SHRINK);
}

void subjectsPage(Gtk::Box& column, const Responsive& r) {
  // Eight subjects are passed along with a 7, so the list is one longer than that number.
  column.pack_start(*row(r, {card(r, dashcharts::kSubjectsIcon, "Por matéria",
                                  "barra = tempo · traço dourado = meta", kAccentPurple,
                                  *Gtk::make_managed<SubjectRanking>(r, studentSubjects(), 7,
                                                                     [](const DashSubject&) {}))}),
                    Gtk::PACK_SHRINK);
}

// Gives each chart an empty list, to show how the cards look before a student has any data.
void emptyPage(Gtk::Box& column, const Responsive& r) {
  column.pack_start(
      *card(r, dashcharts::kAdherenceIcon, "Meta x realizado", "sem semanas", kAccentPurple,
            *Gtk::make_managed<AdherenceChart>(r, std::vector<DashWeek>{}, false,
                                               [](const DashWeek&) {})),
      Gtk::PACK_SHRINK);
  column.pack_start(
      *row(r,
           {card(r, dashcharts::kGroupsIcon, "Por grupo", "cada anel é a meta do grupo",
                 Color(0xFF29B6F6),
                 *Gtk::make_managed<GroupRadialChart>(r, std::vector<DashGroup>{},
                                                      [](const DashGroup&) {})),
            card(r, dashcharts::kIntentsIcon, "Como você estuda", "tempo por intenção do bloco",
                 Color(0xFF29B6F6), *Gtk::make_managed<IntentSplit>(r, std::vector<DashIntent>{})),
            card(r, dashcharts::kSubjectsIcon, "Por matéria",
                 "barra = tempo · traço dourado = meta", kAccentPurple,
                 *Gtk::make_managed<SubjectRanking>(r, std::vector<DashSubject>{}, 7,
                                                    [](const DashSubject&) {}))}),
      Gtk::PACK_SHRINK);
}

}  // namespace

// The list is built at the first call and lives until the program ends, so callers may keep the
// reference. Its names must match those tested in buildCycleDashChartBlock; a new page needs an
// entry in both.
const std::vector<BlockInfo>& cycleDashChartBlocks() {
  static const std::vector<BlockInfo> list = {
      {"cycle-dash-adherence", "Painel do ciclo: meta x realizado"},
      {"cycle-dash-adherence-year", "Painel do ciclo: um ano, zoom e legenda"},
      {"cycle-dash-groups", "Painel do ciclo: por grupo"},
      {"cycle-dash-intents-pace", "Painel do ciclo: intenções e prazo"},
      {"cycle-dash-pace", "Painel do ciclo: os veredictos do prazo"},
      {"cycle-dash-subjects", "Painel do ciclo: por matéria"},
      {"cycle-dash-empty", "Painel do ciclo: gráficos vazios"},
  };
  return list;
}

// Returns null for a name it does not know. A page made here is still empty; its cards appear
// after it has been placed in a window and given a size.
std::unique_ptr<Gtk::Widget> buildCycleDashChartBlock(const std::string& name) {
  if (name == "cycle-dash-adherence") return page(adherencePage);
  if (name == "cycle-dash-adherence-year") return page(adherenceYearPage);
  if (name == "cycle-dash-groups") return page(groupsPage);
  if (name == "cycle-dash-intents-pace") return page(intentsPacePage);
  if (name == "cycle-dash-pace") return page(pacePage);
  if (name == "cycle-dash-subjects") return page(subjectsPage);
  if (name == "cycle-dash-empty") return page(emptyPage);
  return nullptr;
}

}  // namespace pexaro::gallery
