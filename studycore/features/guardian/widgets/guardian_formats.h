#pragma once
// The guardian area's texts and numbers: dates, usage and limits, the limit picker's options,
// the history and contact lines, the protections' rows and the usage chart's geometry.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/user/age_service.h"
#include "core/utils/date_time.h"

namespace pexaro {

struct GuardianLinkEvent;
struct GuardianTeenDetail;
struct GuardianUsageDay;

// "5 de março de 2026", in local time.
std::string guardianFormatDay(const DateTime& date);
// A calendar day as it stands (no zone).
std::string guardianFormatDay(int year, int month, int day);
// "05/03/2026", in local time.
std::string guardianFormatShortDay(const DateTime& date);
// Whole minutes: "menos de 1 min", "59 min", "1 h", "1 h 30 min".
std::string guardianFormatUsage(int64_t seconds);
// "Sem limite" for none.
std::string guardianFormatLimit(std::optional<int64_t> minutes);

// No limit, 30 … 240 minutes, and a current limit set by other means after them.
std::vector<std::optional<int64_t>> guardianLimitOptions(std::optional<int64_t> current);

// One history line.
std::string guardianDescribeEvent(const GuardianLinkEvent& event);
// "segue · é seguido por · esteve na mesma sala", those present in this order.
std::string guardianContactKinds(const std::set<std::string>& kinds);
// Why an ended link ended, as the empty state says it.
std::string guardianEndedReason(const std::string& reason);
// "12 ou 13 anos" …
std::string guardianAgeText(AgeBracket bracket);

// The today card's second line and whether the limit is used up.
bool guardianLimitReached(int64_t usedSeconds, std::optional<int64_t> limitMinutes);
std::string guardianTodayLine(int64_t usedSeconds, std::optional<int64_t> limitMinutes);

// The usage chart: the scale (at least ten minutes), each bar's height and the limit line.
int64_t guardianUsageScale(const std::vector<GuardianUsageDay>& days,
                           std::optional<int64_t> limitMinutes);
double guardianBarHeight(int64_t seconds, double height, int64_t scale);
// Height of the limit line above the bottom, none without a limit.
std::optional<double> guardianLimitLineY(std::optional<int64_t> limitMinutes, double height,
                                         int64_t scale);
// "S", "T", "Q", "Q", "S", "S", "D" for Monday … Sunday.
std::string guardianWeekdayInitial(int weekday);
std::string guardianUsageSummary(const std::vector<GuardianUsageDay>& days,
                                 std::optional<int64_t> limitMinutes);

// One switch of the protections card as it shows for the account.
struct GuardianToggleRow {
  std::string key, title, explanation;
  std::optional<std::string> note;
  bool value = false;
  bool changeable = true;
  bool operator==(const GuardianToggleRow&) const = default;
};
std::vector<GuardianToggleRow> guardianToggleRows(const GuardianTeenDetail& detail);

// "MM/AAAA" when both are known, else "Não informada".
std::string guardianBirthText(std::optional<int> month, std::optional<int> year);
// The correction dialog's years: current − 12 down to current − 25.
std::vector<int> guardianBirthYears(int currentYear);

// The sign-in code field keeps digits only, at most `length` of them.
std::string guardianCodeDigits(const std::string& text, std::size_t length = 8);
// The resend button's label for the whole seconds left.
std::string guardianResendLabel(int64_t secondsLeft);

// An invitation token is exactly 43 characters.
bool guardianInviteTokenUsable(const std::optional<std::string>& token);

}  // namespace pexaro
