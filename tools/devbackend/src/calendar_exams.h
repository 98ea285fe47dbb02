#pragma once
// The olympiad calendar's exams, for the screens that count down to one (the profile's goals):
// the dates the calendar itself lists.

#include <nlohmann/json_fwd.hpp>

namespace devbackend {

class CallContext;
using Json = nlohmann::json;

// The olympiad's next exam on the calendar (a "prova" starting today or later, in this year's
// or next year's events): {"title", "stage", "date" (its start)}, or null when it has none.
Json nextOlympiadExam(CallContext& ctx, const Json& olympiadId);

}  // namespace devbackend
