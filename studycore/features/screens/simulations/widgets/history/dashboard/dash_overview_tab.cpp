/*
 * Shows a user's whole exam record on one page and lets them export it as a workbook. buildView
 * picks a loading, error, empty or content view from the controller's state, and for content
 * layout arranges the panels made by the ov functions and habitPanel. The export runs as a
 * coroutine that shares the exporting_ flag with habitPanel: it changes the flag and asks for a
 * rebuild, and the next build draws the button as busy or ready. Taps on recent exams leave
 * through the open_ callback given at construction.
 */
#include "features/screens/simulations/widgets/history/dashboard/dash_overview_tab.h"

#include <fmt/format.h>
#include <gtkmm/flowbox.h>
#include <gtkmm/flowboxchild.h>

#include "core/platform/desktop_glue.h"
#include "core/time/clock.h"
#include "core/utils/app_message.h"
#include "core/utils/app_message_queue.h"
#include "core/widgets/canvas.h"
#include "core/widgets/kit_widgets.h"
#include "features/screens/simulations/services/simulation_export_service.h"
#include "features/screens/simulations/widgets/history/dashboard/dash_rules.h"
#include "features/screens/simulations/widgets/history/room/room_blocks.h"
#include "features/screens/simulations/widgets/history/ui/history_states.h"
#include "features/screens/simulations/widgets/history/ui/stats_charts.h"
#include "features/screens/simulations/widgets/history/ui/stats_hero.h"
#include "features/screens/simulations/widgets/history/ui/stats_ui.h"
#include "features/screens/simulations/widgets/shared/sim_kit.h"

