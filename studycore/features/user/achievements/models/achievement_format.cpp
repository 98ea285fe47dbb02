/*
 * Turns achievement values into the Portuguese texts of cards, details and summaries, and filters
 * and orders achievement lists. The text functions keep no state and return new strings; dates go
 * through the device's local time before their fields are read. Filtering returns a copy, while
 * sorting rearranges the caller's list in place.
 */
#include "features/user/achievements/models/achievement_format.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace pexaro {

namespace {

// Integer division and remainder that stay non-negative for negative counts.
int64_t achFloorDiv(int64_t a, int64_t b) {
  // C++ division cuts toward zero, so an inexact quotient with mixed signs is one too high: -90 /
  // 60 gives -1, and the step down makes it -2.
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}
int64_t achMod(int64_t a, int64_t b) {
  // With the floored quotient the result is never negative for a positive b: -90 and 60 give -90 +
  // 120 = 30.
  return a - achFloorDiv(a, b) * b;
}

// An empty text counts as blank, since all_of holds for an empty range.
bool achBlank(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](unsigned char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
  });
}

}  // namespace

std::string achievementProgressText(int64_t p, int64_t r, std::string_view triggerType,
                                    std::string_view separator) {
  if (triggerType.find("seconds") == std::string_view::npos)
    return fmt::format("{}{}{}", p, separator, r);
  // The requirement alone picks the form for both sides. With 600 of 1800 seconds hours is 0 and
  // the text is "10min / 30min"; with 5400 of 36000 it is "1h30m / 10h".
  const int64_t hours = achFloorDiv(r, 3600);
  const int64_t pm = achFloorDiv(achMod(p, 3600), 60);
  const int64_t rm = achFloorDiv(achMod(r, 3600), 60);
  if (hours < 1) return fmt::format("{}min{}{}min", pm, separator, rm);
  std::string out = fmt::format("{}h", achFloorDiv(p, 3600));
  if (pm != 0) out += fmt::format("{}m", pm);
  out += fmt::format("{}{}h", separator, hours);
  if (rm != 0) out += fmt::format("{}m", rm);
  return out;
}

std::string achievementPercentText(double percent) {
  // Truncation keeps 0.996 at "99%" instead of rounding it up to a finished 100%.
  return fmt::format("{}%", static_cast<int64_t>(std::trunc(100 * percent)));
}

std::string achievementCardDate(const DateTime& unlockedAt) {
  const CivilDateTime f = unlockedAt.toLocal().fields();
  return fmt::format("{:02}/{:02}/{}", f.day, f.month, f.year);
}

std::optional<std::string> achievementUnlockedWhen(const std::optional<DateTime>& unlockedAt) {
  if (!unlockedAt) return std::nullopt;
  static const char* const kMonths[] = {"jan", "fev", "mar", "abr", "mai", "jun",
                                        "jul", "ago", "set", "out", "nov", "dez"};
  const CivilDateTime f = unlockedAt->toLocal().fields();
  // Months count from 1, so February (2) reads index 1, "fev".
  return fmt::format("Conquistado em {} de {} de {}", f.day, kMonths[(f.month - 1) % 12], f.year);
}

std::string achievementDescriptionText(const Achievement& a) {
  if (!achBlank(a.description)) return a.description;
  return "Conquista secreta. O caminho até ela fica entre quem já chegou.";
}

std::string achievementCountPhrase(int64_t n) {
  // Noun and participle share the suffix; zero takes the plural, "0 conquistas desbloqueadas".
  const char* s = n == 1 ? "" : "s";
  return fmt::format("{} conquista{} desbloqueada{}", n, s, s);
}

std::vector<Achievement> achievementsOfCategory(const std::vector<Achievement>& list,
                                                AchievementCategory filter) {
  if (filter == AchievementCategory::all) return list;
  std::vector<Achievement> out;
  for (const auto& a : list)
    if (a.category == filter) out.push_back(a);
  return out;
}

void sortAchievementsForScreen(std::vector<Achievement>& list) {
  const int64_t noDate = DateTime::local(2000, 1, 1).epochUs();
  // The rules must stay a strict ordering, as std::sort requires: equal elements compare false
  // both ways. The sort is not stable, so full ties may change places.
  std::sort(list.begin(), list.end(), [noDate](const Achievement& a, const Achievement& b) {
    if (a.isUnlocked != b.isUnlocked) return a.isUnlocked;
    if (a.isUnlocked) {
      const int64_t ta = a.unlockedAt ? a.unlockedAt->epochUs() : noDate;
      const int64_t tb = b.unlockedAt ? b.unlockedAt->epochUs() : noDate;
      return ta > tb;
    }
    const double pa = a.progressPercent(), pb = b.progressPercent();
    if (pa != pb) return pa > pb;
    return a.sortOrder < b.sortOrder;
  });
}

}  // namespace pexaro
