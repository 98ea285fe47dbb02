// The timer screen's texts, sizes and rules, without a display.

#include <gtest/gtest.h>

#include "features/screens/timer/widgets/timer_screen_rules.h"

namespace pexaro {
namespace {

using namespace timer_ui;

PomodoroSession pomodoro(int completed, PomodoroPhase phase, int every = 4) {
  PomodoroSession s;
  s.completedSessions = completed;
  s.currentPhase = phase;
  s.config.sessionsUntilLongBreak = every;
  return s;
}

CelebrationNotice notice(CelebrationKind kind) {
  CelebrationNotice c;
  c.kind = kind;
  return c;
}

TEST(TimerScreenRules, StopConfirmationTexts) {
  struct Case {
    TimerMode mode;
    PomodoroSession session;
    int64_t elapsedMs;
    std::string message;
    std::optional<std::string> phaseLine;
    uint32_t accent;
  };
  const Case cases[] = {
      {TimerMode::stopwatch, {}, 59'999, "O timer acabou de começar.", std::nullopt, kGold},
      {TimerMode::stopwatch, {}, 61'000, "Você estudou 1 minuto.", std::nullopt, kGold},
      {TimerMode::stopwatch, {}, 120'000, "Você estudou 2 minutos.", std::nullopt, kGold},
      {TimerMode::pomodoro, pomodoro(5, PomodoroPhase::work), 600'500,
       "Você completou 1 de 4 sessões.\nFaltam 3 sessões para o descanso longo.",
       "Tempo nesta fase: 10min", kPurple},
      {TimerMode::pomodoro, pomodoro(3, PomodoroPhase::work), 30'000,
       "Você completou 3 de 4 sessões.\nFalta 1 sessão para o descanso longo.", std::nullopt,
       kPurple},
      {TimerMode::pomodoro, pomodoro(1, PomodoroPhase::shortBreak), 90'000,
       "Você está em uma pausa curta.\nDescanse um pouco!", "Tempo nesta fase: 1min", kBreakBlue},
      {TimerMode::pomodoro, pomodoro(4, PomodoroPhase::longBreak), 0,
       "Você está em uma pausa longa.\nAproveite o descanso!", std::nullopt, kBreakBlue},
  };
  for (const auto& c : cases) {
    auto got = stopConfirmation(c.mode, c.session, c.elapsedMs);
    EXPECT_EQ(got.message, c.message);
    EXPECT_EQ(got.phaseLine, c.phaseLine) << c.message;
    EXPECT_EQ(got.accent, c.accent) << c.message;
  }
  // A damaged cycle length of 0 counts as 1 rather than dividing by it.
  EXPECT_EQ(stopConfirmation(TimerMode::pomodoro, pomodoro(2, PomodoroPhase::work, 0), 0).message,
            "Você completou 0 de 1 sessões.\nFalta 1 sessão para o descanso longo.");
}

TEST(TimerScreenRules, MinimumTimeHintAndDiscard) {
  struct Case {
    int64_t elapsed, minimum;
    std::string text;
  };
  const Case cases[] = {
      {1, 300, "Menos de 5 min não entra no histórico · 4:59"},
      {299, 300, "Menos de 5 min não entra no histórico · 0:01"},
      {0, 60, "Menos de 1 min não entra no histórico · 1:00"},
      {55, 60, "Menos de 1 min não entra no histórico · 0:05"},
      {400, 300, "Menos de 5 min não entra no histórico · 0:00"},
  };
  for (const auto& c : cases) EXPECT_EQ(minimumTimeHint(c.elapsed, c.minimum), c.text);
  EXPECT_EQ(discardSubtitle(60), "1 minuto cronometrados vão embora.");
  EXPECT_EQ(discardSubtitle(179), "2 minutos cronometrados vão embora.");
}

TEST(TimerScreenRules, NarrowLayoutSizes) {
  EXPECT_EQ(mobileSideMargin(374), 12);
  EXPECT_EQ(mobileSideMargin(375), 16);
  EXPECT_DOUBLE_EQ(mobileFaceSideTall(600, 372), 300);
  EXPECT_DOUBLE_EQ(mobileFaceSideTall(2000, 100), 150);  // wide and short: the lower bound
  EXPECT_DOUBLE_EQ(mobileFaceSideTall(1000, 900), 320);
  EXPECT_DOUBLE_EQ(mobileFaceSideShort(250), 180);
  EXPECT_DOUBLE_EQ(mobileFaceSideShort(500), 240);
  EXPECT_DOUBLE_EQ(mobileFaceSideShort(350), 210);
}

TEST(TimerScreenRules, DesktopLayoutSizes) {
  struct Case {
    double w, h;
    bool zen;
    bool side;
    double sideWidth, gap, marginH, marginV;
  };
  const Case cases[] = {
      {1039, 700, false, false, 0, 0, 20, 22},   {1040, 699, false, true, 320, 18, 20, 14},
      {1500, 800, false, true, 390, 24, 40, 22}, {1200, 700, false, true, 324, 18, 28, 22},
      {1500, 800, true, false, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    auto l = desktopBodyLayout(c.w, c.h, c.zen);
    EXPECT_EQ(l.sidePanel, c.side) << c.w;
    EXPECT_DOUBLE_EQ(l.sideWidth, c.sideWidth) << c.w;
    EXPECT_DOUBLE_EQ(l.gap, c.gap) << c.w;
    EXPECT_DOUBLE_EQ(l.marginH, c.marginH) << c.w;
    EXPECT_DOUBLE_EQ(l.marginV, c.marginV) << c.w;
  }
  EXPECT_TRUE(desktopPanelCompact(639));
  EXPECT_FALSE(desktopPanelCompact(640));
  EXPECT_DOUBLE_EQ(desktopDialSize(1000, 900, false, false), 460);
  EXPECT_DOUBLE_EQ(desktopDialSize(1000, 700, false, false), 370);
  EXPECT_DOUBLE_EQ(desktopDialSize(1000, 700, true, false), 286);  // the banner takes 84
  EXPECT_DOUBLE_EQ(desktopDialSize(300, 600, false, false), 186);
  EXPECT_DOUBLE_EQ(desktopDialSize(300, 400, false, false), 160);
  EXPECT_DOUBLE_EQ(desktopDialSize(1200, 900, false, true), 520);
  EXPECT_DOUBLE_EQ(desktopDialSize(800, 900, false, true), 400);
}

TEST(TimerScreenRules, RingGeometryAndFrameRule) {
  EXPECT_DOUBLE_EQ(ringStroke(100), 6);
  EXPECT_DOUBLE_EQ(ringStroke(240), 10.8);
  EXPECT_DOUBLE_EQ(ringStroke(400), 14);
  EXPECT_DOUBLE_EQ(ringRadius(240), (240 - 10.8) / 2 - 10.8);
  EXPECT_NEAR(ringCircumference(240), 652.2, 0.1);
  EXPECT_DOUBLE_EQ(ringCircumference(0), 2 * M_PI);  // radius clamped to 1
  // The arc end moves faster than 1 px/s: frames; slower: the whole-second rebuilds.
  EXPECT_TRUE(ringNeedsFrames(240, 60'000));
  EXPECT_TRUE(ringNeedsFrames(240, 650'000));
  EXPECT_FALSE(ringNeedsFrames(240, 653'000));
  EXPECT_FALSE(ringNeedsFrames(240, 25 * 60'000));
  // At the largest dial a 25-minute arc end moves just over 1 px/s (1 501.7 px in 1 500 s).
  EXPECT_TRUE(ringNeedsFrames(520, 25 * 60'000));
  EXPECT_FALSE(ringNeedsFrames(480, 25 * 60'000));
  EXPECT_FALSE(ringNeedsFrames(240, 0));
  double c = ringCircumference(240);
  EXPECT_FALSE(ringShouldRepaint(0.5 + 0.29 / c, 0.5, c));
  EXPECT_TRUE(ringShouldRepaint(0.5 + 0.31 / c, 0.5, c));
  EXPECT_TRUE(ringShouldRepaint(NAN, 0.5, c));
  // A 60 s run on a 240 ring repaints about every 0.03 s of elapsed time.
  EXPECT_NEAR(1.0 / (ringFramesPerMinute(240, 60'000, 1000) / 60), 0.0276, 0.001);

  EXPECT_NEAR(ringFramesPerMinute(520, 25 * 60'000, 60), 200.2, 0.1);  // one per 0.3 px
  EXPECT_DOUBLE_EQ(ringFramesPerMinute(480, 25 * 60'000, 60), 60);
}

// The centre keeps inside the dial's margin: scaled down by the tighter of its two extents when
// it would cross it, never up.
TEST(TimerScreenRules, RingCentreScale) {
  struct Case {
    double size;
    bool minimal;
    double w, h, scale;
  };
  const Case cases[] = {
      {240, false, 100, 80, 1},       // fits: kept
      {240, false, 182.4, 80, 1},     // exactly the room (0.76 of the side)
      {240, false, 200, 80, 0.912},   // too wide
      {240, false, 150, 228, 0.8},    // too tall
      {240, false, 228, 364.8, 0.5},  // both: the tighter
      {240, true, 220.8, 100, 1},     // the minimal face's room is 0.92 of the side
      {240, true, 276, 100, 0.8},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(ringCentreScale(c.size, c.minimal, c.w, c.h), c.scale, 1e-9)
        << c.size << (c.minimal ? " minimal " : " ring ") << c.w << "x" << c.h;
  EXPECT_DOUBLE_EQ(contextChipGap(1.0), 14);
  EXPECT_DOUBLE_EQ(contextChipGap(1.2), 16.8);
}

TEST(TimerScreenRules, FaceTexts) {
  EXPECT_FALSE(faceWarningActive(0));
  EXPECT_TRUE(faceWarningActive(1));
  EXPECT_TRUE(faceWarningActive(10));
  EXPECT_FALSE(faceWarningActive(11));
  EXPECT_EQ(warningPillText(7), "Finalizando em 7s");
  PomodoroSession work = pomodoro(6, PomodoroPhase::work);
  EXPECT_EQ(ringLabel(TimerMode::pomodoro, false, work), "FOCO");
  EXPECT_EQ(ringLabel(TimerMode::pomodoro, false, pomodoro(1, PomodoroPhase::shortBreak)),
            "PAUSA CURTA");
  EXPECT_EQ(ringLabel(TimerMode::pomodoro, true, work), "PAUSADO");
  EXPECT_EQ(ringLabel(TimerMode::stopwatch, false, work), "");
  EXPECT_EQ(contextChipText(TimerMode::stopwatch, false, "Estudo", work, std::nullopt),
            "Tempo livre");
  EXPECT_EQ(contextChipText(TimerMode::stopwatch, false, "Estudo", work, 1), "Meta de 1 minutos");
  EXPECT_EQ(contextChipText(TimerMode::pomodoro, false, "Estudo", work, std::nullopt),
            "Estudo • Foco");
  EXPECT_EQ(contextChipText(TimerMode::pomodoro, true, "Estudo", work, std::nullopt),
            "Toque em retomar para continuar");
  EXPECT_EQ(desktopPhaseChip(TimerMode::pomodoro, pomodoro(5, PomodoroPhase::work), {}).text,
            "Foco · 2 de 4");
  EXPECT_EQ(
      desktopPhaseChip(TimerMode::pomodoro, pomodoro(1, PomodoroPhase::shortBreak), {}).colour,
      kCyan);
  EXPECT_EQ(desktopPhaseChip(TimerMode::stopwatch, work, std::nullopt).text,
            "Tempo livre · até 2 h");
  EXPECT_EQ(desktopPhaseChip(TimerMode::stopwatch, work, 45).text, "Meta de 45 min");
  EXPECT_EQ(formatStudyTime(0), "Inicie seu primeiro estudo hoje");
  EXPECT_EQ(formatStudyTime(1), "Você já estudou 1 minuto");
  EXPECT_EQ(formatStudyTime(75), "Você já estudou 1h 15min");
  EXPECT_EQ(formatStudyTime(120), "Você já estudou 2h");
}

TEST(TimerScreenRules, TagRules) {
  std::vector<std::string> tags;
  EXPECT_EQ(addTag(tags, "   "), TagAddResult::empty);
  EXPECT_EQ(addTag(tags, "  Revisão "), TagAddResult::added);
  EXPECT_EQ(tags.back(), "Revisão");
  EXPECT_EQ(addTag(tags, "revisão"), TagAddResult::duplicate);
  EXPECT_EQ(addTag(tags, "REVISÃO"), TagAddResult::duplicate);
  for (const char* t : {"física", "ENEM", "🔥 foco", "cálculo"})
    EXPECT_EQ(addTag(tags, t), TagAddResult::added);
  EXPECT_EQ(tags.size(), 5u);
  EXPECT_EQ(addTag(tags, "sexta"), TagAddResult::tooMany);
  // The save step adds a pending tag only when it passes, and never complains.
  std::vector<std::string> few{"Revisão"};
  EXPECT_FALSE(addPendingTag(few, "revisão"));
  EXPECT_TRUE(addPendingTag(few, "química"));
  EXPECT_EQ(few, (std::vector<std::string>{"Revisão", "química"}));
  EXPECT_FALSE(addPendingTag(tags, "sexta"));

  EXPECT_EQ(tagCounter(0, true), std::nullopt);
  EXPECT_EQ(tagCounter(5, false), std::nullopt);
  EXPECT_EQ(tagCounter(25, true)->text, "25/30");
  EXPECT_FALSE(tagCounter(25, true)->red);
  EXPECT_TRUE(tagCounter(26, true)->red);
  EXPECT_TRUE(tagCounter(30, true)->red);

  EXPECT_EQ(tagSuggestions({"a", "B", "c", "d"}, {}), (std::vector<std::string>{"a", "B", "c"}));
  EXPECT_EQ(tagSuggestions({"a", "B", "c", "d"}, {"b"}), (std::vector<std::string>{"a", "c", "d"}));
}

TEST(TimerScreenRules, TypedTextIsCleaned) {
  struct Case {
    std::string in;
    size_t max;
    bool newlines;
    std::string out;
  };
  const std::string emoji = "🔥";  // two UTF-16 units
  const Case cases[] = {
      {"revisão", 30, false, "revisão"},
      {"a\x01"
       "b\x7f"
       "c",
       30, false, "abc"},
      {"tab\there", 30, false, "tab here"},
      {"linha 1\nlinha 2", 500, true, "linha 1\nlinha 2"},
      {"linha 1\nlinha 2", 30, false, "linha 1linha 2"},
      {"abc\u202Edef", 30, false, "abcdef"},
      {std::string(29, 'x') + emoji, 30, false, std::string(29, 'x')},  // never half an emoji
      {std::string(28, 'x') + emoji, 30, false, std::string(28, 'x') + emoji},
      {std::string(600, 'n'), 500, true, std::string(500, 'n')},
      {"\xff\xfe ok", 30, false, "\xEF\xBF\xBD\xEF\xBF\xBD ok"},
  };
  for (const auto& c : cases) EXPECT_EQ(cleanTyped(c.in, c.max, c.newlines), c.out) << c.in;
}

TEST(TimerScreenRules, SaveDialogHeaderAndToasts) {
  EXPECT_EQ(saveDialogTitle(false, false, 1500), "Você estudou 25 minutos");
  EXPECT_EQ(saveDialogTitle(false, false, 119), "Você estudou 1 minuto");
  EXPECT_EQ(saveDialogTitle(false, false, 120), "Você estudou 2 minutos");
  EXPECT_EQ(saveDialogTitle(false, true, 300), "Pausa registrada");
  EXPECT_EQ(saveDialogTitle(true, false, 300), "Editar sessão");
  // The XP preview: 1 XP a minute in the first 3 credited hours, then 1 per 2 minutes.
  EXPECT_EQ(saveDialogSubtitle(false, false, 1500, "Estudo", 0), "25 min • +25 XP");
  EXPECT_EQ(saveDialogSubtitle(false, false, 1500, "Estudo", 10'200), "25 min • +17 XP");
  EXPECT_EQ(saveDialogSubtitle(false, false, 1500, "Estudo", 57'600), "25 min • +0 XP");
  EXPECT_EQ(saveDialogSubtitle(false, true, 600, "Pausa", 0), "10 min  •  Pausa");
  EXPECT_EQ(saveDialogSubtitle(true, false, 600, "Estudo", 0), "10 min  •  Estudo");
  EXPECT_EQ(savedToast(false, 1500, 0), "Sessão salva! +25 XP");
  EXPECT_EQ(savedToast(true, 600, 0), "Pausa registrada");
}

TEST(TimerScreenRules, CelebrationsDialogOrToast) {
  CelebrationNotice milestone = notice(CelebrationKind::milestone);
  milestone.hours = 100;
  CelebrationNotice goal = notice(CelebrationKind::goal);
  goal.goalMinutes = 300;
  goal.bonusXp = 50;
  CelebrationNotice record = notice(CelebrationKind::record);
  record.recordKind = RecordKind::session;
  record.recordSeconds = 3900;
  CelebrationNotice rank = notice(CelebrationKind::rank);
  rank.previousPosition = 5;
  rank.newPosition = 3;
  rank.rival = "@ana";

  auto plan = planCelebrations({record, rank});
  EXPECT_FALSE(plan.featured);
  EXPECT_EQ(plan.toast(), "Nova maior sessão: 1h05. Você passou @ana e agora é 3º na semana.");
  plan = planCelebrations({milestone, goal});
  ASSERT_TRUE(plan.featured);
  EXPECT_EQ(plan.featured->kind, CelebrationKind::milestone);
  EXPECT_EQ(plan.lines, (std::vector<std::string>{"Meta da semana batida, +50 XP!"}));
  EXPECT_FALSE(planCelebrations({}).featured);
  EXPECT_TRUE(planCelebrations({}).lines.empty());

  auto g = celebrationDialog(goal);
  EXPECT_EQ(g.title, "Meta da semana batida!");
  EXPECT_NE(g.body.find("as 5h que prometeu"), std::string::npos);
  EXPECT_EQ(g.badge, "+50 XP de bônus");
  goal.bonusXp = 0;
  goal.goalMinutes = 90;
  g = celebrationDialog(goal);
  EXPECT_EQ(g.badge, "Meta cumprida");
  EXPECT_NE(g.body.find("1h30"), std::string::npos);
  EXPECT_EQ(celebrationLine(goal), "Meta da semana batida!");
  auto m = celebrationDialog(milestone);
  EXPECT_EQ(m.title, "100 horas de foco!");
  EXPECT_EQ(m.badge, "Marco de 100h");
  EXPECT_EQ(celebrationLine(milestone), "100 horas de foco no total!");

  struct LineCase {
    CelebrationNotice c;
    std::string line;
  };
  CelebrationNotice week = notice(CelebrationKind::record);
  week.recordKind = RecordKind::week;
  week.recordSeconds = 7200;
  CelebrationNotice day = notice(CelebrationKind::record);
  day.recordKind = RecordKind::day;
  day.recordSeconds = 1800;
  CelebrationNotice entered = notice(CelebrationKind::rank);
  entered.newPosition = 12;
  CelebrationNotice up = notice(CelebrationKind::rank);
  up.previousPosition = 4;
  up.newPosition = 2;
  for (const auto& lc :
       {LineCase{week, "Recorde de semana: 2h."}, LineCase{day, "Recorde de dia: 30min."},
        LineCase{entered, "Você entrou no ranking da semana em 12º."},
        LineCase{up, "Você subiu para 2º na semana."}})
    EXPECT_EQ(celebrationLine(lc.c), lc.line);
}

TEST(TimerScreenRules, RouteExtra) {
  Json topic = {{"topicId", "t1"}, {"topicName", "Cinemática"}, {"subjectName", "Física"}};
  auto in = timerInputsFromExtra(
      Json{{"studyTopic", topic}, {"activityKey", "estudo"}, {"targetMinutes", 40.7}});
  ASSERT_TRUE(in.studyTopic);
  EXPECT_EQ(in.studyTopic->path(), "Física › Cinemática");
  EXPECT_EQ(in.activityKey, "estudo");
  EXPECT_EQ(in.targetMinutes, 40);
  // Malformed parts are left out, never an error.
  Json bad = {{"studyTopic", {{"topicId", 42}}}, {"activityKey", ""}, {"targetMinutes", "40"}};
  in = timerInputsFromExtra(bad);
  EXPECT_FALSE(in.studyTopic);
  EXPECT_FALSE(in.activityKey);
  EXPECT_FALSE(in.targetMinutes);
  EXPECT_FALSE(timerInputsFromExtra(Json::array({1, 2})).studyTopic);
  EXPECT_FALSE(
      timerInputsFromExtra(Json{{"studyTopic", "x"}, {"targetMinutes", 1e300}}).targetMinutes);
  EXPECT_FALSE(timerInputsFromExtra(Json{{"studyTopic", {{"topicId", ""}}}}).studyTopic);
}

}  // namespace
}  // namespace pexaro