namespace pexaro {

namespace {

using namespace stats_colours;

constexpr char32_t kOvIconClock = 0xE1BF, kOvIconExams = 0xE086, kOvIconAvg = 0xE180,
                   kOvIconBest = 0xE373, kOvIconTime = 0xE087, kOvIconEvolution = 0xE191,
                   kOvIconOlympiad = 0xE36F, kOvIconRecent = 0xE1F5, kOvIconFlame = 0xE0D2,
                   kOvIconDownload = 0xE0B2, kOvIconChevron = 0xE06F, kOvFolderIcon = 0xE247;

Gtk::Widget* ovEnter(Gtk::Widget& child, int index, double dy = 16) {
  return Gtk::make_managed<SimEntrance>(child, index, dy);
}

Gtk::Widget* ovPanel(const Responsive& r, Gtk::Widget& content) {
  return Gtk::make_managed<StatsPanel>(r, content);
}

Gtk::Widget* ovCareerHero(const Responsive& r, const IndividualStats& s) {
  StatsResultHeroArgs a;
  a.scorePct = s.summary.accuracyPct;
  a.correct = s.summary.totalCorrect;
  a.total = s.summary.totalQuestions;
  a.headline = careerHeadline(s.summary.totalSimulations);
  a.subtitle = careerSubtitle(s.summary);
  // An average time of zero means there is nothing to tell, so the hero then gets no time fact
  // instead of a zero duration.
  if (s.summary.avgTimeSeconds > 0)
    a.facts.push_back(
        {kOvIconClock, formatDuration(s.summary.avgTimeSeconds) + " por prova", kLightBlue});
  auto* hero = Gtk::make_managed<StatsResultHero>(r, a);
  hero->set_name("overview-career-hero");
  return hero;
}

// The average shown here is avgScore, a different field from the accuracyPct that the hero shows
// beside its correct and total counts. The two percentages on the page may therefore differ.
Gtk::Widget* ovMetrics(const Responsive& r, const IndividualSummary& s) {
  std::vector<StatsMetric> m;
  m.push_back(statsMetric(kOvIconExams, "Simulados", std::to_string(s.totalSimulations),
                          "finalizados", kPurple));
  m.push_back(statsMetric(kOvIconAvg, "Nota média", fmt::format("{}%", s.avgScore),
                          "média das provas", statsScoreColor(s.avgScore)));
  m.push_back(
      statsMetric(kOvIconBest, "Melhor", fmt::format("{}%", s.bestScore), "seu recorde", kGold));
  m.push_back(statsMetric(kOvIconTime, "Tempo total", formatDuration(s.totalTimeSeconds),
                          "em simulados", kLightBlue));
  return Gtk::make_managed<StatsMetricStrip>(r, m, 148);
}

// Gives day and month in the machine's local time zone, day first: 7 March becomes "07/03".
// Milliseconds are cut to whole seconds, which cannot matter for a date. The result is an empty
// string when GLib cannot represent the time.
std::string ovDayMonth(int64_t ms) {
  GDateTime* t = g_date_time_new_from_unix_local(ms / 1000);
  if (!t) return {};
  const std::string out =
      fmt::format("{:02}/{:02}", g_date_time_get_day_of_month(t), g_date_time_get_month(t));
  // g_date_time_new_from_unix_local hands over a reference that must be released, and only after
  // the text has been made from it.
  g_date_time_unref(t);
  return out;
}

// Relies on scoreHistory running from oldest to newest: the last point is the one highlighted, and
// the header tells the user that this is the most recent exam.
Gtk::Widget* ovEvolution(const Responsive& r, const IndividualStats& s) {
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, statsPx(12 * r.scaleFactor()));
  col->set_name("overview-evolution");
  col->pack_start(
      *Gtk::make_managed<StatsPanelHeader>(
          r, "Sua evolução",
          fmt::format("{} simulados · o dourado é o mais recente", s.scoreHistory.size()),
          kOvIconEvolution, kPurple),
      Gtk::PACK_SHRINK);
  std::vector<TrendPoint> points;
  std::vector<int64_t> scores;
  for (std::size_t i = 0; i < s.scoreHistory.size(); ++i) {
    const auto& h = s.scoreHistory[i];
    TrendPoint p;
    p.value = static_cast<double>(h.scorePct);
    // An exam without a completion time is labelled by its place, counted from 1, so the third one
    // shows "3" between dated neighbours.
    p.label = h.completedAtMs ? ovDayMonth(*h.completedAtMs) : std::to_string(i + 1);
    p.highlight = i + 1 == s.scoreHistory.size();
    p.lines = {h.title,
               fmt::format("{}/{} · {}", h.totalCorrect, h.totalQuestions, h.olympiadName)};
    points.push_back(std::move(p));
    // The bare scores are gathered in the same order as the points, so the takeaway sentence
    // describes the same run of exams as the chart.
    scores.push_back(h.scorePct);
  }
  col->pack_start(
      *Gtk::make_managed<StatsTrendChart>(r, points, kPurple, r.width() >= 600 ? 240 : 190, "%"),
      Gtk::PACK_SHRINK);
  col->pack_start(*StatsTakeaway::of(r, evolutionTakeaway(scores)), Gtk::PACK_SHRINK);
  return ovPanel(r, *col);
}

Gtk::Widget* ovByOlympiad(const Responsive& r, const std::vector<OlympiadStat>& list) {
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, statsPx(10 * r.scaleFactor()));
  col->set_name("overview-by-olympiad");
  col->pack_start(
      *Gtk::make_managed<StatsPanelHeader>(r, "Por olimpíada", std::string("Onde você mais treina"),
                                           kOvIconOlympiad, kGold),
      Gtk::PACK_SHRINK);
  const auto sorted = olympiadsByCount(list);
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    // The colour comes from the position after sorting, not from the olympiad itself, so an
    // olympiad that moves up or down the list changes colour.
    const auto& o = sorted[i];
    col->pack_start(
        *Gtk::make_managed<StatsLabeledBar>(r, o.olympiadName, static_cast<double>(o.avgScore), 100,
                                            olympiadPalette(i), fmt::format("{}%", o.avgScore),
                                            olympiadCaption(o), false, static_cast<int>(i)),
        Gtk::PACK_SHRINK);
  }
  return ovPanel(r, *col);
}

