#pragma once
// The one next thing for the student to do, as the Today plan's first step shows it.

#include <optional>
#include <string>

#include "core/models/json_kinds.h"

namespace pexaro {

enum class NextActionType { simulation, timer, studyCycle, review };

struct NextAction {
  NextActionType type = NextActionType::review;
  std::string eyebrow;
  std::string title;
  std::string body;
  std::string cta;
  std::string route;
  // Handed to the route (the timer's topic link, activity and target), or none.
  std::optional<Json> extra;

  // Same type and texts, and extras with the same text form (none only equals none).
  bool sameAs(const std::optional<NextAction>& other) const;
  bool operator==(const NextAction&) const = default;
};

}  // namespace pexaro
