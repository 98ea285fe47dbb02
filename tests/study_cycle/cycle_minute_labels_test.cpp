/*
 * Runs the two minute formatters over one shared table: hm pads the minutes after an hour to two
 * digits (65 gives 1h05), examDurationLabel does not (1h5), and a negative count reads 0min in
 * both.
 */
#include <gtest/gtest.h>

#include "features/screens/study_cycle/models/cycle_minute_labels.h"

namespace pexaro::cycle {
namespace {

TEST(CycleMinuteLabels, HoursAndMinutesPaddedOnlyInTheCyclesOwnLabel) {
  struct Case {
    int minutes;
    const char* hm;
    const char* exam;
  };
  const Case cases[] = {
      {-5, "0min", "0min"}, {0, "0min", "0min"},  {45, "45min", "45min"}, {60, "1h", "1h"},
      {65, "1h05", "1h5"},  {90, "1h30", "1h30"}, {200, "3h20", "3h20"},  {1000, "16h40", "16h40"},
      {180, "3h", "3h"},    {245, "4h05", "4h5"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(hm(c.minutes), c.hm) << c.minutes;
    EXPECT_EQ(examDurationLabel(c.minutes), c.exam) << c.minutes;
  }
}

}  // namespace
}  // namespace pexaro::cycle
