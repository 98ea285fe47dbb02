/*
 * Builds the gallery's statistics pages by running fixture replies through the app's own parsers
 * and widgets. buildStatsBlock picks a builder by name and puts it in one of two lazy containers:
 * StatsLazyPage for blocks stacked in a scrolling column, StatsLazyView for a single whole view.
 * Both wait for an allocation at which the window's width is known and then build once from an
 * idle callback, because the widgets take their sizes from a Responsive made from that width. The
 * exam fixtures are created inside the builders, so no reply is parsed before that moment.
 */
#include "stats_blocks.h"

#include <gtkmm.h>

#include <fmt/format.h>

#include "core/theme/app_theme.h"
#include "core/widgets/canvas.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/responsive_widgets.h"
#include "features/screens/simulations/models/my_sim_view.h"
#include "features/screens/simulations/widgets/history/my_sim/my_sim_blocks.h"
#include "features/screens/simulations/widgets/history/room/room_blocks.h"
#include "features/screens/simulations/widgets/history/ui/stats_charts.h"
#include "features/screens/simulations/widgets/history/ui/stats_ui.h"
#include "stats_fixtures.h"

namespace pexaro::gallery {

namespace {

using namespace stats_colours;
using StatsBuilder = std::function<void(OverlayHost&, Gtk::Box&, const Responsive&)>;

// Builds its content once the window's width is known, as the history screen's tabs do.
class StatsLazyPage : public Gtk::ScrolledWindow {
 public:
  // The host is kept by reference and handed to the builder later, so it has to outlive the page.
  // statsPage sees to this by making the page the content of that same host.
  StatsLazyPage(OverlayHost& host, StatsBuilder builder)
      : host_(host), builder_(std::move(builder)) {
    set_name("stats-page");
    set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    column_.set_name("stats-page-column");
    column_.set_border_width(16);
    add(column_);
    // Runs before the scroller's own drawing, so the colour lies under the content; returning
    // false lets that drawing go on.
    signal_draw().connect(
        [](const Cairo::RefPtr<Cairo::Context>& cr) {
          canvas::setColour(cr->cobj(), palette::kPageBackground);
          cr->paint();
          return false;
        },
        false);
  }

 protected:
  // The width may still be unknown at an early allocation, so the test is repeated at each one
  // until it is positive. built_ is set before the callback is queued: further allocations,
  // including those caused by the new children, then return early and the content is not built
  // twice.
  void on_size_allocate(Gtk::Allocation& a) override {
    Gtk::ScrolledWindow::on_size_allocate(a);
    if (built_ || windowMetricsOf(*this).width <= 0) return;
    built_ = true;
    // Adding children here directly would ask for a new layout in the middle of the current one,
    // so the build waits for the main loop. The metrics are read again inside, since the width may
    // have changed by then.
    Glib::signal_idle().connect_once([this] {
      const Responsive r(windowMetricsOf(*this));
      builder_(host_, column_, r);
      // In GTK 3 new widgets start hidden, and these are made after the page itself was shown, so
      // without this call the page would stay blank.
      show_all();
    });
  }

