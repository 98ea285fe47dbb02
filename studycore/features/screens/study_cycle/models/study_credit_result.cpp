/*
 * Turns backend replies about study credits and check-ins into plain result structs. Both parsers
 * start from the struct defaults and overwrite them with what the reply holds, keeping nothing
 * between calls.
 */
#include "features/screens/study_cycle/models/study_credit_result.h"

#include "features/screens/study_cycle/models/study_cycle_readers.h"

namespace pexaro {

using namespace cycle_read;

StudyCreditResult StudyCreditResult::fromJson(const Json& reply) {
  StudyCreditResult r;
  const Json* streak = objectOf(reply, "streak");
  // Without a streak object, the streak fields keep their defaults.
  if (streak) {
    const Json* status = at(*streak, "status");
    // The kind is checked before the text is read, so a numeric status gives false.
    r.streakUpdated =
        status && status->is_string() && status->get_ref<const std::string&>() == "updated";
    r.newStreak = intOf(*streak, "new_streak", 0);
  }
  r.minutes = intOf(reply, "minutes", 0);
  r.xp = intOf(reply, "xp", 0);
  r.isManual = trueOnly(reply, "is_manual");
  r.passCompleted = trueOnly(reply, "pass_completed");
  // Derived: any positive mastered_xp counts as mastered.
  r.mastered = intOf(reply, "mastered_xp", 0) > 0;
  r.roundClosed = trueOnly(reply, "round_closed");
  return r;
}

StudyCheckinResult StudyCheckinResult::fromJson(const Json& reply) {
  StudyCheckinResult r;
  r.alreadyAnswered = trueOnly(reply, "already_answered");
  r.extraBlocksAdded = intOf(reply, "extra_blocks_added", 0);
  r.reviewAdded = trueOnly(reply, "review_added");
  r.masteryDeferred = trueOnly(reply, "mastery_deferred");
  r.reviewDemoted = trueOnly(reply, "review_demoted");
  return r;
}

}  // namespace pexaro
