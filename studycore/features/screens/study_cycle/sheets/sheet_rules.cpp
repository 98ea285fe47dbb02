/*
 * Holds the decisions and texts behind the cycle's sheets, without any widget: which fields a form
 * shows, why it refuses to save, what it sends and what the toast says afterwards. Most functions
 * turn state or form input into a new value; reorderMove and seedFromDeclared change the object
 * they are given. CyclePreferencesForm and PlanReview keep what the user did between calls.
 * Weekdays run from 0 for Sunday to 6 for Saturday, and study windows are in minutes from
 * midnight, up to 1440. Distribution rows point into the state they were made from, so that state
 * must stay alive and unchanged while they are used.
 */
#include "features/screens/study_cycle/sheets/sheet_rules.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "features/screens/study_cycle/models/cycle_minute_labels.h"

namespace pexaro::cycle {

namespace sheet_rules_detail {

// The refusal check and the save payloads both trim with this, so a name that passes
// nodeFormRefusal can't turn out empty when it is saved.
std::string trimBlanks(std::string_view s) {
  auto blank = [](char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
  };
  std::size_t b = 0, e = s.size();
  while (b < e && blank(s[b])) ++b;
  while (e > b && blank(s[e - 1])) --e;
  return std::string(s.substr(b, e - b));
}

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3, where a plain cast would cut both to 2
// and -2.
int64_t roundHalfAway(double v) {
  return static_cast<int64_t>(std::llround(v));
}

// Finds the intent by comparing wire names and gives its short label; an unknown name gets the
// label of `questoes`. The loop has its own list, so an intent missing from it would also be shown
// as `questoes`.
std::string_view intentWireLabel(std::string_view wire) {
  for (BlockIntent i : {BlockIntent::teoria, BlockIntent::questoes, BlockIntent::revisao,
                        BlockIntent::correcao, BlockIntent::resumo, BlockIntent::simulado})
    if (blockIntentWire(i) == wire) return blockIntentShortLabel(i);
  return blockIntentShortLabel(BlockIntent::questoes);
}

// Bytes outside A to Z pass unchanged, which keeps accented UTF-8 letters whole: "Sáb" becomes
// "sáb". An accented capital would stay a capital.
std::string lowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Guards the seven-entry weekday tables against a bad index: -1 reads as 0 and 9 as 6.
int64_t clampDay(int64_t d) {
  return std::clamp<int64_t>(d, 0, 6);
}

}  // namespace sheet_rules_detail
using namespace sheet_rules_detail;

// Cuts to a number of UTF-8 code points, not bytes, so "é" counts once although it takes two
// bytes. Malformed bytes and control characters are dropped without counting: "a", tab, "b" with a
// limit of 2 gives "ab".
std::string limitChars(std::string_view text, std::size_t maxChars, bool multiLine) {
  std::string out;
  // A code point takes at most 4 bytes, so the output never needs more than this.
  out.reserve(std::min(text.size(), maxChars * 4));
  std::size_t chars = 0, i = 0;
  while (i < text.size() && chars < maxChars) {
    auto c = static_cast<unsigned char>(text[i]);
    // The top bits of the first byte tell the length: 110 starts two bytes, 1110 three and 11110
    // four. A continuation byte (10) found here has no start and gets 0.
    std::size_t len = c < 0x80           ? 1
                      : (c >> 5) == 0x6  ? 2
                      : (c >> 4) == 0xE  ? 3
                      : (c >> 3) == 0x1E ? 4
                                         : 0;
    if (len == 0 || i + len > text.size()) {  // a stray or cut byte is not a character
      ++i;
      continue;
    }
    bool ok = true;
    for (std::size_t k = 1; k < len; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) ok = false;
    // Skips the first byte alone, not the whole length it announced, because one of the next bytes
    // may start a good character.
    if (!ok) {
      ++i;
      continue;
    }
    // A line break survives only in multi-line text; tabs and carriage returns go in both cases.
    bool control = len == 1 && (c < 0x20 || c == 0x7F) && !(multiLine && c == '\n');
    if (!control) {
      out.append(text.substr(i, len));
      ++chars;
    }
    i += len;
  }
  return out;
}

// ---- Weight selector

std::string_view weightHintFor(int64_t value) {
  static constexpr std::string_view kHints[] = {"Muito baixo", "Muito baixo", "Baixo", "Baixo",
                                                "Normal",      "Normal",      "Alto",  "Alto",
                                                "Máximo",      "Máximo"};
  // Weights 1 to 10 map to indices 0 to 9, two weights to a word: 5 reads index 4, "Normal".
  // Values outside are held at the ends, so 0 reads like 1 and 12 like 10.
  return kHints[std::clamp<int64_t>(value - 1, 0, 9)];
}

std::string weightChipAnnouncement(int64_t value) {
  return fmt::format("Peso {} — {}", value, weightHintFor(value));
}

// ---- Group form

bool groupFormShowsWeight(int64_t activeGroups, StudyGroupMode mode) {
  // With fewer than two active groups there is no other group to weigh this one against.
  return activeGroups >= 2 && mode != StudyGroupMode::lista;
}

bool groupFormShowsPhasesSwitch(StudyGroupMode mode) {
  return mode == StudyGroupMode::planejado;
}

std::string formatDayMonthYear(const DateTime& date) {
  auto f = date.fields();
  return fmt::format("{:02}/{:02}/{}", f.day, f.month, f.year);
}

// A date chosen by hand wins over everything, even when `cleared` is set. Next comes the effective
// date, worded by whether it is an estimate, and last the invitation to choose one.
std::string groupDateFieldText(const std::optional<DateTime>& chosen, bool cleared,
                               const std::optional<DateTime>& effective, bool estimated) {
  if (chosen) return formatDayMonthYear(*chosen);
  // `cleared` is needed because the group's effective date can still be there after the user has
  // removed it in the form; without the test it would come back at once.
  if (!cleared && effective) {
    if (estimated)
      return "Estimada: " + formatDayMonthYear(*effective) + " (a oficial ainda não saiu)";
    return "Detectada automaticamente: " + formatDayMonthYear(*effective);
  }
  return "Selecionar data (opcional)";
}

std::string_view groupFormPrimaryLabel(bool saving, bool editing) {
  if (saving) return "Salvando...";
  return editing ? "Salvar alterações" : "Criar grupo";
}

// ---- Subject and topic form

NodeFormFields nodeFormFields(StudyNodeKind kind, StudyGroupMode mode) {
  // Starts from the struct's defaults and sets only the fields of the given kind. A subject in
  // `rodizio` gets sessions and block length, in `planejado` weight, block length and second
  // phase, and in `lista` none of these.
  NodeFormFields f;
  if (kind == StudyNodeKind::subject) {
    f.sessions = mode == StudyGroupMode::rodizio;
    f.weightDifficulty = mode == StudyGroupMode::planejado;
    f.blockLength = mode != StudyGroupMode::lista;
    f.secondPhase = mode == StudyGroupMode::planejado;
  } else {
    f.size = mode != StudyGroupMode::lista;
    f.priority = mode == StudyGroupMode::planejado;
    f.noteLink = true;
  }
  return f;
}

std::string_view nodeFormTitle(StudyNodeKind kind, bool editing) {
  if (kind == StudyNodeKind::subject) return editing ? "Editar matéria" : "Nova matéria";
  return editing ? "Editar conteúdo" : "Novo conteúdo";
}

std::string_view nodeNameHint(StudyNodeKind kind) {
  return kind == StudyNodeKind::subject ? "Ex: Matemática, Física, Redação"
                                        : "Ex: Geometria plana, Cinemática";
}

std::size_t nodeNameMaxChars(StudyNodeKind kind) {
  return kind == StudyNodeKind::subject ? 60 : 80;
}

// A missing value starts at 2; a stored one is held within 1 to 20.
int64_t nodeFormInitialSessions(std::optional<int64_t> initial) {
  return std::clamp<int64_t>(initial.value_or(2), 1, 20);
}

std::string blockLengthSubtitle(std::optional<int64_t> own, int64_t accountBlockMinutes) {
  if (own) return fmt::format("Só esta matéria: {} min", *own);
  return fmt::format("Igual aos outros: {} min", accountBlockMinutes);
}

std::string weightDifficultySubtitle(int64_t weight, int64_t difficulty) {
  return fmt::format("Agora: peso {}, dificuldade {}", weight, difficulty);
}

// Returns the text to show, or nothing when the form may be saved. The name is checked first, so a
// form with both problems reports the name alone.
std::optional<std::string> nodeFormRefusal(const NodeFormInput& in) {
  if (trimBlanks(in.name).empty())
    return std::string(in.kind == StudyNodeKind::subject ? "Dê um nome à matéria."
                                                         : "Dê um nome ao conteúdo.");
  if (in.kind == StudyNodeKind::topic) {
    // An empty link is allowed. The prefix test is case-sensitive and runs on the trimmed text,
    // the same form that topicSavePayload sends.
    auto link = trimBlanks(in.link);
    if (!link.empty() && !link.starts_with("https://"))
      return std::string("O link precisa começar com https://.");
  }
  return std::nullopt;
}

SubjectSavePayload subjectSavePayload(const NodeFormInput& in) {
  SubjectSavePayload p;
  p.groupId = in.parentId;
  p.name = trimBlanks(in.name);
  // Weight with difficulty, and sessions per round, exclude each other: `rodizio` sends the
  // sessions further down and leaves these two unset, the other modes do the reverse.
  if (in.mode != StudyGroupMode::rodizio) {
    p.weight = in.weight;
    p.difficulty = in.difficulty;
  }
  p.more.id = in.nodeId;
  if (in.mode == StudyGroupMode::rodizio) p.more.sessionsPerRound = in.sessions;
  p.more.blockMinutes = in.blockMinutes;
  // Tells a removed value from one that never existed. Opened with 50 and now empty, it asks for
  // the value to be cleared; opened empty and still empty, it asks for nothing.
  p.more.clearBlockMinutes = !in.blockMinutes && in.initialBlockMinutes.has_value();
  return p;
}

TopicSavePayload topicSavePayload(const NodeFormInput& in) {
  TopicSavePayload p;
  p.subjectId = in.parentId;
  p.topicId = in.nodeId;
  p.name = trimBlanks(in.name);
  if (in.mode != StudyGroupMode::lista) {
    p.size = in.size;
    // The form has no priority field in `rodizio` (see nodeFormFields), so the priority the topic
    // came with is sent back and a save there doesn't alter it.
    p.priority = in.mode == StudyGroupMode::rodizio ? in.initialPriority : in.priority;
  }
  auto note = trimBlanks(in.note);
  auto link = trimBlanks(in.link);
  // Three outcomes for note and link alike: text is sent as the new value, an emptied field that
  // had one sets the clear flag, and a field empty before and after sends neither.
  if (!note.empty()) p.more.note = note;
  if (!link.empty()) p.more.linkUrl = link;
  p.more.clearNote = note.empty() && in.hadNote;
  p.more.clearLink = link.empty() && in.hadLink;
  return p;
}

std::string topicSizeValueText(TopicSize size) {
  return fmt::format("{} · {}", topicSizeName(size), topicSizeHint(size));
}

// ---- Bulk topics

std::vector<std::string> bulkTopicNames(std::string_view text) {
  // Reads one name per line and strips a single list marker, so a pasted list works: "-
  // Cinemática" and "1) Cinemática" both give "Cinemática". Blank lines vanish; repeated names and
  // their order are kept.
  std::vector<std::string> names;
  std::size_t start = 0;
  // With `<=` the empty piece after a final line break is still visited, trimmed to nothing and
  // dropped; the break at the end of the loop then stops it.
  while (start <= text.size()) {
    auto end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    auto line = trimBlanks(text.substr(start, end - start));
    // A view into `line`, which lives until the end of this round; the name is copied out before
    // that.
    std::string_view rest = line;
    if (rest.starts_with("-") || rest.starts_with("*")) {
      rest.remove_prefix(1);
    } else if (rest.starts_with("•")) {
      // The bullet takes several bytes in UTF-8, so its own length is removed and not 1.
      rest.remove_prefix(std::string_view("•").size());
    } else {
      std::size_t d = 0;
      while (d < rest.size() && rest[d] >= '0' && rest[d] <= '9') ++d;
      // Digits count as a marker only when a dot or a bracket follows: "12. Óptica" loses its
      // number, while "2ª Guerra" and a bare "12" stay as written. A line of just "12." ends up
      // empty and is dropped.
      if (d > 0 && d < rest.size() && (rest[d] == '.' || rest[d] == ')')) rest.remove_prefix(d + 1);
    }
    auto name = trimBlanks(rest);
    if (!name.empty()) names.push_back(std::move(name));
    if (end == text.size()) break;
    start = end + 1;
  }
  return names;
}

std::string bulkTopicCountLabel(std::size_t count) {
  if (count == 0) return "Nenhum conteúdo ainda";
  return fmt::format("{} {}", count, count == 1 ? "conteúdo" : "conteúdos");
}

// Reads the reply without trusting its shape: a missing key or a value of the wrong type leaves
// the default in place, because types are checked before `get`.
BulkAddOutcome bulkAddOutcome(const Json& reply) {
  BulkAddOutcome o;
  if (!reply.is_object()) return o;
  if (auto it = reply.find("added"); it != reply.end()) {
    // Integers are tested first since the general number test accepts them too. A count sent as
    // 3.0 is read through a double and becomes 3.
    if (it->is_number_integer())
      o.added = it->get<int64_t>();
    else if (it->is_number())
      o.added = static_cast<int64_t>(it->get<double>());
  }
  if (auto it = reply.find("truncated"); it != reply.end())
    o.truncated = it->is_boolean() && it->get<bool>();
  return o;
}

std::string bulkAddToast(const BulkAddOutcome& o) {
  if (o.truncated)
    return fmt::format("{} conteúdos adicionados, o resto passou do limite da matéria.", o.added);
  return fmt::format("{} {}.", o.added,
                     o.added == 1 ? "conteúdo adicionado" : "conteúdos adicionados");
}

// ---- Reorder

bool reorderChanged(const std::vector<ReorderItem>& given, const std::vector<ReorderItem>& items) {
  // Compares ids by position, so a changed text alone isn't a new order. The size test also keeps
  // the loop below from reading past the end of `given`.
  if (given.size() != items.size()) return true;
  for (std::size_t i = 0; i < items.size(); ++i)
    if (given[i].id != items[i].id) return true;
  return false;
}

// `newIndex` is the gap to drop into, counted while the item is still in the list. In A B C D,
// moving 0 to gap 3 gives B C A D; moving 3 to gap 1 gives A D B C.
void reorderMove(std::vector<ReorderItem>& items, std::size_t oldIndex, std::size_t newIndex) {
  if (oldIndex >= items.size()) return;
  // Taking the item out shifts everything after it one place forward, so a gap further down moves
  // with it.
  if (oldIndex < newIndex) --newIndex;
  // The return above has already handled an empty list, so the subtraction can't wrap. A drop past
  // the end becomes the last place.
  newIndex = std::min(newIndex, items.size() - 1);
  auto item = std::move(items[oldIndex]);
  items.erase(items.begin() + static_cast<std::ptrdiff_t>(oldIndex));
  items.insert(items.begin() + static_cast<std::ptrdiff_t>(newIndex), std::move(item));
}

// ---- Cycle preferences

void CyclePreferencesForm::seed(const StudyCycleState* s) {
  // Without a state the form goes back to its defaults instead of keeping the values of an earlier
  // one.
  if (!s) {
    values_ = {};
    return;
  }
  values_.enabled = s->reminderEnabled;
  values_.hour = s->reminderHour;
  values_.reminderMode = s->reminderMode;
  values_.syncTimerGoal = s->syncTimerGoal;
  values_.blockMinutes = s->blockMinutes;
  values_.breakMinutes = s->breakMinutes;
  values_.sessionGroupBlocks = s->sessionGroupBlocks;
  values_.reviewMinutes = s->reviewMinutes;
}

bool CyclePreferencesForm::onState(const StudyCycleState* state) {
  // A state that arrives while the user has unsaved edits or a save is running must not overwrite
  // the form. False tells the caller that the values didn't change.
  if (edited_ || saving_) return false;
  seed(state);
  return true;
}

// Sends all the values that seed reads, not only the edited ones. A new preference therefore has
// to be added in both places, or a save would leave it out.
StudyCyclePreferencesPatch CyclePreferencesForm::patch() const {
  StudyCyclePreferencesPatch p;
  p.reminderEnabled = values_.enabled;
  p.reminderHour = values_.hour;
  p.reminderMode = values_.reminderMode;
  p.syncTimerGoal = values_.syncTimerGoal;
  p.blockMinutes = values_.blockMinutes;
  p.breakMinutes = values_.breakMinutes;
  p.sessionGroupBlocks = values_.sessionGroupBlocks;
  p.reviewMinutes = values_.reviewMinutes;
  return p;
}

std::string reminderHourLabel(int64_t hour) {
  return fmt::format("{:02}h", hour);
}

std::string reminderWindowNote(int64_t hour) {
  return fmt::format(
      "Usa o começo da sua primeira janela de cada dia. Sem janela definida, avisa às {:02}h.",
      hour);
}

// ---- Commitments and the mock-exam event

std::string_view weekdayShortLabel(int64_t weekday) {
  // Sunday comes first, matching the 0 to 6 weekdays used throughout.
  static constexpr std::string_view k[] = {"Dom", "Seg", "Ter", "Qua", "Qui", "Sex", "Sáb"};
  return k[clampDay(weekday)];
}

std::string_view weekdayLowerName(int64_t weekday) {
  static constexpr std::string_view k[] = {"domingo", "segunda", "terça", "quarta",
                                           "quinta",  "sexta",   "sábado"};
  return k[clampDay(weekday)];
}

std::string_view frequencyLabel(CommitmentFrequency f) {
  // There is no default case, so a compiler can warn when a frequency without a label is added.
  // The return after the switch covers values outside the enum.
  switch (f) {
    case CommitmentFrequency::weekly:
      return "Toda semana";
    case CommitmentFrequency::biweekly:
      return "A cada 2 semanas";
    case CommitmentFrequency::monthly:
      return "1 vez por mês";
    case CommitmentFrequency::auto_:
      return "No ritmo da prova";
  }
  return "Toda semana";
}

std::string frequencyLowerLabel(CommitmentFrequency f) {
  return lowerAscii(frequencyLabel(f));
}

int64_t sundayWeekday(const DateTime& localNow) {
  // Turns a week that counts Sunday as 7 into one where it is 0; 1 to 6 stay as they are.
  return localNow.fields().weekday % 7;
}

std::string commitmentMinutesChip(int64_t minutes) {
  // Whole hours are shortened: 120 gives "2h" and 90 stays "90min". The lower bound keeps 0, which
  // also divides evenly, from reading "0h".
  if (minutes >= 60 && minutes % 60 == 0) return fmt::format("{}h", minutes / 60);
  return fmt::format("{}min", minutes);
}

std::string commitmentRowText(const StudyCommitment& c) {
  auto text = fmt::format("{} · {} min · {}", weekdayLongLabel(c.weekday), c.minutes,
                          intentWireLabel(c.intent));
  // Weekly is the usual case and is left unsaid; any other rhythm is added at the end.
  if (c.frequency != CommitmentFrequency::weekly) text += " · " + frequencyLowerLabel(c.frequency);
  return text;
}

// A weekday that already has a commitment offers to update it, so the button says before the tap
// that nothing is added beside it.
std::string commitmentButtonLabel(const std::vector<StudyCommitment>& existing, int64_t weekday) {
  for (const auto& c : existing)
    if (c.weekday == weekday) return fmt::format("Atualizar {}", weekdayShortLabel(weekday));
  return "Adicionar compromisso";
}

std::string commitmentSavedToast(std::string_view subjectName, int64_t weekday, int64_t minutes,
                                 CommitmentFrequency f) {
  if (f == CommitmentFrequency::weekly)
    return fmt::format("{} toda {}, {} min.", subjectName, weekdayLowerName(weekday), minutes);
  return fmt::format("{} na {}, {} min, {}.", subjectName, weekdayLowerName(weekday), minutes,
                     frequencyLowerLabel(f));
}

// The date must exist and its deadline must not have passed. examEventStart picks the exam-paced
// frequency by this test.
bool examEventHasDate(const StudyCycleGroup& group) {
  return group.effectiveTargetDate.has_value() && !group.deadlinePassed;
}

// An existing event gives all three values as they are. For a new one the length comes from the
// group's exam, or 180 minutes when it has none, and the weekday keeps the struct's default.
ExamEventStart examEventStart(const StudyCommitment* event, const StudyCycleGroup& group) {
  ExamEventStart s;
  if (event) {
    s.weekday = event->weekday;
    s.minutes = event->minutes;
    s.frequency = event->frequency;
    return s;
  }
  s.minutes = group.examMinutes.value_or(180);
  s.frequency =
      examEventHasDate(group) ? CommitmentFrequency::auto_ : CommitmentFrequency::biweekly;
  return s;
}

std::vector<int64_t> examDurationChoices(int64_t minutes) {
  std::vector<int64_t> v = {60, 90, 120, 150, 180, 240, 300, 330};
  // A length outside the usual ones joins the list so that the current value can be shown as
  // chosen: 200 lands between 180 and 240 after the sort. The search first avoids a double entry.
  if (std::find(v.begin(), v.end(), minutes) == v.end()) v.push_back(minutes);
  std::sort(v.begin(), v.end());
  return v;
}

std::vector<CommitmentFrequency> examFrequencyChoices(bool hasDate) {
  std::vector<CommitmentFrequency> v;
  // Following the exam's pace needs a date to count towards, so it is offered, in first place,
  // only when there is one.
  if (hasDate) v.push_back(CommitmentFrequency::auto_);
  v.insert(v.end(), {CommitmentFrequency::weekly, CommitmentFrequency::biweekly,
                     CommitmentFrequency::monthly});
  return v;
}

std::string examEventSavedToast(int64_t minutes, int64_t weekday, CommitmentFrequency f) {
  return fmt::format("Simulado de {} no {}, {}.", examDurationLabel(static_cast<int>(minutes)),
                     lowerAscii(weekdayShortLabel(weekday)), frequencyLowerLabel(f));
}

// ---- Hour lock

int64_t lockMinimum(int64_t blockMinutes) {
  // Half a block, rounded up, then held within 15 and 100. A block of 50 gives 25, one of 25 gives
  // 13 and is raised to 15, and one of 250 gives 125 and is lowered to 100.
  int64_t half = blockMinutes <= 0 ? 0 : (blockMinutes + 1) / 2;
  return std::clamp<int64_t>(half, 15, 100);
}

LockSlider lockSlider(int64_t blockMinutes, int64_t poolMinutes) {
  LockSlider s;
  s.minLock = lockMinimum(blockMinutes);
  // The top is the weekly pool, but at least 45 above the minimum so that the slider has room to
  // move. With blocks of 50 and a pool of 20 it runs from 25 to 70. Without a pool it ends at
  // 1200. The minimum is never over 100, so the clamp's bounds stay in order.
  s.upper = poolMinutes > 0 ? std::clamp<int64_t>(poolMinutes, s.minLock + 45, 3000) : 1200;
  // Steps of about 15 minutes: 25 to 70 gives 3, and 25 to 600 gives 38.33, rounded to 38. At
  // least one division is always left.
  s.divisions = std::clamp<int64_t>(roundHalfAway((s.upper - s.minLock) / 15.0), 1, 200);
  return s;
}

// Starts from the subject's current weekly target, turned into minutes: 5400 seconds give 90. A
// target under the minimum starts at the minimum.
double lockStartMinutes(int64_t targetSecondsWeek, int64_t minLock) {
  return static_cast<double>(
      std::clamp<int64_t>(roundHalfAway(targetSecondsWeek / 60.0), minLock, 3000));
}

int64_t lockAnswer(double minutes, int64_t minLock) {
  // Snaps to a multiple of 15 and then applies the limits, in that order. With a minimum of 25, 52
  // becomes 45, while 20 snaps to 15 and is raised to 25; the minimum itself may thus lie off the
  // 15-minute grid.
  return std::clamp<int64_t>(roundHalfAway(minutes / 15.0) * 15, minLock, 3000);
}

std::string lockMinimumNote(int64_t minLock) {
  return "Mínimo de " + hm(static_cast<int>(minLock)) +
         ", abaixo disso a trava não garante nem meio bloco de estudo por semana.";
}

// ---- Study topic picker

int topicPickRank(const StudyCycleTopic& t) {
  // Topics with blocks still to do in this round come first, then those in progress, then the
  // rest.
  if (t.roundBlocksDone < t.roundBlocks) return 0;
  return t.isInProgress() ? 1 : 2;
}

// Copies the topics that aren't archived and sorts them by rank, then by display order. The sort
// is stable, so topics equal in both keep the subject's order.
std::vector<StudyCycleTopic> pickerTopics(const StudyCycleSubject& subject) {
  std::vector<StudyCycleTopic> out;
  for (const auto& t : subject.topics)
    if (!t.isArchived) out.push_back(t);
  std::stable_sort(out.begin(), out.end(), [](const StudyCycleTopic& a, const StudyCycleTopic& b) {
    int ra = topicPickRank(a), rb = topicPickRank(b);
    if (ra != rb) return ra < rb;
    return a.displayOrder < b.displayOrder;
  });
  return out;
}

std::vector<StudyCycleGroup> pickerGroups(const StudyCycleState* state) {
  std::vector<StudyCycleGroup> out;
  if (!state) return out;
  for (auto& g : state->activeGroupList())
    if (g.topicsCount() > 0) out.push_back(std::move(g));
  return out;
}

// Opens the picker on the group that holds the current topic. If there is no current topic, or no
// active group contains it, a sole active group is taken; with several the choice is left to the
// user.
std::optional<std::string> pickerInitialGroup(const StudyCycleState* state,
                                              const std::optional<std::string>& currentTopicId) {
  if (!state) return std::nullopt;
  auto active = state->activeGroupList();
  if (currentTopicId) {
    for (const auto& g : active)
      for (const auto& s : g.subjects())
        for (const auto& t : s.topics)
          if (t.id == *currentTopicId) return g.id;
  }
  if (active.size() == 1) return active.front().id;
  return std::nullopt;
}

// ---- AI plan review

std::string planSubjectKey(std::size_t index) {
  // The letter keeps subject 0 and change 0 apart in the one set of refused keys. The numbers are
  // positions, so the same plan must be used from the first toggle to accepted().
  return fmt::format("s{}", index);
}
std::string planChangeKey(std::size_t index) {
  return fmt::format("c{}", index);
}

void PlanReview::toggle(const std::string& key) {
  // Erasing reports how many keys it removed. Zero means the item wasn't refused, so it becomes
  // refused now. Storing refusals means a new review starts with everything accepted.
  if (!refused_.erase(key)) refused_.insert(key);
}

// Walks the same lists with the same keys as accepted(), so the counter shows as many items as
// will be sent.
std::size_t PlanReview::acceptedCount(const StudyCyclePlan& plan) const {
  std::size_t n = 0;
  if (plan.group)
    for (std::size_t i = 0; i < plan.group->subjects.size(); ++i)
      if (isAccepted(planSubjectKey(i))) ++n;
  const auto changes = plan.applicableChanges();
  for (std::size_t i = 0; i < changes.size(); ++i)
    if (isAccepted(planChangeKey(i))) ++n;
  return n;
}

// Copies the plan and refills its lists with what wasn't refused. Reading goes through `plan` and
// writing through `out`, because the positions in the keys refer to the full lists.
StudyCyclePlan PlanReview::accepted(const StudyCyclePlan& plan) const {
  StudyCyclePlan out = plan;
  if (plan.group) {
    out.group->subjects.clear();
    for (std::size_t i = 0; i < plan.group->subjects.size(); ++i)
      if (isAccepted(planSubjectKey(i))) out.group->subjects.push_back(plan.group->subjects[i]);
  }
  // The refill draws on the applicable changes alone, so changes that can't be applied drop out
  // here too, without having been refused.
  out.changes.clear();
  const auto changes = plan.applicableChanges();
  for (std::size_t i = 0; i < changes.size(); ++i)
    if (isAccepted(planChangeKey(i))) out.changes.push_back(changes[i]);
  return out;
}

std::string planCounterText(std::size_t count) {
  if (count == 0) return "Nada selecionado";
  return fmt::format("{} {}", count, count == 1 ? "item selecionado" : "itens selecionados");
}

PlanPreviewLine planPreviewLine(const StudyCyclePlanPreviewItem& item) {
  PlanPreviewLine line;
  std::string_view path = item.path;
  // Keeps the part after the last separator: "A > B > C" gives "C". The 3 is the length of the
  // separator; a path without one is shown whole.
  if (auto at = path.rfind(" > "); at != std::string_view::npos) path = path.substr(at + 3);
  line.name = std::string(path);
  line.minutes = fmt::format("{} → {} min", item.fromMinutes, item.toMinutes);
  // An unchanged time counts as growing.
  line.grows = item.toMinutes >= item.fromMinutes;
  return line;
}

// Decides whether the sheet closes, with which result, and what the toast says. Any success closes
// it, even beside failures, because part of the plan is already in place; it stays open with an
// error when nothing got through and something went wrong.
PlanApplyOutcome planApplyOutcome(const StudyCyclePlanResult& r) {
  PlanApplyOutcome o;
  const bool reached = r.subjectsCreated > 0 || r.topicsCreated > 0 || r.changesApplied > 0 ||
                       r.createdGroupId.has_value();
  // A plan that changed nothing but met no error or failure counts as done too, so it also closes.
  const bool clean = !r.errorText && r.failures.empty();
  if (reached || clean) {
    o.closes = true;
    // The id of a new group lets the caller tell it from a plan that only changed existing things,
    // which gives the plain word "applied".
    o.closeWith = r.createdGroupId ? *r.createdGroupId : std::string("applied");
    if (r.isPartial()) {
      o.toast = PlanApplyOutcome::Toast::info;
      std::string names;
      // Names two failures at most to keep the toast short; the summary stands before them.
      for (std::size_t i = 0; i < r.failures.size() && i < 2; ++i)
        names += (i ? ", " : "") + r.failures[i];
      o.text = r.summary() + " Não entrou: " + names + ".";
    } else {
      o.toast = PlanApplyOutcome::Toast::success;
      o.text = r.summary();
    }
    return o;
  }
  o.toast = PlanApplyOutcome::Toast::error;
  // An error text takes the place of the list of failures. Without one there is at least one
  // failure to name, since the clean case has already returned.
  if (r.errorText) {
    o.text = *r.errorText;
  } else {
    std::string names;
    for (std::size_t i = 0; i < r.failures.size() && i < 2; ++i)
      names += (i ? ", " : "") + r.failures[i];
    o.text = "Nada foi aplicado. Não entrou: " + names + ".";
  }
  return o;
}

// ---- Study windows editor

std::optional<int64_t> minutesFromDailyTime(const std::optional<std::string>& dailyTime) {
  // Ranges with an end give that end, open ones a fixed amount: "15-30" gives 30 and "60+" gives
  // 90. An unknown answer gives nothing, the same as no answer.
  if (!dailyTime) return std::nullopt;
  if (*dailyTime == "15-30") return 30;
  if (*dailyTime == "30-60") return 60;
  if (*dailyTime == "60+") return 90;
  if (*dailyTime == "2+") return 180;
  return std::nullopt;
}

std::string flexibleChipLabel(int64_t minutes) {
  return minutes == 0 ? std::string("Folga") : hm(static_cast<int>(minutes));
}

bool windowsOverlap(int64_t aStart, int64_t aEnd, int64_t bStart, int64_t bEnd) {
  // The end isn't part of a window, so 450 to 570 and 570 to 600 only touch. 560 to 600 does
  // overlap the first, as 450 < 600 and 560 < 570.
  return aStart < bEnd && bStart < aEnd;
}

bool overlapsDay(const std::vector<StudyWindow>& day, int64_t start, int64_t end,
                 std::optional<int64_t> editedStart) {
  for (const auto& w : day) {
    // While a window is edited, its old version must not clash with its new times. It is
    // recognised by its start minute, so the caller has to pass the start from before the edit.
    if (editedStart && w.startMinute == *editedStart) continue;
    if (windowsOverlap(start, end, w.startMinute, w.endMinute)) return true;
  }
  return false;
}

namespace sheet_rules_detail {
// Gives Monday to Friday, days 1 to 5, the same windows and leaves the weekend empty. Nothing is
// sorted here, so ranges must be listed from early to late.
WeekWindows weekdayOnly(std::initializer_list<std::pair<int64_t, int64_t>> ranges) {
  WeekWindows days;
  for (int64_t d = 1; d <= 5; ++d)
    for (auto [a, b] : ranges) days[d].push_back(StudyWindow{d, a, b, std::nullopt});
  return days;
}
void sortDay(std::vector<StudyWindow>& day) {
  std::stable_sort(day.begin(), day.end(), [](const StudyWindow& a, const StudyWindow& b) {
    return a.startMinute < b.startMinute;
  });
}
}  // namespace sheet_rules_detail

std::vector<WindowPreset> windowPresets(std::optional<int64_t> declaredMinutes) {
  std::vector<WindowPreset> out;
  // This preset must stay first, because seedFromDeclared takes the front of the list. It starts
  // at 1140 (19:00): 90 declared minutes end at 1230, and 360 would reach 1500 and stop at
  // midnight, 1440.
  if (declaredMinutes)
    out.push_back({"Meu tempo (" + hm(static_cast<int>(*declaredMinutes)) + ", seg a sex)",
                   weekdayOnly({{1140, std::min<int64_t>(1140 + *declaredMinutes, 1440)}})});
  out.push_back({"Manhã (2h)", weekdayOnly({{450, 570}})});
  out.push_back({"Tarde (2h)", weekdayOnly({{840, 960}})});
  out.push_back({"Noite (3h)", weekdayOnly({{1140, 1320}})});
  out.push_back({"Manhã + noite", weekdayOnly({{450, 570}, {1140, 1260}})});
  WeekWindows weekend;
  for (int64_t d : {0, 6}) weekend[d].push_back(StudyWindow{d, 540, 780, std::nullopt});
  out.push_back({"Só fim de semana", weekend});
  out.push_back({"Limpar", WeekWindows{}});
  return out;
}

std::string declaredNote(int64_t declaredMinutes) {
  return "No cadastro você disse que tem uns " + hm(static_cast<int>(declaredMinutes)) +
         " por dia. Já deixamos isso como ponto de partida.";
}

// Fills in the user's declared time as a starting point, but never over an existing schedule.
// Flexible minutes and windows are looked at separately, and each is filled only when empty.
void seedFromDeclared(WindowEditorStart& e, int64_t declared) {
  if (e.hadSchedule) return;
  const bool anyFlex = std::any_of(e.flexibleMinutes.begin(), e.flexibleMinutes.end(),
                                   [](int64_t m) { return m > 0; });
  if (!anyFlex) {
    const bool offered =
        std::find(std::begin(kFlexibleMinuteChoices), std::end(kFlexibleMinuteChoices), declared) !=
        std::end(kFlexibleMinuteChoices);
    // An amount that isn't one of the offered choices becomes 60, so the editor starts on a value
    // it can show as selected.
    for (int d = 1; d <= 5; ++d) e.flexibleMinutes[d] = offered ? declared : 60;
  }
  const bool noWindows =
      std::all_of(e.byDay.begin(), e.byDay.end(), [](const auto& day) { return day.empty(); });
  if (noWindows) e.byDay = windowPresets(declared).front().days;
}

// Gathers the editor's starting values in a fixed order: daily minutes, then whether a schedule
// existed, then the windows, and the declared time last. The schedule flag must be settled before
// the declared time is used, because seedFromDeclared depends on it.
WindowEditorStart windowEditorStart(const StudyCycleState* state,
                                    const std::vector<StudyWindow>* windows,
                                    std::optional<int64_t> declaredMinutes) {
  WindowEditorStart e;
  e.syncTimerGoal = state ? state->syncTimerGoal : true;
  e.flexible = state ? state->flexibleSchedule : false;
  if (state)
    for (const auto& d : state->availability)
      if (d.weekday >= 0 && d.weekday <= 6) e.flexibleMinutes[d.weekday] = d.minutes;
  if (windows && !windows->empty()) {
    e.hadSchedule = true;
  } else {
    // Without windows, a single day with minutes above 0 is enough to count as a schedule.
    e.hadSchedule = std::any_of(e.flexibleMinutes.begin(), e.flexibleMinutes.end(),
                                [](int64_t m) { return m > 0; });
  }
  if (windows && !windows->empty()) {
    // Windows with a weekday outside 0 to 6 are skipped, since they would index past the seven
    // days. The rest are sorted by start within their day.
    for (const auto& w : *windows)
      if (w.weekday >= 0 && w.weekday <= 6) e.byDay[w.weekday].push_back(w);
    for (auto& day : e.byDay) sortDay(day);
  } else if (state && !state->hasWindows) {
    // With daily amounts but no windows, each day gets one window from the start of the day: 120
    // minutes from 480 give 480 to 600, and from 1380 they stop at 1440. A state that says it has
    // windows skips this, so none are made up when the list wasn't passed.
    for (const auto& d : state->availability)
      if (d.minutes > 0 && d.weekday >= 0 && d.weekday <= 6)
        e.byDay[d.weekday] = {StudyWindow{
            d.weekday, state->dayStartMinute,
            std::clamp<int64_t>(state->dayStartMinute + d.minutes, 1, 1440), std::nullopt}};
  }
  if (declaredMinutes) seedFromDeclared(e, *declaredMinutes);
  return e;
}

int64_t weekWindowMinutes(const WeekWindows& byDay) {
  int64_t total = 0;
  for (const auto& day : byDay)
    for (const auto& w : day) total += w.minutes();
  return total;
}

std::string weekTotalText(int64_t minutes) {
  if (minutes < 1) return "Nenhum horário marcado";
  return hm(static_cast<int>(minutes)) + " por semana";
}

// ---- Distribution panel

std::vector<DistributionRow> distributionRows(const StudyCycleState& state,
                                              const std::optional<std::string>& groupId) {
  // Collects the subjects that share the weekly time: active groups, not in `lista`, and in them
  // subjects that aren't exams and have topics. A group id narrows this to one group.
  std::vector<DistributionRow> rows;
  for (const auto& g : state.groups) {
    if (!g.isActive || g.mode == StudyGroupMode::lista) continue;
    if (groupId && g.id != *groupId) continue;
    for (const auto& s : g.allSubjects)
      if (!s.isExam && !s.topics.empty()) rows.push_back({&g, &s});
  }
  // Largest weekly target first; equal targets keep the order of the state, so rows don't jump
  // between rebuilds.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const DistributionRow& a, const DistributionRow& b) {
                     return a.subject->targetSecondsWeek > b.subject->targetSecondsWeek;
                   });
  return rows;
}