 private:
  OverlayHost& host_;
  StatsBuilder builder_;
  // A plain member and not a managed widget: the page itself destroys it, and it must not be
  // deleted by others.
  Gtk::Box column_{Gtk::ORIENTATION_VERTICAL, 0};
  bool built_ = false;
};

// The page gets a reference to the host before the host is returned. That stays valid, because
// moving the unique_ptr does not move the object it points to.
std::unique_ptr<Gtk::Widget> statsPage(StatsBuilder builder) {
  auto host = std::make_unique<OverlayHost>();
  host->setContent(*Gtk::make_managed<StatsLazyPage>(*host, std::move(builder)));
  return host;
}

// The gap goes in front of a block and is left out for the first, so a column neither starts nor
// ends with one: three blocks get two gaps.
void addBlock(Gtk::Box& column, const Responsive& r, Gtk::Widget& w, bool first = false) {
  if (!first) column.pack_start(*statsGap(r), Gtk::PACK_SHRINK);
  column.pack_start(w, Gtk::PACK_SHRINK);
}

Gtk::Box* vbox(int spacing = 8) {
  return Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, spacing);
}

// Shows the statistics parts with values typed in place, so this page does not change with the
// fixtures. The unnamed host parameter is there only to fit StatsBuilder.
void kitPage(OverlayHost&, Gtk::Box& column, const Responsive& r) {
  auto* head = vbox();
  head->pack_start(*Gtk::make_managed<StatsPanelHeader>(
                       r, "Como você foi por assunto", std::string("6 assuntos desta prova"),
                       0xE373, kPurple, Gtk::make_managed<StatsDeltaChip>(r, 7, " pontos")),
                   Gtk::PACK_SHRINK);
  auto* chips = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  // These two chips differ only in the last flag, so the same drop of 3 seconds can be compared
  // under both settings. The chip after them covers a change of 0.
  chips->pack_start(*Gtk::make_managed<StatsDeltaChip>(r, -3, "s", true), Gtk::PACK_SHRINK);
  chips->pack_start(*Gtk::make_managed<StatsDeltaChip>(r, -3, "s", false), Gtk::PACK_SHRINK);
  chips->pack_start(*Gtk::make_managed<StatsDeltaChip>(r, 0, " pontos", false, true),
                    Gtk::PACK_SHRINK);
  chips->pack_start(*Gtk::make_managed<StatsChip>(r, "Cinemática", kGreen, 0xE06C),
                    Gtk::PACK_SHRINK);
  chips->pack_start(*Gtk::make_managed<StatsChip>(r, "Óptica", kRed, 0xE1B2), Gtk::PACK_SHRINK);
  head->pack_start(*chips, Gtk::PACK_SHRINK);
  head->pack_start(*StatsTakeaway::attention(r, "Seu ponto mais fraco foi Dinâmica: 1 de 4.",
                                             std::string("É por aí que vale começar a revisão.")),
                   Gtk::PACK_SHRINK);
  head->pack_start(*StatsTakeaway::good(r, "Cinemática foi seu forte: 3 de 4."), Gtk::PACK_SHRINK);
  head->pack_start(
      *StatsTakeaway::neutral(r, "Seu ritmo de leitura foi de 64s por questão.",
                              std::string("Isso é 7s mais rápido que o seu ritmo de costume.")),
      Gtk::PACK_SHRINK);
  head->pack_start(*Gtk::make_managed<StatsSampleNote>(r), Gtk::PACK_SHRINK);
  // Bar value and texts are separate arguments that must be changed together: 3 of 4 is given as
  // 75 out of 100, as "75%" and in words. The bar after this one covers a value of 0.
  head->pack_start(*Gtk::make_managed<StatsLabeledBar>(r, "Cinemática", 75, 100, kGreen, "75%",
                                                       std::string("3 de 4 questões")),
                   Gtk::PACK_SHRINK);
  head->pack_start(*Gtk::make_managed<StatsLabeledBar>(r, "Ondulatória", 0, 100, kRed, "0%",
                                                       std::string("0 de 1 questão"), true, 1),
                   Gtk::PACK_SHRINK);
  head->pack_start(*statsLegendRow({Gtk::make_managed<StatsLegendDot>(r, kGreen, "acertou"),
                                    Gtk::make_managed<StatsLegendDot>(r, kRed, "errou"),
                                    Gtk::make_managed<StatsLegendDot>(r, kGrey, "esperado", true)}),
                   Gtk::PACK_SHRINK);
  addBlock(column, r, *Gtk::make_managed<StatsPanel>(r, *head), true);

  // The fields go by position, so the suffix has to be written even in rows whose sixth field is
  // left at its default by {}. Only the pace and room rows give a change there, -7 and 7. The
  // first three rows describe one exam and add up: 13 right, 5 wrong and 2 blank make 20.
  const std::vector<StatsMetric> metrics = {
      {0xE06C, "Acertos", "13", "de 20", kGreen, {}, " pontos", false},
      {0xE1B2, "Erros", "5", "respondidas errado", kRed, {}, " pontos", false},
      {0xE07E, "Em branco", "2", "sem resposta", kAmber, {}, " pontos", false},
      {0xE296, "Ritmo de leitura", "64s", "tempo em cima de cada questão", kLightBlue, -7, "s",
       true},
      {0xE1A4, "vs. sala", "58%", "média dos 6", kPurple, 7, " pontos", false},
      {0xE1E0, "Tempo de sobra", "18%", "do limite da prova", kGold, {}, " pontos", false},
  };
  addBlock(column, r, *Gtk::make_managed<StatsMetricStrip>(r, metrics));

  auto* faceRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  LabelStyle big;
  big.size = r.text(34);
  big.weight = 800;
  big.colour = kGold;
  auto* count = SimCountUp::percent(73, big);
  auto* lipInner = vbox(4);
  lipInner->pack_start(*statsLabel("Cartão com lábio", r.text(14), 700, kWhite), Gtk::PACK_SHRINK);
  lipInner->pack_start(*count, Gtk::PACK_SHRINK);
  faceRow->pack_start(*Gtk::make_managed<StatsLipCard>(*lipInner, kCardFace, std::nullopt, kGold,
                                                       std::nullopt, 20, 5),
                      Gtk::PACK_EXPAND_WIDGET);
  // Both cards are packed to expand, so the row's spare width is shared equally between them.
  faceRow->pack_start(
      *Gtk::make_managed<StatsInlineEmpty>(r, "Nenhuma questão registrada nesta prova.", 0xE068),
      Gtk::PACK_EXPAND_WIDGET);
  addBlock(column, r, *faceRow);
}

// A null insights pointer leaves the optional empty, which gives the view of an exam that has no
// analysis. The pointer is read only during the call.
MySimView galleryView(const Json& room, const Json* insights) {
  std::optional<SoloInsights> ins;
  if (insights) ins = SoloInsights::fromJson(*insights);
  return MySimView(ins, RoomStats::fromJson(room));
}

void chartsPage(OverlayHost&, Gtk::Box& column, const Responsive& r) {
  // A named variable is needed because galleryView takes its address. The solo exam feeds the
  // trend and difficulty charts, which need insights; the 90-question room feeds the two charts
  // that go question by question.
  const Json insights = statsSoloOlympiadInsights();
  const MySimView solo = galleryView(statsSoloOlympiadRoom(), &insights);
  const MySimView enem = galleryView(statsEnem90Room(), nullptr);
  // The limit is inclusive: a width of 600 gives 210 and 599 gives 170.
  const double chartHeight = r.width() >= 600 ? 210 : 170;

  auto* pace = vbox(4);
  pace->pack_start(
      *Gtk::make_managed<StatsPanelHeader>(
          r, "Ritmo de leitura, questão a questão",
          std::string("Verde acertou · vermelho errou · cinza em branco"), 0xE1E0, kLightBlue),
      Gtk::PACK_SHRINK);
  // The average is passed twice, as the number for the reference line and inside its caption, so
  // both come from the same view and agree.
  pace->pack_start(
      *Gtk::make_managed<StatsQuestionBarChart>(
          r, mySimTimePoints(enem), [](double v) { return std::to_string(statsNearest(v)) + "s"; },
          std::nullopt, static_cast<double>(enem.avgSeconds()),
          fmt::format("sua média {}s", enem.avgSeconds()), chartHeight),
      Gtk::PACK_SHRINK);
  addBlock(column, r, *Gtk::make_managed<StatsPanel>(r, *pace), true);

  // The subtitle is fixed text. Its six exams are the six trend entries of
  // statsSoloOlympiadInsights, the last of which is marked as current, so adding an entry there
  // means editing it here.
  auto* trend = vbox(4);
  trend->pack_start(
      *Gtk::make_managed<StatsPanelHeader>(
          r, "Sua evolução", std::string("6 simulados · o dourado é este"), 0xE2A5, kGold),
      Gtk::PACK_SHRINK);
  trend->pack_start(*Gtk::make_managed<StatsTrendChart>(r, mySimTrendPoints(solo), kPurple,
                                                        r.width() >= 600 ? 210 : 180, "%"),
                    Gtk::PACK_SHRINK);
  addBlock(column, r, *Gtk::make_managed<StatsPanel>(r, *trend));

  auto* diff = vbox(4);
  diff->pack_start(
      *Gtk::make_managed<StatsPanelHeader>(
          r, "Contra o esperado", std::string("Dificuldade média 5,4 de 10"), 0xE180, kGreen),
      Gtk::PACK_SHRINK);
  diff->pack_start(*Gtk::make_managed<StatsDifficultyChart>(r, mySimDifficultyBuckets(solo), 200),
                   Gtk::PACK_SHRINK);
  addBlock(column, r, *Gtk::make_managed<StatsPanel>(r, *diff, std::nullopt, kGreen));

  auto* map = vbox(4);
  map->pack_start(*Gtk::make_managed<StatsPanelHeader>(
                      r, "Mapa da prova", std::string("90 questões · toque para ver o detalhe"),
                      0xE1D0, kPurple),
                  Gtk::PACK_SHRINK);
  map->pack_start(*Gtk::make_managed<StatsQuestionGrid>(r, mySimQuestionCells(enem),
                                                        [](const QuestionCell&) {}),
                  Gtk::PACK_SHRINK);
  addBlock(column, r, *Gtk::make_managed<StatsPanel>(r, *map));

  // Covers the charts with too little data. The vector is built with a count, so it holds one
  // default point and not a point with the value 1; the difficulty chart gets no buckets at all.
  auto* empty = vbox(8);
  empty->pack_start(
      *Gtk::make_managed<StatsTrendChart>(r, std::vector<TrendPoint>(1), kPurple, 180, "%"),
      Gtk::PACK_SHRINK);
  empty->pack_start(
      *Gtk::make_managed<StatsDifficultyChart>(r, std::vector<DifficultyBucket>{}, 200),
      Gtk::PACK_SHRINK);
  addBlock(column, r, *Gtk::make_managed<StatsPanel>(r, *empty));
}

// A whole view (it scrolls itself), built once the window's width is known.
class StatsLazyView : public Gtk::Box {
 public:
  using Make = std::function<Gtk::Widget*(const Responsive&)>;
  explicit StatsLazyView(Make make) : make_(std::move(make)) {
    set_name("stats-view-page");
    signal_draw().connect(
        [](const Cairo::RefPtr<Cairo::Context>& cr) {
          canvas::setColour(cr->cobj(), palette::kPageBackground);
          cr->paint();
          return false;
        },
        false);
  }

