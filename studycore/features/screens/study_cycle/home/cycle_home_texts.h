#pragma once
// The texts the block flows and prompts compose: the credit of a completed block, the reaction
// to a mastery check-in, the skip toasts, a block's practice route and the minute labels.
// Names inside them stay plain text; the route's topic is percent-encoded.

#include <cstdint>
#include <optional>
#include <string>

#include "core/utils/date_time.h"
#include "features/screens/study_cycle/models/study_block.h"
#include "features/screens/study_cycle/models/study_credit_result.h"
#include "features/screens/study_cycle/models/study_cycle_state.h"

namespace pexaro {

// "50 min registrados. Rodada fechada 🏆. +120 XP"; without a result the planned minutes and
// the timer hint.
std::string creditMessage(const std::optional<StudyCreditResult>& credit, int64_t plannedMinutes);

// The parts that apply joined by " · "; none for an answered check-in or when nothing changed.
std::optional<std::string> checkinReactionMessage(const StudyCheckinResult& result);

// The toast after a skip: out of the round (`skipCount` is the block's count before this skip),
// or to the queue's end with the skips left.
std::string skipToastMessage(bool leftRound, std::optional<int64_t> skipsLeft, int64_t skipCount);
// The skip-reason sheet's title, the same from the second postponement on.
std::string skipReasonTitle();

// The practice tool of a block: questions search ("/enem" for an ENEM group of `state`) or the
// mock exams; none for the other intents.
std::optional<std::string> blockToolRoute(const StudyBlock& block, const StudyCycleState* state);

// The today-minutes choices: "45 min", "1h", "1h30", "1h5".
std::string todayMinutesLabel(int64_t minutes);

// The timer's target for a cycle session: 5 to 120 minutes.
int64_t timerTargetMinutes(int64_t suggested);

// What the check-in sheet says above its question, by the block's check-in reason.
std::string checkinContextLine(const StudyBlock& block);

// The manual study's day: "Hoje", "Ontem" or "07/03", on the local calendar.
std::string manualStudyDateLabel(const DateTime& chosen, const DateTime& now);

// The block's name: its subject for an implicit topic, else the topic.
std::string cycleBlockName(const StudyBlock& block);

// The now card: its kind label, the line under it for a block taken ahead of the plan, the
// study button and the minutes pill.
std::string nowKindLabel(CycleNowKind kind);
std::optional<std::string> nowExplanation(CycleNowKind kind, bool restDay, bool windowsOver);
std::string nowStudyLabel(const StudyBlock& block);
std::string nowMinutesLabel(const StudyBlock& block);

// The wheel's centre: "RODADA 3" (or "RODADA"), and the block or round lines.
std::string wheelRoundLabel(int64_t roundNumber);
std::string wheelBlocksWord(int totalBlocks);
std::string wheelFocusedStatus(const StudyBlock& block);

}  // namespace pexaro
