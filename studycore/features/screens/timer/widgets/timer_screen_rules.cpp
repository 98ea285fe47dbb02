/*
 * Turns timer state, window sizes and typed text into the strings, colours and measurements the
 * timer screen shows. Nothing here draws or keeps state between calls, and only the two tag-adding
 * functions change an argument. A new tag passes trimming, the count limit and a case-folded
 * comparison, which the tag suggestions share. Celebrations go from the cockpit's variants to flat
 * notices, then to a plan with at most one featured notice and the others as toast lines.
 */
#include "features/screens/timer/widgets/timer_screen_rules.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include "core/text/utf16.h"
#include "core/utils/study_day.h"
#include "features/screens/timer/models/focus_xp.h"

namespace pexaro::timer_ui {

namespace {

// Unicode folding rather than ASCII lowercasing, so "É" and "é" compare equal. Accents still
// count: "Fisica" and "Física" stay different tags.
std::string foldCase(const std::string& text) {
  std::string out;
  icu::UnicodeString::fromUTF8(text).foldCase().toUTF8String(out);
  return out;
}

bool sameTag(const std::string& a, const std::string& b) {
  return foldCase(a) == foldCase(b);
}

std::string trimmed(const std::string& text) {
  const char* blanks = " \t\r\n\v\f";
  auto first = text.find_first_not_of(blanks);
  // Text made only of blanks ends here; npos as the start of substr would throw.
  if (first == std::string::npos) return {};
  auto last = text.find_last_not_of(blanks);
  return text.substr(first, last - first + 1);
}

// Only exactly 1 takes the singular, so zero reads "0 minutos".
std::string plural(int64_t n, const char* one, const char* many) {
  return n == 1 ? one : many;
}

}  // namespace

// Each key is checked on its own, so one malformed value does not cost the others.
TimerScreenInputs timerInputsFromExtra(const Json& extra) {
  TimerScreenInputs in;
  if (!extra.is_object()) return in;
  if (auto it = extra.find("studyTopic"); it != extra.end() && it->is_object()) {
    try {
      in.studyTopic = StudyTopicRef::fromJson(*it);
    } catch (const std::exception&) {
      // A damaged link opens the timer unlinked.
    }
  }
  if (auto it = extra.find("activityKey"); it != extra.end() && it->is_string()) {
    auto key = it->get<std::string>();
    if (!key.empty()) in.activityKey = key;
  }
  if (auto it = extra.find("targetMinutes"); it != extra.end() && it->is_number()) {
    double v = it->get<double>();
    // The range is tested before the cast, which drops the fraction: 25.9 becomes 25, 1440 passes,
    // and 0.5 or 1440.5 leaves the target unset.
    if (std::isfinite(v) && v >= 1 && v <= 24 * 60) in.targetMinutes = static_cast<int>(v);
  }
  return in;
}

StopConfirmation stopConfirmation(TimerMode mode, const PomodoroSession& session,
                                  int64_t elapsedMs) {
  // A negative elapsed time counts as zero, and only whole minutes are kept: 125000 ms gives 2.
  int64_t m = (elapsedMs < 0 ? 0 : elapsedMs) / 1000 / 60;
  StopConfirmation c;
  if (mode == TimerMode::pomodoro) {
    if (session.currentPhase == PomodoroPhase::work) {
      // At least 1, because the next line divides by it.
      int n = std::max(1, session.config.sessionsUntilLongBreak);
      // Position within the current round, not the running total. With 6 completed and a long
      // break every 4, done is 2 and k is 2; with 4 completed the round starts again at 0 of 4.
      // For counts from zero up, k stays between 1 and n, so the text never announces zero
      // sessions left.
      int done = session.completedSessions % n;
      int k = n - done;
      c.message =
          fmt::format("Você completou {} de {} sessões.\nFalta{} {} {} para o descanso longo.",
                      done, n, k == 1 ? "" : "m", k, k == 1 ? "sessão" : "sessões");
      c.accent = kPurple;
    } else if (session.currentPhase == PomodoroPhase::shortBreak) {
      c.message = "Você está em uma pausa curta.\nDescanse um pouco!";
      c.accent = kBreakBlue;
    } else {
      c.message = "Você está em uma pausa longa.\nAproveite o descanso!";
      c.accent = kBreakBlue;
    }
    // The phase line stays unset during the first minute, so "0min" is never shown.
    if (m > 0) c.phaseLine = fmt::format("Tempo nesta fase: {}min", m);
  } else {
    c.message = m < 1 ? std::string("O timer acabou de começar.")
                      : fmt::format("Você estudou {} {}.", m, plural(m, "minuto", "minutos"));
    c.accent = kGold;
  }
  return c;
}

// Shows the time still missing as m:ss. With 70 s elapsed of 300 the remainder is 230, shown as
// 3:50 beside "5 min"; once the minimum is reached it stays at 0:00. Minimums below 300 s are
// worded as "1 min".
std::string minimumTimeHint(int64_t elapsedSeconds, int64_t minimumSeconds) {
  int64_t remaining = minimumSeconds - elapsedSeconds;
  int64_t minutes = std::clamp<int64_t>(remaining < 0 ? 0 : remaining / 60, 0, 99);
  int64_t seconds = std::clamp<int64_t>(remaining < 0 ? 0 : remaining % 60, 0, 59);
  return fmt::format("Menos de {} não entra no histórico · {}:{:02}",
                     minimumSeconds < 300 ? "1 min" : "5 min", minutes, seconds);
}

std::string discardSubtitle(int64_t elapsedSeconds) {
  int64_t m = elapsedSeconds / 60;
  return fmt::format("{} {} cronometrados vão embora.", m, plural(m, "minuto", "minutos"));
}

double mobileSideMargin(double windowWidth) {
  return windowWidth >= 375 ? 16 : 12;
}

// The smaller of the height less 72 and 72 % of the width, kept within 150 to 320. An area of 360
// x 540 gives min(468, 259.2), so the width decides.
double mobileFaceSideTall(double areaWidth, double areaHeight) {
  return std::clamp(std::min(areaHeight - 72, areaWidth * 0.72), 150.0, 320.0);
}

double mobileFaceSideShort(double width) {
  return std::clamp(width * 0.6, 180.0, 240.0);
}

// In zen mode the struct's defaults remain, which means no side panel and zero margins.
DesktopBodyLayout desktopBodyLayout(double width, double height, bool zen) {
  DesktopBodyLayout l;
  l.sidePanel = width >= 1040 && !zen;
  if (!zen) {
    l.marginH = width > 1400 ? 40 : width > 1100 ? 28 : 20;
    l.marginV = height >= 700 ? 22 : 14;
  }
  if (l.sidePanel) {
    // 27 % of the width within 320 to 390: the panel first appears at 1040 with the floor of 320,
    // since 280.8 is below it, and at 1200 it is 324 wide.
    l.sideWidth = std::clamp(width * 0.27, 320.0, 390.0);
    l.gap = width > 1400 ? 24 : 18;
  }
  return l;
}

bool desktopPanelCompact(double height) {
  return height < 640;
}

// Width share, remaining height and a fixed cap compete, and the smallest wins. A panel of 800 x
// 600 with a banner gives min(496, 186, 460) = 186. Both caps are within the final clamp's upper
// bound, so that clamp in practice only lifts small results to 160.
double desktopDialSize(double w, double h, bool banner, bool zen) {
  double s = zen ? std::min({w * 0.5, h - 250, 520.0})
                 : std::min({w * 0.62, h - 330 - (banner ? 84.0 : 0.0), 460.0});
  return std::clamp(s, 160.0, 520.0);
}

// Covers the last ten seconds, both ends included; at zero the warning is already off.
bool faceWarningActive(int64_t remainingSeconds) {
  return remainingSeconds >= 1 && remainingSeconds <= 10;
}

double ringCentreScale(double size, bool minimal, double contentWidth, double contentHeight) {
  // The margin is taken off on both sides. A ring of 200 leaves 200 * 0.76 = 152, so content 190
  // wide and 80 high is scaled by 152 / 190 = 0.8.
  const double room = size * (1 - 2 * (minimal ? 0.04 : 0.12));
  double scale = 1;
  if (contentWidth > room) scale = std::min(scale, room / contentWidth);
  if (contentHeight > room) scale = std::min(scale, room / contentHeight);
  // A size of zero or less gives no room; the floor keeps the scale from going negative.
  return std::max(0.0, scale);
}

double contextChipGap(double scaleFactor) {
  return 14 * scaleFactor;
}

std::string warningPillText(int64_t remainingSeconds) {
  return fmt::format("Finalizando em {}s", remainingSeconds);
}

// Pause is tested first, so it hides the phase in Pomodoro mode and is the only label a stopwatch
// run can get.
std::string ringLabel(TimerMode mode, bool paused, const PomodoroSession& session) {
  if (paused) return "PAUSADO";
  if (mode != TimerMode::pomodoro) return {};
  if (session.currentPhase == PomodoroPhase::work) return "FOCO";
  return session.currentPhase == PomodoroPhase::shortBreak ? "PAUSA CURTA" : "PAUSA LONGA";
}

std::string contextChipText(TimerMode mode, bool paused, const std::string& activityLabel,
                            const PomodoroSession& session, std::optional<int64_t> targetMinutes) {
  if (paused) return "Toque em retomar para continuar";
  if (mode == TimerMode::pomodoro)
    return activityLabel + " • " + std::string(session.currentPhaseName());
  if (!targetMinutes) return "Tempo livre";
  return fmt::format("Meta de {} minutos", *targetMinutes);
}

PhaseChip desktopPhaseChip(TimerMode mode, const PomodoroSession& session,
                           std::optional<int64_t> targetMinutes) {
  if (mode == TimerMode::pomodoro) {
    switch (session.currentPhase) {
      case PomodoroPhase::work: {
        int n = std::max(1, session.config.sessionsUntilLongBreak);
        // Names the session under way, hence the + 1 on the completed ones: 5 completed with a
        // round of 4 gives 5 % 4 + 1, shown as "2 de 4".
        return {fmt::format("Foco · {} de {}", session.completedSessions % n + 1, n), kGold};
      }
      case PomodoroPhase::shortBreak:
        return {"Pausa Curta", kCyan};
      case PomodoroPhase::longBreak:
        return {"Pausa Longa", kBreakBlue};
    }
  }
  // Reached outside Pomodoro mode, since each phase above returns.
  if (!targetMinutes) return {"Tempo livre · até 2 h", kSecondary};
  return {fmt::format("Meta de {} min", *targetMinutes), kGold};
}

// The phase is ignored for a stopwatch. Short breaks are cyan here, while stopConfirmation gives
// both kinds of break kBreakBlue.
uint32_t automaticAccent(TimerMode mode, PomodoroPhase phase) {
  if (mode == TimerMode::stopwatch) return kGold;
  if (phase == PomodoroPhase::work) return kPurple;
  return phase == PomodoroPhase::shortBreak ? kCyan : kBreakBlue;
}

// Zero or less becomes an invitation to start. Full hours drop the minutes: 120 gives "2h" and 135
// gives "2h 15min".
std::string formatStudyTime(int64_t m) {
  if (m <= 0) return "Inicie seu primeiro estudo hoje";
  if (m < 60) return fmt::format("Você já estudou {} {}", m, plural(m, "minuto", "minutos"));
  if (m % 60 == 0) return fmt::format("Você já estudou {}h", m / 60);
  return fmt::format("Você já estudou {}h {}min", m / 60, m % 60);
}

// The order of the tests decides which refusal is reported: with kMaxTags tags present, a repeated
// tag yields tooMany, not duplicate. The list is touched only on added.
TagAddResult addTag(std::vector<std::string>& tags, const std::string& input) {
  std::string tag = trimmed(input);
  if (tag.empty()) return TagAddResult::empty;
  if (tags.size() >= kMaxTags) return TagAddResult::tooMany;
  for (const auto& t : tags)
    if (sameTag(t, tag)) return TagAddResult::duplicate;
  // Trimming came first, so outer blanks do not use up the limit, which counts UTF-16 units.
  tags.push_back(truncateUtf16(tag, kMaxTagLength));
  return TagAddResult::added;
}

bool addPendingTag(std::vector<std::string>& tags, const std::string& input) {
  // Works on a copy, so the caller's list is replaced only after success. The reason for a refusal
  // is dropped.
  std::vector<std::string> copy = tags;
  if (addTag(copy, input) != TagAddResult::added) return false;
  tags = std::move(copy);
  return true;
}

std::string cleanTyped(const std::string& text, size_t maxUnits, bool keepNewlines) {
  // Invalid UTF-8 is dealt with first, then the text is filtered as UTF-16, the unit of the limit.
  // The filtered ranges contain no surrogates, so a pair is never split by the loop.
  std::u16string units = toUtf16(sanitizeUtf8(text));
  std::u16string kept;
  kept.reserve(units.size());
  for (size_t i = 0; i < units.size(); ++i) {
    char16_t u = units[i];
    // Without keepNewlines a newline falls into the control range below and vanishes: "a\nb"
    // becomes "ab". A carriage return is dropped in both cases.
    if (u == u'\n' && keepNewlines) {
      kept.push_back(u);
      continue;
    }
    // Has to come before the control test, which would delete the tab and join the words around
    // it.
    if (u == u'\t') {
      kept.push_back(u' ');
      continue;
    }
    // C0 and C1 controls and the bidirectional overrides could hide or reorder what is shown.
    if (u < 0x20 || (u >= 0x7F && u < 0xA0) || (u >= 0x202A && u <= 0x202E) ||
        (u >= 0x2066 && u <= 0x2069))
      continue;
    kept.push_back(u);
  }
  // Cut last, so removed characters do not count towards the limit.
  return std::string(truncateUtf16(toUtf8(kept), maxUnits));
}

// Shown only while the field has focus and holds text; it turns red from 26 on, before the limit
// is reached.
std::optional<TagCounter> tagCounter(size_t length, bool focused) {
  if (!focused || length < 1) return std::nullopt;
  return TagCounter{fmt::format("{}/30", length), length >= 26};
}

// Keeps the order of `recent`, skips tags already chosen whatever their case, and stops at three.
std::vector<std::string> tagSuggestions(const std::vector<std::string>& recent,
                                        const std::vector<std::string>& tags) {
  std::vector<std::string> out;
  for (const auto& r : recent) {
    bool added =
        std::any_of(tags.begin(), tags.end(), [&](const auto& t) { return sameTag(t, r); });
    if (!added) out.push_back(r);
    if (out.size() == 3) break;
  }
  return out;
}

// Editing wins over the break flag, so an edited break is titled as an edit.
std::string saveDialogTitle(bool editing, bool isBreak, int64_t durationSeconds) {
  if (editing) return "Editar sessão";
  if (isBreak) return "Pausa registrada";
  int64_t m = durationSeconds / 60;
  return fmt::format("Você estudou {} {}", m, plural(m, "minuto", "minutos"));
}

// Only a new study session shows XP. It comes from the same call as in savedToast, so both must
// get the same duration and creditedToday to show the same figure.
std::string saveDialogSubtitle(bool editing, bool isBreak, int64_t durationSeconds,
                               const std::string& activityLabel, int64_t creditedToday) {
  int64_t m = durationSeconds / 60;
  if (editing || isBreak) return fmt::format("{} min  •  {}", m, activityLabel);
  return fmt::format("{} min • +{} XP", m, focusXpFor(durationSeconds, creditedToday));
}

std::string savedToast(bool isBreak, int64_t durationSeconds, int64_t creditedToday) {
  if (isBreak) return "Pausa registrada";
  return fmt::format("Sessão salva! +{} XP", focusXpFor(durationSeconds, creditedToday));
}

std::string CelebrationPlan::toast() const {
  std::string out;
  for (const auto& l : lines) {
    if (!out.empty()) out += ' ';
    out += l;
  }
  return out;
}

// Only the first milestone or goal is featured; a later one becomes a toast line. Milestone, goal
// and rank together give the milestone as featured, with goal and rank in the lines, in input
// order.
CelebrationPlan planCelebrations(const std::vector<CelebrationNotice>& all) {
  CelebrationPlan plan;
  for (const auto& c : all) {
    bool big = c.kind == CelebrationKind::milestone || c.kind == CelebrationKind::goal;
    if (big && !plan.featured)
      plan.featured = c;
    else
      plan.lines.push_back(celebrationLine(c));
  }
  return plan;
}

// Fills only the fields of the kind found; the others keep their defaults. A new alternative of
// the variant needs its own branch, or it would go out under the default kind, record.
std::vector<CelebrationNotice> celebrationNotices(const std::vector<FocusCelebration>& list) {
  std::vector<CelebrationNotice> out;
  for (const auto& cel : list) {
    CelebrationNotice n;
    if (const auto* m = std::get_if<FocusMilestoneCelebration>(&cel)) {
      n.kind = CelebrationKind::milestone;
      n.hours = m->hours;
    } else if (const auto* g = std::get_if<FocusGoalCelebration>(&cel)) {
      n.kind = CelebrationKind::goal;
      n.goalMinutes = g->goalMinutes;
      n.bonusXp = g->bonusXp;
    } else if (const auto* r = std::get_if<FocusRecordCelebration>(&cel)) {
      n.kind = CelebrationKind::record;
      n.recordKind = r->kind == FocusRecordKind::week      ? RecordKind::week
                     : r->kind == FocusRecordKind::session ? RecordKind::session
                                                           : RecordKind::day;
      n.recordSeconds = r->seconds;
    } else if (const auto* k = std::get_if<FocusRankCelebration>(&cel)) {
      n.kind = CelebrationKind::rank;
      n.previousPosition = k->previousPosition;
      n.newPosition = k->newPosition;
      n.rival = k->passedRival;
    }
    out.push_back(std::move(n));
  }
  return out;
}

std::string celebrationLine(const CelebrationNotice& c) {
  switch (c.kind) {
    case CelebrationKind::record: {
      std::string d = formatStudyDuration(c.recordSeconds);
      if (c.recordKind == RecordKind::session) return "Nova maior sessão: " + d + ".";
      if (c.recordKind == RecordKind::week) return "Recorde de semana: " + d + ".";
      return "Recorde de dia: " + d + ".";
    }
    case CelebrationKind::rank:
      // No previous position means the user has just entered the ranking; a missing or empty rival
      // name falls back to the position alone.
      if (!c.previousPosition)
        return fmt::format("Você entrou no ranking da semana em {}º.", c.newPosition);
      if (!c.rival || c.rival->empty())
        return fmt::format("Você subiu para {}º na semana.", c.newPosition);
      return fmt::format("Você passou {} e agora é {}º na semana.", *c.rival, c.newPosition);
    case CelebrationKind::goal:
      if (c.bonusXp < 1) return "Meta da semana batida!";
      return fmt::format("Meta da semana batida, +{} XP!", c.bonusXp);
    case CelebrationKind::milestone:
      return fmt::format("{} horas de foco no total!", c.hours);
  }
  return {};
}

// Milestones and goals, the kinds planCelebrations can feature, have their own texts. Other kinds
// get their toast line as the title, with empty body and badge.
CelebrationDialogText celebrationDialog(const CelebrationNotice& c) {
  if (c.kind == CelebrationKind::milestone)
    return {fmt::format("{} horas de foco!", c.hours),
            "Você cruzou um marco de dedicação. Poucos chegam até aqui.",
            fmt::format("Marco de {}h", c.hours)};
  if (c.kind == CelebrationKind::goal)
    return {
        "Meta da semana batida!",
        "Você fechou as " + formatStudyDuration(c.goalMinutes * 60) +
            " que prometeu a si mesmo. O que vier daqui até sábado é lucro.",
        c.bonusXp < 1 ? std::string("Meta cumprida") : fmt::format("+{} XP de bônus", c.bonusXp)};
  return {celebrationLine(c), {}, {}};
}

}  // namespace pexaro::timer_ui
