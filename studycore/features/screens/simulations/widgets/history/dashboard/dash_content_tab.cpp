/*
 * Turns one analytics reply into a page of panels and lets the user narrow it by period and
 * source. buildView puts filterBar above body; body picks a loading, error, empty or content view
 * from the controller's state, and for content hands the reply to dashContentLayout, which
 * arranges the panels the ct functions build. Those functions keep no state of their own: each
 * reads the reply and returns a managed widget. The chips and the retry action only call the
 * controller, so what is on screen follows the controller's state at the time of the build.
 */
#include "features/screens/simulations/widgets/history/dashboard/dash_content_tab.h"

#include "features/screens/simulations/widgets/shared/practice_now_button.h"

#include <algorithm>

#include <fmt/format.h>
#include <gtkmm/separator.h>

#include "core/theme/palette.h"
#include "core/utils/tag_label.h"
#include "core/widgets/canvas.h"
#include "core/widgets/kit_widgets.h"
#include "features/screens/simulations/widgets/history/dashboard/dash_rules.h"
#include "features/screens/simulations/widgets/history/ui/history_states.h"
#include "features/screens/simulations/widgets/history/ui/stats_charts.h"
#include "features/screens/simulations/widgets/history/ui/stats_hero.h"
#include "features/screens/simulations/widgets/history/ui/stats_ui.h"
#include "features/screens/simulations/widgets/shared/sim_kit.h"

namespace pexaro {

namespace {

using namespace stats_colours;

constexpr char32_t kCtIconTags = 0xE3C6, kCtIconAccuracy = 0xE226, kCtIconPace = 0xE1E0,
                   kCtIconBlank = 0xE4B0, kCtIconTimeout = 0xE03A, kCtIconWeak = 0xE180,
                   kCtIconStrong = 0xE0D2, kCtIconArea = 0xE529, kCtIconDifficulty = 0xE212,
                   kCtIconTime = 0xE296, kCtIconYear = 0xE2BD;

// Callers pass the unscaled gap and must not multiply it themselves, since the scale factor is
// applied here. With a factor of 1.5 the default 10 goes to statsPx as 15.
Gtk::Box* ctColumn(const Responsive& r, double spacing = 10) {
  return Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, statsPx(spacing * r.scaleFactor()));
}

// The chip does not switch its own look when tapped: `selected` is fixed for the life of the
// widget, so the highlight moves only when the bar is built again.
Gtk::Widget* ctChip(const Responsive& r, const std::string& label, bool selected,
                    std::function<void()> onTap) {
  auto* chip = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 0);
  // Named by its label, the same chosen or not: the keys find it again when the tab is remade.
  chip->set_name("content-chip:" + label);
  chip->setPadding(EdgeInsets::symmetric(13, 7));
  chip->setHoverable(true);
  chip->set_valign(Gtk::ALIGN_CENTER);
  // The accent lightened so that it reads on the dark chip.
  // Whole labels: the bar scrolls sideways instead.
  chip->box().pack_start(*styledLabel(label, {r.text(12), selected ? 700 : 500,
                                              selected ? palette::kStatsLilac : kLightGrey}),
                         Gtk::PACK_SHRINK);
  // The path is inset by 0.75 because a stroke is centred on its path: the 1.5 wide outline of a
  // chosen chip then ends exactly at the widget's edge instead of being cut off. A radius of half
  // the inset height gives fully round ends; a chip 31.5 high has a path of 30 and a radius of 15.
  chip->setPainter([selected](cairo_t* c, double w, double h) {
    canvas::roundedRect(c, 0.75, 0.75, w - 1.5, h - 1.5, (h - 1.5) / 2);
    canvas::setColour(c, selected ? kPurple.withOpacity(0.18) : kCardFace);
    // The path must survive the fill, because the outline below strokes the same one; cairo_fill
    // would clear it.
    cairo_fill_preserve(c);
    canvas::setColour(c, selected ? kPurple : kHairline);
    cairo_set_line_width(c, selected ? 1.5 : 1);
    cairo_stroke(c);
  });
  chip->setOnTap(std::move(onTap));
  return chip;
}

