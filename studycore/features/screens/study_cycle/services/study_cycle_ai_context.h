#pragma once
// The short description of the student's study cycle that every message to the AI tutor
// carries: a small JSON object (600 characters at most, groups dropped from the end to fit)
// and a headline line for the context log. Built from what the service holds; never fetches.

#include <optional>
#include <string>

#include "core/models/json_kinds.h"

namespace pexaro {

struct StudyCycleState;

class StudyCycleAiContext {
 public:
  static constexpr size_t kBudget = 600;

  // From the service's current state; none before a state was loaded (or after sign-out).
  static std::optional<Json> build();
  static std::optional<std::string> flLog();

  static std::optional<Json> buildFrom(const StudyCycleState* state);
  static std::optional<std::string> flLogFrom(const StudyCycleState* state);
};

}  // namespace pexaro