// One row of "Últimos simulados": opens that exam's analysis when it has a room.
Gtk::Widget* ovRecentTile(const Responsive& r, const RecentSimulation& rec,
                          const HistoryOpen& open) {
  const Color band = statsScoreColor(rec.scorePct);
  auto* tile = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, statsPx(12));
  tile->set_name("overview-recent-tile");
  tile->setPadding(EdgeInsets::symmetric(12, 10));
  tile->setHoverable(true);
  auto* centre =
      styledLabel(std::to_string(rec.scorePct), {r.text(12), 800, band, 0, 0, false, false, 0.5});
  tile->box().pack_start(
      *Gtk::make_managed<SimScoreRing>(static_cast<int>(rec.scorePct), band, 42, 4.5, centre),
      Gtk::PACK_SHRINK);
  auto* lines = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  lines->set_valign(Gtk::ALIGN_CENTER);
  lines->pack_start(*statsLabel(rec.title, r.text(13), 700, kWhite), Gtk::PACK_SHRINK);
  // The current time is read once, while the tile is built; whatever recentMeta derives from it
  // stays as it is until the next build.
  lines->pack_start(*statsLabel(recentMeta(rec, Clock::instance().nowMs()), r.text(11), 400, kGrey),
                    Gtk::PACK_SHRINK);
  tile->box().pack_start(*lines, Gtk::PACK_EXPAND_WIDGET);
  const auto location = historyRoomLocation(rec.roomId);
  GlyphIcon* chevron = nullptr;
  // Without a room location the tile gets neither chevron nor tap handler, though it still reacts
  // to hovering.
  if (location) {
    chevron = statsIcon(kOvIconChevron, 16, kGrey);
    chevron->set_valign(Gtk::ALIGN_CENTER);
    tile->box().pack_start(*chevron, Gtk::PACK_SHRINK);
    // The callback and the location are copied into the handler, because it runs long after this
    // function's locals are gone. The callback is tested at the tap, so a tab made without one
    // simply does nothing.
    tile->setOnTap([open, loc = *location] {
      if (open) open(loc);
    });
  }
  // Connected after the chevron is settled, since the pointer is captured by value and an earlier
  // capture would keep it null. The redraw is needed because the painter reads the hover state
  // only when it runs.
  tile->signalHover().connect([tile, chevron, band](bool on) {
    if (chevron) chevron->setColour(on ? band : kGrey);
    tile->queue_draw();
  });
  // The half-pixel inset centres the one-pixel outline so that it covers whole pixels and stays
  // inside the tile.
  tile->setPainter([tile, band](cairo_t* c, double w, double h) {
    canvas::roundedRect(c, 0.5, 0.5, w - 1, h - 1, 14);
    canvas::setColour(c, kRaised.withOpacity(tile->hovered() ? 1.0 : 0.55));
    cairo_fill_preserve(c);
    canvas::setColour(c, tile->hovered() ? band.withOpacity(0.45) : kHairline);
    cairo_set_line_width(c, 1);
    cairo_stroke(c);
  });
  return tile;
}

Gtk::Widget* ovRecent(const Responsive& r, const std::vector<RecentSimulation>& list,
                      const HistoryOpen& open) {
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, statsPx(8 * r.scaleFactor()));
  col->set_name("overview-recent");
  col->pack_start(*Gtk::make_managed<StatsPanelHeader>(r, "Últimos simulados",
                                                       std::string("Toque para abrir a análise"),
                                                       kOvIconRecent, kLightBlue),
                  Gtk::PACK_SHRINK);
  for (std::size_t i = 0; i < list.size(); ++i)
    col->pack_start(*ovEnter(*ovRecentTile(r, list[i], open), static_cast<int>(i), 10),
                    Gtk::PACK_SHRINK);
  return ovPanel(r, *col);
}