// Three metrics are always present. Blank answers and timed-out exams join only when their count
// is above zero, so the strip holds three to five cells and no cell reports an absence of trouble.
Gtk::Widget* ctSummary(const Responsive& r, const SimAnalytics& a) {
  const auto& s = a.summary;
  std::vector<StatsMetric> m;
  m.push_back(statsMetric(kCtIconTags, "Assuntos", std::to_string(s.distinctTags),
                          "diferentes vistos", kPurple));
  m.push_back(statsMetric(kCtIconAccuracy, "Acerto", fmt::format("{}%", s.accuracyPct),
                          fmt::format("{} de {}", s.correct, s.questionsAnswered),
                          statsScoreColor(s.accuracyPct)));
  m.push_back(statsMetric(kCtIconPace, "Ritmo de leitura",
                          fmt::format("{}s", s.avgSecondsPerQuestion),
                          "tempo em cima de cada questão", kLightBlue));
  if (s.blank > 0)
    m.push_back(statsMetric(kCtIconBlank, "Em branco", std::to_string(s.blank),
                            "questões sem resposta", kAmber));
  if (s.timedOutCount > 0)
    m.push_back(statsMetric(kCtIconTimeout, "Tempo esgotado", std::to_string(s.timedOutCount),
                            "provas encerradas assim", kRed));
  auto* strip = Gtk::make_managed<StatsMetricStrip>(r, m, 148);
  strip->set_name("content-summary");
  return strip;
}

// Draws the first four entries in the order the list arrives; there is no sorting here, so the
// reply decides which topics count as the weakest or strongest. A list of seven loses its last
// three without a note.
Gtk::Widget* ctHighlights(const Responsive& r, const std::string& title,
                          const std::string& subtitle, char32_t icon, Color colour,
                          const std::vector<TagHighlight>& list) {
  auto* col = ctColumn(r);
  col->pack_start(*Gtk::make_managed<StatsPanelHeader>(r, title, subtitle, icon, colour),
                  Gtk::PACK_SHRINK);
  for (std::size_t i = 0; i < list.size() && i < 4; ++i) {
    const auto& h = list[i];
    col->pack_start(
        *Gtk::make_managed<StatsLabeledBar>(
            r, tagLabel(h.tag), static_cast<double>(h.accuracyPct), 100,
            statsScoreColor(h.accuracyPct), fmt::format("{}%", h.accuracyPct),
            fmt::format("{} de {} questões", h.correct, h.total), false, static_cast<int>(i)),
        Gtk::PACK_SHRINK);
  }
  return col;
}

// Expects at least one of the two lists to be filled, which the caller settles through
// `shown.focus`; with both empty, just the practice button would be left in the panel.
// `practiceSource` goes to that button and does not filter the topics shown.
Gtk::Widget* ctFocus(const Responsive& r, const SimAnalytics& a,
                     const std::optional<std::string>& practiceSource) {
  std::vector<Gtk::Widget*> columns;
  if (!a.weaknesses.empty())
    columns.push_back(ctHighlights(r, "Estude isto primeiro",
                                   "Seus assuntos mais fracos com amostra suficiente", kCtIconWeak,
                                   kRed, a.weaknesses));
  if (!a.strengths.empty())
    columns.push_back(ctHighlights(r, "Você domina", "Onde você acerta mais que a sua média",
                                   kCtIconStrong, kGreen, a.strengths));
  Gtk::Widget* inner;
  // Side by side needs both lists and a width of at least 600. At 640 with weaknesses alone, the
  // single list still goes through the column branch and gets the full width.
  if (columns.size() == 2 && r.width() >= 600) {
    auto* row = Gtk::make_managed<StatsFlexRow>(std::vector<double>{1, 1}, 18 * r.scaleFactor());
    for (auto* c : columns) row->append(*c);
    inner = row;
  } else {
    auto* col = ctColumn(r, 18);
    for (auto* c : columns) col->pack_start(*c, Gtk::PACK_SHRINK);
    inner = col;
  }
  inner->set_name("content-focus");
  // The weak points, practised at once.
  auto* withPractice = ctColumn(r, 16);
  withPractice->pack_start(*inner, Gtk::PACK_SHRINK);
  withPractice->pack_start(*Gtk::make_managed<PracticeNowButton>(practiceSource, kRed),
                           Gtk::PACK_SHRINK);
  return Gtk::make_managed<StatsPanel>(r, *withPractice, std::nullopt, focusAccent(a), true);
}

