// The profile views' numbers and texts: level ring sizes, heat-map geometry and labels, compact
// figures, label contrast and the sections a page shows in which order.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "features/user/profile/models/profile_showcase.h"
#include "features/user/profile/widgets/shared/profile_view_rules.h"

namespace pexaro {
namespace {

namespace pv = profile_view;
using pv::Section;

// Day tests count in whole days: a calendar date at midnight becomes a day number, so "ten days
// ago" is plain subtraction and month lengths never enter the expectations.
int64_t day(int y, int m, int d) {
  return pv::dayNumber(CivilDateTime{y, m, d, 0, 0, 0, 0});
}

// Goes the other way, from day number back to a calendar date, and builds the point from that date
// in local time. Callers can therefore write point(today - 3, 50) without working out the date.
XpDayPoint point(int64_t dayNumber, int64_t xp) {
  const CivilDateTime c = civilFromDays(dayNumber);
  return XpDayPoint{DateTime::local(c.year, c.month, c.day), xp};
}

TEST(ProfileLevelRing, StrokeClampsAndTheAvatarFillsTheInside) {
  struct Case {
    double size, stroke, avatar;
  };
  // The expected stroke is 6 % of the size, held between 5 and 10: 60 gives 3.6 and rises to 5,
  // 200 gives 12 and drops to 10, 152 gives 9.12. The avatar is the size less two strokes and a
  // further 10, so 152 - 18.24 - 10 = 123.76.
  for (const Case& c :
       {Case{60, 5, 40}, Case{200, 10, 170}, Case{152, 9.12, 123.76}, Case{112, 6.72, 88.56}}) {
    EXPECT_NEAR(pv::levelRingStroke(c.size), c.stroke, 1e-9) << c.size;
    EXPECT_NEAR(pv::levelRingAvatar(c.size), c.avatar, 1e-9) << c.size;
  }
}

TEST(ProfileFigures, CompactNumbersSwitchUnitAfterRounding) {
  struct Case {
    int64_t value;
    const char* text;
  };
  // The unit is chosen from the rounded figure: 999949 rounds to 999.9 and stays in K, while
  // 999950 would round to 1000.0K and so becomes 1.0M. 1250 fixes that a half rounds up.
  for (const Case& c :
       {Case{0, "0"}, Case{999, "999"}, Case{1000, "1.0K"}, Case{1240, "1.2K"}, Case{1250, "1.3K"},
        Case{12300, "12.3K"}, Case{999949, "999.9K"}, Case{999950, "1.0M"}, Case{999999, "1.0M"},
        Case{2000000, "2.0M"}, Case{12345678, "12.3M"}}) {
    EXPECT_EQ(pv::compactNumber(c.value), c.text) << c.value;
  }
}

TEST(ProfileFigures, LabelOnAFillFollowsItsLuminance) {
  const Color dark(0xFF1A1A1A), white(0xFFFFFFFF);
  struct Case {
    uint32_t fill;
    Color label;
  };
  // The closest pair around the switch is 0xFFFF9600 with a white label and 0xFF4FC3E0 with a dark
  // one. By the standard sRGB formula their luminances are about 0.43 and 0.46, so moving the
  // threshold past either one fails here.
  for (const Case& c : {Case{0xFFECC855, dark}, Case{0xFFFFA726, dark}, Case{0xFF4FC3E0, dark},
                        Case{0xFFFF9600, white}, Case{0xFF4CAF50, white}, Case{0xFF8B45A3, white},
                        Case{0xFF808080, white}}) {
    EXPECT_EQ(pv::labelOn(Color(c.fill)), c.label) << Color(c.fill).hexRgb();
  }
  EXPECT_NEAR(pv::relativeLuminance(Color(0xFFFFFFFF)), 1.0, 1e-9);
  EXPECT_NEAR(pv::relativeLuminance(Color(0xFF000000)), 0.0, 1e-9);
}

TEST(ProfileHeatmap, GeometryFollowsTheWidthAndTheFirstMonday) {
  // Wednesday 2025-03-12; its Monday is the 10th.
  const int64_t today = day(2025, 3, 12), monday = day(2025, 3, 10);
  ASSERT_EQ(pv::mondayOf(today), monday);
  // The first point is 400 days old, yet the grid reaches back at most 51 weeks before this
  // Monday, which is the 357 days expected below.
  pv::HeatmapInput year{{point(today - 400, 10), point(today - 3, 50)}, today, monday};
  // One year of data at 600: cell 14, floor(571 / 17) = 33 columns ending this week.
  const auto g = pv::heatmapGeometry(year, 600);
  // firstMonday stays at the start of the data range even when fewer columns fit. The first column
  // drawn is mondays.front(), here 32 weeks back instead of 51.
  EXPECT_EQ(g.firstMonday, monday - 357);
  EXPECT_DOUBLE_EQ(g.cell, 14);
  EXPECT_EQ(g.columns, 33);
  // Must stop the test on a mismatch, since back() and front() on an empty vector are undefined.
  ASSERT_EQ(g.mondays.size(), 33u);
  EXPECT_EQ(g.mondays.back(), monday);
  EXPECT_EQ(g.mondays.front(), monday - 32 * 7);

  struct Case {
    const char* what;
    std::vector<XpDayPoint> points;
    double width;
    int64_t firstMonday;
    double cell;
    std::size_t columns;
  };
  // The cell is (width - 29) / weeks - 3, kept between 14 and 20. At 1200 the 52 weeks give about
  // 19.52; three weeks at 600 would give 187 and stop at 20. At 200 only floor(171 / 17) = 10
  // columns would fit, so all 52 are kept; at 800, floor(771 / 17) = 45 fit.
  const std::vector<Case> cases{
      {"no points start 51 weeks back", {}, 1200, monday - 357, 1171.0 / 52 - 3, 52},
      {"a first point 10 days ago", {point(today - 10, 5)}, 600, pv::mondayOf(today - 10), 20, 3},
      {"too narrow for 14 columns scrolls all 52",
       {point(today - 400, 1)},
       200,
       monday - 357,
       14,
       52},
      {"unbounded counts as 800", {point(today - 400, 1)}, 800, monday - 357, 14, 45},
  };
  for (const Case& c : cases) {
    pv::HeatmapInput in{c.points, today, monday};
    const auto gg = pv::heatmapGeometry(in, c.width);
    EXPECT_EQ(gg.firstMonday, c.firstMonday) << c.what;
    EXPECT_NEAR(gg.cell, c.cell, 1e-9) << c.what;
    EXPECT_EQ(gg.mondays.size(), c.columns) << c.what;
    EXPECT_EQ(gg.mondays.back(), monday) << c.what;
    EXPECT_GE(gg.mondays.front(), gg.firstMonday) << c.what;
  }
}

TEST(ProfileHeatmap, HeaderPeriodBucketsAndTooltip) {
  const int64_t today = day(2025, 3, 12);
  // A day counts as active only with XP above zero, and a single active day has its own singular
  // wording.
  EXPECT_EQ(pv::heatmapHeader(pv::heatmapTotals({point(today, 40)})), "Um dia ativo · 40 XP");
  EXPECT_EQ(pv::heatmapHeader(pv::heatmapTotals({point(today, 0)})), "0 dias ativos · 0 XP");
  EXPECT_EQ(pv::heatmapHeader(pv::heatmapTotals(
                {point(today, 1000), point(today - 1, 240), point(today - 2, 0)})),
            "2 dias ativos · 1.2K XP");
  // A later point of the same day replaces the earlier in the day map; totals count both.
  const auto t = pv::heatmapTotals({point(today, 100), point(today, 30)});
  // The maximum over the raw points would be 100. The cell colours scale against this value, so it
  // has to match what the day map holds.
  EXPECT_EQ(t.highestDay, 30);
  EXPECT_EQ(t.totalXp, 130);

  // The wording depends on the age of the start: 16 days back names the day, 100 days back names
  // month and year, and from 350 days it reads as the last year. 349 is the last age that still
  // names a month.
  EXPECT_EQ(pv::heatmapPeriodLabel(pv::mondayOf(today - 10), today), "Desde 24 fev");
  EXPECT_EQ(pv::heatmapPeriodLabel(pv::mondayOf(today - 100), today), "Desde dez 2024");
  EXPECT_EQ(pv::heatmapPeriodLabel(today - 350, today), "Último ano");
  EXPECT_EQ(pv::heatmapPeriodLabel(today - 349, today), "Desde mar 2024");

  const Color purple(0xFF8B45A3);
  // Colour follows the share of the highest day. Zero has its own grey, the opacity steps up at 20
  // %, again somewhere above 44 % and by 50 %, and from 70 % the purple is solid. A day equal to
  // the maximum is solid however small, as with 7 of 7.
  EXPECT_EQ(pv::heatmapCellColour(0, 100), Color(0xFF2A2A35));
  EXPECT_EQ(pv::heatmapCellColour(19, 100), purple.withOpacity(0.30));
  EXPECT_EQ(pv::heatmapCellColour(20, 100), purple.withOpacity(0.55));
  EXPECT_EQ(pv::heatmapCellColour(44, 100), purple.withOpacity(0.55));
  EXPECT_EQ(pv::heatmapCellColour(50, 100), purple.withOpacity(0.75));
  EXPECT_EQ(pv::heatmapCellColour(69, 100), purple.withOpacity(0.75));
  EXPECT_EQ(pv::heatmapCellColour(70, 100), purple);
  EXPECT_EQ(pv::heatmapCellColour(7, 7), purple);

  // The tooltip gives XP in full, not in compact form. A past day without XP says so, whereas a
  // day after today gets the date alone.
  EXPECT_EQ(pv::heatmapTooltip(today, 1240, today), "qua, 12 de mar de 2025\n1240 XP");
  EXPECT_EQ(pv::heatmapTooltip(today - 2, 0, today), "seg, 10 de mar de 2025\nSem atividade");
  EXPECT_EQ(pv::heatmapTooltip(today + 3, 0, today), "sáb, 15 de mar de 2025");
  // The month name goes on the week that contains the 1st: the week of 24 February runs to 2 March
  // and is labelled "mar", while the week of 10 March has no 1st and stays blank.
  EXPECT_EQ(pv::heatmapMonthLabel(day(2025, 2, 24)), "mar");
  EXPECT_EQ(pv::heatmapMonthLabel(day(2025, 3, 10)), "");

  // A point in the 3 px gap right of a cell belongs to that cell; outside the grid, none.
  EXPECT_EQ(pv::heatmapCellAt(16.5, 0, 17, 33), (pv::HeatCell{0, 0}));
  // With a pitch of 17, x = 17 is the first position of column 1 and y = 35 falls in row 2, which
  // starts at 34. The result is column first, then row.
  EXPECT_EQ(pv::heatmapCellAt(17, 35, 17, 33), (pv::HeatCell{1, 2}));
  EXPECT_FALSE(pv::heatmapCellAt(33 * 17, 0, 17, 33));
  EXPECT_FALSE(pv::heatmapCellAt(0, 7 * 17, 17, 33));
}

TEST(ProfileSections, OrderOfTheNarrowColumnAndTheWideRows) {
  pv::SectionPresence own;
  own.owner = true;
  own.weekPulse = own.missions = own.performance = own.activity = own.memberSince = true;
  own.glory = own.records = own.olympics = own.achievements = own.shelf = true;
  EXPECT_EQ(pv::mobileSections(own),
            (std::vector<Section>{Section::nextStep, Section::shelf, Section::weekPulse,
                                  Section::missions, Section::glory, Section::olympics,
                                  Section::records, Section::achievements, Section::performance,
                                  Section::activity, Section::memberSince}));
  // The wide layout is not the narrow order cut into rows: records pairs with olympics, and
  // performance with achievements. The two numbers are the width shares of the left and right
  // sides.
  EXPECT_EQ(
      pv::desktopRows(own),
      (std::vector<pv::DesktopRow>{{{Section::nextStep}, std::nullopt},
                                   {{Section::shelf}, std::nullopt},
                                   {{Section::weekPulse, Section::missions}, Section::glory, 3, 2},
                                   {{Section::records}, Section::olympics, 3, 2},
                                   {{Section::performance}, Section::achievements, 5, 3},
                                   {{Section::activity}, std::nullopt},
                                   {{Section::memberSince}, std::nullopt}}));

  // A fresh own profile: the first-steps path instead of the next step and the week pulse.
  pv::SectionPresence fresh = own;
  fresh.fresh = true;
  const auto freshList = pv::mobileSections(fresh);
  EXPECT_EQ(freshList.front(), Section::firstSteps);
  for (Section s : freshList) {
    EXPECT_NE(s, Section::nextStep);
    EXPECT_NE(s, Section::weekPulse);
  }

  // Another user's profile never shows the owner's sections; glory stands alone.
  pv::SectionPresence other = own;
  // The presence flags for week pulse and missions remain set, so being a visitor must be enough
  // to hide them.
  other.owner = false;
  for (Section s : pv::mobileSections(other))
    for (Section ownOnly : {Section::firstSteps, Section::nextStep, Section::playerCard,
                            Section::weekPulse, Section::missions})
      EXPECT_NE(s, ownOnly);
  const auto rows = pv::desktopRows(other);
  // Guards the rows[1] access below.
  ASSERT_GE(rows.size(), 2u);
  EXPECT_EQ(rows[1], (pv::DesktopRow{{Section::glory}, std::nullopt}));

  // A pair with one side missing leaves the other at full width.
  pv::SectionPresence half;
  half.owner = true;
  half.activity = true;
  half.achievements = true;
  const auto halfRows = pv::desktopRows(half);
  // Row 0 is the owner's next step. Without performance, achievements moves from the right side to
  // the left and loses the 5 to 3 split.
  EXPECT_EQ(halfRows[1], (pv::DesktopRow{{Section::achievements}, std::nullopt}));
}

TEST(ProfileBoards, MissionsSummaryAndAccuracyColours) {
  // The arguments are completed, total and days left. One day takes the singular and zero days
  // reads as the last day.
  EXPECT_EQ(pv::missionsSummary(1, 3, 2), "1/3 · Faltam 2 dias");
  EXPECT_EQ(pv::missionsSummary(0, 4, 1), "0/4 · Falta 1 dia");
  EXPECT_EQ(pv::missionsSummary(4, 4, 0), "4/4 · Último dia");
  struct Case {
    int64_t attempts;
    double pct;
    uint32_t colour;
  };
  // Below five attempts the colour stays grey, even at 100 %. From five on, 80, 60 and 40 are
  // inclusive lower bounds, so 39.9 already falls to the lowest colour.
  for (const Case& c : {Case{4, 100, 0xFF808080}, Case{5, 80, 0xFF4CAF50}, Case{5, 60, 0xFFECC855},
                        Case{5, 40, 0xFFFFA726}, Case{5, 39.9, 0xFFEF5350}}) {
    EXPECT_EQ(pv::accuracyColour(c.attempts, c.pct), Color(c.colour)) << c.attempts << " " << c.pct;
  }
  EXPECT_EQ(pv::roundPct(66.5), 67);
  EXPECT_EQ(pv::roundPct(66.49), 66);
}

}  // namespace
}  // namespace pexaro
