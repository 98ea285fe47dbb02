/*
 * Turns a block name into a gallery page that shows the study cycle dashboard's cards over made-up
 * data. The name picks a builder closure; CdPage holds it until the window has a width, then runs
 * it once from an idle callback. The builder gets its dashboard from cdFixture, which edits
 * generated JSON and parses it with StudyCycleDashboard::fromJson, and then packs either the cards
 * or the story card into the page. Inner widgets belong to the containers they are packed into;
 * the caller owns just the outer OverlayHost.
 */
#include "cycle_dashboard_blocks.h"

#include <gtkmm.h>

#include <algorithm>
#include <functional>

#include "core/theme/app_theme.h"
#include "core/widgets/canvas.h"
#include "core/widgets/dashboard/dash_widgets.h"
#include "core/widgets/layout_blocks.h"
#include "core/widgets/matched_height_row.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/responsive_widgets.h"
#include "features/pages/debug/debug_seeds.h"
#include "features/screens/study_cycle/dashboard/cards/consistency_heatmap.h"
#include "features/screens/study_cycle/dashboard/cards/cycle_story_card.h"
#include "features/screens/study_cycle/dashboard/cards/hero_pulse.h"
#include "features/screens/study_cycle/dashboard/cards/topic_lists.h"
#include "features/screens/study_cycle/dashboard/cards/weekday_clock.h"

namespace pexaro::gallery {

namespace {

// A page that builds its content once it knows its window's width.
class CdPage : public Gtk::Box {
 public:
  using Builder = std::function<void(Gtk::Box&)>;
  explicit CdPage(Builder builder)
      : Gtk::Box(Gtk::ORIENTATION_VERTICAL), builder_(std::move(builder)) {
    // Connected ahead of the default handler (the trailing false), so the colour lies under the
    // children; returning false lets GTK go on to draw them.
    signal_draw().connect(
        [](const Cairo::RefPtr<Cairo::Context>& cr) {
          canvas::setColour(cr->cobj(), palette::kPageBackground);
          cr->paint();
          return false;
        },
        false);
  }

 protected:
  void on_size_allocate(Gtk::Allocation& a) override {
    Gtk::Box::on_size_allocate(a);
    // Allocation comes again on each resize, and the width can still be zero, so wait for a real
    // one. Setting built_ before the idle runs keeps a second allocation from queueing a second
    // build, which would pack the content twice.
    if (built_ || windowMetricsOf(*this).width <= 0) return;
    built_ = true;
    // Children are added from idle because packing asks for a new layout while this one is still
    // under way. New widgets start hidden, hence show_all().
    Glib::signal_idle().connect_once([this] {
      builder_(*this);
      show_all();
    });
  }

