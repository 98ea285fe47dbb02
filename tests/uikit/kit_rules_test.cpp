// Headless rules of the shared UI kit: toast queue, dialog buttons, app bar, dashboard
// formatters, heat map, layout blocks, celebrations, links and labels.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/motion/count_up.h"
#include "core/motion/ticker.h"
#include "core/theme/app_theme.h"
#include "core/utils/app_message_queue.h"
#include "core/utils/custom_dialog_rules.h"
#include "core/utils/date_time.h"
#include "core/utils/debug_unlock.h"
#include "core/utils/tag_label.h"
#include "core/widgets/celebration_rules.h"
#include "core/widgets/custom_app_bar_rules.h"
#include "core/widgets/dashboard/dash_format.h"
#include "core/widgets/dashboard/dash_heatmap_rules.h"
#include "core/widgets/layout_rules.h"
#include "core/widgets/zoom_view_rules.h"
#include "features/screens/timer/models/activity_item.h"
#include "features/screens/timer/widgets/activity_icons.h"

namespace pexaro {
namespace {

using namespace std::chrono_literals;
using namespace palette;

// ---- Toast queue ---------------------------------------------------------------------------

struct FakeToasts {
  std::vector<std::string> shown;
  std::vector<std::chrono::milliseconds> durations;
  std::function<void()> dismissCurrent;  // what the toast's timer / swipe would call
  // Counts how often the queue asked for the visible toast to be hidden. Asking does not end the
  // toast here; finishCurrent does.
  int dismissRequests = 0;
  // Stands in for the real presenter. The queue hands over a message and a callback to report its
  // end, and gets back a function with which it can request hiding. Keeping the two apart lets a
  // test look at the time between request and end.
  MessageQueue queue{[this](const QueuedMessage& m, std::function<void()> dismissed) {
    shown.push_back(m.message);
    durations.push_back(m.displayDuration());
    dismissCurrent = dismissed;
    return [this] { ++dismissRequests; };
  }};
  void finishCurrent() {
    // Taken out before the call, because reporting the end makes the queue show the next message
    // at once, which stores a new callback in dismissCurrent. Clearing the member afterwards would
    // wipe that one.
    auto d = std::move(dismissCurrent);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly for the
    // check on the next call.
    dismissCurrent = {};
    if (d) d();
  }
};

// Leaves mounted and action untouched; tests that need them set them on the result.
QueuedMessage msg(std::string text, MessageType type = MessageType::info,
                  std::optional<std::chrono::milliseconds> duration = std::nullopt) {
  QueuedMessage m;
  m.message = std::move(text);
  m.type = type;
  m.duration = duration;
  return m;
}

TEST(ToastQueueTest, ShowsOneAndKeepsAtMostThreeWaitingInOrder) {
  FakeToasts t;
  // "1" is shown at once and "2", "3", "4" fill the three waiting places. "5" then pushes out the
  // oldest waiting one, "2", and not the newest.
  for (const char* s : {"1", "2", "3", "4", "5"}) t.queue.enqueue(msg(s));
  EXPECT_EQ(t.shown, (std::vector<std::string>{"1"}));
  EXPECT_EQ(t.queue.waiting(), 3u);
  for (int i = 0; i < 3; ++i) t.finishCurrent();
  EXPECT_EQ(t.shown, (std::vector<std::string>{"1", "3", "4", "5"}));
  t.finishCurrent();
  EXPECT_FALSE(t.queue.showing());
  // No de-duplication.
  t.queue.enqueue(msg("x"));
  t.finishCurrent();
  t.queue.enqueue(msg("x"));
  EXPECT_EQ(t.shown.back(), "x");
  // Four from the first part plus "x" twice: an equal text sent again is shown again.
  EXPECT_EQ(t.shown.size(), 6u);
}

TEST(ToastQueueTest, DurationsByType) {
  struct Case {
    MessageType type;
    std::optional<std::chrono::milliseconds> given;
    std::chrono::milliseconds expected;
  };
  // Without a given duration errors stay 6 s and the other types tested 4 s. A given one wins even
  // when it is shorter than the type's own.
  const Case cases[] = {
      {MessageType::error, std::nullopt, 6000ms}, {MessageType::warning, std::nullopt, 4000ms},
      {MessageType::info, std::nullopt, 4000ms},  {MessageType::success, 2000ms, 2000ms},
      {MessageType::error, 1500ms, 1500ms},
  };
  for (const auto& c : cases) {
    // A fresh queue per case, so the message is shown immediately instead of waiting behind the
    // previous case's toast.
    FakeToasts t;
    t.queue.enqueue(msg("m", c.type, c.given));
    ASSERT_EQ(t.durations.size(), 1u);
    EXPECT_EQ(t.durations[0], c.expected) << static_cast<int>(c.type);
  }
}

TEST(ToastQueueTest, SkipsClosedViewsAndDismissAllDropsTheWaiting) {
  FakeToasts t;
  bool secondMounted = true;
  t.queue.enqueue(msg("1"));
  auto second = msg("2");
  // Asked when the message's turn comes, not when it is queued: it is still true at enqueue and
  // turns false before "1" ends, so "2" is passed over and "3" follows.
  second.mounted = [&] { return secondMounted; };
  t.queue.enqueue(second);
  t.queue.enqueue(msg("3"));
  secondMounted = false;  // its page closed while it waited
  t.finishCurrent();
  EXPECT_EQ(t.shown, (std::vector<std::string>{"1", "3"}));

  t.queue.enqueue(msg("4"));
  t.queue.enqueue(msg("5"));
  t.queue.dismissAll();
  // The single request is for "3", the toast on screen. "4" and "5" were still waiting and are
  // dropped without being shown.
  EXPECT_EQ(t.dismissRequests, 1);
  EXPECT_EQ(t.queue.waiting(), 0u);
  // Still on screen until it reports; a notice sent meanwhile waits for that moment.
  EXPECT_TRUE(t.queue.showing());
  t.queue.enqueue(msg("6"));
  EXPECT_EQ(t.shown.back(), "3");
  t.finishCurrent();
  EXPECT_EQ(t.shown, (std::vector<std::string>{"1", "3", "6"}));
}

TEST(ToastQueueTest, StylesAndActionsOnlyOnSuccessAndInfo) {
  EXPECT_EQ(messageStyleOf(MessageType::success).colour, kGreen);
  EXPECT_EQ(messageStyleOf(MessageType::error).icon, U'\uE077');
  EXPECT_EQ(messageStyleOf(MessageType::warning).colour, kOrange);
  EXPECT_EQ(messageStyleOf(MessageType::info).icon, U'\uE0F9');
  // Optional so that a message that was not shown at all (nullopt) also fails the comparison with
  // false below.
  std::optional<bool> hadAction;
  MessageQueue q([&](const QueuedMessage& m, std::function<void()>) {
    hadAction = m.action.has_value();
    return std::function<void()>();
  });
  auto m = msg("e", MessageType::error);
  // The action is set on an error on purpose: the queue has to strip it before the presenter sees
  // the message.
  m.action = AppMessageAction::callback("Desfazer", [] {});
  q.enqueue(m);
  EXPECT_EQ(hadAction, false);
}

// ---- Custom dialog -------------------------------------------------------------------------

TEST(CustomDialogRulesTest, ButtonsStackWhenTheyDoNotFitSideBySide) {
  // 8 px per character stands in for the text measure.
  auto measure = [](const std::string& s) { return 8.0 * static_cast<double>(s.size()); };
  DialogButtonMetrics m;
  // 40 of text plus 48 around it gives 88; an icon adds another 18, giving 106.
  EXPECT_DOUBLE_EQ(dialogButtonWidth(40, false, m), 88);
  EXPECT_DOUBLE_EQ(dialogButtonWidth(40, true, m), 106);
  struct Case {
    std::string primary, secondary;
    bool primaryIcon;
    double available;
    bool stacked;
  };
  // In the second case the texts are 29 and 18 characters, so the buttons need 280 + 192 + 12 =
  // 484 of the 352 available. In the last, 188 + 18 = 206 no longer fits in 200.
  const Case cases[] = {
      {"Sair", "Cancelar", false, 352, false},
      {"Excluir conta definitivamente", "Manter minha conta", false, 352, true},
      // 64 + 112 + 12 = 188: exactly fits.
      {"Ok", "Cancelar", false, 188, false},
      {"Ok", "Cancelar", false, 187.5, true},
      {"Ok", "Cancelar", true, 200, true},  // the icon adds 18
  };
  for (const auto& c : cases)
    EXPECT_EQ(
        dialogButtonsStack(c.primary, c.primaryIcon, c.secondary, false, c.available, m, measure),
        c.stacked)
        << c.primary << " / " << c.secondary;
  DialogButtonMetrics large{1.1, 19.8};
  // With an icon the width is the text, the icon size from the metrics, 8 and 44: 111.8 in all.
  EXPECT_DOUBLE_EQ(dialogButtonWidth(40, true, large), 40 + 19.8 + 8 + 44);
}

// ---- App bar -------------------------------------------------------------------------------

TEST(AppBarRulesTest, FormAndSizesByWidth) {
  struct Case {
    bool feature;
    double width;
    bool featureBar;
    double height, leading, title;
  };
  // The feature bar needs both the flag and a width of at least 1024. At 1023 a feature screen
  // falls back to the ordinary bar and its leading slot, but keeps the height of 72.
  const Case cases[] = {
      {true, 1024, true, 72, 0, 17},
      {true, 1023, false, 72, 48, 17},
      {false, 1300, false, 52, 56, 18},
      {false, 800, false, 48, 48, 17},
      {false, 599, false, kPhoneToolbarHeight, 48, 17},
  };
  for (const auto& c : cases) {
    const AppBarLayout l = appBarLayout(c.feature, c.width, true);
    EXPECT_EQ(l.featureBar, c.featureBar) << c.width;
    EXPECT_DOUBLE_EQ(l.toolbarHeight, c.height) << c.width;
    EXPECT_DOUBLE_EQ(l.leadingWidth, c.leading) << c.width;
    EXPECT_DOUBLE_EQ(l.titleSize, c.title) << c.width;
  }
  // Without a leading button its slot closes entirely; the same width with one reserves 56.
  EXPECT_DOUBLE_EQ(appBarLayout(false, 1300, false).leadingWidth, 0);
  EXPECT_DOUBLE_EQ(appBarLayout(true, 1300, true).horizontalPadding, 48);
  EXPECT_DOUBLE_EQ(appBarLayout(true, 1100, true).horizontalPadding, 28);
  // Of the 100, 48 is the extra height passed in, which leaves 52 for the bar itself.
  EXPECT_DOUBLE_EQ(appBarPreferredHeight(false, 48), 100);
  EXPECT_DOUBLE_EQ(appBarPreferredHeight(true), 72);
}

// ---- Small helpers -------------------------------------------------------------------------

TEST(DebugUnlockTest, FiveQuickTapsUnlockUntilTheEnd) {
  // The tap count and the unlocked flag are static, so they are reset here and again at the end to
  // keep tests independent of each other.
  DebugUnlock::resetForTesting();
  std::int64_t t = 0;
  // Times are in microseconds: taps 100 ms apart, one short of the five needed.
  for (int i = 0; i < 4; ++i) DebugUnlock::registerTapAt(t += 100000);
  // The next tap adds its own 100 ms, so the gap is 800 ms and the four earlier taps are
  // forgotten. The following four therefore count as 1 to 4 and must not unlock.
  t += 700000;  // a pause longer than 600 ms
  for (int i = 0; i < 4; ++i) {
    DebugUnlock::registerTapAt(t += 100000);
    EXPECT_FALSE(DebugUnlock::unlocked().value()) << i;
  }
  DebugUnlock::registerTapAt(t += 600000);  // exactly 600 ms still counts
  EXPECT_TRUE(DebugUnlock::unlocked().value());
  // A further tap does not switch it off again.
  DebugUnlock::registerTapAt(t += 100000);
  EXPECT_TRUE(DebugUnlock::unlocked().value());
  DebugUnlock::resetForTesting();
}

TEST(TagLabelTest, WrittenFormsAcronymsAndCapitalisation) {
  // Runs of hyphens, underscores and spaces become one space, known words get their accents back,
  // acronyms become upper case and otherwise just the first letter is a capital. A tag with
  // nothing but separators comes back unchanged, so the label is not empty.
  const std::pair<const char*, const char*> cases[] = {
      {"analise-combinatoria", "Análise combinatória"},
      {"mdc_e_mmc", "MDC e MMC"},
      {"leis-de-newton", "Leis de Newton"},
      {"GEOMETRIA_plana", "Geometria plana"},
      {"pa-e-pg", "PA e PG"},
      {"luas-de-jupiter", "Luas de Júpiter"},
      {"  orion  ", "Órion"},
      {"algebra--_ linear", "Álgebra linear"},
      {"  ", "  "},
      {"---", "---"},
      {"subracao", "Subtração"},
  };
  for (const auto& [tag, label] : cases) EXPECT_EQ(tagLabel(tag), label) << tag;
}

// ---- Dashboard kit -------------------------------------------------------------------------

TEST(DashFormatTest, HoursPercentAndDates) {
  // Minutes are rounded: 29 s gives 0 and 30 s gives 1. The unit is chosen from the seconds before
  // rounding, which is why 3599 reads "60m" and not "1,0h". Likewise 35999 keeps its decimal as
  // "10,0h", and whole hours start at 36000.
  const std::pair<std::int64_t, const char*> hours[] = {
      {0, "0"},         {-5, "0"},      {29, "0m"},     {30, "1m"},
      {2700, "45m"},    {3599, "60m"},  {3600, "1,0h"}, {5400, "1,5h"},
      {35999, "10,0h"}, {36000, "10h"}, {43200, "12h"},
  };
  for (const auto& [s, text] : hours) EXPECT_EQ(fmtHoursShort(s), text) << s;
  EXPECT_EQ(fmtPercent(std::nullopt), "—");
  EXPECT_EQ(fmtPercent(0.005), "1%");
  // Halves round away from zero, so a loss of 0.5% reads as -1% just as a gain reads as 1%.
  EXPECT_EQ(fmtPercent(-0.005), "-1%");
  EXPECT_EQ(fmtPercent(0), "0%");
  EXPECT_EQ(fmtPercent(0.456), "46%");
  EXPECT_EQ(fmtPercent(1.2), "120%");
  EXPECT_EQ(fmtPercent(-0.03), "-3%");
  EXPECT_EQ(fmtDayMonth({2026, 3, 5}), "05/03");
  // The second argument is the current year. A date in that year drops it, while others show its
  // last two digits, with a leading zero as in "00".
  EXPECT_EQ(fmtDayMonthYear({2026, 3, 5}, 2026), "05/03");
  EXPECT_EQ(fmtDayMonthYear({2025, 3, 5}, 2026), "05/03/25");
  EXPECT_EQ(fmtDayMonthYear({2000, 12, 31}, 2026), "31/12/00");
  EXPECT_EQ(fmtLongDate({2026, 3, 5}), "5 de março");
  EXPECT_EQ(fmtMonthShort(0), "jan");
  // 13 is past the last month and falls back to December.
  EXPECT_EQ(fmtMonthShort(13), "dez");
}

TEST(DashFormatTest, DeltaRule) {
  struct Case {
    std::optional<double> delta;
    bool higherIsBetter;
    std::optional<std::string> label;
    Color colour;
    char32_t icon;
  };
  // The change is judged after rounding: 0.004 becomes 0% and is "estável" in a neutral colour
  // whichever direction is better. Otherwise the icon follows the sign and the colour follows
  // whether the change is good, so -12% is green where lower is better.
  const Case cases[] = {
      {0.004, true, "estável", kTertiaryText, 0xE11C},
      {-0.004, false, "estável", kTertiaryText, 0xE11C},
      {0.005, true, "+1%", kGreen, 0xE191},
      {-0.12, true, "-12%", kOrange, 0xE190},
      {-0.12, false, "-12%", kGreen, 0xE190},
      {0.12, false, "+12%", kOrange, 0xE191},
  };
  for (const auto& c : cases) {
    auto s = DeltaStyle::of(c.delta, c.higherIsBetter);
    // Stops the test here, since the lines below dereference s.
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->label, *c.label);
    EXPECT_EQ(s->color, c.colour) << s->label;
    EXPECT_EQ(s->icon, c.icon) << s->label;
  }
  EXPECT_FALSE(DeltaStyle::of(std::nullopt, true));
}

TEST(DashFormatTest, KpiGridColumns) {
  // Arguments are width, gap, smallest tile and most columns. One gap is added to the width before
  // dividing, as the last tile has none after it: (600 + 12) / (180 + 12) = 3.19, so 3.
  EXPECT_EQ(dashKpiColumns(600, 12, 180, 4), 3);
  EXPECT_EQ(dashKpiColumns(100, 12, 180, 4), 1);  // narrower than one tile
  EXPECT_EQ(dashKpiColumns(2000, 12, 180, 4), 4);
  EXPECT_EQ(dashKpiColumns(180, 12, 180, 4), 1);
  // Two tiles and their gap fill the width exactly: 384 / 192 = 2.
  EXPECT_EQ(dashKpiColumns(372, 12, 180, 4), 2);
}

// ---- Heat map ------------------------------------------------------------------------------

TEST(HeatmapRulesTest, ScaleTop) {
  EXPECT_EQ(heatmapScaleTop({}), 3600);
  // Days with zero count as no data, so the top falls back to an hour as for an empty map.
  EXPECT_EQ(heatmapScaleTop({{{2026, 1, 1}, 0}}), 3600);
  EXPECT_EQ(heatmapScaleTop({{{2026, 1, 1}, 300}}), 600);
  DayValues ten;
  for (int i = 1; i <= 10; ++i) ten[{2026, 1, i}] = 60 * i;
  EXPECT_EQ(heatmapScaleTop(ten), 600);  // index 8 is 540, floored to 600
  DayValues big;
  for (int i = 1; i <= 10; ++i) big[{2026, 1, i}] = 1000 * i;
  // Index 8 of the ten sorted values, not the largest one: a single extreme day of 10000 does not
  // set the scale and fade the others.
  EXPECT_EQ(heatmapScaleTop(big), 9000);
  EXPECT_EQ(heatmapLevelColour(300, 600), kBrandPurple);  // r = 0.5
  // A day without focus gets the surface colour, not the palest purple, so it differs from a day
  // with a little.
  EXPECT_EQ(heatmapLevelColour(0, 600), kRaisedSurface.withOpacity(0.55));
  EXPECT_EQ(heatmapLevelColour(100, 600), kBrandPurple.withOpacity(0.38));
  EXPECT_EQ(heatmapLevelColour(600, 600), kLightPurple);
  // The steps are 0, 20%, 40%, 70% and 100% of the top.
  EXPECT_EQ(heatmapLegendValues(600), (std::vector<std::int64_t>{0, 120, 240, 420, 600}));
}

TEST(HeatmapRulesTest, GridGeometry) {
  // 2025-01-01 is a Wednesday: the grid starts on Sunday 2024-12-29.
  const auto g = HeatmapGrid::make({2025, 1, 1}, {2025, 1, 27});  // the 27th is a Monday
  EXPECT_EQ(g.start, (DashDate{2024, 12, 29}));
  // From 29 December to 27 January is 30 days, two more than four full weeks, so a fifth column
  // opens.
  EXPECT_EQ(g.weeks, 5);
  // Arguments are column, then row with Sunday as 0: 4 * 7 + 1 = 29 days after the start.
  EXPECT_EQ(g.dayAt(4, 1), (DashDate{2025, 1, 27}));
  // Without fitting, the cell is a fixed 13 whatever the width. With fitting, the result is kept
  // between 6 and 24.
  EXPECT_DOUBLE_EQ(g.cellSize(false, 900), 13);
  EXPECT_DOUBLE_EQ(g.cellSize(true, 20), 6);
  EXPECT_DOUBLE_EQ(g.cellSize(true, 5000), 24);
  EXPECT_DOUBLE_EQ(g.cellSize(true, 112), 20);  // (112 - 12) / 5
  // Five cells and four gaps of 3: 65 + 12 = 77.
  EXPECT_DOUBLE_EQ(g.drawingWidth(13), 77);
  // The label band of 16, seven cells and six gaps: 16 + 91 + 18 = 125.
  EXPECT_DOUBLE_EQ(HeatmapGrid::drawingHeight(13), 125);
  // Points: Sunday to Tuesday of the first column lie before `from`.
  EXPECT_FALSE(g.dayAtPoint(13, 1, 17));
  // Cell plus gap is 16, so this y skips the label band and three rows and lands 1 px into
  // Wednesday, the first day of the range.
  EXPECT_EQ(g.dayAtPoint(13, 1, 16 + 3 * 16 + 1), (DashDate{2025, 1, 1}));
  // A point in a gap belongs to the cell left of it and above it.
  EXPECT_EQ(g.dayAtPoint(13, 14.5, 16 + 4 * 16 + 14.5), (DashDate{2025, 1, 2}));
  // Column 4, row 2 is 28 January, one day past the range although its column exists.
  EXPECT_FALSE(g.dayAtPoint(13, 4 * 16 + 1, 16 + 2 * 16 + 1));  // after `to`
  EXPECT_FALSE(g.dayAtPoint(13, 1, 10));                        // the label band
  EXPECT_FALSE(g.dayAtPoint(13, 5 * 16 + 1, 17));
  // A fixed 18 px replaces real text measuring, so the result does not depend on a font.
  auto labels = g.monthLabels(13, [](const std::string&) { return 18.0; });
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0].text, "jan");  // the month of `from`, not of that Sunday
  EXPECT_DOUBLE_EQ(g.columnFade(0, 0), 0);
  // The columns appear one after another: the first is fully visible at 0.45 of the progress, and
  // the last, column 4, at 1.
  EXPECT_DOUBLE_EQ(g.columnFade(0.45, 0), 1);
  EXPECT_DOUBLE_EQ(g.columnFade(1, 4), 1);
}

