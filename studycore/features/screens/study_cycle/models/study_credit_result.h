#pragma once
// What a credit of study time achieved (a completed block or a manual entry) and how the
// backend adjusted the plan after a mastery check-in. Neither parser fails: missing or
// mistyped values read as false and 0.

#include <cstdint>

#include "core/models/json_kinds.h"

namespace pexaro {

struct StudyCreditResult {
  int64_t minutes = 0;
  int64_t xp = 0;
  bool isManual = false;
  bool streakUpdated = false;
  int64_t newStreak = 0;
  bool passCompleted = false;
  bool mastered = false;
  bool roundClosed = false;

  static StudyCreditResult fromJson(const Json& reply);
  bool operator==(const StudyCreditResult&) const = default;
};

struct StudyCheckinResult {
  bool alreadyAnswered = false;
  int64_t extraBlocksAdded = 0;
  bool reviewAdded = false;
  bool masteryDeferred = false;
  bool reviewDemoted = false;

  static StudyCheckinResult fromJson(const Json& reply);
  bool operator==(const StudyCheckinResult&) const = default;
};

}  // namespace pexaro
