#pragma once
// The daily streak: one row per student, advanced by the first study of each Brasília day
// whatever the study was (a question, an exam, a cycle block), so every screen reads one figure.

#include <string>

#include "registry.h"

namespace devbackend {

class CallContext;

// Advances the caller's streak for today (once a day) and answers the streak object the
// procedures carry: "status", "new_streak", "xp_gained", "has_bonus", "bonus_value".
Json advanceDailyStreak(CallContext& ctx, const std::string& userId);

}  // namespace devbackend