 private:
  Builder builder_;
  bool built_ = false;
};

// Builds one topic in the JSON shape that fromJson parses. The session count is whole blocks of
// 1500 s, rounded down: 41400 s gives 27 and 900 s gives 0. With `never` set, daysAgo is ignored
// and the last-studied date stays null.
Json cdTopic(const char* id, const char* name, const char* subject, const char* group,
             const char* colour, std::int64_t seconds, std::int64_t target, int daysAgo,
             bool never = false) {
  Json t{{"topic_id", id},
         {"name", name},
         {"subject_name", subject},
         {"group_label", group},
         {"group_color_hex", colour},
         {"invested_seconds", seconds},
         {"target_seconds", target},
         {"sessions_count", seconds / 1500},
         {"never_studied", never},
         {"last_studied_at", nullptr}};
  // The cast comes first so that the product is 64-bit: 19 days is 1,641,600,000,000 microseconds,
  // far beyond a 32-bit int.
  if (!never)
    t["last_studied_at"] =
        DateTime::now().toUtc().addUs(-std::int64_t(daysAgo) * 86400 * 1'000'000).toIso();
  return t;
}

// Twelve weeks of an ENEM and OBMEP student, with topics named as the cycle names them.
StudyCycleDashboard cdFixture() {
  // Only the two topic lists are replaced below; the rest keeps its generated values. Topic dates
  // count back from now, so they stay recent whenever the page is opened.
  Json j =
      buildFakeCycleDashboardJson(CycleDebugProfile::muito, DashboardRange::w12, DateTime::now());
  j["topics"]["top"] = Json::array({
      cdTopic("t1", "Funções do 2º grau", "Matemática", "ENEM", "#8B45A3", 41400, 3600, 1),
      cdTopic("t2", "Geometria plana: áreas e semelhança", "Geometria", "OBMEP", "#29B6F6", 33300,
              3600, 2),
      cdTopic("t3", "Cinemática vetorial", "Natureza", "ENEM", "#8B45A3", 27000, 3600, 4),
      cdTopic("t4", "Interpretação de texto", "Linguagens", "ENEM", "#8B45A3", 21600, 2700, 3),
      cdTopic("t5", "Princípio da casa dos pombos", "Combinatória", "OBMEP", "#29B6F6", 16200, 2700,
              6),
      cdTopic("t6", "Estequiometria", "Natureza", "ENEM", "#8B45A3", 9900, 2700, 9),
  });
  // Each topic is below its target, and together they cover no study at all, study days ago and
  // study today (0 days ago).
  j["topics"]["neglected"] = Json::array({
      cdTopic("n1", "Termoquímica", "Natureza", "ENEM", "#8B45A3", 0, 2700, 0, true),
      cdTopic("n2", "Congruências e restos", "Álgebra", "OBMEP", "#29B6F6", 1200, 2700, 19),
      cdTopic("n3", "Figuras de linguagem", "Linguagens", "ENEM", "#8B45A3", 900, 1800, 13),
      cdTopic("n4", "Probabilidade condicional", "Matemática", "ENEM", "#8B45A3", 600, 2700, 0),
  });
  return StudyCycleDashboard::fromJson(j);
}

// The last argument repeats the 1100 limit that cdCards uses for `wide`; change both together, or
// card and layout would disagree.
DashCard* cdCard(const Responsive& r, char32_t icon, const std::string& title,
                 const std::string& subtitle, Color accent, Gtk::Widget& body) {
  return Gtk::make_managed<DashCard>(r, icon, title, subtitle, accent, body, nullptr,
                                     std::function<void()>{}, r.width() >= 1100);
}

// Every card, or only the one named by `only` ("pulse", "clock", "heatmap", "topics").
void cdCards(Gtk::Box& column, bool empty, const std::string& only = {}) {
  const Responsive r(windowMetricsOf(column));
  const bool wide = r.width() >= 1100;
  StudyCycleDashboard d = cdFixture();
  // The lists are emptied, but the weeks stay and are only zeroed, because the pulse card below
  // reads a current week even on the empty page.
  if (empty) {
    d.weekday.clear();
    d.top.clear();
    d.neglected.clear();
    d.days.clear();
    d.summary.active_days = 0;
    for (auto& w : d.weeks) w.invested_seconds = w.blocks_done = w.blocks_planned = 0;
  }
  auto* inner = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
  auto* shell = Gtk::make_managed<ContentShell>(*inner);
  shell->set_vexpand(true);
  column.pack_start(*shell, Gtk::PACK_EXPAND_WIDGET);
  const DashWeek* current = d.currentWeek();
  auto* pulse =
      cdCard(r, cycleicons::kPulseCard, "Pulso da semana",
             "semana de " + fmtDayMonth(localDashDate(current->week_start)), Color(0xFF8B45A3),
             *Gtk::make_managed<HeroPulse>(r, *current, d.streak, wide));
  auto* clock = cdCard(r, cycleicons::kWeekday, "Ritmo da semana",
                       wide ? "média por dia ativo" : "média por dia ativo · toque num raio",
                       Color(0xFFECC855), *Gtk::make_managed<WeekdayClock>(r, d.weekday));
  auto* heat =
      cdCard(r, cycleicons::kConsistencyCard, "Consistência",
             std::to_string(d.summary.active_days) +
                 (wide ? " dias com estudo · clique num dia" : " dias com estudo no período"),
             Color(0xFFAB68C4),
             *Gtk::make_managed<ConsistencyHeatmap>(r, d.days, d.range_from, d.today, wide,
                                                    [](const DashDay&) {}));
  auto* neglected = cdCard(r, cycleicons::kNeglectedCard, "Precisa de atenção",
                           "com meta esta semana e pouco tempo", Color(0xFFFFA726),
                           *Gtk::make_managed<NeglectedTopicsList>(r, d.neglected, [] {}));
  auto* top = cdCard(r, cycleicons::kTopTopicsCard, "Onde você mais investiu",
                     "tempo acumulado desde o começo", Color(0xFFECC855),
                     *Gtk::make_managed<TopTopicsList>(r, d.top));
  // All five cards exist by now, whichever was asked for. A managed widget is freed by its parent,
  // and those not picked never get one, so they are deleted by hand. An unknown name would pick
  // none and leave the column empty.
  if (!only.empty()) {
    std::vector<Gtk::Widget*> picked;
    if (only == "pulse") picked = {pulse};
    if (only == "clock") picked = {clock};
    if (only == "heatmap") picked = {heat};
    if (only == "topics") picked = {top, neglected};
    for (Gtk::Widget* w : std::vector<Gtk::Widget*>{pulse, heat, clock, neglected, top})
      if (std::find(picked.begin(), picked.end(), w) == picked.end()) delete w;
    for (Gtk::Widget* w : picked) inner->pack_start(*w, Gtk::PACK_SHRINK);
    return;
  }
  if (wide) {
    auto* first = Gtk::make_managed<MatchedHeightRow>(std::vector<int>{5, 3}, 16);
    first->append(*pulse);
    first->append(*clock);
    inner->pack_start(*first, Gtk::PACK_SHRINK);
    inner->pack_start(*heat, Gtk::PACK_SHRINK);
    auto* last = Gtk::make_managed<MatchedHeightRow>(std::vector<int>{4, 3}, 16);
    last->append(*top);
    last->append(*neglected);
    inner->pack_start(*last, Gtk::PACK_SHRINK);
    return;
  }
  // Narrow windows get one column, with the heat map ahead of the clock and the neglected topics
  // ahead of the top ones.
  for (Gtk::Widget* w : std::vector<Gtk::Widget*>{pulse, heat, clock, neglected, top})
    inner->pack_start(*w, Gtk::PACK_SHRINK);
}

void cdStory(Gtk::Box& column) {
  auto* card = Gtk::make_managed<CycleStoryCard>(
      cdFixture(), DashboardRange::w12, std::string("Ana Beatriz Souza"), std::string("anabia"));
  card->set_vexpand(true);
  card->set_margin_top(16);
  card->set_margin_bottom(16);
  column.pack_start(*card, Gtk::PACK_EXPAND_WIDGET);
}

}  // namespace

const std::vector<BlockInfo>& cycleDashboardBlocks() {
  // These names must match the tests in buildCycleDashboardBlock, or a listed block would build
  // nothing.
  static const std::vector<BlockInfo> list = {
      {"cycle-dash-cards", "Painel do Ciclo: pulso, ritmo, consistência e conteúdos"},
      {"cycle-dash-pulse", "Painel do Ciclo: pulso da semana"},
      {"cycle-dash-clock", "Painel do Ciclo: ritmo da semana"},
      {"cycle-dash-heatmap", "Painel do Ciclo: consistência"},
      {"cycle-dash-topics", "Painel do Ciclo: onde investiu e precisa de atenção"},
      {"cycle-dash-empty", "Painel do Ciclo: cartões sem estudo"},
      {"cycle-dash-story", "Painel do Ciclo: cartão para compartilhar"},
  };
  return list;
}

std::unique_ptr<Gtk::Widget> buildCycleDashboardBlock(const std::string& name) {
  CdPage::Builder b;
  if (name == "cycle-dash-cards") b = [](Gtk::Box& c) { cdCards(c, false); };
  // The prefix and part are joined to match: "cycle-dash-heatmap" fits "heatmap". The closure
  // keeps its own string, as it runs only after this function has returned.
  for (const char* part : {"pulse", "clock", "heatmap", "topics"})
    if (name == std::string("cycle-dash-") + part)
      b = [only = std::string(part)](Gtk::Box& c) { cdCards(c, false, only); };
  if (name == "cycle-dash-empty") b = [](Gtk::Box& c) { cdCards(c, true); };
  if (name == "cycle-dash-story") b = cdStory;
  // No test matched, so the name is unknown.
  if (!b) return nullptr;
  auto host = std::make_unique<OverlayHost>();
  host->setContent(*Gtk::make_managed<CdPage>(b));
  return host;
}

}  // namespace pexaro::gallery