TEST(HeatmapRulesTest, MonthLabelsSkipCrowdedAndLateOnes) {
  // From the 28th: February starts in column 1, closer than 28 px at 13 px cells.
  const auto g = HeatmapGrid::make({2025, 1, 28}, {2025, 3, 20});
  auto labels = g.monthLabels(13, [](const std::string&) { return 18.0; });
  ASSERT_GE(labels.size(), 2u);
  EXPECT_EQ(labels[0].text, "jan");
  // February is dropped, so March comes second. Dropping one label must not stop the later ones.
  EXPECT_EQ(labels[1].text, "mar");
  EXPECT_GE(labels[1].x - labels[0].x, 28);
  // A find from position 0 that returns 0 means the text starts with this prefix; the rest is left
  // unchecked.
  EXPECT_EQ(heatmapLegendText(std::nullopt, {}, 3600).rfind("topo ≈ ", 0), 0u);
  // The day is missing from the map and is treated as zero focus, not as an error.
  EXPECT_EQ(heatmapLegendText(DashDate{2025, 1, 27}, {}, 3600), "seg, 27/01: sem foco");
}

// ---- Layout blocks -------------------------------------------------------------------------

TEST(LayoutRulesTest, MatchedHeightWidthsAndShellPadding) {
  // 517 - 16 = 501 is shared 3 to 2. The first gets 300.6 cut to 300 and the last takes the
  // remainder, 201, so the widths and the gap add up to exactly 517.
  EXPECT_EQ(matchedHeightWidths(517, {3, 2}, 16), (std::vector<int>{300, 201}));
  EXPECT_EQ(matchedHeightWidths(100, {1, 1, 1}, 0), (std::vector<int>{33, 33, 34}));
  // The gap alone is wider than the space, and the widths stop at 0 instead of going negative.
  EXPECT_EQ(matchedHeightWidths(10, {1, 1}, 16), (std::vector<int>{0, 0}));
  EXPECT_TRUE(matchedHeightWidths(500, {}, 16).empty());
  EXPECT_EQ(contentShellPadding(1000), EdgeInsets::symmetric(24, 20));
  EXPECT_EQ(contentShellPadding(1100), EdgeInsets::symmetric(32, 24));
  EXPECT_EQ(contentShellPadding(699), EdgeInsets::all(16));
  EXPECT_DOUBLE_EQ(progressBarTarget(1.7), 1);
  EXPECT_DOUBLE_EQ(progressBarTarget(-0.2), 0);
  // NaN is not caught by an ordinary clamp, because comparisons with it are false, so it needs
  // handling of its own.
  EXPECT_DOUBLE_EQ(progressBarTarget(std::nan("")), 0);
  // A low first argument suppresses the shine even at a full bar, and a second argument of 0.02
  // suppresses it even at 15.
  EXPECT_FALSE(progressBarShowsShine(6, 1));
  EXPECT_TRUE(progressBarShowsShine(8, 0.5));
  EXPECT_FALSE(progressBarShowsShine(15, 0.02));
}

