/*
 * Turns loader results into the plan steps, league card and event list, and derives the page's
 * texts from a finished snapshot. The builders in `today` are free functions that work from their
 * arguments alone, and snapshot() in the controller stores what they return. The TodaySnapshot
 * methods then read those stored fields, so headline() and dayClosed() depend on the `done` and
 * `optional` flags set by the step builders. The helpers at the top shape names, working on UTF-8
 * characters rather than bytes.
 */
#include "features/pages/today/models/today_snapshot.h"

#include <glib.h>

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "core/utils/unicode_trim.h"
#include "features/pages/liga/models/br_states.h"
#include "features/pages/today/services/home_insights_service.h"
#include "features/pages/today/services/question_of_day_service.h"
#include "features/pages/today/services/today_sources.h"
#include "features/screens/calendar/models/calendar_event.h"
#include "features/screens/questions/models/question_model.h"

namespace pexaro {
namespace {

// Splits on runs of Unicode white space.
std::string todayFirstWord(std::string_view text) {
  // Trimming first keeps leading space from producing an empty word; a blank text still gives an
  // empty one.
  std::string trimmed = trimUnicode(text);
  const char* p = trimmed.c_str();
  const char* end = p + trimmed.size();
  const char* q = p;
  while (q < end && !g_unichar_isspace(g_utf8_get_char(q))) q = g_utf8_next_char(q);
  return std::string(p, q);
}

// Replaces the first character as a whole, since it can span several bytes: in "ágata", firstLen
// is 2 and the result is "Á" plus "gata". Decoding requires valid UTF-8, so an invalid first
// character returns the word unchanged.
std::string todayUpperFirst(const std::string& word) {
  if (word.empty()) return word;
  const char* next = g_utf8_find_next_char(word.c_str(), nullptr);
  std::size_t firstLen = next ? static_cast<std::size_t>(next - word.c_str()) : word.size();
  if (!g_utf8_validate(word.c_str(), static_cast<gssize>(firstLen), nullptr)) return word;
  char buf[8] = {};
  int n = g_unichar_to_utf8(g_unichar_toupper(g_utf8_get_char(word.c_str())), buf);
  return std::string(buf, static_cast<std::size_t>(n)) + word.substr(firstLen);
}

// Never returns an empty string: a blank name falls back to the username with "@", then to a fixed
// word.
std::string todayDisplayName(const LeagueBoardRow& row) {
  std::string name = trimUnicode(row.name);
  if (!name.empty()) return name;
  if (!row.username.empty()) return "@" + row.username;
  return "Usuário";
}

const char* todayPlural(int64_t n, const char* one, const char* many) {
  return n == 1 ? one : many;
}

}  // namespace

// The pointer refers into `steps`, so it is valid only while this snapshot lives and the vector is
// not changed. Null means no required step is open.
const TodayStep* TodaySnapshot::nextStep() const {
  for (const auto& s : steps)
    if (!s.done && !s.optional) return &s;
  return nullptr;
}

const TodayStep* TodaySnapshot::nextOptional() const {
  for (const auto& s : steps)
    if (!s.done && s.optional) return &s;
  return nullptr;
}

int64_t TodaySnapshot::requiredCount() const {
  return std::count_if(steps.begin(), steps.end(), [](const TodayStep& s) { return !s.optional; });
}

int64_t TodaySnapshot::doneCount() const {
  return std::count_if(steps.begin(), steps.end(),
                       [](const TodayStep& s) { return !s.optional && s.done; });
}

// Both conditions count: with the required steps done, 49 XP leaves the day open and 50 closes it.
// With no required step, XP alone decides.
bool TodaySnapshot::dayClosed() const {
  return nextStep() == nullptr && todayXp >= kDailyGoalXp;
}

std::string TodaySnapshot::headline() const {
  if (dayClosed()) return "Dia fechado. Tudo o que estava no plano, feito.";
  // Tested before the plan counts, so the streak warning replaces them.
  if (streakState == TodayStreakState::atRisk)
    return fmt::format("Sua ofensiva de {} {} acaba à meia-noite. Uma questão salva.", streakDays,
                       todayPlural(streakDays, "dia", "dias"));
  const int64_t required = requiredCount();
  const int64_t done = doneCount();
  // Must precede the next tests, since with no required step `done` is also 0 and would read as a
  // plan of 0 steps.
  if (required == 0) return "Bora começar o dia.";
  if (done == 0)
    return fmt::format("{} {} no plano de hoje.", required,
                       todayPlural(required, "passo", "passos"));
  // The remainder is positive here: the required steps are done, so dayClosed() can only have
  // failed on XP. With 30 XP, 20 are missing.
  if (done == required)
    return fmt::format("Plano feito. Faltam {} XP pra meta do dia.", kDailyGoalXp - todayXp);
  const int64_t left = required - done;
  // The verb agrees with the number left: 1 of 2 done gives "Falta 1", while two or more left give
  // "Faltam".
  return fmt::format("{} de {} feitos. Falta{} {}.", done, required, left == 1 ? "" : "m", left);
}

std::string TodaySnapshot::greeting() const {
  if (now.hour < 5) return "Boa madrugada";
  if (now.hour < 12) return "Bom dia";
  // Hours 18 and later are night; what falls through is 12 to 17.
  if (now.hour > 17) return "Boa noite";
  return "Boa tarde";
}

std::string TodaySnapshot::dateLabel() const {
  static constexpr const char* kWeekdays[] = {"segunda", "terça",  "quarta", "quinta",
                                              "sexta",   "sábado", "domingo"};
  static constexpr const char* kMonths[] = {"jan", "fev", "mar", "abr", "mai", "jun",
                                            "jul", "ago", "set", "out", "nov", "dez"};
  // Clamping keeps the table index within 0 to 11 even for a month out of range.
  const int month = std::clamp(now.month, 1, 12);
  return fmt::format("{}, {} {}", kWeekdays[weekdayIndex()], now.day, kMonths[month - 1]);
}

int TodaySnapshot::weekdayIndex() const {
  // Weekdays run from 1 for Monday to 7 for Sunday, so 3 becomes index 2, "quarta".
  return std::clamp(now.weekday, 1, 7) - 1;
}

double TodaySnapshot::goalProgress() const {
  // 25 XP gives 0.5, and XP beyond the goal stays at 1.0.
  return std::clamp(static_cast<double>(todayXp) / static_cast<double>(kDailyGoalXp), 0.0, 1.0);
}

double TodaySnapshot::levelProgress() const {
  // Guards the division against a span of zero, the field's default.
  if (xpForLevel < 1) return 0;
  return std::clamp(static_cast<double>(xpInLevel) / static_cast<double>(xpForLevel), 0.0, 1.0);
}

namespace today {

std::string difficultyBand(int difficulty) {
  if (difficulty <= 2) return "Muito Fácil";
  if (difficulty <= 4) return "Fácil";
  if (difficulty <= 6) return "Médio";
  if (difficulty <= 8) return "Difícil";
  return "Muito Difícil";
}

// `done` and `optional` keep their false defaults, so this step counts as required and open for as
// long as an action is present.
TodayStep fromNextAction(const NextAction& action) {
  TodayStep s;
  s.eyebrow = action.eyebrow;
  s.title = action.title;
  s.body = action.body;
  s.cta = action.cta;
  s.route = action.route;
  s.extra = action.extra;
  // There is no default case: a new action type needs its own, or the step would keep kind qod
  // with icon and color 0.
  switch (action.type) {
    case NextActionType::simulation:
      s.kind = TodayStepKind::simulation, s.color = 0xE8A93A, s.icon = 0xE086;
      break;
    case NextActionType::timer:
      s.kind = TodayStepKind::focus, s.color = 0xA585E6, s.icon = 0xE1E0;
      break;
    case NextActionType::studyCycle:
      s.kind = TodayStepKind::cycle, s.color = 0x66BB6A, s.icon = 0xE54A;
      break;
    case NextActionType::review:
      s.kind = TodayStepKind::review, s.color = 0xE57399, s.icon = 0xE146;
      break;
  }
  return s;
}

TodayStep setupCycleStep() {
  TodayStep s;
  s.kind = TodayStepKind::setupCycle;
  s.eyebrow = "Seu plano";
  s.title = "Monte seu Ciclo de Estudos";
  s.body = "Diga as matérias e o tempo livre. Daqui pra frente o app decide o que vem primeiro.";
  s.cta = "Montar agora";
  s.icon = 0xE54A;
  s.color = 0x66BB6A;
  s.route = "/ciclo-de-estudos";
  return s;
}

// An existing answer, right or wrong, marks the step done; correctness changes only the title and
// the tag data. This is the one builder here that sets `done`.
TodayStep qodStep(const QuestionModel& question, const std::optional<QodAnswerState>& answer) {
  TodayStep s;
  s.kind = TodayStepKind::qod;
  s.eyebrow = "Questão do Dia";
  const bool answered = answer.has_value();
  if (!answered)
    s.title = "Uma questão, XP em dobro";
  else if (answer->isCorrect)
    s.title = "Acertou a de hoje";
  else
    s.title = "Respondida. Vale rever a resolução";
  s.body = answered ? "Amanhã tem outra." : "+20 XP se acertar, +10 se errar. Salva a ofensiva.";
  s.cta = answered ? "Rever" : "Responder";
  s.icon = 0xE3C6;
  s.color = 0xAB68C4;
  s.done = answered;
  s.route = "/questions/" + question.id;
  TodayQod qod;
  qod.statement = question.statement.value_or("");
  if (question.olympiad_short_name && !question.olympiad_short_name->empty())
    qod.tags.push_back(*question.olympiad_short_name);
  // A year of 0 or less gets no tag, while the difficulty tag is always added.
  if (question.year > 0) qod.tags.push_back(std::to_string(question.year));
  qod.tags.push_back(difficultyBand(question.difficulty));
  if (answered) qod.isCorrect = answer->isCorrect;
  s.qod = std::move(qod);
  return s;
}

TodayStep weakStep(const SubjectPerformance& subject) {
  TodayStep s;
  s.kind = TodayStepKind::weakSubject;
  s.eyebrow = "Sugestão";
  s.title = "5 questões de " + subject.subjectName;
  // lround rounds halves away from zero, so 42.5 is shown as 43%.
  s.body =
      fmt::format("{}% de acerto em {} questões. É onde mais dá pra subir.",
                  static_cast<long long>(std::lround(subject.accuracyPct)), subject.totalAttempts);
  s.cta = "Treinar";
  s.icon = 0xE180;
  s.color = 0x6B9BF2;
  // Keeps the suggestion out of the plan counts, so skipping it does not hold the day open.
  s.optional = true;
  s.route = "/questions?subject=" + subject.subjectId;
  return s;
}

std::vector<TodayStep> buildSteps(const std::optional<NextAction>& next,
                                  std::optional<bool> cycleHasGroups,
                                  const std::optional<QuestionModel>& qod,
                                  const std::optional<QodAnswerState>& answer,
                                  const std::optional<SubjectPerformance>& weakest) {
  std::vector<TodayStep> steps;
  // Comparing the optional with false is true only for a known false. While the cycle state is
  // none, no set-up step appears, so students who have a cycle are not asked to create one during
  // loading.
  if (next)
    steps.push_back(fromNextAction(*next));
  else if (cycleHasGroups == false)
    steps.push_back(setupCycleStep());
  if (qod) steps.push_back(qodStep(*qod, answer));
  // A review action already takes the place of extra practice, so no weak-subject step is added
  // beside it.
  if (weakest && !(next && next->type == NextActionType::review))
    steps.push_back(weakStep(*weakest));
  return steps;
}

std::optional<TodayLeague> buildLeague(const std::optional<LeagueBoard>& stateBoard,
                                       const std::optional<LeagueBoard>& nationalBoard) {
  // Chosen by presence alone: a state board without an own row yields none, even if a national
  // board is given.
  const LeagueBoard* board =
      stateBoard ? &*stateBoard : (nationalBoard ? &*nationalBoard : nullptr);
  if (!board) return std::nullopt;
  auto me = board->me();
  if (!me) return std::nullopt;
  TodayLeague league;
  league.position = me->position;
  league.positionDelta = board->positionDelta;
  league.xpToNext = board->xpNextPosition;
  for (const auto& row : board->entries) {
    // The rival is the row directly above: at position 4, the row at 3. If the entries do not hold
    // that row, rivalName stays none.
    if (row.position == me->position - 1) {
      league.rivalName = todayFirstWord(todayDisplayName(row));
      break;
    }
  }
  league.scopeLabel = board->scope == "estadual" && board->stateCode && !board->stateCode->empty()
                          ? brStateName(*board->stateCode)
                          : "Brasil";
  // Takes the entries in board order; the size test covers boards with fewer than three rows.
  for (std::size_t i = 0; i < board->entries.size() && i < 3; ++i) {
    const auto& row = board->entries[i];
    league.top.push_back(TodayLeagueRow{row.position, todayFirstWord(todayDisplayName(row)),
                                        row.xpLabel, row.isCurrentUser});
  }
  return league;
}

std::string whenLabel(const DateTime& start, const DateTime& end, const DateTime& today) {
  // Counts calendar days, so an event that starts today gives 0 and is described by its end. With
  // today the 10th, a start on the 12th gives "começa em 2 dias"; a start on the 8th and an end on
  // the 11th give "termina amanhã".
  const int64_t toStart = calendarDaysBetween(today, start);
  if (toStart > 0)
    return toStart == 1 ? std::string("começa amanhã") : fmt::format("começa em {} dias", toStart);
  const int64_t toEnd = calendarDaysBetween(today, end);
  if (toEnd < 1) return "termina hoje";
  if (toEnd == 1) return "termina amanhã";
  return fmt::format("termina em {} dias", toEnd);
}

std::vector<TodayEvent> buildEvents(const std::vector<CalendarEvent>& upcoming,
                                    const DateTime& today) {
  std::vector<TodayEvent> out;
  for (const auto& event : upcoming) {
    // Stops at three and keeps the input order, so the caller's order decides which events appear.
    if (out.size() == 3) break;
    TodayEvent e;
    e.title = event.title;
    if (event.olympiad) {
      e.olympiad = event.olympiad->shortName;
      e.slug = event.olympiad->slug;
    }
    e.when = whenLabel(event.startDate, event.endDate, today);
    // A deadline three days away is soon, one four days away is not.
    e.soon = calendarDaysBetween(today, event.deadline(today)) < 4;
    out.push_back(std::move(e));
  }
  return out;
}

std::string firstNameOf(const std::string& name) {
  // "  maria silva" becomes "Maria". The empty result for a blank name is what lets snapshot()
  // fall back from the session's name to the service's.
  return todayUpperFirst(todayFirstWord(name));
}

}  // namespace today
}  // namespace pexaro