// The header counts every topic while the tiles stop at twelve: with 30 topics the subtitle is
// made from 30 and 12 tiles follow. rankedTags sets the order, so it also decides which topics are
// dropped.
Gtk::Widget* ctTags(const Responsive& r, const SimAnalytics& a) {
  auto* col = ctColumn(r, 8);
  col->set_name("content-tags");
  col->pack_start(
      *Gtk::make_managed<StatsPanelHeader>(r, "Suas habilidades", tagPanelSubtitle(a.byTag.size()),
                                           kCtIconTags, kPurple),
      Gtk::PACK_SHRINK);
  const auto ranked = rankedTags(a.byTag);
  for (std::size_t i = 0; i < ranked.size() && i < 12; ++i) {
    const auto& t = ranked[i];
    StatsSkillTileArgs args;
    args.tag = t.tag;
    args.scorePct = t.accuracyPct;
    args.correct = t.correct;
    args.total = t.total;
    // An average of zero is treated as no difficulty known: the field keeps its default, so the
    // tile is not given a zero as if it were a measured level.
    if (t.avgDifficulty > 0) args.avgDifficulty = t.avgDifficulty;
    args.delta = t.deltaVsMe;
    // The flag is inverted on the way: the reply says whether the sample is enough, the tile asks
    // whether it is too low.
    args.lowSample = !t.enoughSample;
    args.index = static_cast<int>(i);
    col->pack_start(*Gtk::make_managed<StatsSkillTile>(r, args), Gtk::PACK_SHRINK);
  }
  if (a.period.tagsOverlap)
    col->pack_start(*Gtk::make_managed<StatsSampleNote>(r), Gtk::PACK_SHRINK);
  return Gtk::make_managed<StatsPanel>(r, *col);
}

Gtk::Widget* ctDisciplines(const Responsive& r, const SimAnalytics& a) {
  auto* col = ctColumn(r);
  col->set_name("content-disciplines");
  col->pack_start(*Gtk::make_managed<StatsPanelHeader>(
                      r, "Áreas do ENEM",
                      std::string("Aqui as partes somam o total, área é divisão de verdade"),
                      kCtIconArea, kLightBlue),
                  Gtk::PACK_SHRINK);
  // A local copy is sorted, because the reply is const and shared with the other panels. The order
  // is by questions answered, most first, and the stable sort keeps ties as they came: totals of
  // 12, 40 and 40 become the two 40s in their old order, then 12.
  auto list = a.disciplines();
  std::stable_sort(list.begin(), list.end(),
                   [](const auto& x, const auto& y) { return x.total > y.total; });
  for (std::size_t i = 0; i < list.size(); ++i) {
    const auto& d = list[i];
    // The bar's length is accuracy while its place in the list comes from volume, so lengths need
    // not fall from top to bottom: 40 questions at 50% stand above 12 questions at 90%.
    col->pack_start(*Gtk::make_managed<StatsLabeledBar>(
                        r, tagLabel(d.name), static_cast<double>(d.accuracyPct), 100,
                        disciplineColour(d.name), fmt::format("{}%", d.accuracyPct),
                        fmt::format("{} de {} · {}s por questão", d.correct, d.total, d.avgSeconds),
                        false, static_cast<int>(i)),
                    Gtk::PACK_SHRINK);
  }
  return Gtk::make_managed<StatsPanel>(r, *col);
}