TEST(LayoutRulesTest, ZoomableFrameSizes) {
  struct Case {
    std::optional<double> offered;
    double screen;
    std::optional<double> maxHeight, aspect;
    double w, h;
    int decode;
  };
  // The decode width is the picture's shown width times the pixel ratio, rounded up to a multiple
  // of 64. In the second case the height is capped at 320, so the picture is 320 * 0.5 = 160 wide
  // and decodes at 192. Without an offered width the screen's is used, and an offer wider than the
  // screen is cut to it, as in the last case.
  const Case cases[] = {
      {600, 1280, std::nullopt, 2.0, 600, 300, 640},
      {600, 1280, std::nullopt, 0.5, 600, 320, 192},
      {600, 1280, std::nullopt, std::nullopt, 600, 320, 448},  // 4/3 while unknown
      {500, 800, std::nullopt, 1.0, 500, 360, 384},
      {500, 500, std::nullopt, 1.0, 500, 280, 320},
      {std::nullopt, 400, 200.0, 1.0, 400, 200, 256},
      {2000, 900, std::nullopt, 3.0, 900, 300, 900 + 60},
  };
  for (const auto& c : cases) {
    const ZoomFrame f = zoomFrameSize(c.offered, c.screen, c.maxHeight, c.aspect, 1.0);
    EXPECT_DOUBLE_EQ(f.width, c.w);
    EXPECT_DOUBLE_EQ(f.height, c.h);
    EXPECT_EQ(f.decodeWidth, c.decode) << c.w << "x" << c.h;
  }
  // The same 160 wide picture at ratio 2 needs 320, already a multiple of 64, so nothing is added.
  EXPECT_EQ(zoomFrameSize(600, 1280, std::nullopt, 0.5, 2.0).decodeWidth, 320);
}

