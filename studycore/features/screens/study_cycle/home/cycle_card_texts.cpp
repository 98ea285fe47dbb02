/*
 * Turns blocks, groups, minute counts and dates into the Portuguese strings, ratios, icons and
 * colours that the home's cards show. No function keeps state between calls; the lookup tables
 * inside some of them are constant. Minute totals shown as a duration pass through ctHm, while a
 * single block's length is printed as plain "min". The ring values of the priority card go through
 * drawnProgress, so an odd ratio can't reach the drawing code. In the group section groupInsight
 * decides first, and groupWeekLabel gives way to it.
 */
#include "features/screens/study_cycle/home/cycle_card_texts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "core/theme/palette.h"
#include "core/utils/study_day.h"
#include "features/screens/study_cycle/home/cycle_home_texts.h"
#include "features/screens/study_cycle/models/cycle_minute_labels.h"

namespace pexaro {

namespace {

// One day in microseconds, the unit addUs takes. The LL suffix matters: 86,400,000,000 doesn't fit
// a 32-bit int, so the product has to be computed in 64 bits.
constexpr int64_t kCtDayUs = 24LL * 3600 * 1000000;

// Strips spaces, tabs and line breaks from both ends and leaves inner ones alone. " ab " has its
// first kept character at 1 and its last at 2, so two characters are copied.
std::string ctTrimmed(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  // A text of blanks alone has to leave here: substr with npos as its start would throw
  // std::out_of_range.
  if (first == std::string::npos) return {};
  const auto last = s.find_last_not_of(" \t\r\n");
  return s.substr(first, last - first + 1);
}

// Clamps while the count is still 64 bits wide, so the cast to int can't change the value.
// Anything below -1 reaches the formatter as -1, anything above a million as a million.
std::string ctHm(int64_t minutes) {
  return cycle::hm(static_cast<int>(std::clamp<int64_t>(minutes, -1, 1000000)));
}

}  // namespace

// ---- round strip and visuals

std::string stripTitle(int64_t roundNumber) {
  // Zero and negative numbers count as having no number.
  return roundNumber >= 1 ? "RODADA " + std::to_string(roundNumber) : std::string("SUA RODADA");
}

// A closed round wins over the counts, which are then ignored. The singular follows the pending
// blocks, not the total, so 1 of 8 still reads "blocos".
std::string stripHeadline(bool roundComplete, int pending, int total) {
  if (roundComplete) return "Rodada fechada!";
  if (pending == 1) return "Falta 1 de " + std::to_string(total) + " blocos";
  return "Faltam " + std::to_string(pending) + " de " + std::to_string(total) + " blocos";
}

// Compares the slice with each other one and stops at the first equal name. With an empty group
// label the plain name is returned even for duplicates, so no dangling " · " appears. It needs the
// whole list, since a name is ambiguous only beside the others.
std::string laneTitle(const std::vector<CycleSubjectSlice>& slices, size_t index) {
  // at() throws std::out_of_range for an index beyond the list, so the caller must pass the
  // position of a slice that exists.
  const CycleSubjectSlice& s = slices.at(index);
  for (size_t i = 0; i < slices.size(); ++i)
    if (i != index && slices[i].subjectName == s.subjectName && !s.groupLabel.empty())
      return s.subjectName + " · " + s.groupLabel;
  return s.subjectName;
}

// minutesLeft is read only while the round is open.
std::string stripSubline(bool roundComplete, int64_t minutesLeft) {
  if (roundComplete) return "A próxima já nasce montada.";
  return ctHm(minutesLeft) + " para fechar a rodada. Ela não vence no domingo.";
}

// Each block finished with the timer counts 5 XP, so three give 15. Zero or less yields no pill at
// all rather than "+0 XP".
std::optional<std::string> stripXpLabel(int timerDoneCount, bool wide) {
  const int xp = 5 * timerDoneCount;
  if (xp <= 0) return std::nullopt;
  return "+" + std::to_string(xp) + (wide ? " XP ao fechar" : " XP");
}

// Forty blocks still get the full gap and the forty-first halves it, which leaves more of a
// crowded track to the segments themselves.
double trackGap(size_t blocks) {
  return blocks <= 40 ? 3.0 : 1.5;
}

// Only a done block reads "feito"; every other status shows the planned minutes, not those already
// studied.
std::string segmentTooltip(const StudyBlock& b) {
  return cycleBlockName(b) + " · " +
         (b.status == BlockStatus::done ? std::string("feito")
                                        : std::to_string(b.plannedMinutes()) + " min");
}

// The finite check comes first because std::clamp hands NaN straight back, its comparisons all
// being false. Infinity also becomes 0 here, not 1.
double drawnProgress(double value) {
  if (!std::isfinite(value)) return 0;
  return std::clamp(value, 0.0, 1.0);
}

// ---- priority card

PriorityCardTexts priorityCardTexts(const StudyCyclePriority& p) {
  // Two cards share this struct. With a next block the ring counts blocks of the round; without
  // one it measures this week's time against the target, and ringUnder stays unset. remainingLine
  // is filled only in that second case, so a view can test the optionals instead of asking which
  // kind it got.
  PriorityCardTexts t;
  // Points into p, so it's valid only during this call; all that goes into the result is built
  // from it before returning.
  const StudyBlock* b = p.nextBlock ? &*p.nextBlock : nullptr;
  t.colour = b ? b->color() : p.color();
  t.title = b ? "SEU PRÓXIMO BLOCO" : "SUA PRIORIDADE AGORA";
  t.groupLabel = b ? b->groupLabel : p.groupLabel;
  // A block's remaining minutes are used as they are. The topic's figure is held to 5..120, so a
  // topic with 400 minutes left in the week still offers a sitting of 120.
  const int64_t minutes =
      b ? b->remainingMinutes() : std::clamp<int64_t>(p.remainingMinutes(), 5, 120);
  t.primaryLabel = "Estudar " + std::to_string(minutes) + "min agora";
  t.secondaryLabel = b ? "Já fiz" : "Registrar";
  if (b) {
    // A total below 1 gives an empty ring instead of a division by zero. The cast keeps the
    // fraction: 2 of 6 gives 0.33, where integers would give 0.
    t.ringValue = p.totalBlocks < 1 ? 0.0 : drawnProgress(double(p.doneBlocks) / p.totalBlocks);
    t.ringCentre = std::to_string(p.doneBlocks);
    t.ringUnder = "de " + std::to_string(p.totalBlocks);
    t.name = cycleBlockName(*b);
    // displayOrder counts from 0, the student's numbering from 1.
    t.subline = b->subjectName + " · Bloco " + std::to_string(b->displayOrder + 1);
  } else {
    t.ringValue = p.targetSecondsWeek < 1
                      ? 0.0
                      : drawnProgress(double(p.investedSecondsWeek) / p.targetSecondsWeek);
    // Taken from the clamped ring value, so text and ring agree: 3600 of 9000 seconds is 0.4 and
    // reads "40%", and time beyond the target stays at "100%".
    t.ringCentre = std::to_string(std::llround(t.ringValue * 100)) + "%";
    t.name = p.topicImplicit ? p.subjectName : p.topicName;
    t.subline = p.subjectName;
    // Studying past the target would make the difference negative; max holds it at 0.
    t.remainingLine =
        "Faltam " +
        formatStudyDuration(std::max<int64_t>(0, p.targetSecondsWeek - p.investedSecondsWeek)) +
        " para fechar a meta da semana";
  }
  return t;
}

// ---- today section

std::string todayDateLabel(int64_t weekday, const DateTime& date) {
  // Index 0 is Sunday, so the caller's weekday must count from there. It isn't derived from the
  // date, and the two can therefore disagree if the caller mixes days. Both indexes are clamped
  // before the lookup: weekday 9 reads "sáb" and month 0 reads "jan".
  static const char* kDays[] = {"dom", "seg", "ter", "qua", "qui", "sex", "sáb"};
  static const char* kMonths[] = {"jan", "fev", "mar", "abr", "mai", "jun",
                                  "jul", "ago", "set", "out", "nov", "dez"};
  const CivilDateTime f = date.fields();
  const int month = std::clamp(f.month, 1, 12);
  return std::string(kDays[std::clamp<int64_t>(weekday, 0, 6)]) + ", " + std::to_string(f.day) +
         " " + kMonths[month - 1];
}

// No value and zero are different answers: without a value no override is set, while 0 is an
// explicit day without study.
std::string todayOverrideLabel(std::optional<int64_t> override) {
  if (!override) return "Outro tempo?";
  if (*override == 0) return "Hoje: sem estudo";
  return "Hoje: " + ctHm(*override);
}

// Available minutes win over the rest day flag, so time added to a day off shows as a normal
// target.
std::string todayTargetLabel(int64_t available, bool restDay) {
  if (available > 0) return "de " + ctHm(available) + " hoje";
  return restDay ? "hoje · dia de folga" : "hoje";
}

// Studying more than planned, say 50 of 40 minutes, fills the bar and goes no further.
double todayProgress(int64_t done, int64_t available) {
  if (available <= 0) return 0;
  return std::clamp(double(done) / double(available), 0.0, 1.0);
}

// A flexible day shows no countdown, whatever is left.
std::optional<std::string> todayRemainingLabel(int64_t remaining, bool flexible) {
  if (remaining <= 0 || flexible) return std::nullopt;
  return "restam " + ctHm(remaining);
}

std::optional<std::string> todayWindowsLine(const std::vector<StudyWindow>& windows,
                                            bool flexible) {
  if (windows.empty() || flexible) return std::nullopt;
  std::string out = "Seus horários: ";
  for (size_t i = 0; i < windows.size(); ++i) {
    if (i) out += " · ";
    out += windows[i].rangeLabel();
  }
  return out;
}

// The order of the tests matters. An empty queue is reported before the rest day, and the rest day
// before a block that is merely ahead, so a day off isn't described as time that has gone by.
std::string todayEmptyLine(const std::optional<CycleNow>& now, bool restDay) {
  if (!now) return "Nada na fila por enquanto.";
  if (restDay) return "Hoje não tem horário reservado. Descansar também é parte do ciclo.";
  if (now->kind == CycleNowKind::ahead) return "O que tinha pra hoje já passou do horário.";
  return "Por hoje é só o bloco de cima.";
}

std::string todayOverflowLabel(size_t count) {
  if (count == 1) return "Mais 1 bloco se sobrar tempo";
  return "Mais " + std::to_string(count) + " blocos se sobrar tempo";
}

// The subject is left out when the topic is implicit. Time already studied appears only on a
// pending block; once its status changes, the planned minutes stand alone, even if some seconds
// were recorded.
std::string agendaMetaLine(const StudyBlock& b) {
  std::string out;
  if (!b.topicImplicit) out = b.subjectName + " · ";
  out += std::string(blockIntentShortLabel(b.intent)) + " · ";
  if (b.status == BlockStatus::pending && b.actualSeconds > 0)
    out += std::to_string(b.actualMinutes()) + " de " + std::to_string(b.plannedMinutes()) + " min";
  else
    out += std::to_string(b.plannedMinutes()) + " min";
  return out;
}

std::string doneRowTime(const StudyBlock& b) {
  if (!b.completedAt) return "✓";
  // On the study clock, as the day's list and its windows are.
  const CivilDateTime f = StudyDay::at(*b.completedAt);
  // "HH:MM" and its terminator take 6 bytes; snprintf bounds the write to the buffer in any case.
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d:%02d", f.hour, f.minute);
  return buf;
}

// ---- group cards

std::optional<CycleInsight> groupInsight(const StudyCycleGroup& g) {
  // The first rule that matches is the only one shown, so their order is their priority: a passed
  // exam, a stage question, a slow pace, then a nearly finished syllabus. A list group can only
  // get the stage question, since the other three rules exclude it.
  const bool list = g.mode == StudyGroupMode::lista;
  if (!list && g.deadlinePassed)
    return CycleInsight{palette::kErrorRed, 0xE0A0, "A prova passou. E agora?"};
  if (g.askStage) return CycleInsight{palette::kAccentGold, 0xE234, "Passou pra próxima fase?"};
  // Looks only at the last 63 days before the exam and needs both ratios. The margin of 0.1 hides
  // small lags: a plan of 0.50 against 0.35 done warns, against 0.42 it doesn't.
  if (g.mode == StudyGroupMode::planejado && g.daysUntilTarget && *g.daysUntilTarget >= 0 &&
      *g.daysUntilTarget <= 63 && g.coverage.planRatio && g.coverage.realRatio &&
      *g.coverage.planRatio > *g.coverage.realRatio + 0.1)
    return CycleInsight{palette::kWarning, 0xE1F2, "Ritmo abaixo do plano"};
  const int64_t topics = g.topicsCount();
  // Nine tenths tested in integers, free of rounding: 18 of 20 topics gives 180 against 180 and
  // passes, 17 gives 170 and doesn't. Without the topics check an empty group would pass as 0
  // against 0.
  if (!list && topics > 0 && g.topicsMastered() * 10 >= topics * 9)
    return CycleInsight{palette::kSuccess, 0xE241, "Ementa quase toda dominada"};
  return std::nullopt;
}

std::optional<std::pair<std::string, Color>> groupExamPill(const StudyCycleGroup& g) {
  if (g.deadlinePassed || !g.daysUntilTarget) return std::nullopt;
  const int64_t d = *g.daysUntilTarget;
  std::string text = d == 0   ? std::string("Prova hoje")
                     : d == 1 ? std::string("Prova amanhã")
                              : "Prova em " + std::to_string(d) + " dias";
  // The limits are inclusive: 7 days is still the warning colour, 8 to 30 gold, and 31 or more
  // green.
  const Color c = d <= 0    ? palette::kErrorRed
                  : d <= 7  ? palette::kWarning
                  : d <= 30 ? palette::kAccentGold
                            : palette::kSuccess;
  return std::make_pair(std::move(text), c);
}

// Reads the same counters as groupProgressLine, so the ratio and the sentence describe the same
// thing. A change to what counts as done has to be made in both.
double groupProgress(const StudyCycleGroup& g) {
  const int64_t topics = g.topicsCount();
  if (topics <= 0) return 0;
  const int64_t done = g.mode == StudyGroupMode::lista ? g.listDone() : g.topicsMastered();
  return double(done) / double(topics);
}

std::string groupProgressLine(const StudyCycleGroup& g) {
  const int64_t topics = g.topicsCount();
  if (g.mode == StudyGroupMode::lista)
    return topics > 0 ? std::to_string(g.listDone()) + " de " + std::to_string(topics) + " feitos"
                      : std::string("Lista vazia");
  if (topics > 0)
    return std::to_string(g.topicsMastered()) + " de " + std::to_string(topics) + " dominados";
  // Without topics there is no progress to tell, so the line falls back to the number of subjects.
  const size_t n = g.subjects().size();
  return std::to_string(n) + (n == 1 ? " matéria" : " matérias");
}

std::optional<std::string> groupWeekLabel(const StudyCycleGroup& g) {
  // An insight takes the place of this label, so groupInsight is evaluated again here and any rule
  // added there also hides the week's time.
  if (groupInsight(g) || g.mode == StudyGroupMode::lista || g.investedSecondsWeek <= 0)
    return std::nullopt;
  // Whole minutes only: 5400 seconds become 90, and leftover seconds are dropped.
  return ctHm(g.investedSecondsWeek / 60) + " na semana";
}

char32_t cycleGroupIcon(const std::string& key) {
  // Built once, on the first call, and only read afterwards. Keys are matched exactly, including
  // case, as in "bookMarked".
  static const std::map<std::string, char32_t> kIcons = {
      {"target", 0xE180},     {"flame", 0xE0D2},      {"atom", 0xE3D7},
      {"sigma", 0xE201},      {"flask", 0xE0D5},      {"dna", 0xE393},
      {"globe", 0xE0E8},      {"book", 0xE05E},       {"code", 0xE093},
      {"cpu", 0xE0A9},        {"brain", 0xE3C6},      {"compass", 0xE09B},
      {"rocket", 0xE286},     {"trophy", 0xE373},     {"graduation", 0xE234},
      {"pen", 0xE131},        {"calculator", 0xE1BC}, {"landmark", 0xE23A},
      {"microscope", 0xE2E4}, {"telescope", 0xE5C5},  {"stethoscope", 0xE2F1},
      {"languages", 0xE0FE},  {"scale", 0xE212},      {"lightbulb", 0xE1C2},
      {"pill", 0xE3BD},       {"leaf", 0xE2DE},       {"mountain", 0xE231},
      {"map", 0xE110},        {"clock", 0xE087},      {"zap", 0xE1B4},
      {"star", 0xE176},       {"scroll", 0xE2ED},     {"hammer", 0xE0EC},
      {"cog", 0xE30B},        {"calendar", 0xE063},   {"shield", 0xE158},
      {"gem", 0xE242},        {"puzzle", 0xE29C},     {"library", 0xE100},
      {"bookMarked", 0xE548}, {"music", 0xE34C},      {"palette", 0xE1DD},
      {"heart", 0xE0F2},      {"layers", 0xE52A},
  };
  auto it = kIcons.find(key);
  return it == kIcons.end() ? 0xE180 : it->second;
}

// ---- setup hero

SetupHeroState setupHeroState(StudyCycleSetupStep step, bool rebuilding) {
  using A = SetupHeroState::Action;
  // Checked before the step, so a rebuild hides whatever step is given. It is also the one state
  // that turns the step indicator off.
  if (rebuilding)
    return {"Montando sua rodada",
            "Você mexeu no ciclo e a fila está sendo refeita. Se nada aparecer, confira se o seu "
            "tempo comporta pelo menos um bloco.",
            "Recarregar",
            A::refresh,
            false,
            2};
  switch (step) {
    case StudyCycleSetupStep::noGroup:
      // The braces fill SetupHeroState by position: title, body, button, action, showSteps,
      // currentStep. Reordering the struct's fields means reordering each of these returns.
      return {"Monte seu ciclo de estudos",
              "Escolha sua prova (ENEM, OBMEP, OBA…) e o ciclo já nasce com as matérias e "
              "conteúdos que mais caem. Você ajusta depois.",
              "Escolher minha prova",
              A::createGroup,
              true,
              0};
    case StudyCycleSetupStep::noSubject:
      return {"Falta pôr as matérias",
              "Seu ciclo está vazio. Só as matérias já bastam para a roda girar; os conteúdos "
              "você adiciona quando quiser.",
              "Adicionar matérias",
              A::continueSetup,
              true,
              0};
    case StudyCycleSetupStep::noTopic:
      return {"Sua lista está vazia",
              "Adicione o que você quer marcar como feito. Dá para colar uma lista inteira de uma "
              "vez.",
              "Adicionar itens",
              A::continueSetup,
              true,
              0};
    case StudyCycleSetupStep::noAvailability:
      return {"Quanto tempo você tem?",
              "Diga seus horários de estudo e o ciclo monta a rodada e a agenda de cada dia, do "
              "tamanho do seu tempo.",
              "Definir meus horários",
              A::openWindows,
              true,
              1};
    // Leaves the switch for the shared return below, which also covers a value outside the listed
    // steps.
    case StudyCycleSetupStep::ready:
      break;
  }
  return {"Tudo pronto", "Sua rodada está sendo montada.", "Recarregar", A::refresh, true, 2};
}

// ---- block edit and manual study

BlockEditNote blockEditNote(const std::string& fieldText, const std::optional<std::string>& had) {
  // The result never carries a note and clearNote together. Blank text over an existing note asks
  // for it to be cleared; blank text where there was none changes nothing. Text left as it was is
  // still sent.
  BlockEditNote out;
  std::string t = ctTrimmed(fieldText);
  if (t.empty()) {
    out.clearNote = had.has_value();
  } else {
    out.note = std::move(t);
  }
  return out;
}

// The same figure the agenda line and the segment tooltip print, so the editor opens on the number
// the student has just seen.
int64_t blockEditMinutes(const StudyBlock& block) {
  return block.plannedMinutes();
}

int64_t manualStudyStartMinutes(int64_t suggested) {
  return std::clamp<int64_t>(suggested, 5, 240);
}

std::vector<DateTime> manualStudyDays(const DateTime& now) {
  std::vector<DateTime> out;
  // Converted first, so that the calendar day read below is the student's own and not the UTC one.
  const DateTime local = now.toLocal();
  for (int i = 0; i < 7; ++i) {
    const CivilDateTime f = local.addUs(-i * kCtDayUs).fields();
    // Rebuilt from year, month and day alone, which drops the time and makes entries comparable by
    // date.
    out.push_back(DateTime::local(f.year, f.month, f.day));
  }
  return out;
}

DateTime manualStudyMoment(const DateTime& pickedDay, const DateTime& openedAt) {
  const CivilDateTime p = pickedDay.toLocal().fields();
  const CivilDateTime o = openedAt.toLocal().fields();
  // Compares dates, not instants: the picked day is a midnight and would never equal the opening
  // moment. Today keeps that moment because a fixed 20:00 could still lie in the future.
  if (p.year == o.year && p.month == o.month && p.day == o.day) return openedAt;
  return DateTime::local(p.year, p.month, p.day, 20, 0);
}

}  // namespace pexaro