Gtk::Widget* ctDifficulty(const Responsive& r, const SimAnalytics& a) {
  auto* col = ctColumn(r);
  col->set_name("content-difficulty");
  col->pack_start(*Gtk::make_managed<StatsPanelHeader>(
                      r, "Você contra o esperado",
                      std::string("Por nível de dificuldade da questão"), kCtIconDifficulty, kGold),
                  Gtk::PACK_SHRINK);
  // Sorted once, by rising difficulty, and then used for both the chart and the takeaway sentence,
  // so the two read the levels in the same order.
  auto levels = a.byDifficulty;
  std::stable_sort(levels.begin(), levels.end(),
                   [](const auto& x, const auto& y) { return x.difficulty < y.difficulty; });
  std::vector<DifficultyBucket> buckets;
  // The values are matched to the fields of DifficultyBucket by position alone. A change in the
  // order of that struct's fields has to be repeated here, since the compiler may accept two
  // swapped numbers.
  for (const auto& l : levels)
    buckets.push_back({l.difficulty, l.total, l.correct, l.accuracyPct, l.expectedPct});
  col->pack_start(
      *Gtk::make_managed<StatsDifficultyChart>(r, buckets, r.width() >= 600 ? 210 : 180),
      Gtk::PACK_SHRINK);
  col->pack_start(*statsLegendRow({Gtk::make_managed<StatsLegendDot>(r, kGold, "você"),
                                   Gtk::make_managed<StatsLegendDot>(r, kGrey, "esperado", true)}),
                  Gtk::PACK_SHRINK);
  col->pack_start(*StatsTakeaway::of(r, difficultyTakeaway(levels)), Gtk::PACK_SHRINK);
  return Gtk::make_managed<StatsPanel>(r, *col);
}

Gtk::Widget* ctSlowTile(const Responsive& r, const SlowWrongQuestion& q) {
  auto* tile = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, statsPx(10));
  tile->set_name("content-slow-tile");
  tile->setPadding(EdgeInsets::symmetric(10, 8));
  tile->setPainter([](cairo_t* c, double w, double h) {
    canvas::roundedRect(c, 0, 0, w, h, 12);
    canvas::setColour(c, kRaised);
    cairo_fill(c);
  });
  tile->box().pack_start(*Gtk::make_managed<StatsChip>(r, fmt::format("{}s", q.seconds), kRed),
                         Gtk::PACK_SHRINK);
  // The text takes all the spare width, which pushes the difficulty chip to the right end of the
  // tile.
  tile->box().pack_start(*statsLabel(slowTileText(q), r.text(12.5), 500, kWhite),
                         Gtk::PACK_EXPAND_WIDGET);
  // Difficulty is optional. A question without one gets no chip, and the value must not be read
  // before this test.
  if (q.difficulty)
    tile->box().pack_start(
        *Gtk::make_managed<StatsChip>(r, difficultyWord(static_cast<double>(*q.difficulty)),
                                      difficultyColour(static_cast<double>(*q.difficulty))),
        Gtk::PACK_SHRINK);
  return tile;
}

