/*
 * Chooses one action to suggest to the student. resolve awaits resolveRemote, which asks for an
 * open simulation, the study cycle's priority and questions to review, and then reads the timer
 * afresh. A simulation outranks the timer, and the timer outranks the other two. The remote
 * answer, even an empty one, is cached per user for two minutes, while the timer is read on each
 * call because its text changes by the minute. passes_ numbers the remote passes, so one overtaken
 * during its await leaves the cache alone.
 */
#include "features/pages/today/services/next_action_service.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <fmt/format.h>

#include "core/log/log.h"
#include "core/time/clock.h"

namespace pexaro {
namespace {

// The source-failed flag of one remote pass, shared by its three sources.
struct NextActionPassState {
  // An empty answer alone would not tell a source with nothing to suggest from one that threw. The
  // shared pointer keeps the flag alive for each coroutine that holds it.
  bool failed = false;
};

const char* nextActionIntentLabel(BlockIntent intent) {
  switch (intent) {
    case BlockIntent::teoria:
      return "Estudar teoria";
    case BlockIntent::questoes:
      return "Resolver questões";
    case BlockIntent::revisao:
      return "Revisar";
    case BlockIntent::correcao:
      return "Corrigir erros";
    case BlockIntent::resumo:
      return "Fazer resumo";
    case BlockIntent::simulado:
      return "Simulado";
  }
  return "Estudar teoria";
}

// The timer receives the clamped minutes while the card's text shows the plain figure: a
// 150-minute block reads 150min and hands over 120.
Json nextActionTimerExtra(const Json& topicRef, int64_t minutes) {
  Json extra = Json::object();
  extra["studyTopic"] = topicRef;
  extra["activityKey"] = "estudo";
  extra["targetMinutes"] = NextActionService::targetMinutes(minutes);
  return extra;
}

Task<std::optional<NextAction>> nextActionSimulation(std::shared_ptr<NextActionPassState> pass) {
  try {
    auto items = co_await TodaySources::simulations().getUserSimulations("ongoing", 3, 0);
    for (const auto& item : items) {
      if (!item.isOngoing || !item.navigableRoomId) continue;
      NextAction a;
      a.type = NextActionType::simulation;
      a.eyebrow = item.isWaitingResults ? "Simulado aguardando" : "Simulado em aberto";
      a.title = item.displayTitle;
      a.body = item.statusLabel;
      a.cta = item.isWaitingResults ? "Ver sala" : "Retomar";
      a.route = item.targetRoute;
      co_return a;
    }
    co_return std::nullopt;
  } catch (const std::exception& e) {
    debugLog("⚠️ NextActionService: simulados indisponíveis ({})", e.what());
  }
  // Reached after an exception alone, as each path through the try block returns.
  pass->failed = true;
  co_return std::nullopt;
}

Task<std::optional<NextAction>> nextActionStudyCycle(std::shared_ptr<NextActionPassState> pass) {
  try {
    auto priority = co_await TodaySources::studyCycle().getTopPriority();
    if (!priority) co_return std::nullopt;
    co_return NextActionService::studyCycleAction(*priority);
  } catch (const std::exception& e) {
    debugLog("⚠️ NextActionService: ciclo indisponível ({})", e.what());
  }
  pass->failed = true;
  co_return std::nullopt;
}

Task<std::optional<NextAction>> nextActionReview(
    std::shared_ptr<NextActionPassState> pass,
    std::function<Task<std::vector<QuestionPtr>>()> feed) {
  try {
    std::vector<QuestionPtr> page = feed ? co_await feed() : std::vector<QuestionPtr>{};
    std::vector<QuestionPtr> review;
    // The count in the text covers this page's review questions, and the title takes the subject
    // of the first: three with Biologia in front give "Revisão de Biologia" and "3 questões".
    for (const auto& q : page)
      if (q && q->is_review) review.push_back(q);
    if (review.empty()) co_return std::nullopt;
    NextAction a;
    a.type = NextActionType::review;
    a.eyebrow = "Hora de revisar";
    const std::string subject = review.front()->subject_name.value_or("");
    a.title = subject.empty() ? std::string("Questões para revisar") : "Revisão de " + subject;
    a.body = review.size() == 1
                 ? std::string("1 questão esperando sua segunda chance.")
                 : fmt::format("{} questões esperando sua segunda chance.", review.size());
    a.cta = "Revisar";
    a.route = "/questions";
    co_return a;
  } catch (const std::exception& e) {
    debugLog("⚠️ NextActionService: revisão indisponível ({})", e.what());
  }
  pass->failed = true;
  co_return std::nullopt;
}

}  // namespace

NextActionService& NextActionService::instance() {
  static NextActionService service(TodayBackend::production());
  return service;
}

NextActionService::NextActionService(TodayBackend backend) : backend_(std::move(backend)) {}

int64_t NextActionService::targetMinutes(int64_t minutes) {
  return std::clamp<int64_t>(minutes, 5, 120);
}

// Whole minutes are cut, not rounded: 59,999 ms is still "acabou de começar", 2,700,000 ms gives
// 45min and 3,900,000 ms gives 1h05. A negative length, from a start later than now, also falls
// into the first case.
NextAction NextActionService::timerAction(int64_t elapsedMs, bool paused,
                                          const std::string& title) {
  const int64_t m = elapsedMs / 60'000;
  std::string clock;
  if (m <= 0)
    clock = "acabou de começar";
  else if (m >= 60)
    clock = fmt::format("{}h{:02} no relógio", m / 60, m % 60);
  else
    clock = fmt::format("{}min no relógio", m);
  NextAction a;
  a.type = NextActionType::timer;
  a.title = title;
  a.route = "/timer";
  if (paused) {
    a.eyebrow = "Sessão pausada";
    a.body = clock + ", esperando você voltar.";
    a.cta = "Retomar";
  } else {
    a.eyebrow = "Cronômetro rodando";
    a.body = clock + ". Volte para não perder o tempo desta sessão.";
    a.cta = "Voltar";
  }
  return a;
}

NextAction NextActionService::studyCycleAction(const StudyPriorityView& p) {
  NextAction a;
  a.type = NextActionType::studyCycle;
  a.cta = "Estudar agora";
  a.route = "/timer";
  if (!p.nextBlock) {
    a.eyebrow = "Prioridade do ciclo";
    a.title = p.path;
    a.body = fmt::format("{} · faltam {}min para fechar a meta da semana", p.groupLabel,
                         p.remainingMinutes);
    a.extra = nextActionTimerExtra(p.topicRef, p.remainingMinutes);
    return a;
  }
  const StudyBlockView& b = *p.nextBlock;
  // Rounded to the nearest minute, halves up: 1530 seconds is 25.5 and becomes 26.
  const int64_t minutes =
      static_cast<int64_t>(std::llround(static_cast<double>(b.plannedSeconds) / 60.0));
  a.eyebrow = fmt::format("Bloco {} do seu ciclo", b.displayOrder + 1);
  a.title = b.path;
  a.body = fmt::format("{} · {}min", nextActionIntentLabel(b.intent), minutes);
  // Left out without blocks, so that the text does not show 0/0.
  if (p.totalBlocks >= 1) a.body += fmt::format(" · {}/{} blocos", p.doneBlocks, p.totalBlocks);
  a.extra = nextActionTimerExtra(b.topicRef, minutes);
  return a;
}

// Prefers the running session and falls back on the saved one. A saved session that began before
// the last clear is dropped, and one that began at that very moment is kept. An exception here
// means no timer action, so the remote answer still gets through.
std::optional<NextAction> NextActionService::resolveTimer() const {
  try {
    const TimerSource& timer = TodaySources::timer();
    const int64_t now = Clock::instance().nowMs();
    if (auto running = timer.running())
      return timerAction(now - running->startMs, running->paused, running->label);
    auto saved = timer.loadState();
    if (!saved) return std::nullopt;
    if (auto cleared = timer.clearTimeMs(); cleared && saved->startMs < *cleared)
      return std::nullopt;
    // A paused session reports the time stored at its pause, since now minus the start would go on
    // growing.
    const int64_t elapsed =
        saved->paused && saved->pausedElapsedMs ? *saved->pausedElapsedMs : now - saved->startMs;
    return timerAction(elapsed, saved->paused, timer.activityLabel(saved->activityKey));
  } catch (const std::exception& e) {
    debugLog("⚠️ NextActionService: cronômetro ilegível ({})", e.what());
  }
  return std::nullopt;
}

Task<std::optional<NextAction>> NextActionService::resolveRemote(bool force) {
  // Another account never sees the previous one's answer, sign-out or not.
  auto user = backend_.currentUserId ? backend_.currentUserId() : std::nullopt;
  if (user != owner_) {
    clear();
    owner_ = user;
  }
  const int64_t now = Clock::instance().nowMs();
  // valid_ lets an empty cached_ count as an answer, so having nothing to suggest is remembered
  // too. An answer 119,999 ms old is returned, one 120,000 ms old is not.
  if (!force && valid_ && cachedAtMs_ && now - *cachedAtMs_ < kFreshMs) co_return cached_;
  const uint64_t pass = ++passes_;
  auto state = std::make_shared<NextActionPassState>();
  std::vector<Task<std::optional<NextAction>>> sources;
  // The order here is the ranking: the loop below takes the first non-empty answer, so a
  // simulation beats the cycle and the cycle beats review.
  sources.push_back(nextActionSimulation(state));
  sources.push_back(nextActionStudyCycle(state));
  sources.push_back(nextActionReview(state, backend_.firstFeedPage));
  auto answers = co_await whenAll(std::move(sources));
  std::optional<NextAction> candidate;
  for (auto& answer : answers)
    if (answer) {
      candidate = std::move(answer);
      break;
    }
  // A partial failure never replaces a good answer; the time is not renewed, so the next call
  // retries.
  if (state->failed && valid_) co_return cached_;
  // A pass overtaken by a newer one (or by invalidate) leaves the cache to that one.
  if (pass != passes_ || owner_ != user) co_return candidate;
  cached_ = candidate;
  cachedAtMs_ = Clock::instance().nowMs();
  valid_ = true;
  co_return candidate;
}

Task<std::optional<NextAction>> NextActionService::resolve(bool forceRefresh) {
  std::optional<NextAction> remote;
  try {
    remote = co_await resolveRemote(forceRefresh);
  } catch (const std::exception& e) {
    debugLog("⚠️ NextActionService.resolve: {}", e.what());
  }
  // Read after the await, so that the elapsed time is current however long the sources took.
  std::optional<NextAction> timer = resolveTimer();
  if (remote && remote->type == NextActionType::simulation) co_return remote;
  if (timer) co_return timer;
  co_return remote;
}

// cached_ keeps its value but is not returned while valid_ is false. Raising passes_ stops a pass
// already under way from storing what it read before this call.
void NextActionService::invalidate() {
  valid_ = false;
  cachedAtMs_.reset();
  ++passes_;
}

void NextActionService::clear() {
  invalidate();
  cached_.reset();
}

}  // namespace pexaro
