/*
 * Pure decisions for the exam screen: each function turns cache contents, a backend reply,
 * geometry, a key press or a phase into a small result, and the caller carries out the effect.
 * Time comes in as a number, so the same arguments give the same answer. The one piece of state is
 * the armed time in ExamKeyboard, which joins an X press to the letter that follows it. On
 * loading, the two cache checks come first and examBackendOutcome is needed when they fail.
 */
#include "features/screens/simulations/screens/simulation_exam_rules.h"

#include <algorithm>
#include <cmath>

#include "features/screens/simulations/controllers/simulation_exam_controller.h"

namespace pexaro {

bool examCacheDamaged(const SimulationQuestionList& questions) {
  for (const auto& q : questions) {
    // A null question or one without alternatives is skipped and not counted as damage. One
    // question whose alternatives are all blank condemns the whole list.
    if (!q || q->alternatives.empty()) continue;
    const bool anyContent =
        std::any_of(q->alternatives.begin(), q->alternatives.end(),
                    [](const SimulationAlternative& a) { return a.text || a.imageUrl; });
    if (!anyContent) return true;
  }
  return false;
}

bool examCacheUsable(const std::optional<SimulationQuestionList>& questions,
                     const std::optional<SimulationQuestionCacheMeta>& meta) {
  return questions && !questions->empty() && meta && meta->startedAtMs && meta->maxMembers;
}

ExamBackendOutcome examBackendOutcome(const SimulationResult<RoomQuestionsData>& reply) {
  if (!reply.error && reply.data && !reply.data->questions.empty())
    return {ExamBackendOutcome::Kind::start, {}};
  if (reply.error && *reply.error == "room_closed")
    return {ExamBackendOutcome::Kind::toResults, {}};
  // A reply without an error but with no data or no questions ends here too, as
  // "no_questions_found".
  return {ExamBackendOutcome::Kind::showError, reply.error.value_or("no_questions_found")};
}

bool examAlreadyHandedIn(const std::optional<std::string>& myStatus) {
  return myStatus && *myStatus != "in_progress";
}

ExamRefreshOutcome examRefreshOutcome(const SimulationResult<RoomQuestionsData>& reply) {
  // Must come before the next test, which ignores every other error.
  if (reply.error && *reply.error == "room_closed") return ExamRefreshOutcome::toWaiting;
  if (reply.error || !reply.data) return ExamRefreshOutcome::ignore;
  return examAlreadyHandedIn(reply.data->myStatus) ? ExamRefreshOutcome::toWaiting
                                                   : ExamRefreshOutcome::merge;
}

ExamFacts examFacts(const RoomQuestionsData* server,
                    const std::optional<SimulationQuestionCacheMeta>& meta) {
  ExamFacts f;
  if (server)
    f.durationSeconds = server->durationSeconds;
  else if (meta)
    f.durationSeconds = meta->durationSeconds;
  // The start falls back to the meta even when the server replied without one, unlike the duration
  // above, which the server decides whenever it replied.
  if (server && server->startedAtMs)
    f.startedAtMs = server->startedAtMs;
  else if (meta)
    f.startedAtMs = meta->startedAtMs;
  if (meta) {
    if (meta->title && !meta->title->empty()) f.title = *meta->title;
    f.code = meta->code;
    if (meta->maxMembers) f.members = *meta->maxMembers;
  }
  f.isSolo = f.members < 2;
  if (server)
    f.showProgress = server->showProgress;
  else if (meta && meta->showProgress)
    f.showProgress = *meta->showProgress;
  return f;
}

int64_t examSecondsUntilStart(std::optional<int64_t> startedAtMs, int64_t nowMs) {
  if (!startedAtMs) return 0;
  const int64_t ms = *startedAtMs - nowMs;
  // Rounding up keeps 0 for a start that is reached: 1 ms left gives (1 + 999) / 1000 = 1, and
  // 1001 ms gives 2.
  return ms > 0 ? (ms + 999) / 1000 : 0;
}

std::optional<double> examProbeScore(double top, double H, double y, double h) {
  if (H <= 0 || h <= 0) return std::nullopt;
  // Clamping both edges to the viewport leaves the visible part. With top 0, H 800, y 600 and h
  // 400 it is 800 - 600 = 200.
  const double visible = std::clamp(y + h, top, top + H) - std::clamp(y, top, top + H);
  if (visible <= 0) return std::nullopt;
  const double d = std::abs(y + h / 2 - (top + 0.35 * H));
  // Dividing by the smaller height lets a card taller than the viewport reach the full share. The
  // example above has its centre at 800, so d = 800 - 280 = 520 and the score is 0.5 / 1.65, about
  // 0.30.
  return (visible / std::min(H, h)) * (1.0 / (1.0 + d / H));
}

std::optional<std::string> examKeyQuestion(const std::map<std::string, double>& scores,
                                           const std::string& current) {
  if (auto it = scores.find(current); it != scores.end() && it->second > 0) return current;
  const std::string* best = nullptr;
  double top = 0;
  for (const auto& [id, score] : scores)
    if (score > top) {
      top = score;
      best = &id;
    }
  if (!best) return std::nullopt;
  return *best;
}

double examColumnWidth(double availableWidth) {
  return (std::min(std::max(availableWidth, 0.0), 1280.0) - 60) / 2;
}

ExamColumns examColumns(double availableWidth, bool singleColumn) {
  if (singleColumn) return {};
  // The limit falls at 820 of available width: (820 - 60) / 2 = 380.
  const bool fits = examColumnWidth(availableWidth) >= 380;
  return {fits, !fits};
}

ExamKeyAction ExamKeyboard::onKey(const ExamKeyEvent& e, bool editable,
                                  const SimulationQuestion* target, int64_t nowMs) {
  using K = ExamKeyAction::Kind;
  // Returns without disarming, so a repeat or a key with a modifier between X and its letter
  // leaves the strike mode as it was.
  if (!editable || !e.press || e.repeat || e.control || e.meta || e.alt || !target) return {};
  switch (e.name) {
    case ExamKeyName::arrowLeft:
      disarm();
      return {K::prev, {}};
    case ExamKeyName::arrowRight:
      disarm();
      return {K::next, {}};
    case ExamKeyName::backspace:
    case ExamKeyName::del:
      disarm();
      return {K::clear, {}};
    case ExamKeyName::letter:
      break;
    case ExamKeyName::other:
      return {};
  }
  if (e.letter == 'R') {
    disarm();
    return {K::flag, {}};
  }
  if (e.letter == 'X') {
    armedAt_ = nowMs;
    return {K::armStrike, {}};
  }
  if (e.letter < 'A' || e.letter > 'E') return {};
  // C gives 2, which is matched against orderIndex and not against the position in the vector.
  const int64_t k = e.letter - 'A';
  auto it = std::find_if(target->alternatives.begin(), target->alternatives.end(),
                         [k](const SimulationAlternative& a) { return a.orderIndex == k; });
  // A letter without an alternative changes nothing, so an armed strike still waits for its
  // letter.
  if (it == target->alternatives.end()) return {};
  if (armed(nowMs)) {
    disarm();
    return {K::strike, it->id};
  }
  disarm();
  return {K::choose, it->id};
}

bool examEditable(SimulationExamPhase phase) {
  return phase == SimulationExamPhase::inProgress || phase == SimulationExamPhase::timeUp;
}

bool examHandedIn(SimulationExamPhase phase) {
  return phase == SimulationExamPhase::waitingRoom || phase == SimulationExamPhase::completed;
}

std::string examSubmitTarget(const std::string& roomId, bool resultsReady, bool completed) {
  return (resultsReady || completed ? "/simulations/results/" : "/simulations/waiting-results/") +
         roomId;
}

std::string examNavigationTarget(int attempt, const std::string& currentLocation,
                                 const std::string& computedTarget) {
  if (currentLocation != computedTarget && attempt <= 3) return computedTarget;
  return attempt <= 5 ? "/simulations" : "/hoje";
}

}  // namespace pexaro
