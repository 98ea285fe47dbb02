#pragma once
// XP as the server credits it, by user and Brasília day: the one sum behind the league's week,
// the profile's week, heat map and records, and Today's daily bars, so that no two screens can
// disagree about what a student earned.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>

namespace devbackend {

class CallContext;
class Registry;

// User id -> Brasília day index -> XP.
using EarnedXp = std::map<std::string, std::map<long long, long long>>;

// XP earned from `fromMs` (inclusive) to `toMs` (exclusive, and never past the server's now);
// with `user`, that user's alone.
EarnedXp earnedXpByDay(CallContext& ctx, long long fromMs, long long toMs,
                       const std::optional<std::string>& user = std::nullopt);

// User id -> XP.
using XpTotals = std::unordered_map<std::string, long long>;

// The XP of each student by league week is kept beside the rows that credit it: the database
// adds each such row's XP to its user's week in the same transaction as the row's write, and
// takes it back when the row changes or goes. These read those totals.
struct WeekXpKept;
class WeekXp {
 public:
  // The student's XP this week up to now (her pace too, for a seeded student).
  long long of(const std::string& user) const;
  // The same by the student's slot (-1: none), which holds while epoch() stays the same: a
  // board of every student keeps each one's slot instead of looking her up on each call.
  long long slotOf(const std::string& user) const;
  long long ofSlot(long long slot) const;
  std::uint64_t epoch() const;

 private:
  friend WeekXp currentWeekXp(CallContext& ctx);
  const WeekXpKept* kept_ = nullptr;
  double fraction_ = 0;  // of the week gone by
};
// Every student's XP of the league week under way: valid until the next call.
WeekXp currentWeekXp(CallContext& ctx);
// Every student's XP of the whole league week starting at `weekMs` (an ended one).
XpTotals weekXpTotals(CallContext& ctx, long long weekMs);
// The kept totals added up anew from the rows that credit XP (each start does it).
void rebuildKeptWeekXp(CallContext& ctx);

// The one ledger for XP that no other row of its own records: a line (user, source, ref) that
// the week and the boards count, and the student's total and level raised with it. A line is
// written once: a second credit of the same (source, ref) pays nothing. Answers what was paid.
long long creditXp(CallContext& ctx, const std::string& user, long long xp,
                   const std::string& source, const std::string& ref);
// Takes back the line (an undone block) and lowers the total by what it paid; answers that.
long long withdrawXp(CallContext& ctx, const std::string& user, const std::string& source,
                     const std::string& ref);

// Moves the student's total and level by `delta` (held at zero) when rows that paid XP of their
// own (an exam, a focus session) change or go: the total follows them as the week does.
void moveXpTotal(CallContext& ctx, const std::string& user, long long delta);

// Monday 00:00 on the Brasília clock of the week holding `ms`.
long long brasiliaWeekStartMs(long long ms);

}  // namespace devbackend