TEST(ZoomViewRulesTest, FitWholeCentresThePicture) {
  struct Case {
    double pw, ph, aw, ah;
    ZoomRect want;
  };
  const Case cases[] = {
      {200, 100, 1280, 720, {0, 40, 1280, 640}},  // wide: full width, bands above and below
      {100, 200, 1280, 720, {460, 0, 360, 720}},  // tall: full height, centred across
      {10, 10, 600, 720, {0, 60, 600, 600}},      // small pictures grow to fit
      {0, 10, 600, 720, {0, 0, 0, 0}},            // empty picture
      {10, 10, 0, 720, {0, 0, 0, 0}},             // empty area
  };
  for (const auto& c : cases) {
    // The smaller of the two ratios is the scale. For 200 x 100 they are 6.4 and 7.2, so the
    // height becomes 640 and the remaining 80 is split into bands of 40.
    const ZoomRect r = zoomFitWhole(c.pw, c.ph, c.aw, c.ah);
    EXPECT_DOUBLE_EQ(r.x, c.want.x) << c.pw << "x" << c.ph;
    EXPECT_DOUBLE_EQ(r.y, c.want.y) << c.pw << "x" << c.ph;
    EXPECT_DOUBLE_EQ(r.width, c.want.width) << c.pw << "x" << c.ph;
    EXPECT_DOUBLE_EQ(r.height, c.want.height) << c.pw << "x" << c.ph;
  }
}

