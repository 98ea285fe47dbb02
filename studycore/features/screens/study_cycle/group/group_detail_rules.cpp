/*
 * Turns groups, subjects and topics into what the group detail displays: texts, colours, icons,
 * menu entries and a few derived numbers. The functions keep no state and leave their arguments
 * unchanged, so they can be called in any order. Larger results are put together from smaller
 * ones; the coverage summary, for instance, takes in the phase line and the percent format. An
 * empty optional means there is nothing to show or send. Several limits and default values occur
 * in more than one function and have to be changed together.
 */
#include "features/screens/study_cycle/group/group_detail_rules.h"

#include <fmt/format.h>
#include <glib.h>

#include <algorithm>
#include <cmath>

#include "core/theme/palette.h"
#include "core/utils/study_day.h"
#include "features/screens/study_cycle/dashboard/services/cycle_export_flow.h"
#include "features/screens/study_cycle/models/cycle_minute_labels.h"
#include "features/screens/study_cycle/screens/cycle_screen_rules.h"
#include "features/screens/study_cycle/sheets/sheet_rules.h"

namespace pexaro {
namespace {

constexpr Color kGdRed(palette::kErrorRed);
constexpr Color kGdOrange(palette::kWarning);
constexpr Color kGdGold(palette::kAccentGold);
constexpr Color kGdGreen(palette::kSuccess);
constexpr Color kGdBlue(palette::kInfo);
constexpr Color kGdGrey(palette::kTertiaryText);
constexpr Color kGdWhite(palette::kWhite);

// Adds a plain "s" for every count but 1, so 0 gives "0 conteúdos". It only fits words with a
// regular plural; "sessão" and "compromisso fixo" are spelled out where they are used.
std::string gdPlural(int64_t n, std::string_view word) {
  return std::to_string(n) + " " + std::string(word) + (n == 1 ? "" : "s");
}

std::string gdQuoted(const std::string& name) {
  return "\"" + name + "\"";
}

// Two things can switch phases off: the group's own mode, or a phase that stands for a missing
// date.
bool gdPhasesOn(const StudyCycleGroup& g) {
  return g.phaseMode != "off" && g.phase != StudyPhase::semData;
}

bool gdFinalPhase(StudyPhase p) {
  return p == StudyPhase::retaFinal || p == StudyPhase::vespera;
}

// The days until the exam, none once the date has passed.
std::optional<int64_t> gdExamDays(const StudyCycleGroup& g) {
  // A group without a date also ends up with an empty result, through daysUntilTarget. A caller
  // that must tell the two cases apart has to look at deadlinePassed, as heroStats does.
  if (g.deadlinePassed) return std::nullopt;
  return g.daysUntilTarget;
}

// Halves move away from zero: 12.5 becomes 13 and -12.5 becomes -13. The input must be finite,
// because llround has no defined result for NaN or infinity.
int64_t gdRoundHalfAway(double v) {
  return static_cast<int64_t>(std::llround(v));
}

}  // namespace

// ---- the structure column

std::string_view topicFilterLabel(TopicFilter f) {
  // There is no default case, so compilers that warn about unhandled enumerators can point here
  // when a filter is added. The return after the switch only serves values outside the enum.
  switch (f) {
    case TopicFilter::all:
      return "Todos";
    case TopicFilter::round:
      return "Nesta rodada";
    case TopicFilter::progress:
      return "Em andamento";
    case TopicFilter::outOfScope:
      return "Fora até a prova";
    case TopicFilter::weak:
      return "Pontos fracos";
    case TopicFilter::mastered:
      return "Dominados";
  }
  return "Todos";
}

bool topicFilterMatches(TopicFilter f, const StudyCycleTopic& t) {
  switch (f) {
    case TopicFilter::all:
      return true;
    case TopicFilter::round:
      // Matches while blocks of this round are still open: 2 of 3 matches, 3 of 3 doesn't, and
      // neither does a topic with 0 of 0.
      return t.roundBlocksDone < t.roundBlocks;
    case TopicFilter::progress:
      return t.isInProgress();
    case TopicFilter::outOfScope:
      // A mastered topic isn't listed as left out, even when it is outside the current scope.
      return !t.inScopeCurrent && !t.isMastered();
    case TopicFilter::weak:
      return t.weak;
    case TopicFilter::mastered:
      return t.isMastered();
  }
  return true;
}

// Returns copies in the order of visibleTopics, so the result stays valid after the subject
// changes but doesn't follow that change.
std::vector<StudyCycleTopic> filteredTopics(const StudyCycleSubject& subject, TopicFilter f) {
  std::vector<StudyCycleTopic> out;
  for (auto& t : subject.visibleTopics())
    if (topicFilterMatches(f, t)) out.push_back(t);
  return out;
}

// Under "all" a subject without topics keeps its section. Under any other filter a section with no
// match disappears.
bool subjectSectionShown(const StudyCycleSubject& subject, TopicFilter f) {
  return f == TopicFilter::all || !filteredTopics(subject, f).empty();
}

// Joins the mode's main figure, the topic count and the fixed commitments with " · ". In rodizio
// mode, 2 sessions, 3 topics and 1 commitment give "2 sessões por rodada · 3 conteúdos · 1
// compromisso fixo". Only visible topics are counted, and with none the subject reads as studied
// as a whole, except in lista mode, which has its own wording.
std::string subjectSubtitle(StudyGroupMode mode, const StudyCycleSubject& s, size_t commitments) {
  const int64_t n = static_cast<int64_t>(s.visibleTopics().size());
  const std::string topicPart = n == 0 ? "estudada como um todo" : gdPlural(n, "conteúdo");
  std::string text;
  switch (mode) {
    case StudyGroupMode::lista:
      text = std::to_string(s.topicsDone()) + " de " + std::to_string(n) + " feitos";
      break;
    case StudyGroupMode::rodizio: {
      // The number set on the subject wins; the planned blocks of the round stand in when none is
      // set.
      const int64_t sessions = s.sessionsPerRound.value_or(s.planRoundBlocks);
      text = std::to_string(sessions) + (sessions == 1 ? " sessão" : " sessões") +
             " por rodada · " + topicPart;
      break;
    }
    case StudyGroupMode::planejado:
      // Without planned blocks the round part is dropped, so the line never says "0 blocos".
      text = s.planRoundBlocks <= 0
                 ? topicPart
                 : gdPlural(s.planRoundBlocks, "bloco") + " nesta rodada · " + topicPart;
      break;
  }
  if (commitments > 0) {
    const bool one = commitments == 1;
    text +=
        " · " + std::to_string(commitments) + (one ? " compromisso fixo" : " compromissos fixos");
  }
  return text;
}

std::string weightBadgeText(int64_t weight) {
  return fmt::format("P{}", weight);
}

std::string weightBadgeTooltip(int64_t weight) {
  return "Peso " + std::to_string(weight) + ": quanto do tempo do ciclo vai para esta matéria";
}

std::string_view emptySubjectText(StudyGroupMode mode) {
  if (mode == StudyGroupMode::lista) return "Nenhum item ainda.";
  return "Sem conteúdos: o ciclo estuda a matéria como um todo. Adicione conteúdos se quiser "
         "dividir.";
}

// Lista mode has no fixed commitments, and sorting needs at least two visible topics. Only the
// delete entry sets the third value.
std::vector<SubjectMenuEntry> subjectMenu(StudyGroupMode mode, const StudyCycleSubject& s) {
  std::vector<SubjectMenuEntry> out{{"Novo conteúdo", SubjectMenuAction::addTopic}};
  if (mode != StudyGroupMode::lista)
    out.push_back({"Compromisso fixo", SubjectMenuAction::commitment});
  if (s.visibleTopics().size() >= 2)
    out.push_back({"Ordenar conteúdos", SubjectMenuAction::reorderTopics});
  out.push_back({"Editar matéria", SubjectMenuAction::edit});
  out.push_back({"Excluir matéria", SubjectMenuAction::delete_, true});
  return out;
}

// These are private-use code points, which show as icons only in the icon font they belong to. The
// 0 at the end is reached only by a value outside the enum.
char32_t subjectMenuIcon(SubjectMenuAction a) {
  switch (a) {
    case SubjectMenuAction::addTopic:
      return 0xE13D;  // plus
    case SubjectMenuAction::commitment:
      return 0xE259;  // pin
    case SubjectMenuAction::reorderTopics:
      return 0xE37D;  // arrow-up-down
    case SubjectMenuAction::edit:
      return 0xE1F9;  // pencil
    case SubjectMenuAction::delete_:
      return 0xE18D;  // trash-2
  }
  return 0;
}

// Edit and delete use the same code points as in subjectMenuIcon, so both menus show the same
// picture for them.
char32_t topicActionIcon(TopicAction a) {
  switch (a) {
    case TopicAction::manual:
      return 0xE596;  // notebook-pen
    case TopicAction::edit:
      return 0xE1F9;  // pencil
    case TopicAction::moveTop:
      return 0xE45B;  // arrow-up-to-line
    case TopicAction::known:
      return 0xE38E;  // check-check
    case TopicAction::relearn:
      return 0xE148;  // rotate-ccw
    case TopicAction::scopeOn:
      return 0xE304;  // calendar-clock
    case TopicAction::scopeOff:
      return 0xE296;  // hourglass
    case TopicAction::archive:
      return 0xE041;  // archive
    case TopicAction::unarchive:
      return 0xE2CD;  // archive-restore
    case TopicAction::resetSize:
      return 0xE212;  // scale
    case TopicAction::delete_:
      return 0xE18D;  // trash-2
  }
  return 0;
}

// The first visible topic settles the answer: hidden topics ahead of it don't count, and a subject
// with no visible topic gives false. A hidden topic can still get true here, which is why
// topicMenu checks for archived topics itself.
bool topicMayMoveTop(const StudyCycleSubject& subject, const StudyCycleTopic& topic) {
  for (const auto& t : subject.topics)
    if (t.isVisible()) return t.id != topic.id;
  return false;
}

// Moves one id to the front and keeps the rest in sequence: a, b, c with c chosen gives c, a, b.
// Hidden topics stay in the list, so the order covers the whole subject. The id must belong to the
// subject, because it is placed first without a lookup.
std::vector<std::string> moveTopicToTopOrder(const StudyCycleSubject& subject,
                                             const std::string& topicId) {
  std::vector<std::string> order{topicId};
  for (const auto& t : subject.topics)
    if (t.id != topicId) order.push_back(t.id);
  return order;
}

std::vector<TopicMenuEntry> topicMenu(const StudyCycleTopic& t, bool mayMoveTop, bool listItem) {
  const bool archived = t.isArchived;
  // Study actions need a topic that is in the cycle and isn't a list item. Without this flag three
  // entries remain: edit, archive or its reverse, and delete.
  const bool open = !listItem && !archived;
  std::vector<TopicMenuEntry> out;
  if (open) out.push_back({"Registrar estudo", TopicAction::manual});
  out.push_back({"Editar", TopicAction::edit});
  if (mayMoveTop && !listItem && !archived)
    out.push_back({"Estudar antes (mover pro topo)", TopicAction::moveTop});
  // This entry and the next exclude each other, so an open topic offers either "known" or
  // "relearn", never both.
  if (open && !t.isMastered()) out.push_back({"Já sei esse", TopicAction::known});
  if (open && t.isMastered()) out.push_back({"Voltar a estudar", TopicAction::relearn});
  if (open && !t.inScopeCurrent)
    out.push_back({"Trazer de volta antes da prova", TopicAction::scopeOn});
  // The reset appears once the size has drifted by about 15 % or more: 1.2 and 0.8 offer it, 1.0
  // doesn't. topicPaceLine uses the same two limits, so the hint and its remedy should move
  // together.
  if (open && (t.sizeFactor >= 1.15 || t.sizeFactor <= 0.85))
    out.push_back({"Voltar ao tamanho normal", TopicAction::resetSize});
  if (open && t.forceScope) out.push_back({"Deixar o prazo decidir", TopicAction::scopeOff});
  if (archived)
    out.push_back({"Recolocar no ciclo", TopicAction::unarchive});
  else
    out.push_back({"Tirar do ciclo", TopicAction::archive});
  out.push_back({"Excluir", TopicAction::delete_, true});
  return out;
}

// Manual entry, edit, move to top and delete have no wire word and give an empty result, so a
// caller has to handle them another way. The default case also swallows any action added later,
// without a compiler warning.
std::optional<std::string_view> topicActionWire(TopicAction a) {
  switch (a) {
    case TopicAction::known:
      return "known";
    case TopicAction::relearn:
      return "relearn";
    case TopicAction::scopeOn:
      return "scope_on";
    case TopicAction::scopeOff:
      return "scope_off";
    case TopicAction::archive:
      return "archive";
    case TopicAction::unarchive:
      return "unarchive";
    case TopicAction::resetSize:
      return "reset_size";
    default:
      return std::nullopt;
  }
}

// Not the same set as in topicActionWire: moving to the top has a toast but no wire word. Manual
// entry, edit and delete return nothing here.
std::optional<std::string> topicActionToast(TopicAction a, const StudyCycleTopic& t) {
  const std::string name = gdQuoted(t.name);
  switch (a) {
    case TopicAction::moveTop:
      return name + " agora é o primeiro.";
    case TopicAction::known:
      return name + " foi para revisão. A primeira é em 2 semanas.";
    case TopicAction::relearn:
      return name + " voltou para a fila de estudo.";
    case TopicAction::scopeOn:
      return name +
             " voltou para antes da prova. Se não couber tudo, outro de prioridade igual ou "
             "menor sai no lugar.";
    case TopicAction::scopeOff:
      return std::string("O prazo volta a decidir.");
    case TopicAction::archive:
      return name + " saiu do ciclo. O histórico continua guardado.";
    case TopicAction::unarchive:
      return name + " voltou para o ciclo.";
    // Names the size stored on the topic passed in, so that topic must carry the size it goes back
    // to.
    case TopicAction::resetSize:
      return name + " voltou ao tamanho " + std::string(topicSizeName(t.size)) + ".";
    default:
      return std::nullopt;
  }
}

// Only a topic of the current round takes the group's own colour; the other states have fixed
// ones. Waiting and archived share the grey, so colour alone doesn't tell them apart.
Color topicStatusColour(TopicStatusKind kind, Color group) {
  switch (kind) {
    case TopicStatusKind::inRound:
      return group;
    case TopicStatusKind::inProgress:
      return kGdBlue;
    case TopicStatusKind::waiting:
      return kGdGrey;
    case TopicStatusKind::outOfScope:
      return kGdOrange;
    case TopicStatusKind::learned:
      return kGdGold;
    case TopicStatusKind::mastered:
      return kGdGreen;
    case TopicStatusKind::archived:
      return kGdGrey;
  }
  return kGdGrey;
}

// A topic that waits and has no completed pass has nothing to report. After one pass the line
// appears, even while the topic waits.
bool topicStatusLineShown(const StudyCycleTopic& t) {
  return !(t.status().kind == TopicStatusKind::waiting && t.passesCompleted == 0);
}

// Silent for mastered topics and for sizes near normal. What gets past the first check lies at or
// beyond 0.85 or 1.15, so comparing with 1 is enough to pick the wording: 1.3 reads as needing
// more time, 0.8 as going fast.
std::optional<std::string> topicPaceLine(const StudyCycleTopic& t) {
  if (t.isMastered() || (t.sizeFactor < 1.15 && t.sizeFactor > 0.85)) return std::nullopt;
  const std::string size = formatStudyDuration(t.sizeSeconds);
  if (t.sizeFactor > 1) return "Esse conteúdo tem pedido mais tempo: ~" + size + " por passada.";
  return "Esse conteúdo tem ido rápido: ~" + size + " por passada.";
}

std::string topicSizeTooltip(TopicSize size) {
  return "Tamanho " + std::string(topicSizeName(size)) + " (" + std::string(topicSizeHint(size)) +
         ")";
}

// A written note goes before a link. For a link alone the word "Material" is returned, not the
// address itself.
std::optional<std::string> topicNoteText(const StudyCycleTopic& t) {
  if (t.note && !t.note->empty()) return *t.note;
  if (t.linkUrl && !t.linkUrl->empty()) return std::string("Material");
  return std::nullopt;
}

// Accepts only an absolute https address with a non-empty host; http, mailto and text that can't
// be parsed are refused. GLib reports the scheme in lower case, so an upper-case spelling passes
// too.
bool topicLinkOpenable(const std::string& url) {
  GUri* uri = g_uri_parse(url.c_str(), G_URI_FLAGS_NONE, nullptr);
  if (!uri) return false;
  const char* scheme = g_uri_get_scheme(uri);
  const char* host = g_uri_get_host(uri);
  // Scheme and host belong to the parsed URI, so the result has to be worked out before the unref
  // releases them.
  const bool ok = scheme && std::string_view(scheme) == "https" && host && *host;
  g_uri_unref(uri);
  return ok;
}

// With no weekly target there is nothing to count down from, so 30 minutes are proposed. Otherwise
// the remaining time is held between 5 and 240: 0 left gives 5, 400 left gives 240.
int64_t markManualMinutes(const StudyCycleTopic& t) {
  if (t.targetSecondsWeek <= 0) return 30;
  return std::clamp<int64_t>(t.remainingMinutes(), 5, 240);
}

// Same rule as markManualMinutes with a lower ceiling: 400 minutes left give 120 here.
int64_t studyTopicMinutes(const StudyCycleTopic& t) {
  if (t.targetSecondsWeek <= 0) return 30;
  return std::clamp<int64_t>(t.remainingMinutes(), 5, 120);
}

// One step up within 1 to 10, so 4 becomes 5 and 10 stays 10. The struggle hint and its button
// label both call this, so they name the same number.
int64_t raisedDifficulty(int64_t difficulty) {
  return std::clamp<int64_t>(difficulty + 1, 1, 10);
}

std::string struggleHintText(const StudyCycleSubject& s) {
  return s.name + " tem travado. Subir a dificuldade de " + std::to_string(s.difficulty) +
         " para " + std::to_string(raisedDifficulty(s.difficulty)) + "? Ela ganha mais tempo.";
}

std::string struggleRaiseLabel(const StudyCycleSubject& s) {
  return "Subir para " + std::to_string(raisedDifficulty(s.difficulty));
}

std::string difficultyRaisedToast(const std::string& subjectName, int64_t difficulty) {
  return subjectName + " subiu para dificuldade " + std::to_string(difficulty) +
         " e ganha mais tempo.";
}

std::string deleteTopicTitle(const StudyCycleTopic& t) {
  return "Excluir " + gdQuoted(t.name) + "?";
}

std::string_view deleteTopicText() {
  return "O tempo investido nele some junto. Se só quer parar de estudar, use \"Tirar do "
         "ciclo\": guarda o histórico.";
}

std::string deleteSubjectTitle(const StudyCycleSubject& s) {
  return "Excluir " + gdQuoted(s.name) + "?";
}

std::string_view deleteSubjectText() {
  return "Os conteúdos dessa matéria e o tempo investido neles também somem.";
}

std::string reorderSubjectDetail(const StudyCycleSubject& s) {
  return gdPlural(static_cast<int64_t>(s.topics.size()), "conteúdo");
}

std::string reorderTopicsTitle(const StudyCycleSubject& s) {
  return "Ordenar " + s.name;
}

// ---- the summary cards

std::string pct(double ratio) {
  // NaN and infinity become 0 before rounding, which needs a finite number. The ratio isn't
  // capped: 0.625 gives "63%" and 1.2 gives "120%".
  if (!std::isfinite(ratio)) ratio = 0;
  return std::to_string(gdRoundHalfAway(ratio * 100)) + "%";
}

std::optional<std::string> phaseLine(const StudyCycleGroup& g) {
  if (!gdPhasesOn(g) || g.mode != StudyGroupMode::planejado) return std::nullopt;
  // A missing date and one already past both end here, so the day count below is zero or more.
  if (!g.daysUntilTarget || *g.daysUntilTarget < 0) return std::nullopt;
  const int64_t d = *g.daysUntilTarget;
  if (g.phase == StudyPhase::vespera) {
    if (d == 0) return std::string("Véspera · a prova é hoje");
    if (d == 1) return std::string("Véspera · a prova é amanhã");
    return "Véspera · prova em " + std::to_string(d) + " dias";
  }
  // Weeks are rounded up: 7 days give 13 / 7 = 1, 8 days give 14 / 7 = 2. Day 0 gives 0, which
  // shares the singular text with 1.
  const int64_t w = (d + 6) / 7;
  return std::string(studyPhaseLabel(g.phase)) + " · " +
         (w > 1 ? "faltam " + std::to_string(w) + " semanas" : std::string("falta 1 semana"));
}

// Here a is the number of topics in this round. The line is left out when one round already holds
// the whole syllabus, and the test for zero or less also protects the division below.
std::optional<std::string> rotationLine(const StudyCycleGroup& g, int64_t a) {
  if (g.mode == StudyGroupMode::lista) return std::nullopt;
  const int64_t n = g.topicsCount();
  if (a <= 0 || a >= n) return std::nullopt;
  // Rounds up, since a partly filled last round is still a round: 10 topics at 4 per round give 13
  // / 4 = 3.
  const int64_t r = (n + a - 1) / a;
  return gdPlural(a, "conteúdo") + " nesta rodada · ementa inteira em ~" + std::to_string(r) +
         " rodadas";
}

// Progress means ticked items in lista mode and mastered topics in the other two. The ring and the
// progress figure both use this count, so they agree.
int64_t groupDoneCount(const StudyCycleGroup& g) {
  return g.mode == StudyGroupMode::lista ? g.listDone() : g.topicsMastered();
}

double groupRingValue(const StudyCycleGroup& g) {
  const int64_t total = g.topicsCount();
  // An empty group shows an empty ring; without this check the division would be 0 / 0.
  return total == 0 ? 0.0 : double(groupDoneCount(g)) / double(total);
}

std::string_view groupModeLine(StudyGroupMode mode) {
  switch (mode) {
    case StudyGroupMode::planejado:
      return "O tempo vai pelo peso de cada matéria na prova";
    case StudyGroupMode::rodizio:
      return "Cada matéria leva as sessões que você pediu";
    case StudyGroupMode::lista:
      return "Lista: marque o que fez, sem fila nem horário";
  }
  return "";
}

// Shown in planejado and rodizio mode, whereas phaseLine is limited to planejado. The second value
// marks the last two phases.
std::optional<PhasePill> phasePill(const StudyCycleGroup& g) {
  if (!gdPhasesOn(g) || g.mode == StudyGroupMode::lista) return std::nullopt;
  return PhasePill{"Fase: " + std::string(studyPhaseLabel(g.phase)), gdFinalPhase(g.phase)};
}

// Each limit belongs to the nearer, more urgent step: 0 is red, 7 orange, 8 and 30 gold, 31 green.
// Negative counts are red as well.
Color examDaysColour(int64_t d) {
  if (d <= 0) return kGdRed;
  if (d <= 7) return kGdOrange;
  if (d <= 30) return kGdGold;
  return kGdGreen;
}

// The order is exam, progress, week. Lista mode has no weekly time, so it returns two figures and
// callers can't count on three.
std::vector<HeroStat> heroStats(const StudyCycleGroup& g) {
  std::vector<HeroStat> out;
  const bool list = g.mode == StudyGroupMode::lista;
  HeroStat exam{HeroStatKind::exam, "", "", kGdGrey, !list};
  if (const auto d = gdExamDays(g)) {
    exam.colour = examDaysColour(*d);
    if (*d == 0) {
      exam.value = "Hoje";
      exam.label = "é a prova";
    } else {
      exam.value = std::to_string(*d);
      exam.label = *d == 1 ? "dia para a prova" : "dias para a prova";
    }
  } else if (g.deadlinePassed) {
    exam.value = "Passou";
    exam.label = "a prova";
  } else {
    exam.value = "—";
    exam.label = "sem data de prova";
  }
  out.push_back(exam);

  const int64_t done = groupDoneCount(g), total = g.topicsCount();
  std::string label =
      list ? "de " + std::to_string(total) + " feitos"
           : "de " + std::to_string(total) + (total == 1 ? " dominado" : " dominados");
  // The count stays white at zero and turns gold with the first finished topic.
  out.push_back(
      {HeroStatKind::progress, std::to_string(done), label, done == 0 ? kGdWhite : kGdGold});
  // Whole minutes only: the integer division drops the rest, so 119 seconds count as 1 minute.
  if (!list)
    out.push_back({HeroStatKind::week, cycle::hm(static_cast<int>(g.investedSecondsWeek / 60)),
                   "nesta semana", kGdWhite});
  return out;
}

// The condition for showing the coverage card. It also makes sure that the date and the plan ratio
// exist, which coverageTexts otherwise replaces with an empty text and 0.
bool coverageShown(const StudyCycleGroup& g) {
  return g.mode == StudyGroupMode::planejado && g.effectiveTargetDate && !g.deadlinePassed &&
         g.coverage.planRatio.has_value();
}

CoverageTexts coverageTexts(const StudyCycleGroup& g) {
  CoverageTexts c;
  c.plan = g.coverage.planRatio.value_or(0);
  c.real = g.coverage.realRatio;
  // A gap of up to about five points still counts as on track: a plan of 0.80 against a pace of
  // 0.70 is behind, against 0.78 it isn't. Without a measured pace the flag stays false.
  c.behind = c.real && c.plan > *c.real + 0.05;
  const bool final = g.phaseMode != "off" && gdFinalPhase(g.phase);
  const int64_t out = g.topicsOutOfScope();
  const int64_t d = g.daysUntilTarget.value_or(0);
  const std::string date = g.effectiveTargetDate ? cycleShortDate(*g.effectiveTargetDate) : "";
  c.header = "Até a prova (" + date + (g.targetDateEstimated ? ", data estimada)" : ")");
  c.phase = phaseLine(g);
  // This flag doesn't look at phaseMode. With phases off, phaseLine has already left the phase
  // text empty.
  c.phaseUrgent = gdFinalPhase(g.phase);
  // The order of these branches matters. The last two phases come first, the eve ahead of the
  // final stretch, whatever the pace is. The missing pace is handled before the texts that read
  // it, so both later uses of c.real find a value.
  if (final && g.phase == StudyPhase::vespera)
    c.summary = "Semana da prova: só revisão do que você já viu. Nada novo agora.";
  else if (final && out == 0)
    c.summary =
        "Reta final: conteúdo novo vira 1 bloco de questões e o que você já aprendeu ganha "
        "treino.";
  else if (final)
    c.summary = "Em " + gdPlural(d, "dia") + " dá pra treinar os " +
                std::to_string(g.topicsInScope()) + " assuntos que mais caem. Os outros " +
                std::to_string(out) + " ficam de fora, e você pode trocar quais.";
  else if (!c.real)
    c.summary = "Você cobre " + pct(c.plan) + " da ementa até a prova seguindo o plano.";
  else if (c.behind)
    c.summary = "No plano dá " + pct(c.plan) + " da ementa. No ritmo das últimas 4 semanas, " +
                pct(*c.real) + ". Mais blocos por semana fecham essa diferença.";
  else
    c.summary = "Seu ritmo está acompanhando o plano: " + pct(*c.real) + " da ementa até a prova.";
  // The text differs in number and in its closing question, so one and many are written out
  // separately. With nothing left out, the field keeps its initial value.
  if (out == 1)
    c.leftOut = "1 conteúdo ficou de fora. Ver qual";
  else if (out > 1)
    c.leftOut = std::to_string(out) + " conteúdos ficaram de fora. Ver quais";
  return c;
}

std::string examDateValue(const StudyCycleGroup& g) {
  static constexpr const char* kGdMonths[] = {"jan", "fev", "mar", "abr", "mai", "jun",
                                              "jul", "ago", "set", "out", "nov", "dez"};
  if (!g.effectiveTargetDate) return "Sem data";
  const CivilDateTime f = g.effectiveTargetDate->fields();
  // The clamp keeps the table index within 0 to 11 whatever month arrives; month 3 reads index 2,
  // "mar".
  std::string text = std::to_string(f.day) + " " + kGdMonths[std::clamp(f.month, 1, 12) - 1] + " " +
                     std::to_string(f.year);
  if (g.targetDateEstimated) text += " (estimada)";
  return text;
}

Color examDateColour(const StudyCycleGroup& g) {
  if (!g.effectiveTargetDate || g.deadlinePassed) return kGdGrey;
  // A date without a day count falls back to 99, which is above 30 and so gives the calm green.
  return examDaysColour(g.daysUntilTarget.value_or(99));
}

std::string examEventValue(const StudyCommitment& e) {
  std::string freq(cycle::frequencyLabel(e.frequency));
  // The labels are plain ASCII at their first letter, so lowering it is enough.
  if (!freq.empty()) freq[0] = static_cast<char>(g_ascii_tolower(freq[0]));
  return std::string(e.weekdayLabel()) + " · " +
         cycle::examDurationLabel(static_cast<int>(e.minutes)) + " · " + freq;
}

// The 180 minutes assumed here must match the default in quickExamFor, or the button would
// announce another length than the one switched on.
std::string quickExamButton(const StudyCycleGroup& g) {
  return "Ligar · " + cycle::examDurationLabel(static_cast<int>(g.examMinutes.value_or(180)));
}

QuickExam quickExamFor(const StudyCycleGroup& g) {
  QuickExam q;
  q.minutes = g.examMinutes.value_or(180);
  // The automatic rhythm needs an exam date that is still ahead. With no date, or one already
  // past, a fixed two-week rhythm is used.
  q.frequency = g.effectiveTargetDate && !g.deadlinePassed ? CommitmentFrequency::auto_
                                                           : CommitmentFrequency::biweekly;
  return q;
}

// Length and rhythm are read from the argument, but Saturday is literal text, so it has to be
// edited by hand if the day ever changes.
std::string quickExamToast(const QuickExam& q) {
  return "Simulado ligado: sábado, " + cycle::examDurationLabel(static_cast<int>(q.minutes)) +
         ", " +
         (q.frequency == CommitmentFrequency::auto_ ? "no ritmo da prova" : "a cada 2 semanas") +
         ". Ele entra sozinho na rodada.";
}

std::string stagePromptQuestion(const StudyCycleGroup& g) {
  if (!g.effectiveTargetDate) return "A próxima prova é a 2ª fase. Você passou?";
  return "A próxima prova é a 2ª fase, dia " + cycleShortDate(*g.effectiveTargetDate) +
         ". Você passou?";
}

// Both texts are literals, so the returned view stays valid after the call and doesn't depend on
// the group.
std::string_view stagePassedToast(const StudyCycleGroup& g) {
  return g.hasSecondPhaseSubject() ? "Boa! A 2ª fase ganhou o peso inteiro no seu ciclo."
                                   : "Boa! Seu ciclo segue até a 2ª fase.";
}

// ---- the screen

std::string topicsTabLabel(const StudyCycleGroup& g) {
  // An empty group shows the bare title instead of a count of zero.
  const int64_t n = g.topicsCount();
  return n >= 1 ? "Conteúdos · " + std::to_string(n) : std::string("Conteúdos");
}

std::string_view distributionPanelSubtitle(StudyGroupMode mode) {
  return mode == StudyGroupMode::rodizio ? "Sessões por matéria e quanto cada uma leva"
                                         : "Peso, dificuldade e horas de cada matéria";
}

// Without sharing, both export and publish are gone, whatever the other two flags say. With it,
// publishing appears if either flag is set, and canPublish alone picks the wording: publish
// directly or send in. A group offers either archive or restore, depending on whether it is
// active, and delete stays last.
std::vector<GroupMenuEntry> groupMenu(const StudyCycleGroup& g, bool sharing, bool uploadsEnabled,
                                      bool canPublish) {
  std::vector<GroupMenuEntry> out{{GroupMenuKey::progress, "Progresso deste grupo", kGdWhite}};
  if (sharing) {
    out.push_back({GroupMenuKey::export_, "Exportar grupo (.pxa)", kGdWhite});
    if (uploadsEnabled || canPublish)
      out.push_back({GroupMenuKey::publish,
                     canPublish ? "Publicar na biblioteca" : "Enviar para a biblioteca", kGdWhite});
  }
  if (g.isActive)
    out.push_back({GroupMenuKey::archive, "Arquivar grupo", kGdWhite});
  else
    out.push_back({GroupMenuKey::restore, "Reativar grupo", kGdGreen});
  out.push_back({GroupMenuKey::delete_, "Excluir grupo", kGdRed});
  return out;
}

// The group's progress is the cycle dashboard opened for one group, so the path is built by the
// dashboard's own helper.
std::string groupProgressLocation(const std::string& groupId) {
  return cycleDashboardLocation(groupId);
}

std::string archiveGroupTitle(const StudyCycleGroup& g) {
  return "Arquivar " + gdQuoted(g.label) + "?";
}

std::string_view archiveGroupText() {
  return "O grupo sai do ciclo e deixa de consumir seu tempo disponível, mas a estrutura e o "
         "histórico ficam guardados.";
}

// Names the group by its label, as archiveGroupTitle does, so both questions refer to it in the
// same way.
std::string deleteGroupTitle(const StudyCycleGroup& g) {
  return "Excluir " + gdQuoted(g.label) + "?";
}

std::string_view deleteGroupText() {
  return "Matérias, conteúdos e o tempo investido somem de vez. O histórico de semanas fechadas é "
         "preservado.";
}

}  // namespace pexaro