 protected:
  // Waits and builds once in the same way as StatsLazyPage, with the flag set before the callback
  // is queued.
  void on_size_allocate(Gtk::Allocation& a) override {
    Gtk::Box::on_size_allocate(a);
    if (built_ || windowMetricsOf(*this).width <= 0) return;
    built_ = true;
    Glib::signal_idle().connect_once([this] {
      const Responsive r(windowMetricsOf(*this));
      // The result is dereferenced at once, so make_ must not return null. It should be a managed
      // widget, as those from roomViewOf and myExamOf are, so that the box takes it over.
      pack_start(*make_(r), Gtk::PACK_EXPAND_WIDGET);
      show_all();
    });
  }

 private:
  Make make_;
  bool built_ = false;
};

// The function is stored and called later, after buildStatsBlock has returned. The lambdas given
// there capture nothing, so they hold no reference that could have expired.
std::unique_ptr<Gtk::Widget> statsView(StatsLazyView::Make make) {
  auto host = std::make_unique<OverlayHost>();
  host->setContent(*Gtk::make_managed<StatsLazyView>(std::move(make)));
  return host;
}

Gtk::Widget* roomViewOf(const Responsive& r, const Json& reply) {
  return Gtk::make_managed<RoomView>(r, RoomStats::fromJson(reply));
}

// The my-exam tab: a solo exam gets the room blocks in their solo form after its own.
Gtk::Widget* myExamOf(const Responsive& r, const Json& reply, const Json* insights) {
  const MySimView view = galleryView(reply, insights);
  std::vector<Gtk::Widget*> extra;
  // An empty leaderboard counts as solo too. The fixtures write one row per member, so the
  // olympiad exam with its single student gets the extra blocks, while the rooms of six and three
  // do not.
  if (view.stats().leaderboard.size() <= 1)
    for (auto b : soloRoomBlocks(view.stats()))
      extra.push_back(roomBlockWidget(r, view.stats(), b));
  return Gtk::make_managed<MySimViewLayout>(r, view, extra);
}

}  // namespace