DistributionWarning floorsWarning(int64_t blockMinutes, int64_t pool) {
  DistributionWarning w;
  // Shorter blocks help only when blocks are longer than 25 and there is time to divide. The first
  // condition also keeps the block length in the division below from being 0.
  w.offersShorterBlocks = blockMinutes > 25 && pool > 0;
  w.text =
      "Muitas matérias para pouco tempo: o tempo de cada rodada vai pelo peso. As de peso maior "
      "levam mais blocos, e as de peso menor entram de tempos em tempos.";
  // With 600 minutes a week and blocks of 50, the text offers 24 blocks instead of 12. Both
  // divisions drop the remainder, so only full blocks count.
  if (w.offersShorterBlocks)
    w.text += fmt::format(" Com blocos de 25 min, suas {} por semana viram {} blocos em vez de {}.",
                          hm(static_cast<int>(pool)), pool / 25, pool / blockMinutes);
  else
    w.text += " Para caber todas, aumente seu tempo por semana.";
  return w;
}

// Up to three warnings in a fixed order: locks over the weekly time, a round longer than a week,
// and too many subjects for the time.
std::vector<DistributionWarning> distributionWarnings(const StudyCycleState& state,
                                                      const std::optional<std::string>& groupId,
                                                      int64_t totalSeconds) {
  std::vector<DistributionWarning> out;
  const int64_t pool = state.poolMinutesWeek;
  if (state.locksOverSubscribed)
    out.push_back({"Suas travas de horas passam das " + hm(static_cast<int>(pool)) +
                       " que você tem por semana, então reduzimos todas proporcionalmente.",
                   false});
  // The pool covers the whole week and not one group, so comparing a single group's total with it
  // would mean little; the check runs for the full view alone.
  if (!groupId && pool > 0) {
    const double round = totalSeconds / 60.0;
    // Leaves 15% of slack so that a slight excess raises no warning. With a pool of 600 the limit
    // is 690: a round of 680 passes, and one of 700 is reported as 2 weeks, 700/600 rounded up.
    if (round > 1.15 * static_cast<double>(pool)) {
      const auto weeks = static_cast<int64_t>(std::ceil(round / static_cast<double>(pool)));
      out.push_back({fmt::format("Sua rodada tem {} de estudo e você reservou {} por semana: ela "
                                 "leva umas {} semanas. Tudo bem, a rodada não vence. Você "
                                 "continua de onde parou.",
                                 hm(static_cast<int>(std::llround(round))),
                                 hm(static_cast<int>(pool)), weeks),
                     false});
    }
  }
  if (state.floorsOverSubscribed) out.push_back(floorsWarning(state.blockMinutes, pool));
  return out;
}