// The returned widget is always a Gtk::ScrolledWindow, and buildView casts it back to that type
// without a check. Wrapping the scroller in another widget here would break that cast.
Gtk::Widget* ovScroll(Gtk::Widget& content) {
  auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroll->add(content);
  return scroll;
}

}  // namespace

// open_ has to be in place before rebuild(), because the recent tiles copy it while they are being
// built.
DashOverviewTab::DashOverviewTab(SimulationHistoryController& controller, HistoryOpen open)
    : HistoryTabHost(controller), ctrl_(controller), open_(std::move(open)) {
  set_name("dash-overview-tab");
  rebuild();
}

void DashOverviewTab::firstLoad() {
  spawn(ctrl_.loadIndividual());
}

// Missing statistics count as empty, and that test comes first so that overviewIsEmpty never
// dereferences an absent value. The content path dereferences them again, so historyTabView must
// not choose content when told the data is empty.
Gtk::Widget* DashOverviewTab::buildView(const Responsive& r) {
  switch (historyTabView(ctrl_.individualState(),
                         !ctrl_.individual() || overviewIsEmpty(*ctrl_.individual()))) {
    case HistoryTabView::loading:
      return Gtk::make_managed<HistoryLoadingView>(r);
    case HistoryTabView::error:
      return Gtk::make_managed<HistoryErrorView>(r, historyErrorText(ctrl_.individualError()),
                                                 [this] { spawn(ctrl_.retryIndividual()); });
    case HistoryTabView::empty:
      return Gtk::make_managed<HistoryEmptyView>(
          r, "Nenhum simulado finalizado",
          "Faça seu primeiro simulado e esta tela começa a contar sua história.");
    case HistoryTabView::content:
      break;
  }
  auto* scroll = static_cast<Gtk::ScrolledWindow*>(ovScroll(*layout(r, *ctrl_.individual())));
  // The refresh action holds the controller instead of this tab. It returns the load's task rather
  // than spawning it, which hands withRefresh the running of it, and passes true where firstLoad
  // keeps the default.
  SimulationHistoryController* ctrl = &ctrl_;
  return withRefresh(*scroll, [ctrl] { return ctrl->loadIndividual(true); });
}

// Both arrangements hold the same panels in the same order. The wide one may pair the last two and
// is limited to 1240, while the narrow one is a plain column.
Gtk::Widget* DashOverviewTab::layout(const Responsive& r, const IndividualStats& s) {
  const OverviewPanels shown = overviewPanels(s);
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  col->set_name(r.isDesktop() ? "overview-desktop-layout" : "overview-mobile-layout");
  // Only the side margins grow with the scale factor: at 1.25 a desktop page passes 30 to statsPx
  // for the sides, while the top stays at 22 and the bottom at 28.
  const double pad = (r.isDesktop() ? 24 : 16) * r.scaleFactor();
  col->set_margin_start(statsPx(pad));
  col->set_margin_end(statsPx(pad));
  col->set_margin_top(statsPx(r.isDesktop() ? 22 : 14));
  col->set_margin_bottom(statsPx(28));
  int order = 0;
  // `order` counts what has been placed and puts a gap before everything but the first panel. The
  // entrance index is given separately because panels may share a step, as the metrics and the
  // habit panel do with 1 on desktop.
  auto add = [&](Gtk::Widget* w, int index) {
    if (order++ > 0) col->pack_start(*statsGap(r), Gtk::PACK_SHRINK);
    col->pack_start(*ovEnter(*w, index), Gtk::PACK_SHRINK);
  };
  if (r.isDesktop()) {
    add(ovCareerHero(r, s), 0);
    add(ovMetrics(r, s.summary), 1);
    add(habitPanel(r, s), 1);
    if (shown.evolution) add(ovEvolution(r, s), 2);
    // With both lists present they share a row in the ratio 4 to 5. Each half has its own entrance
    // index, so the row does not go through `add`, and its gap is placed by hand.
    if (shown.byOlympiad && shown.recent) {
      auto* row = Gtk::make_managed<StatsFlexRow>(std::vector<double>{4, 5}, 16 * r.scaleFactor());
      row->append(*ovEnter(*ovByOlympiad(r, s.byOlympiad), 3));
      row->append(*ovEnter(*ovRecent(r, s.recent, open_), 4));
      col->pack_start(*statsGap(r), Gtk::PACK_SHRINK);
      col->pack_start(*row, Gtk::PACK_SHRINK);
    } else if (shown.byOlympiad) {
      add(ovByOlympiad(r, s.byOlympiad), 3);
    } else if (shown.recent) {
      add(ovRecent(r, s.recent, open_), 4);
    }
    return Gtk::make_managed<MaxWidthBox>(*col, 1240);
  }
  std::vector<Gtk::Widget*> items{ovCareerHero(r, s), ovMetrics(r, s.summary), habitPanel(r, s)};
  if (shown.evolution) items.push_back(ovEvolution(r, s));
  if (shown.byOlympiad) items.push_back(ovByOlympiad(r, s.byOlympiad));
  if (shown.recent) items.push_back(ovRecent(r, s.recent, open_));
  // In a single column the entrance index is just the position, so a panel that is left out leaves
  // no hole in the sequence.
  for (std::size_t i = 0; i < items.size(); ++i) add(items[i], static_cast<int>(i));
  return col;
}

