#include "features/screens/timer/services/timer_notification_service.h"

#include <algorithm>
#include <exception>

#include "core/log/log.h"
#include "core/time/clock.h"

namespace pexaro {

namespace {

struct NotifyPhaseLook {
  const char* emoji;
  const char* name;
};

NotifyPhaseLook notifyPhaseLook(const std::optional<PomodoroPhase>& phase) {
  if (!phase) return {"⏱️", "Modo Foco"};
  switch (*phase) {
    case PomodoroPhase::work:
      return {"🍅", "Foco"};
    case PomodoroPhase::shortBreak:
      return {"☕", "Pausa Curta"};
    case PomodoroPhase::longBreak:
      return {"😴", "Descanso Longo"};
  }
  return {"⏱️", "Modo Foco"};
}

const char* notifyActivityEmoji(const std::string& key) {
  if (key == "estudo") return "📚";
  if (key == "treino") return "💪";
  if (key == "pausa") return "☕";
  if (key == "descanso") return "😴";
  return "⭐";
}

// Whole minutes left of `total` after `elapsed`, rounded up.
int64_t notifyMinutesLeft(int64_t total, int64_t elapsed) {
  int64_t left = std::clamp<int64_t>(total - elapsed, 0, total);
  return (left + 59'999) / 60'000;
}

std::string notifyStopwatchBody(int64_t elapsedMs) {
  const int64_t m = elapsedMs / 60'000;
  const std::string ms = std::to_string(m);
  if (m == 0) return "▶ Timer iniciado. Cada segundo conta.";
  if (m < 5) return "🔥 Início sólido! Continue assim.";
  if (m < 15) return "💪 " + ms + "min de foco — excelente ritmo!";
  if (m < 30) return "🚀 " + ms + "min — você está no fluxo!";
  if (m < 60) return "⭐ " + ms + "min de dedicação. Incrível!";
  const int64_t h = m / 60;
  const int64_t rest = m % 60;
  std::string span = std::to_string(h) + "h";
  if (rest != 0) span += " " + std::to_string(rest) + "min";
  return "🏆 " + span + " de foco — você é uma máquina!";
}

}  // namespace

TimerNotificationService& TimerNotificationService::instance() {
  static TimerNotificationService service;
  return service;
}

TimerNotificationService::Content TimerNotificationService::ongoingContent(const Ongoing& r,
                                                                           int64_t nowMs) {
  Content c;
  c.id = kOngoingId;
  c.channel = "timer_ongoing";
  const int64_t elapsed = std::clamp<int64_t>(nowMs - r.startedAtMs, 0, 999'999'000);
  c.chronometerSeconds = elapsed / 1000;
  const bool pomodoro = r.mode == TimerMode::pomodoro;
  const std::string& label = r.activity.label;
  const NotifyPhaseLook look = notifyPhaseLook(r.phase);
  if (pomodoro && r.phaseDurationMs && *r.phaseDurationMs >= 1) {
    c.progress = std::clamp(static_cast<double>(elapsed) / *r.phaseDurationMs * 100.0, 0.0, 100.0);
  }

  if (pomodoro) {
    c.title = std::string(look.emoji) + " " + look.name;
    if (r.phase == PomodoroPhase::work) {
      c.title += " • Sessão " + std::to_string(r.completedSessions + 1) + "/" +
                 std::to_string(r.sessionsUntilLongBreak);
    }
  } else {
    c.title = std::string(notifyActivityEmoji(r.activity.key)) + " " + label + " em andamento";
  }

  if (pomodoro) {
    if (!r.phaseDurationMs || !r.phase) {
      c.body = "Timer ativo";
    } else {
      const int64_t left = notifyMinutesLeft(*r.phaseDurationMs, elapsed);
      const std::string ls = std::to_string(left);
      switch (*r.phase) {
        case PomodoroPhase::work:
          if (left <= 1) {
            c.body = "⚡ Reta final! Menos de 1 min restante.";
          } else if (left > 3) {
            c.body = "📚 " + label + " • restam " + ls + " min";
          } else {
            c.body = "🔥 Concentre-se! Apenas " + ls + " min.";
          }
          break;
        case PomodoroPhase::longBreak:
          c.body = "😴 Descanso longo — " + ls + " min restantes";
          break;
        case PomodoroPhase::shortBreak:
          c.body = "☕ Pausa curta — " + ls + " min restantes";
          break;
      }
    }
  } else if (r.targetDurationMs) {
    const int64_t left = notifyMinutesLeft(*r.targetDurationMs, elapsed);
    c.body = left > 1 ? "🎯 " + label + " • restam " + std::to_string(left) + " min"
                      : "⚡ Reta final! Menos de 1 min restante.";
  } else {
    c.body = notifyStopwatchBody(elapsed);
  }

  c.summary = pomodoro ? std::string(look.emoji) + " " + look.name
                       : std::string(notifyActivityEmoji(r.activity.key)) + " " + label;
  c.ticker = pomodoro ? "🍅 Pomodoro iniciado — " + label : "⏱️ Timer iniciado — " + label;
  return c;
}

TimerNotificationService::Content TimerNotificationService::completionContent(const Completion& r) {
  Content c;
  c.id = kCompletionId;
  c.channel = "timer_completed";
  const bool pomodoro = r.mode == TimerMode::pomodoro;
  const std::string& label = r.activity.label;
  const std::string d = std::to_string(r.durationMinutes);
  const NotifyPhaseLook look = notifyPhaseLook(r.phase);

  if (!pomodoro) {
    c.title = "✅ Sessão de " + label + " Concluída!";
  } else if (!r.phase) {
    c.title = "✅ Pomodoro Concluído!";
  } else if (*r.phase == PomodoroPhase::work) {
    c.title = "✅ Sessão de Foco Concluída!";
  } else if (*r.phase == PomodoroPhase::longBreak) {
    c.title = "✅ Descanso Longo Encerrado!";
  } else {
    c.title = "✅ Pausa Encerrada!";
  }

  const std::string sessionLine = pomodoro && r.sessionNumber > 0
                                      ? "\n📊 Sessão " + std::to_string(r.sessionNumber) + " de " +
                                            std::to_string(r.sessionsUntilLongBreak) + " concluída."
                                      : "";
  if (!pomodoro) {
    const std::string& k = r.activity.key;
    const char* closing = k == "estudo"     ? "Que tal uma pausa?"
                          : k == "treino"   ? "Hora de descansar um pouco."
                          : k == "pausa"    ? "Descanse antes de continuar."
                          : k == "descanso" ? "Pronto para mais uma sessão?"
                                            : "Continue com energia!";
    c.body = "🏁 Sessão de " + label + " encerrada!\n⏱️ Duração: " + d + "min\n\n" + closing;
  } else if (!r.phase) {
    c.body = "Pomodoro concluído.";
  } else if (*r.phase == PomodoroPhase::work) {
    c.body = "🎯 Você focou por " + d + "min em " + label + "!" + sessionLine +
             "\n\n☕ Hora de uma pausa merecida.";
  } else if (*r.phase == PomodoroPhase::longBreak) {
    c.body = "😌 Descanso longo de " + d + "min encerrado.\n\n🚀 Descansado e pronto — bora focar!";
  } else {
    c.body = "☕ Pausa de " + d + "min encerrada.\n\n💼 Hora de voltar ao foco!";
  }

  if (pomodoro && r.sessionNumber > 0) {
    c.summary = std::string(look.emoji) + " Sessão " + std::to_string(r.sessionNumber) + "/" +
                std::to_string(r.sessionsUntilLongBreak);
  } else {
    c.summary = std::string(pomodoro ? look.emoji : "⏱️") + " Pexaro";
  }
  c.ticker = pomodoro ? "✅ Pomodoro concluído!" : "✅ " + label + " — sessão concluída!";
  return c;
}

void TimerNotificationService::showOngoingTimer(const Ongoing& request) {
  try {
    ++ongoingRequests_;
    lastOngoing_ = ongoingContent(request, Clock::instance().nowMs());
    // The desktop has no facility for it: composed, not shown.
  } catch (const std::exception& e) {
    debugLog("TimerNotificationService.showOngoingTimer: {}", e.what());
  }
}

void TimerNotificationService::scheduleCompletion(const Completion& request) {
  try {
    if (request.at.epochMs() <= Clock::instance().nowMs()) return;
    ++scheduledRequests_;
    lastCompletion_ = completionContent(request);
  } catch (const std::exception& e) {
    debugLog("TimerNotificationService.scheduleCompletion: {}", e.what());
  }
}

void TimerNotificationService::cancelOngoingNotification() {}

void TimerNotificationService::cancelScheduledCompletion() {}

void TimerNotificationService::cancelAll() {
  cancelOngoingNotification();
  cancelScheduledCompletion();
}

}  // namespace pexaro
