#pragma once
// The exam screen's decisions, kept apart from its views so they can be checked without a
// display: where the questions come from, what a backend reply leads to, the exam's facts, the
// pre-start seconds, the visibility score of a card, the column choice, the keyboard and the
// navigation after the hand-in.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "features/screens/simulations/models/simulation_question.h"
#include "features/screens/simulations/services/simulation_question_cache.h"
#include "features/screens/simulations/services/simulation_result.h"

namespace pexaro {

enum class SimulationExamPhase;

// A cached exam in which some question has alternatives but none with a text or an image.
bool examCacheDamaged(const SimulationQuestionList& questions);

// The cache starts the exam only with questions and a meta holding a start and a member count.
bool examCacheUsable(const std::optional<SimulationQuestionList>& questions,
                     const std::optional<SimulationQuestionCacheMeta>& meta);

struct ExamBackendOutcome {
  enum class Kind { start, toResults, showError } kind = Kind::showError;
  std::string errorCode;  // showError
};
// What a reply of "get_room_questions" while loading leads to.
ExamBackendOutcome examBackendOutcome(const SimulationResult<RoomQuestionsData>& reply);

// A `my_status` other than "in_progress": the student has already handed in.
bool examAlreadyHandedIn(const std::optional<std::string>& myStatus);

enum class ExamRefreshOutcome { toWaiting, ignore, merge };
// What the background refresh after a start from the cache does with its reply.
ExamRefreshOutcome examRefreshOutcome(const SimulationResult<RoomQuestionsData>& reply);

struct ExamFacts {
  int64_t durationSeconds = 3600;
  std::optional<int64_t> startedAtMs;
  std::string title = "Simulado";
  std::optional<std::string> code;
  int64_t members = 1;
  bool isSolo = true;
  bool showProgress = true;
};
// Each fact from the first source that has it; title, code and members from the meta alone.
ExamFacts examFacts(const RoomQuestionsData* server,
                    const std::optional<SimulationQuestionCacheMeta>& meta);

// Whole seconds (rounded up) until the start; 0 without a start or once it is reached.
int64_t examSecondsUntilStart(std::optional<int64_t> startedAtMs, int64_t nowMs);

// How well a card at y with height h shows in a viewport at top with height H: 1 for a card
// fully in view centred 35 % down; none when it is out of view.
std::optional<double> examProbeScore(double viewportTop, double viewportHeight, double cardTop,
                                     double cardHeight);

// The question the keys act on in a list of cards scored by examProbeScore: the current one while
// any of it is in view, else the best shown one; none when no card is in view. A key never
// answers a question the student cannot see.
std::optional<std::string> examKeyQuestion(const std::map<std::string, double>& scores,
                                           const std::string& current);

struct ExamColumns {
  bool twoColumns = false;
  bool narrowNotice = false;  // two wanted, not enough room
};
double examColumnWidth(double availableWidth);
ExamColumns examColumns(double availableWidth, bool singleColumn);

inline constexpr double kExamWideWidth = 1024;
inline bool examIsWide(double windowWidth) {
  return windowWidth >= kExamWideWidth;
}

// --- keyboard ---

enum class ExamKeyName { other, arrowLeft, arrowRight, backspace, del, letter };

struct ExamKeyEvent {
  ExamKeyName name = ExamKeyName::other;
  char letter = 0;  // upper case A–Z for ExamKeyName::letter
  bool press = true;
  bool repeat = false;
  bool control = false, meta = false, alt = false;
};

struct ExamKeyAction {
  enum class Kind {
    ignored,
    prev,
    next,
    clear,
    flag,
    armStrike,
    choose,
    strike
  } kind = Kind::ignored;
  std::string alternativeId;  // choose, strike
  bool handled() const { return kind != Kind::ignored; }
};

// The strike mode of the X key and the table of the exam's shortcuts. The mode lasts 1.5 s.
class ExamKeyboard {
 public:
  static constexpr int64_t kStrikeMs = 1500;
  // `target` is the question the keys act on (none: every key is ignored).
  ExamKeyAction onKey(const ExamKeyEvent& event, bool editable, const SimulationQuestion* target,
                      int64_t nowMs);
  bool armed(int64_t nowMs) const { return armedAt_ && nowMs - *armedAt_ < kStrikeMs; }
  void disarm() { armedAt_.reset(); }

 private:
  std::optional<int64_t> armedAt_;
};

// Only these two phases take answers and shortcuts.
bool examEditable(SimulationExamPhase phase);
// Handed in (the exam page is replaced by the submitted overlay).
bool examHandedIn(SimulationExamPhase phase);

// --- after the hand-in ---

std::string examSubmitTarget(const std::string& roomId, bool resultsReady, bool completed);
// The route of navigation attempt `attempt` (from 1), falling back to the hub after three tries
// or when the router already shows the target, and to the Today page from the sixth.
std::string examNavigationTarget(int attempt, const std::string& currentLocation,
                                 const std::string& computedTarget);

}  // namespace pexaro