std::string distributionExplainer(const DistributionRow& top, int64_t totalSeconds) {
  const auto& s = *top.subject;
  // The subject's share of the round, rounded: 5400 of 21600 seconds gives 25. An empty total
  // gives 0 instead of a division by zero.
  const int64_t percent = totalSeconds < 1
                              ? 0
                              : roundHalfAway(static_cast<double>(s.targetSecondsWeek) * 100.0 /
                                              static_cast<double>(totalSeconds));
  std::string reason;
  // The first matching reason wins. In `rodizio` it is the sessions per round, even if the subject
  // has a lock; otherwise a lock explains the time, and only then weight, difficulty and topics.
  if (top.group->mode == StudyGroupMode::rodizio) {
    reason = fmt::format("porque você pediu {} sessões por rodada",
                         s.sessionsPerRound.value_or(s.planRoundBlocks));
  } else if (s.lockedMinutesWeek) {
    reason = "porque você travou em " + hm(static_cast<int>(*s.lockedMinutesWeek));
  } else {
    // Counts the visible topics, which can be none even though the row was listed for having
    // topics. The text then says the subject is studied as a whole.
    const auto visible = s.visibleTopics().size();
    std::string topics = visible == 0   ? std::string("ser estudada como um todo")
                         : visible == 1 ? std::string("1 conteúdo")
                                        : fmt::format("{} conteúdos", visible);
    reason = fmt::format("por ter peso {}, dificuldade {} e {}", s.weight, s.difficulty, topics);
  }
  return fmt::format("{} recebe {} {}, {}% da rodada.", s.name,
                     hm(static_cast<int>(s.targetMinutes())), reason, percent);
}

}  // namespace pexaro::cycle