TEST(ZoomViewRulesTest, ScaleStopsAtHalfAndFourTimes) {
  struct Case {
    double in, want;
  };
  // Numbers outside the range go to the nearer bound, but zero, negative, NaN and infinite input
  // are not real scales and give 1.
  const Case cases[] = {{1, 1},     {4, 4}, {4.01, 4}, {100, 4},          {0.5, 0.5},
                        {0.2, 0.5}, {0, 1}, {-2, 1},   {std::nan(""), 1}, {INFINITY, 1}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(zoomClampScale(c.in), c.want) << c.in;
  // Zooming repeatedly about a point never passes the bounds either way.
  ZoomView v;
  // Four steps of 1.5 already exceed 4, so the remaining ones check that the bound holds when hit
  // again and again.
  for (int i = 0; i < 20; ++i) v = zoomAbout(v, 1.5, 300, 200, 600, 400);
  EXPECT_DOUBLE_EQ(v.scale, 4);
  for (int i = 0; i < 20; ++i) v = zoomAbout(v, 0.5, 300, 200, 600, 400);
  EXPECT_DOUBLE_EQ(v.scale, 0.5);
}

TEST(ZoomViewRulesTest, PanStopsAtTheAreaEdges) {
  struct Case {
    ZoomView start;
    double byX, byY;
    ZoomView want;
  };
  // Area 600 x 400.
  const Case cases[] = {
      {{1, 0, 0}, 50, -50, {1, 0, 0}},           // at 1x nothing moves
      {{2, 0, 0}, -100, -50, {2, -100, -50}},    // free inside the bounds, both axes
      {{2, 0, 0}, -900, -900, {2, -600, -400}},  // stops at the far edges
      {{2, -300, -200}, 900, 900, {2, 0, 0}},    // and at the near ones
      {{4, -1000, 0}, -5000, 0, {4, -1800, 0}},
      {{0.5, 0, 0}, 80, 80, {0.5, 150, 100}},  // smaller than the area: centred
  };
  for (const auto& c : cases) {
    // From 1x up, an offset lies between area * (1 - scale) and 0, so the picture covers the area:
    // at 4x that is 600 * -3 = -1800. At 0.5x the picture is 300 x 200 and is centred at (600 -
    // 300) / 2 = 150 and (400 - 200) / 2 = 100.
    const ZoomView v = zoomPanBy(c.start, c.byX, c.byY, 600, 400);
    EXPECT_DOUBLE_EQ(v.scale, c.want.scale);
    EXPECT_DOUBLE_EQ(v.dx, c.want.dx) << c.start.scale << " by " << c.byX;
    EXPECT_DOUBLE_EQ(v.dy, c.want.dy) << c.start.scale << " by " << c.byY;
  }
  // The point under the focus stays put while zooming in.
  const ZoomView z = zoomAbout({}, 2, 150, 100, 600, 400);
  // The focus at 150 would move to 300 when doubled, so the offset must be -150 to bring it back.
  EXPECT_DOUBLE_EQ(z.dx, -150);
  EXPECT_DOUBLE_EQ(z.dy, -100);
  // Zooming out from a corner pulls the area back inside.
  const ZoomView back = zoomAbout({2, -600, -400}, 0.75, 0, 0, 600, 400);
  // The scale becomes 1.5 and the offset -600 * 0.75 = -450, past the limit of 600 * (1 - 1.5) =
  // -300, so it is pulled in.
  EXPECT_DOUBLE_EQ(back.dx, -300);
  EXPECT_DOUBLE_EQ(back.dy, -200);
}

// ---- Celebrations --------------------------------------------------------------------------

TEST(StreakTextsTest, OutcomesAndWeekRow) {
  struct Case {
    StreakOutcome status;
    int streak, today;
    std::string label, cta, firstLine;
    std::array<bool, 7> lit;
    int from;
    const char* effect;
  };
  const std::array<bool, 7> none{};
  // Today counts from Monday as 0. The lit days are the last ones up to today, as many as the
  // streak but not before Monday: 3 on Sunday lights 4, 5 and 6. A reset lights today alone,
  // whatever its streak number. The counter starts one below an updated streak, with 0 as the
  // floor, and at 0 for the other outcomes.
  const Case cases[] = {
      {StreakOutcome::updated,
       1,
       3,
       "dias de ofensiva",
       "CONTINUAR",
       "O primeiro passo foi dado!",
       {false, false, false, true, false, false, false},
       0,
       "xp"},
      {StreakOutcome::updated,
       10,
       2,
       "dias de ofensiva",
       "CONTINUAR",
       "Sua consistência está te levando",
       {true, true, true, false, false, false, false},
       9,
       "xp"},
      {StreakOutcome::updated,
       30,
       6,
       "dias de ofensiva",
       "CONTINUAR",
       "Nível lendário! Você é uma",
       {true, true, true, true, true, true, true},
       29,
       "xp"},
      {StreakOutcome::updated,
       3,
       6,
       "dias de ofensiva",
       "CONTINUAR",
       "Você está criando um hábito",
       {false, false, false, false, true, true, true},
       2,
       "xp"},
      {StreakOutcome::reset,
       12,
       4,
       "ofensiva perdida",
       "RECOMEÇAR",
       "Não desanime! Toda grande jornada",
       {false, false, false, false, true, false, false},
       0,
       "error"},
      {StreakOutcome::alreadyUpdated,
       2,
       1,
       "ofensiva perdida",
       "RECOMEÇAR",
       "Não desanime! Toda grande jornada",
       {true, true, false, false, false, false, false},
       0,
       nullptr},
      {StreakOutcome::updated, 0, 3, "dias de ofensiva", "CONTINUAR", "Você está criando um hábito",
       none, 0, "xp"},
  };
  for (const auto& c : cases) {
    StreakCelebration r;
    r.status = c.status;
    r.newStreak = c.streak;
    const StreakTexts t = streakTextsOf(r, c.today);
    EXPECT_EQ(t.label, c.label) << c.streak;
    EXPECT_EQ(t.cta, c.cta);
    EXPECT_EQ(t.message.first, c.firstLine) << c.streak;
    EXPECT_EQ(t.lit, c.lit) << c.streak;
    EXPECT_EQ(t.counterFrom, c.from);
    // Compares the presence of an effect first, so the text check below runs just when both
    // pointers are set.
    EXPECT_EQ(t.effect == nullptr, c.effect == nullptr);
    if (c.effect && t.effect) {
      EXPECT_STREQ(t.effect, c.effect);
    }
    EXPECT_EQ(t.accent, c.status == StreakOutcome::updated ? Color(0xFFFF9600) : kSecondaryText);
  }
  StreakCelebration r{StreakOutcome::updated, 5, 20, true, 15};
  EXPECT_EQ(streakTextsOf(r, 0).xpBadge, "+20 XP");
  EXPECT_EQ(streakTextsOf(r, 0).bonusBadge, "+15 Bônus");
  // The third argument replaces the result's own 20 XP: 0 hides the badge and 35 is shown in its
  // place.
  EXPECT_FALSE(streakTextsOf(r, 0, 0).xpBadge);
  EXPECT_EQ(streakTextsOf(r, 0, 35).xpBadge, "+35 XP");
  EXPECT_FALSE(streakSheetShows({StreakOutcome::alreadyUpdated}, false));
  EXPECT_TRUE(streakSheetShows({StreakOutcome::alreadyUpdated}, true));
  EXPECT_TRUE(streakSheetShows({StreakOutcome::reset}, false));
  EXPECT_EQ(streakCounterAt(9, 10, 0), 9);
  // The count slows towards the end: it already reads 10 before the time is up, and in the next
  // case 87 rather than 50 at half time.
  EXPECT_EQ(streakCounterAt(9, 10, 0.95), 10);
  EXPECT_EQ(streakCounterAt(0, 100, 0.5), 87);
}

TEST(StreakTextsTest, TheWeekRowStartsOnMondayOnTheStudyClock) {
  EXPECT_STREQ(kWeekDayLabels.front(), "Seg");
  EXPECT_STREQ(kWeekDayLabels.back(), "Dom");
  struct Case {
    int64_t utcMs;
    int index;
  };
  // 2025-03-10 is a Monday; the study clock runs three hours behind UTC.
  const int64_t mondayUtc = DateTime::utc(2025, 3, 10).epochMs();
  const int64_t hour = 3'600'000;
  const Case cases[] = {
      {mondayUtc + 3 * hour, 0},                   // Monday 00:00 in Brasília
      {mondayUtc + 2 * hour, 6},                   // still Sunday 23:00 in Brasília
      {mondayUtc + 4 * 24 * hour + 15 * hour, 4},  // Friday afternoon
      {mondayUtc + 6 * 24 * hour + 12 * hour, 6},  // Sunday noon
  };
  for (const auto& c : cases) EXPECT_EQ(streakTodayIndex(c.utcMs), c.index) << c.utcMs;
  // On a Wednesday a streak of five lights Monday to Wednesday, never last week's days.
  StreakCelebration r{StreakOutcome::updated, 5};
  // 15:00 UTC is noon on the study clock on Wednesday, index 2. Five days back would reach
  // Saturday, so the row is cut at Monday.
  const auto lit = streakTextsOf(r, streakTodayIndex(mondayUtc + 2 * 24 * hour + 15 * hour)).lit;
  EXPECT_EQ(lit, (std::array<bool, 7>{true, true, true, false, false, false, false}));
}

TEST(LevelUpTextsTest, TitlesMessagesAndXp) {
  // The fields are the level before, the level after and the total XP.
  const LevelUpInfo one{2, 3, 110};
  EXPECT_EQ(levelUpTitle(one), "SUBIU DE NÍVEL!");
  EXPECT_EQ(levelUpXpText(110), "110 XP total");
  EXPECT_EQ(levelUpMessage(one).first, "Você está dando os primeiros passos!");
  EXPECT_FALSE(levelUpShowsAiBanner(one));
  const LevelUpInfo multi{1, 5, 400};
  EXPECT_EQ(levelUpTitle(multi), "MÚLTIPLOS NÍVEIS!");
  // The number is the difference between the levels, 5 - 1 = 4, not the level reached.
  EXPECT_EQ(levelUpMessage(multi).first, "Você avançou 4 níveis de uma vez!");
  EXPECT_TRUE(levelUpShowsAiBanner(multi));
  const LevelUpInfo seven{6, 7, 1000};
  // Level 7 is higher than the 5 that showed the banner above, so the banner depends on the jump
  // and not just on the level reached.
  EXPECT_FALSE(levelUpShowsAiBanner(seven));
  EXPECT_EQ(levelUpXpText(1000), "1.0K XP total");
  // From 1000 on the total is given in thousands with one decimal: 12.345 becomes 12.3. Below that
  // it is written out, as 950 shows.
  EXPECT_EQ(levelUpXpText(12345), "12.3K XP total");
  EXPECT_EQ(levelUpXpText(950), "950 XP total");
  EXPECT_EQ(levelUpMessage(seven).first, "Seu conhecimento está crescendo rápido.");
  EXPECT_EQ(levelUpMessage({11, 12, 0}).first, "Meio caminho andado!");
  EXPECT_EQ(levelUpMessage({29, 30, 0}).first, "Você é um estudante de elite.");
  EXPECT_EQ(levelUpMessage({40, 41, 0}).first, "Lendário! Poucos chegam tão alto.");
}

TEST(CountdownRulesTest, SoundsCompletesAndColours) {
  CountdownState s(8, true);
  std::vector<int> sounded;
  int completions = 0;
  // Steps down a second at a time: 7 and 6 are silent, 5 to 1 sound, and 0 completes without a
  // sound.
  for (int sec = 7; sec >= 0; --sec) {
    auto e = s.update(sec);
    EXPECT_TRUE(e.pulse);
    if (e.sound) sounded.push_back(sec);
    completions += e.complete;
  }
  EXPECT_EQ(sounded, (std::vector<int>{5, 4, 3, 2, 1}));
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(s.update(0).pulse);  // unchanged: nothing
  // Going up and back down to 0 does not complete again, because completion is remembered for the
  // life of the object.
  EXPECT_FALSE(s.update(3).complete);
  EXPECT_FALSE(s.update(0).complete);  // once in a life

  CountdownState jump(12, true);
  // A jump over the last seconds still completes, but the skipped ones are not sounded afterwards.
  auto e = jump.update(0);
  EXPECT_FALSE(e.sound);
  EXPECT_TRUE(e.complete);

  CountdownState back(4, true);
  EXPECT_TRUE(back.update(3).sound);
  EXPECT_FALSE(back.update(8).sound);
  // Going up to 8 does not clear the remembered second, so returning to 3 stays silent.
  EXPECT_FALSE(back.update(3).sound);  // the same as the last sounded second

  CountdownState atZero(0, false);
  EXPECT_FALSE(atZero.update(0).complete);  // the creation value is not a change
  EXPECT_FALSE(atZero.update(2).complete);
  // Leaving 0 and coming back is a real change, so this first completion still counts.
  EXPECT_TRUE(atZero.update(0).complete);

  EXPECT_EQ(countdownColour(11), kBrandPurple);
  // The bounds belong to the more urgent colour: 10 is already orange and 5 already red.
  EXPECT_EQ(countdownColour(10), kOrange);
  EXPECT_EQ(countdownColour(6), kOrange);
  EXPECT_EQ(countdownColour(5), kRed);
  EXPECT_DOUBLE_EQ(countdownProgress(30, 30), 1);
  EXPECT_DOUBLE_EQ(countdownProgress(15, 30), 0.5);
  // A negative remainder gives 0, so the progress does not fall below empty.
  EXPECT_DOUBLE_EQ(countdownProgress(-1, 30), 0);
}

TEST(LottieRulesTest, PicksTheAnimationEntry) {
  using V = std::vector<std::string>;
  // An entry under animations/ is chosen, and the manifest is passed over although it is JSON too
  // and comes first.
  EXPECT_EQ(pickDotLottieAnimation(V{"manifest.json", "animations/trophy.json"}),
            "animations/trophy.json");
  // The __MACOSX entry is ignored, and a/main.json wins over b.json listed before it. With no such
  // preference, as in the next case, the first JSON file is taken.
  EXPECT_EQ(pickDotLottieAnimation(V{"__MACOSX/x.json", "b.json", "a/main.json"}), "a/main.json");
  EXPECT_EQ(pickDotLottieAnimation(V{"x.json", "y.json"}), "x.json");
  EXPECT_EQ(pickDotLottieAnimation(V{"manifest.json"}), std::nullopt);
  EXPECT_EQ(pickDotLottieAnimation(V{"images/a.png"}), std::nullopt);
  EXPECT_TRUE(isDotLottiePath("assets/lottie/trophy.lottie"));
  // The extension is compared with its case, so an upper-case one is not recognised.
  EXPECT_FALSE(isDotLottiePath("assets/lottie/trophy.LOTTIE"));
}

TEST(ActivityIconsTest, EveryNameHasItsOwnGlyph) {
  std::set<char32_t> seen;
  for (auto name : ActivityItem::iconNames()) {
    const char32_t g = activityIconGlyph(name);
    // The Unicode private use area starts at U+E000, where icon fonts keep their glyphs; anything
    // lower would be an ordinary character.
    EXPECT_GE(g, 0xE000u) << name;
    // insert reports false for a glyph already in the set, which catches two names sharing one
    // icon.
    EXPECT_TRUE(seen.insert(g).second) << name;
  }
  EXPECT_EQ(seen.size(), 36u);
  EXPECT_EQ(activityIconGlyph("bookOpen"), 0xE05Fu);
  // An unknown name gets the star instead of an empty glyph. This also means a misspelt name would
  // show up above as a duplicate of the star.
  EXPECT_EQ(activityIconGlyph("nada"), activityIconGlyph("star"));
}

// ---- Count-up ------------------------------------------------------------------------------

TEST(CountUpTest, CountsFromZeroAndFromTheShownValue) {
  ManualTickerProvider ticks;
  CountUpValue v(ticks, 100, [](double x) { return std::to_string(static_cast<int>(x)); });
  EXPECT_EQ(v.text(), "0");
  v.start();
  ticks.pump(550ms);
  const double mid = v.value();
  EXPECT_GT(mid, 50);  // ease-out: more than half way at half time
  EXPECT_LT(mid, 100);
  // 550 + 600 = 1150 ms runs past the end of the count, and the value must stop exactly on the
  // target without overshooting.
  ticks.pump(600ms);
  EXPECT_DOUBLE_EQ(v.value(), 100);
  v.setTarget(200);
  // A new target changes nothing until time moves: the count continues from the shown 100 and does
  // not start over at 0.
  EXPECT_DOUBLE_EQ(v.value(), 100);
  ticks.pump(1100ms);
  EXPECT_DOUBLE_EQ(v.value(), 200);

  ManualTickerProvider reduced;
  // With reduced motion, start shows the final value at once, without a pumped frame.
  reduced.setMotionContext(MotionContext{true});
  CountUpValue r(reduced, 42, [](double x) { return std::to_string(static_cast<int>(x)); });
  r.start();
  EXPECT_EQ(r.text(), "42");
  CountUpValue zero(ticks, 0, [](double x) { return std::to_string(static_cast<int>(x)); });
  zero.start();
  EXPECT_EQ(zero.text(), "0");
}

}  // namespace
}  // namespace pexaro