// The panel reads exporting_ only while it is built, so a change of the flag shows on the button
// after the next rebuild and not before.
Gtk::Widget* DashOverviewTab::habitPanel(const Responsive& r, const IndividualStats& s) {
  auto* flow = Gtk::make_managed<Gtk::FlowBox>();
  flow->set_name("overview-habit");
  flow->set_selection_mode(Gtk::SELECTION_NONE);
  flow->set_column_spacing(20);
  flow->set_row_spacing(16);
  flow->set_homogeneous(false);
  // Streak, medals and export button sit on one line where there is room and wrap on narrower
  // windows.
  flow->set_max_children_per_line(3);

  auto* streak = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, statsPx(12));
  streak->set_valign(Gtk::ALIGN_CENTER);
  streak->pack_start(*statsIcon(kOvIconFlame, 26, s.weekStreakCurrent < 1 ? kGrey : kAmber),
                     Gtk::PACK_SHRINK);
  auto* lines = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  lines->pack_start(*statsLabel(habitStreakTitle(s.weekStreakCurrent), r.text(15), 700, kWhite),
                    Gtk::PACK_SHRINK);
  auto* caption = statsLabel(habitStreakCaption(s.weekStreakCurrent, s.weekStreakBest, s.thisWeek),
                             r.text(11), 400, kGrey, true);
  caption->set_max_width_chars(44);
  lines->pack_start(*caption, Gtk::PACK_SHRINK);
  streak->pack_start(*lines, Gtk::PACK_SHRINK);
  flow->add(*streak);

  auto* medals = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, statsPx(10));
  medals->set_valign(Gtk::ALIGN_CENTER);
  medals->set_tooltip_text(
      "Medalha da prova: ouro com 20 pontos acima do esperado, prata com 5, bronze no esperado.");
  // The array must stay in the order gold, silver, bronze, because the loop reads it as place - 1:
  // place 1 takes index 0, the gold count.
  const int64_t counts[] = {s.gold, s.silver, s.bronze};
  for (int place = 1; place <= 3; ++place) {
    medals->pack_start(*medalWidget(place, r.icon(26)), Gtk::PACK_SHRINK);
    medals->pack_start(*statsLabel(std::to_string(counts[place - 1]), r.text(14), 700, kWhite),
                       Gtk::PACK_SHRINK);
  }
  flow->add(*medals);

  auto* button = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 8);
  button->set_name("overview-export");
  button->setPadding(EdgeInsets::symmetric(16, 9));
  button->setHoverable(true);
  button->set_valign(Gtk::ALIGN_CENTER);
  button->set_halign(Gtk::ALIGN_START);
  if (exporting_) {
    auto* spin = Gtk::make_managed<ArcSpinner>(14, 2, kGold);
    spin->set_valign(Gtk::ALIGN_CENTER);
    button->box().pack_start(*spin, Gtk::PACK_SHRINK);
    button->setEnabled(false);
  } else {
    button->box().pack_start(*statsIcon(kOvIconDownload, 16, kGold), Gtk::PACK_SHRINK);
  }
  button->box().pack_start(*statsLabel("Exportar planilha", r.text(13), 600, kGold),
                           Gtk::PACK_SHRINK);
  // The hover state is read at each drawing, but `busy` is a copy from the time of the build,
  // which is enough because each change of exporting_ asks for a rebuild. While busy the outline
  // drops to half strength and hovering adds no fill.
  button->setPainter([button, busy = exporting_](cairo_t* c, double w, double h) {
    canvas::roundedRect(c, 0.75, 0.75, w - 1.5, h - 1.5, 12);
    if (button->hovered() && !busy) {
      canvas::setColour(c, kGold.withOpacity(0.08));
      cairo_fill_preserve(c);
    }
    canvas::setColour(c, kGold.withOpacity(busy ? 0.5 : 1.0));
    cairo_set_line_width(c, 1.5);
    cairo_stroke(c);
  });
  button->setOnTap([this] { spawn(exportWorkbook()); });
  flow->add(*button);
  // GTK wraps each added widget in a FlowBoxChild that can take keyboard focus. Turning that off
  // removes extra stops on the wrappers, and it must come after the last add so that none is
  // missed.
  for (auto* child : flow->get_children())
    static_cast<Gtk::FlowBoxChild*>(child)->set_can_focus(false);
  return ovPanel(r, *flow);
}