Gtk::Widget* ctTime(const Responsive& r, const TimeAnalytics& t) {
  auto* col = ctColumn(r);
  col->set_name("content-time");
  col->pack_start(
      *Gtk::make_managed<StatsPanelHeader>(
          r, "Onde seu tempo vai", fmt::format("{} questões cronometradas", t.trackedQuestions),
          kCtIconTime, kLightBlue),
      Gtk::PACK_SHRINK);
  // The slower of the two averages becomes the full length of both bars, so they compare with each
  // other and not with a fixed limit. With 60s on correct answers and 90s on wrong ones, the wrong
  // bar is full and the correct one reaches two thirds.
  const double top = static_cast<double>(std::max(t.avgSecondsCorrect, t.avgSecondsWrong));
  col->pack_start(*Gtk::make_managed<StatsLabeledBar>(
                      r, "Nas que você acerta", static_cast<double>(t.avgSecondsCorrect), top,
                      kGreen, fmt::format("{}s", t.avgSecondsCorrect), std::nullopt, false, 0),
                  Gtk::PACK_SHRINK);
  col->pack_start(*Gtk::make_managed<StatsLabeledBar>(
                      r, "Nas que você erra", static_cast<double>(t.avgSecondsWrong), top, kRed,
                      fmt::format("{}s", t.avgSecondsWrong), std::nullopt, false, 1),
                  Gtk::PACK_SHRINK);
  col->pack_start(*StatsTakeaway::of(r, timeTakeaway(t)), Gtk::PACK_SHRINK);
  // The small heading is added together with its tiles, so an empty list leaves no heading
  // standing alone. The list is not cut here: every entry of slowestWrong gets a tile.
  if (!t.slowestWrong.empty()) {
    col->pack_start(*styledLabel("AS MAIS CARAS", {r.text(10.5), 700, kGrey, 1.2}),
                    Gtk::PACK_SHRINK);
    for (std::size_t i = 0; i < t.slowestWrong.size(); ++i)
      col->pack_start(*Gtk::make_managed<SimEntrance>(*ctSlowTile(r, t.slowestWrong[i]),
                                                      static_cast<int>(i), 8),
                      Gtk::PACK_SHRINK);
  }
  return Gtk::make_managed<StatsPanel>(r, *col);
}

Gtk::Widget* ctYears(const Responsive& r, const std::vector<YearPerformance>& years) {
  auto* col = ctColumn(r);
  col->set_name("content-years");
  col->pack_start(
      *Gtk::make_managed<StatsPanelHeader>(
          r, "Por ano da prova", std::string("Ano da questão original, não do seu simulado"),
          kCtIconYear, kGold),
      Gtk::PACK_SHRINK);
  // Newest exam year first, sorted on a copy because the caller's list is const.
  auto list = years;
  std::stable_sort(list.begin(), list.end(),
                   [](const auto& x, const auto& y) { return x.year > y.year; });
  for (std::size_t i = 0; i < list.size(); ++i) {
    const auto& y = list[i];
    // This is the one bar in this tab that can be marked as resting on few answers; the other
    // calls pass false in that place.
    col->pack_start(*Gtk::make_managed<StatsLabeledBar>(
                        r, std::to_string(y.year), static_cast<double>(y.accuracyPct), 100,
                        statsScoreColor(y.accuracyPct), fmt::format("{}%", y.accuracyPct),
                        fmt::format("{} de {} questões", y.correct, y.total), yearIsSmallSample(y),
                        static_cast<int>(i)),
                    Gtk::PACK_SHRINK);
  }
  return Gtk::make_managed<StatsPanel>(r, *col);
}

// Gaps go between panels, with none before the first or after the last, so whoever adds more below
// must add a gap first. `first` shifts the entrance index: three panels with first = 2 get 2, 3
// and 4, which lets several stacks share one sequence.
Gtk::Box* ctStack(const Responsive& r, const std::vector<Gtk::Widget*>& panels, int first) {
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  for (std::size_t i = 0; i < panels.size(); ++i) {
    if (i > 0) col->pack_start(*statsGap(r), Gtk::PACK_SHRINK);
    col->pack_start(*Gtk::make_managed<SimEntrance>(*panels[i], first + static_cast<int>(i), 16),
                    Gtk::PACK_SHRINK);
  }
  return col;
}

}  // namespace

