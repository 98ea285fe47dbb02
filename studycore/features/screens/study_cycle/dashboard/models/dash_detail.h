#pragma once
// What a detail panel, sheet or dialog of the cycle dashboard shows for one subject, week or
// day: a header and rows of figures, with an optional closing note.

#include <optional>
#include <string>
#include <vector>

#include "core/theme/color.h"
#include "core/theme/palette.h"
#include "core/widgets/dashboard/dash_format.h"
#include "features/screens/study_cycle/dashboard/models/study_cycle_dashboard.h"

namespace pexaro {

inline constexpr char32_t kDashIconSubject = 0xE05E;  // book, as the subjects card
inline constexpr char32_t kDashIconWeek = 0xE2BD;     // calendar-range
inline constexpr char32_t kDashIconDay = 0xE063;      // calendar

struct DashDetailRow {
  std::string label;
  std::string value;
  bool highlight = false;
};

struct DashDetail {
  char32_t icon = kDashIconWeek;
  std::string title;
  std::string subtitle;
  Color color{palette::kBrandPurple};
  std::vector<DashDetailRow> rows;
  std::optional<std::string> note;

  static DashDetail subject(const DashSubject& subject);
  static DashDetail week(const DashWeek& week);
  static DashDetail day(const DashDay& day);
};

// The calendar date of a dashboard date as it reads in its own zone.
DashDate dashDateOf(const DateTime& t);

}  // namespace pexaro
