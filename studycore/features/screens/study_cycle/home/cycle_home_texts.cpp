/*
 * Composes the Portuguese texts of the home's cards and flows from blocks, results and counts. The
 * functions keep no state and change none of their inputs, so a text depends on its arguments
 * alone. An empty optional tells the caller that there is nothing to show. The now card's button
 * and pill share one test for a started block, so they switch wording together.
 */
#include "features/screens/study_cycle/home/cycle_home_texts.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/net/url.h"

namespace pexaro {

std::string creditMessage(const std::optional<StudyCreditResult>& credit, int64_t plannedMinutes) {
  std::string out = std::to_string(credit ? credit->minutes : plannedMinutes) + " min registrados.";
  if (credit) {
    // One headline at most, the first that applies: a result that both closes the round and
    // extends the streak mentions only the round. With 25 minutes, a streak of 3 and 40 XP the
    // text is "25 min registrados. Ofensiva de 3 dias 🔥. +40 XP".
    std::string headline;
    if (credit->roundClosed)
      headline = "Rodada fechada 🏆";
    else if (credit->mastered)
      headline = "Conteúdo dominado 🏅";
    else if (credit->passCompleted)
      headline = "Conteúdo concluído nesta passada ✅";
    else if (credit->streakUpdated)
      headline = credit->newStreak >= 1
                     ? "Ofensiva de " + std::to_string(credit->newStreak) + " dias 🔥"
                     : std::string("Ofensiva mantida 🔥");
    if (!headline.empty()) out += " " + headline + ".";
  }
  // Three outcomes: earned XP is shown; without a result, or for a manual entry, the timer hint
  // takes its place; a timed result worth no XP adds nothing.
  if (credit && credit->xp >= 1)
    out += " +" + std::to_string(credit->xp) + " XP";
  else if (!credit || credit->isManual)
    out += " XP só conta com o cronômetro.";
  return out;
}

std::optional<std::string> checkinReactionMessage(const StudyCheckinResult& r) {
  if (r.alreadyAnswered) return std::nullopt;
  // Parts are collected first so that the separator falls only between them: two extra blocks and
  // a review give "+2 blocos extra · revisão curta agendada".
  std::vector<std::string> parts;
  if (r.extraBlocksAdded == 1)
    parts.emplace_back("+1 bloco extra");
  else if (r.extraBlocksAdded > 1)
    parts.push_back("+" + std::to_string(r.extraBlocksAdded) + " blocos extra");
  if (r.reviewAdded) parts.emplace_back("revisão curta agendada");
  if (r.masteryDeferred) parts.emplace_back("anotado. Ele vira dominado depois da próxima passada");
  if (r.reviewDemoted) parts.emplace_back("ele volta para a fila para reforçar");
  if (parts.empty()) return std::nullopt;
  std::string out = parts.front();
  for (size_t i = 1; i < parts.size(); ++i) out += " · " + parts[i];
  return out;
}

std::string skipToastMessage(bool leftRound, std::optional<int64_t> skipsLeft, int64_t skipCount) {
  // The count excludes the current skip, hence the + 1: a count of 2 reads "3º adiamento". A
  // negative count is treated as 0.
  if (leftRound)
    return "Bloco fora desta rodada: era o " + std::to_string(std::max<int64_t>(skipCount, 0) + 1) +
           "º adiamento.";
  // An unknown number of skips left drops the second sentence instead of showing a zero.
  if (!skipsLeft) return "Bloco foi pro fim da fila.";
  return "Bloco foi pro fim da fila. Dá pra adiar mais " + std::to_string(*skipsLeft) +
         (*skipsLeft == 1 ? " vez." : " vezes.");
}

std::string skipReasonTitle() {
  return "Esse bloco já foi adiado duas vezes";
}

std::optional<std::string> blockToolRoute(const StudyBlock& block, const StudyCycleState* state) {
  if (block.intent == BlockIntent::simulado) return std::string("/simulations");
  if (block.intent != BlockIntent::questoes) return std::nullopt;
  // A null state or an unknown group falls back to the general questions search.
  const StudyCycleGroup* group = state ? state->groupById(block.groupId) : nullptr;
  const bool enem = group && group->focusKind == "enem";
  // Encoding keeps a space or an ampersand in the topic name from breaking the query.
  return std::string(enem ? "/enem?search=" : "/questions?search=") +
         percentEncode(block.topicName);
}

std::string todayMinutesLabel(int64_t m) {
  // The rest is not padded, so 65 gives "1h5", and a full 120 gives "2h".
  if (m < 60) return std::to_string(m) + " min";
  const int64_t h = m / 60, r = m % 60;
  return std::to_string(h) + "h" + (r == 0 ? std::string() : std::to_string(r));
}

int64_t timerTargetMinutes(int64_t suggested) {
  return std::clamp<int64_t>(suggested, 5, 120);
}

std::string cycleBlockName(const StudyBlock& block) {
  return block.topicImplicit ? block.subjectName : block.topicName;
}

std::string checkinContextLine(const StudyBlock& block) {
  const std::string name = cycleBlockName(block);
  if (!block.checkinReason) return name;
  switch (*block.checkinReason) {
    case CheckinReason::topicEnd:
      return "Você terminou uma passada inteira de " + name + ".";
    case CheckinReason::review:
      return "Você revisou " + name + ". Ainda lembrava bem?";
    case CheckinReason::slow:
      return "Esse bloco de " + name + " levou bem mais tempo que o planejado.";
    case CheckinReason::fast:
      return "Esse bloco de " + name + " fechou bem mais rápido que o planejado.";
  }
  // Reached only by a value outside the listed reasons; the bare name still makes a usable line.
  return name;
}

std::string manualStudyDateLabel(const DateTime& chosen, const DateTime& now) {
  const CivilDateTime c = chosen.toLocal().fields();
  const CivilDateTime t = now.toLocal().fields();
  // Calendar days are compared, not elapsed time: at 00:10, a study at 23:50 twenty minutes
  // earlier is "Ontem".
  if (c.year == t.year && c.month == t.month && c.day == t.day) return "Hoje";
  const CivilDateTime y = now.toLocal().addUs(-24LL * 3600 * 1000000).fields();
  if (c.year == y.year && c.month == y.month && c.day == y.day) return "Ontem";
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d/%02d", c.day, c.month);
  return buf;
}

std::string nowKindLabel(CycleNowKind kind) {
  switch (kind) {
    case CycleNowKind::now:
      return "AGORA";
    case CycleNowKind::next:
      return "PRÓXIMO";
    case CycleNowKind::ahead:
      return "PRA ADIANTAR";
  }
  return "PRÓXIMO";
}

std::optional<std::string> nowExplanation(CycleNowKind kind, bool restDay, bool windowsOver) {
  // Blocks on the agenda need no explanation. For the others the rest day is tested before the
  // passed hours, so it wins when both are true.
  if (kind != CycleNowKind::ahead) return std::nullopt;
  if (restDay) return "Hoje é folga no seu ciclo. Se der vontade, este é o próximo da rodada.";
  if (windowsOver)
    return "Seus horários de hoje já passaram. O que ficou segue amanhã, mas se ainda tem pique, "
           "é este.";
  return "Nada coube no seu horário de hoje. Este é o próximo da rodada.";
}

std::string nowStudyLabel(const StudyBlock& b) {
  // Under one second of work counts as not started. A block that is no longer pending also shows
  // its planned minutes, whatever time it has.
  if (b.status != BlockStatus::pending || b.actualSeconds < 1)
    return "Estudar " + std::to_string(b.plannedMinutes()) + " min";
  return "Continuar " + std::to_string(b.remainingMinutes()) + " min";
}

std::string nowMinutesLabel(const StudyBlock& b) {
  if (b.status != BlockStatus::pending || b.actualSeconds < 1)
    return std::to_string(b.plannedMinutes()) + " min";
  return std::to_string(b.actualMinutes()) + " de " + std::to_string(b.plannedMinutes()) + " min";
}

std::string wheelRoundLabel(int64_t n) {
  // Zero, which CycleHomeData::roundNumber() returns when no number is known, gives the title
  // without a number.
  return n >= 1 ? "RODADA " + std::to_string(n) : "RODADA";
}

std::string wheelBlocksWord(int total) {
  return total == 1 ? "bloco feito" : "blocos feitos";
}

std::string wheelFocusedStatus(const StudyBlock& b) {
  if (b.status == BlockStatus::done) return b.doneWithTimer() ? "Feito com cronômetro" : "Feito";
  // Unlike the now card's labels, this shows progress for a block of any status but done once it
  // has recorded time.
  if (b.actualSeconds > 0)
    return std::to_string(b.actualMinutes()) + " de " + std::to_string(b.plannedMinutes()) + " min";
  return std::to_string(b.plannedMinutes()) + " min · " +
         std::string(blockIntentShortLabel(b.intent));
}

}  // namespace pexaro