// Only one export runs at a time. Nothing suspends between this test and setting the flag, so a
// second call on the same thread finds it already set and ends at once.
Task<void> DashOverviewTab::exportWorkbook() {
  if (exporting_) co_return;
  exporting_ = true;
  markNeedsBuild();
  // Taken before the wait, because the tab may be destroyed while the export runs. The observer
  // lives in the coroutine's own frame and can still be asked afterwards, when `this` may be gone.
  LifetimeObserver alive = lifetime_.observer();
  std::optional<std::string> code;
  SimulationExportService& exporter = SimulationExportService::instance();
  // An exception becomes an error code like any other, so the code below still runs and the button
  // does not stay busy after a failure.
  try {
    code = co_await exporter.exportAll();
  } catch (const std::exception&) {
    code = std::string("export_failed");
  }
  // Must come before any use of a member or of `*this`; when the tab is gone the result is dropped
  // without a message.
  if (!alive) co_return;
  exporting_ = false;
  markNeedsBuild();
  // No code means success, and only then is the saved path asked for, so a failed export never
  // brings a path into its message.
  const std::optional<std::string> savedTo = code ? std::nullopt : exporter.lastSavedPath();
  // exportToast may return nothing, and the export then ends without a message.
  if (const auto toast = exportToast(code, savedTo)) {
    switch (toast->kind) {
      case ToastKind::success: {
        AppMessageOptions options;
        if (savedTo) {
          // The path is copied into the button's callback, because the user may press it after
          // this coroutine and its locals have ended. Without a path the success message has no
          // folder button.
          const std::string path = *savedTo;
          options.action = AppMessageAction::callback(
              "Abrir pasta", [path] { spawn(GallerySaver::revealSavedFile(path)); }, kOvFolderIcon);
        }
        AppMessage::success(*this, toast->text, std::move(options));
        break;
      }
      case ToastKind::info:
        AppMessage::info(*this, toast->text);
        break;
      case ToastKind::error:
        AppMessage::error(*this, toast->text);
        break;
    }
  }
}

}  // namespace pexaro
