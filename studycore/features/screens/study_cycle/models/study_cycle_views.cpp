/*
 * Derives what the screens show from the fields of the cycle state, without changing any of them.
 * Topic predicates are the base: subjects filter and count their topics with them, groups add up
 * their subjects while skipping the mock-exam one, and the state filters groups by activity and
 * mode. status() and setupStep() each reduce several overlapping conditions to one answer, so the
 * order of their tests is part of the result. The list methods return copies in stored order.
 */
#include <fmt/format.h>
#include <algorithm>
#include <cmath>

#include "core/utils/study_day.h"
#include "features/screens/study_cycle/models/study_cycle_state.h"

namespace pexaro {

namespace {

// Day before month, both padded: 5 March gives "05/03". The year is left out.
std::string cycleDayMonth(const DateTime& d) {
  CivilDateTime f = d.fields();
  return fmt::format("{:02}/{:02}", f.day, f.month);
}

constexpr const char* kWeakDetail = "Ponto fraco: volta antes dos outros";

}  // namespace

std::string_view setupStepName(StudyCycleSetupStep s) {
  static constexpr std::string_view v[] = {"ready", "noGroup", "noSubject", "noTopic",
                                           "noAvailability"};
  // The names must follow the enum's declaration order, since the value is the index.
  return v[static_cast<int>(s)];
}

bool StudyCycleTopic::isInProgress() const {
  if (inProgress) return *inProgress;
  if (isMastered()) return false;
  if (relearn) return true;
  // Without an explicit flag, a topic counts as in progress during its first pass: some seconds
  // spent and no pass completed.
  return passSeconds > 0 && passesCompleted == 0;
}

int64_t StudyCycleTopic::remainingMinutes() const {
  if (isMastered()) return 0;
  // Rounds up in whole numbers so that a started minute still counts: 7200 - 90 leaves 7110
  // seconds, which is 118 minutes and 30 seconds, so 119. When the pass has run past the size, the
  // difference is negative and the clamp brings it to 0.
  int64_t left = sizeSeconds - passSeconds;
  int64_t q = left / 60;
  if (left > 0 && left % 60 != 0) ++q;
  return std::clamp<int64_t>(q, 0, 100000);
}

double StudyCycleTopic::progress() const {
  // A zero target would divide by zero, so it reads as no progress. Going past the target stops at
  // 1.0.
  if (targetSecondsWeek < 1) return 0.0;
  return std::clamp(double(investedSecondsWeek) / double(targetSecondsWeek), 0.0, 1.0);
}

double StudyCycleTopic::passProgress() const {
  if (sizeSeconds < 1) return 0.0;
  return std::clamp(double(passSeconds) / double(sizeSeconds), 0.0, 1.0);
}

TopicStatus StudyCycleTopic::status() const {
  // Archived comes before everything else, so a mastered topic taken out of the cycle shows as out
  // of the cycle.
  if (isArchived)
    return {TopicStatusKind::archived, "Fora do ciclo",
            "Você tirou do ciclo. O histórico continua guardado."};
  if (isMastered()) {
    // With no study time on record, the mastery is put down to the user having marked the topic as
    // known.
    std::string studied = investedSecondsTotal < 1
                              ? std::string("Você marcou que já sabe")
                              : formatStudyDuration(investedSecondsTotal) + " de estudo";
    std::string detail;
    // Weakness outranks the review date, both here and for a learned topic below.
    if (weak)
      detail = kWeakDetail;
    else if (!nextReviewDue)
      detail = studied + " \u00b7 só revisão daqui pra frente";
    else
      detail = studied + " \u00b7 revisão dia " + cycleDayMonth(*nextReviewDue);
    return {TopicStatusKind::mastered, "Dominado", detail};
  }
  // Tested before scope, so a topic with blocks still queued shows them even when it is out of
  // scope. With 3 blocks and 1 done, the text says "2 blocos na fila agora".
  if (roundBlocks > roundBlocksDone && roundBlocks > 0) {
    int64_t left = roundBlocks - roundBlocksDone;
    return {TopicStatusKind::inRound, "Nesta rodada",
            left == 1 ? std::string("1 bloco na fila agora")
                      : fmt::format("{} blocos na fila agora", left)};
  }
  if (!inScopeCurrent)
    return {TopicStatusKind::outOfScope, "Fora até a prova",
            "Não cabe no tempo até a prova. Dá para trazer de volta."};
  if (isInProgress())
    return {TopicStatusKind::inProgress, "Em andamento",
            formatStudyDuration(passSeconds) + " de " + formatStudyDuration(sizeSeconds) +
                " nesta passada"};
  if (isLearned()) {
    std::string detail = weak             ? std::string(kWeakDetail)
                         : !nextReviewDue ? std::string("Volta numa próxima passada para fixar")
                                          : "Revisão dia " + cycleDayMonth(*nextReviewDue);
    return {TopicStatusKind::learned, "Aprendido", detail};
  }
  // By now the topic is in scope, not learned and not in progress; completed passes decide between
  // never seen and seen once already.
  if (passesCompleted < 1)
    return {TopicStatusKind::waiting, "Na fila", "Entra quando chegar a vez dele na trilha"};
  return {TopicStatusKind::waiting, "Visto", "Já passou uma vez. Volta quando os outros andarem."};
}

std::vector<StudyCycleTopic> StudyCycleSubject::visibleTopics() const {
  std::vector<StudyCycleTopic> out;
  for (const auto& t : topics)
    if (t.isVisible()) out.push_back(t);
  return out;
}

std::vector<StudyCycleTopic> StudyCycleSubject::archivedTopics() const {
  std::vector<StudyCycleTopic> out;
  // Placeholders stay out here too, so an archived implicit topic shows up in neither this list
  // nor visibleTopics().
  for (const auto& t : topics)
    if (t.isArchived && !t.isImplicit) out.push_back(t);
  return out;
}

int64_t StudyCycleSubject::topicsMastered() const {
  return std::count_if(topics.begin(), topics.end(),
                       [](const auto& t) { return t.isVisible() && t.isMastered(); });
}

int64_t StudyCycleSubject::topicsDone() const {
  return std::count_if(topics.begin(), topics.end(),
                       [](const auto& t) { return t.isVisible() && t.doneAt.has_value(); });
}

int64_t StudyCycleSubject::topicsOutOfScope() const {
  return std::count_if(topics.begin(), topics.end(), [](const auto& t) {
    return t.isVisible() && !t.inScopeCurrent && !t.isMastered();
  });
}

bool StudyCycleSubject::isFullyMastered() const {
  // Tells a subject with no visible topics apart from one whose topics are all mastered; the
  // former is not fully mastered.
  bool any = false;
  for (const auto& t : topics) {
    if (!t.isVisible()) continue;
    any = true;
    if (!t.isMastered()) return false;
  }
  return any;
}

int64_t StudyCycleSubject::targetMinutes() const {
  // Rounds to the nearest minute, halves upward, unlike remainingMinutes(): 5430 seconds is 90.5
  // and gives 91.
  return static_cast<int64_t>(std::round(double(targetSecondsWeek) / 60.0));
}

std::vector<StudyCycleSubject> StudyCycleGroup::subjects() const {
  std::vector<StudyCycleSubject> out;
  for (const auto& s : allSubjects)
    if (!s.isExam) out.push_back(s);
  return out;
}

int64_t StudyCycleGroup::topicsCount() const {
  int64_t n = 0;
  for (const auto& s : allSubjects)
    if (!s.isExam)
      n += std::count_if(s.topics.begin(), s.topics.end(),
                         [](const auto& t) { return t.isVisible(); });
  return n;
}

std::vector<StudyCycleTopic> StudyCycleGroup::allVisibleTopics() const {
  std::vector<StudyCycleTopic> out;
  for (const auto& s : allSubjects)
    if (!s.isExam)
      for (const auto& t : s.topics)
        if (t.isVisible()) out.push_back(t);
  return out;
}

int64_t StudyCycleGroup::topicsMastered() const {
  int64_t n = 0;
  for (const auto& s : allSubjects)
    if (!s.isExam) n += s.topicsMastered();
  return n;
}

int64_t StudyCycleGroup::listDone() const {
  int64_t n = 0;
  for (const auto& s : allSubjects)
    if (!s.isExam) n += s.topicsDone();
  return n;
}

int64_t StudyCycleGroup::topicsInScope() const {
  int64_t n = 0;
  // A mastered topic counts as in scope whatever its flag. topicsOutOfScope() uses the exact
  // opposite test, so the two add up to topicsCount().
  for (const auto& t : allVisibleTopics())
    if (t.inScopeCurrent || t.isMastered()) ++n;
  return n;
}

int64_t StudyCycleGroup::topicsOutOfScope() const {
  int64_t n = 0;
  for (const auto& s : allSubjects)
    if (!s.isExam) n += s.topicsOutOfScope();
  return n;
}

bool StudyCycleGroup::hasSecondPhaseSubject() const {
  // An empty examPhase doesn't equal 2, so subjects without a phase don't match.
  for (const auto& s : allSubjects)
    if (!s.isExam && s.examPhase == std::optional<int64_t>(2)) return true;
  return false;
}

std::vector<StudyCycleGroup> StudyCycleState::activeGroupList() const {
  std::vector<StudyCycleGroup> out;
  for (const auto& g : groups)
    if (g.isActive) out.push_back(g);
  return out;
}

std::vector<StudyCycleGroup> StudyCycleState::engineGroups() const {
  std::vector<StudyCycleGroup> out;
  for (const auto& g : groups)
    if (g.isActive && g.mode != StudyGroupMode::lista) out.push_back(g);
  return out;
}

std::vector<StudyCycleGroup> StudyCycleState::listGroups() const {
  std::vector<StudyCycleGroup> out;
  for (const auto& g : groups)
    if (g.isActive && g.mode == StudyGroupMode::lista) out.push_back(g);
  return out;
}

std::vector<StudyCycleGroup> StudyCycleState::archivedGroups() const {
  std::vector<StudyCycleGroup> out;
  for (const auto& g : groups)
    if (!g.isActive) out.push_back(g);
  return out;
}

std::vector<StudyCycleGroup> StudyCycleState::passedDeadlineGroups() const {
  std::vector<StudyCycleGroup> out;
  for (const auto& g : groups)
    if (g.isActive && g.mode != StudyGroupMode::lista && g.deadlinePassed) out.push_back(g);
  return out;
}

StudyCycleSetupStep StudyCycleState::setupStep() const {
  // The two "all" flags start true and are cleared by the first active group that contradicts
  // them. With no active group they would stay true, which is why anyActive is tested first.
  bool anyActive = false, allNoSubjects = true, allEmptyLists = true, anyEngine = false;
  for (const auto& g : groups) {
    if (!g.isActive) continue;
    anyActive = true;
    // subjects() leaves out the mock exam, so a group holding nothing else still counts as having
    // no subjects.
    if (!g.subjects().empty()) allNoSubjects = false;
    if (g.mode != StudyGroupMode::lista) {
      anyEngine = true;
      // A group in another mode clears this without a look at its topics, so noTopic arises just
      // when the active groups are all lists and none has a visible topic.
      allEmptyLists = false;
    } else if (g.topicsCount() > 0) {
      allEmptyLists = false;
    }
  }
  // The earliest missing step wins, so the user is sent to create a group before a subject, and a
  // subject before a topic or study time.
  if (!anyActive) return StudyCycleSetupStep::noGroup;
  if (allNoSubjects) return StudyCycleSetupStep::noSubject;
  if (allEmptyLists) return StudyCycleSetupStep::noTopic;
  if (anyEngine && poolMinutesWeek < 1) return StudyCycleSetupStep::noAvailability;
  return StudyCycleSetupStep::ready;
}

std::vector<StudyCommitment> StudyCycleState::commitmentsOf(std::string_view subjectId) const {
  std::vector<StudyCommitment> out;
  for (const auto& c : commitments)
    if (c.subjectId == subjectId) out.push_back(c);
  return out;
}

const StudyCommitment* StudyCycleState::examEventOf(std::string_view groupId) const {
  // The first match in stored order wins if a group has several exam events.
  for (const auto& c : commitments)
    if (c.isExam && c.groupId == groupId) return &c;
  return nullptr;
}

std::optional<int64_t> StudyCycleState::daysSinceLastActivity() const {
  if (!lastActivityAt) return std::nullopt;
  // Microseconds divided by those in a 24-hour day, so this counts elapsed time and not calendar
  // dates: 47 hours gives 1, even across two midnights.
  return (DateTime::now().epochUs() - lastActivityAt->epochUs()) / 86'400'000'000LL;
}

}  // namespace pexaro