// Each name here needs its own branch in buildStatsBlock, which compares whole names and accepts
// no variant after them.
const std::vector<BlockInfo>& statsBlocks() {
  static const std::vector<BlockInfo> list = {
      {"stats-kit", "Estatísticas: kit de painéis"},
      {"stats-charts", "Estatísticas: gráficos"},
      {"stats-room-six", "Estatísticas: sala de seis"},
      {"stats-room-enem", "Estatísticas: sala do ENEM (90 questões)"},
      {"stats-my-exam-solo", "Estatísticas: minha prova (olimpíada, sozinha)"},
      {"stats-my-exam-room", "Estatísticas: minha prova (sala de seis)"},
      {"stats-my-exam-blank", "Estatísticas: minha prova (brancos, sem análise)"},
  };
  return list;
}

std::unique_ptr<Gtk::Widget> buildStatsBlock(const std::string& name) {
  if (name == "stats-kit") return statsPage(kitPage);
  if (name == "stats-charts") return statsPage(chartsPage);
  if (name == "stats-room-six")
    return statsView([](const Responsive& r) { return roomViewOf(r, statsSixMemberRoom()); });
  if (name == "stats-room-enem")
    return statsView([](const Responsive& r) { return roomViewOf(r, statsEnem90Room()); });
  if (name == "stats-my-exam-solo")
    return statsView([](const Responsive& r) {
      // The local outlives the call that takes its address, and myExamOf uses the pointer only
      // while it runs.
      const Json insights = statsSoloOlympiadInsights();
      return myExamOf(r, statsSoloOlympiadRoom(), &insights);
    });
  if (name == "stats-my-exam-room")
    return statsView(
        [](const Responsive& r) { return myExamOf(r, statsSixMemberRoom(), nullptr); });
  if (name == "stats-my-exam-blank")
    return statsView([](const Responsive& r) { return myExamOf(r, statsBlankRoom(), nullptr); });
  return nullptr;
}

}  // namespace pexaro::gallery
