#pragma once
// XP as the server credits it, by user and Brasília day: the one sum behind the league's week,
// the profile's week, heat map and records, and Today's daily bars, so that no two screens can
// disagree about what a student earned.

#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace devbackend {

class CallContext;

// User id -> Brasília day index -> XP.
using EarnedXp = std::map<std::string, std::map<long long, long long>>;

// XP earned from `fromMs` (inclusive) to `toMs` (exclusive, and never past the server's now);
// with `user`, that user's alone.
EarnedXp earnedXpByDay(CallContext& ctx, long long fromMs, long long toMs,
                       const std::optional<std::string>& user = std::nullopt);

// User id -> XP.
using XpTotals = std::unordered_map<std::string, long long>;

// The same, summed per user.
XpTotals earnedXpTotals(CallContext& ctx, long long fromMs, long long toMs,
                        const std::optional<std::string>& user = std::nullopt);
// The same for a few users (a league's members), each read by the user's own rows.
XpTotals earnedXpTotalsOf(CallContext& ctx, long long fromMs, long long toMs,
                          const std::vector<std::string>& users);

// Monday 00:00 on the Brasília clock of the week holding `ms`.
long long brasiliaWeekStartMs(long long ms);

}  // namespace devbackend
