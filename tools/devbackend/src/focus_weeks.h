#pragma once
// Focus seconds by student and timer week (Sunday to Saturday on the Brasília clock), kept beside
// "timer_sessions": the one sum behind the weekly focus board and the cockpit's race, so that the
// two never disagree and neither reads every session per call.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace devbackend {

class BoardStudents;
class CallContext;

// The Sunday (a Brasília day index) that starts the timer week of `day`.
long long focusWeekOfDay(long long day);

// Every student's focus seconds of the week under way, kept in memory and refreshed by the rows
// written since. A student keeps her slot for the week, so that a board of every student keeps
// each one's slot while epoch() stays the same instead of looking her up on each call.
struct FocusWeekKept;
class FocusWeek {
 public:
  long long slotOf(const std::string& user) const;  // -1: none
  long long ofSlot(long long slot) const;
  long long of(const std::string& user) const { return ofSlot(slotOf(user)); }
  std::uint64_t epoch() const;
  // Those above 0, by user.
  std::map<std::string, long long> all() const;

 private:
  friend FocusWeek currentFocusWeek(CallContext& ctx);
  const FocusWeekKept* kept_ = nullptr;
};
// Valid until the next call.
FocusWeek currentFocusWeek(CallContext& ctx);
// The kept seconds of these students in the week starting on `weekDay` (those above 0).
std::map<std::string, long long> focusWeekOf(CallContext& ctx, long long weekDay,
                                             const std::vector<std::string>& users);
// Her place on the national board of the week starting on `weekDay`: among every shown student
// with focus that week, most seconds first (ties by user id). Position 0: not on it. A closed
// week's board is kept once for every connection, each row written since applied to the weeks it
// left and joined alone.
struct FocusWeekPlace {
  long long seconds = 0, position = 0, participants = 0;
};
FocusWeekPlace focusWeekPlace(CallContext& ctx, const BoardStudents& students,
                              const std::string& userId, long long weekDay);
// Every kept week of these students (week's Sunday -> seconds, those above 0), by student.
std::map<std::string, std::map<long long, long long>> focusWeeksOf(
    CallContext& ctx, const std::vector<std::string>& users);
// Every student's seconds of that week added up from the session rows themselves, by the same
// rule: what the kept totals must always equal (a seed's reading before they are kept).
std::map<std::string, long long> focusWeekFromRows(CallContext& ctx, long long weekDay);

}  // namespace devbackend
