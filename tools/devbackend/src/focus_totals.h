#pragma once
// Focus time as the focus dashboard counts it, for the other screens that show it (the profile,
// the weekly missions): one definition of a focus session.

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace devbackend {

class CallContext;
using Json = nlohmann::json;

struct FocusTotals {
  long long seconds = 0;
  long long sessions = 0;
};

// The student's sessions that are no pause or rest, started in [fromMs, toMs), each counted at
// most a whole day.
FocusTotals focusTotals(CallContext& ctx, const std::string& userId, long long fromMs,
                        long long toMs);

// The profile's focus block, from the rows the cockpit reads: this week's place on the weekly
// focus board ("week_pos", "week_of"), last week's ("last_week"), the weeks finished first
// ("wins") and on the podium, and the records (best day and month, longest session, weeks
// ranked). The totals are the caller's, from focusTotals.
Json focusShowcase(CallContext& ctx, const std::string& userId);

// Brings the student's focus XP to what her sessions are worth now (the cockpit's credit), as a
// write of her sessions commits.
void focusCreditSessions(CallContext& ctx, const std::string& userId);

}  // namespace devbackend