// Only the panels that contentPanels allows are built, apart from the summary, which is always
// there. They are sorted into top, left and right before the width is looked at, so both
// arrangements below hold the same panels.
Gtk::Widget* dashContentLayout(const Responsive& r, const SimAnalytics& a,
                               std::optional<std::string> practiceSource) {
  const ContentPanels shown = contentPanels(a);
  std::vector<Gtk::Widget*> top{ctSummary(r, a)}, left, right;
  if (shown.focus) top.push_back(ctFocus(r, a, practiceSource));
  if (shown.tags) left.push_back(ctTags(r, a));
  if (shown.disciplines) left.push_back(ctDisciplines(r, a));
  if (shown.difficulty) right.push_back(ctDifficulty(r, a));
  // `a.time` is dereferenced without a further check, so `shown.time` may be true only when the
  // reply carries time data.
  if (shown.time) right.push_back(ctTime(r, *a.time));
  if (shown.years) right.push_back(ctYears(r, a.byYear));
  auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
  // Sideways scrolling is off, so the content has to fit the width, and only the height can
  // overflow.
  scroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  Gtk::Box* col;
  // The top panels span the page and use entrance indexes 0 and 1. The left column starts at 2 and
  // the right at 3, so panels in the two columns follow each other closely instead of one column
  // waiting for the other.
  if (r.isDesktop()) {
    col = ctStack(r, top, 0);
    col->set_name("content-desktop-layout");
    // ctStack leaves no gap after its last panel, so the space above the two columns is added by
    // hand.
    col->pack_start(*statsGap(r), Gtk::PACK_SHRINK);
    // Equal weights split the width in half. Both columns are appended even when one has no
    // panels, so the filled one keeps its half.
    auto* row = Gtk::make_managed<StatsFlexRow>(std::vector<double>{5, 5}, 16 * r.scaleFactor());
    row->append(*ctStack(r, left, 2));
    row->append(*ctStack(r, right, 3));
    col->pack_start(*row, Gtk::PACK_SHRINK);
    col->set_margin_start(statsPx(24));
    col->set_margin_end(statsPx(24));
    col->set_margin_top(statsPx(22));
    col->set_margin_bottom(statsPx(22));
    scroll->add(*Gtk::make_managed<MaxWidthBox>(*col, 1240));
  } else {
    // In the narrow form the right column follows the left one, and a single count from 0 runs
    // through all the panels.
    std::vector<Gtk::Widget*> all = top;
    all.insert(all.end(), left.begin(), left.end());
    all.insert(all.end(), right.begin(), right.end());
    col = ctStack(r, all, 0);
    col->set_name("content-mobile-layout");
    col->set_margin_start(statsPx(16));
    col->set_margin_end(statsPx(16));
    col->set_margin_top(statsPx(14));
    col->set_margin_bottom(statsPx(28));
    scroll->add(*col);
  }
  return scroll;
}

// rebuild() belongs in this constructor body: a virtual call made while the base constructor runs
// would not reach this class's overrides, and ctrl_ would not be bound yet.
DashContentTab::DashContentTab(SimulationAnalyticsController& controller)
    : HistoryTabHost(controller), ctrl_(controller) {
  set_name("dash-content-tab");
  rebuild();
}

// Starts the load and returns at once, without waiting for the result. It leaves the argument of
// loadAnalytics at its default, whereas the retry in body() passes true.
void DashContentTab::firstLoad() {
  spawn(ctrl_.loadAnalytics());
}

Gtk::Widget* DashContentTab::filterBar(const Responsive& r) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  row->set_name("content-filter-bar");
  const int side = r.isDesktop() ? 24 : 16;
  row->set_margin_start(side);
  row->set_margin_end(side);
  row->set_margin_top(12);
  row->set_margin_bottom(12);
  // The callbacks capture the controller and not this tab, so they depend only on the controller
  // still being alive.
  SimulationAnalyticsController* ctrl = &ctrl_;
  for (auto w : {AnalyticsWindow::month, AnalyticsWindow::quarter, AnalyticsWindow::year,
                 AnalyticsWindow::all})
    row->pack_start(*ctChip(r, std::string(analyticsWindowLabel(w)), ctrl_.window() == w,
                            [ctrl, w] { ctrl->setWindow(w); }),
                    Gtk::PACK_SHRINK);
  // The outer box carries the margins and the name; the Surface inside it draws the line, one
  // pixel wide and 20 high.
  auto* divider = Gtk::make_managed<Gtk::Box>();
  divider->set_size_request(1, 20);
  divider->set_valign(Gtk::ALIGN_CENTER);
  divider->set_margin_start(8);
  divider->set_margin_end(8);
  divider->set_name("content-filter-divider");
  auto* line = Gtk::make_managed<Surface>();
  line->set_size_request(1, 20);
  line->setPainter([](cairo_t* c, double w, double h) {
    canvas::setColour(c, kHairline);
    cairo_rectangle(c, 0, 0, w, h);
    cairo_fill(c);
  });
  divider->pack_start(*line, Gtk::PACK_SHRINK);
  row->pack_start(*divider, Gtk::PACK_SHRINK);
  for (auto s : {AnalyticsSource::all, AnalyticsSource::olympiad, AnalyticsSource::enem})
    row->pack_start(*ctChip(r, std::string(analyticsSourceLabel(s)), ctrl_.source() == s,
                            [ctrl, s] { ctrl->setSource(s); }),
                    Gtk::PACK_SHRINK);
  auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
  // The reverse of the page's own policy: the row of chips may overflow sideways but never
  // vertically. Passing on the natural height makes the bar ask for the full height of the chips.
  scroll->set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_NEVER);
  scroll->set_propagate_natural_height(true);
  scroll->add(*row);
  auto* frame = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  // The separator sits outside the scrolled area, so it keeps the full width and stays still while
  // the chips move.
  frame->pack_start(*scroll, Gtk::PACK_SHRINK);
  frame->pack_start(*Gtk::make_managed<Gtk::Separator>(Gtk::ORIENTATION_HORIZONTAL),
                    Gtk::PACK_SHRINK);
  return frame;
}

// A missing reply counts as empty, and the test order matters: contentIsEmpty dereferences the
// reply only after it is known to exist. The last line dereferences it again, so historyTabView
// must not answer `content` when `empty` is true.
Gtk::Widget* DashContentTab::body(const Responsive& r) {
  const bool empty = !ctrl_.analytics() || contentIsEmpty(*ctrl_.analytics());
  switch (historyTabView(ctrl_.analyticsState(), empty)) {
    case HistoryTabView::loading:
      return Gtk::make_managed<HistoryLoadingView>(r);
    case HistoryTabView::error: {
      SimulationAnalyticsController* ctrl = &ctrl_;
      return Gtk::make_managed<HistoryErrorView>(r, historyErrorText(ctrl_.analyticsError()),
                                                 [ctrl] { spawn(ctrl->loadAnalytics(true)); });
    }
    case HistoryTabView::empty:
      return Gtk::make_managed<HistoryEmptyView>(
          r, "Nada para analisar ainda", emptyForFilterMessage(ctrl_.window(), ctrl_.source()));
    case HistoryTabView::content:
      break;
  }
  // The practice source stays unset when the chosen filter has no key. Otherwise the key is copied
  // into a string of its own, which the layout can keep.
  std::optional<std::string> source;
  if (auto key = analyticsSourceKey(ctrl_.source())) source = std::string(*key);
  return dashContentLayout(r, *ctrl_.analytics(), source);
}

// The filter bar is built in every state, so a user whose filter gives an empty or failed result
// can still pick another one.
Gtk::Widget* DashContentTab::buildView(const Responsive& r) {
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  col->pack_start(*filterBar(r), Gtk::PACK_SHRINK);
  col->pack_start(*body(r), Gtk::PACK_EXPAND_WIDGET);
  return col;
}

}  // namespace pexaro
