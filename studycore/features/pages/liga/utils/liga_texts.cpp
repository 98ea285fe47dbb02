#include "features/pages/liga/utils/liga_texts.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "features/pages/liga/models/br_states.h"

namespace pexaro {
namespace {

constexpr int64_t kLigaBrasiliaOffsetMs = -3LL * 3'600'000;
constexpr std::array<const char*, 12> kLigaMonths = {"jan", "fev", "mar", "abr", "mai", "jun",
                                                     "jul", "ago", "set", "out", "nov", "dez"};

const std::array<LigaTier, 6> kLigaTiers = {{{0, "Bronze", 0xCD7F32, 1},
                                             {1, "Prata", 0xC0C0C0, 5},
                                             {2, "Ouro", 0xECC855, 10},
                                             {3, "Platina", 0xA0E9E0, 18},
                                             {4, "Diamante", 0x4FC3E0, 30},
                                             {5, "Mestre", 0xD66BFF, 50}}};

}  // namespace

std::string ligaCountdown(int64_t endMs, int64_t nowMs) {
  const int64_t span = endMs - nowMs;
  const int64_t minutes = span / 60'000;
  if (span < 0 || minutes <= 0) return "fechando agora";
  const int64_t hours = minutes / 60;
  const int64_t days = hours / 24;
  if (days >= 1) return std::to_string(days) + "d " + std::to_string(hours % 24) + "h";
  if (hours >= 1) return std::to_string(hours) + "h " + std::to_string(minutes % 60) + "min";
  return std::to_string(minutes) + "min";
}

std::string ligaDayLabel(const DateTime& date) {
  const int64_t local = date.epochMs() + kLigaBrasiliaOffsetMs;
  const int64_t day = local >= 0 ? local / 86'400'000 : (local - 86'399'999) / 86'400'000;
  const CivilDateTime c = civilFromDays(day);
  return std::to_string(c.day) + " " + kLigaMonths[static_cast<size_t>(c.month - 1)];
}

std::string ligaWeekRange(const DateTime& start) {
  return ligaDayLabel(start) + " a " + ligaDayLabel(start.addUs(6LL * 86'400'000'000LL));
}

std::string ligaStreakLabel(int64_t days) {
  return days == 1 ? "1 dia" : std::to_string(days) + " dias";
}

const LigaTier& ligaTierFromIndex(int64_t index) {
  return kLigaTiers[static_cast<size_t>(std::clamp<int64_t>(index, 0, 5))];
}

std::string ligaLadderLine(const LigaTier& tier) {
  if (tier.firstLevel == 1) return "Onde todo mundo começa";
  const int64_t base = 5LL * tier.firstLevel - 5;
  return "A partir do nível " + std::to_string(tier.firstLevel) + " · " +
         formatXpExact(base * base) + " XP";
}

int64_t ligaLevelOf(int64_t xp) {
  if (xp <= 0) return 1;
  return static_cast<int64_t>(std::floor(std::sqrt(static_cast<double>(xp)) / 5.0)) + 1;
}

int ligaShownTier(const LigaSnapshot& s) {
  if (s.scope == LigaScope::liga) {
    if (s.tier) return *s.tier;
    if (s.board && s.board->tier)
      return static_cast<int>(std::clamp<int64_t>(*s.board->tier, 0, 5));
  }
  return s.summary ? s.summary->tier : 0;
}

LigaEmptyState ligaEmptyState(const LigaSnapshot& s) {
  if (s.failed)
    return {LigaEmptyKind::failed, "Não deu para carregar o quadro",
            "Confira a conexão e tente de novo.", "Tentar de novo"};
  if (s.scope == LigaScope::estadual && !(s.stateCode && !s.stateCode->empty()) &&
      !(s.myState && !s.myState->empty()))
    return {LigaEmptyKind::noState, "Escolha um estado",
            "Você ainda não cadastrou o seu. Escolha um para ver o placar.", "Escolher estado"};
  if (s.scope == LigaScope::privada)
    return {LigaEmptyKind::privada, "Ninguém pontuou ainda",
            "Assim que alguém da liga responder uma questão, o placar abre.", ""};
  if (s.scope == LigaScope::amigos)
    return {LigaEmptyKind::amigos, "Ninguém por aqui ainda",
            "Siga colegas pelo perfil deles e acompanhe o XP de todo mundo num lugar só.",
            "Ver quem eu sigo"};
  if (s.period == LigaPeriod::all)
    return {LigaEmptyKind::allTime, "Nenhum aluno no ranking ainda", "", ""};
  return {LigaEmptyKind::week, "Ninguém pontuou esta semana ainda",
          "O placar abre com a primeira questão respondida. Seja o primeiro.",
          "Responder questões"};
}

std::string ligaContextLabel(const LigaSnapshot& s) {
  switch (s.scope) {
    case LigaScope::nacional:
      return "no Brasil";
    case LigaScope::estadual: {
      const auto code = s.stateCode && !s.stateCode->empty() ? s.stateCode : s.myState;
      // Without any state the line names none rather than ending on "em ".
      if (!code || code->empty()) return "no seu estado";
      return "em " + brStateName(*code);
    }
    case LigaScope::liga:
      return std::string("na Liga ") + ligaTierFromIndex(ligaShownTier(s)).name;
    case LigaScope::amigos:
      return "entre quem você segue";
    case LigaScope::privada:
      return "em " + (s.league ? s.league->name : std::string("a liga"));
  }
  return {};
}

std::string ligaParticipantsLabel(int64_t participants) {
  if (participants <= 0) return {};
  if (participants == 1) return "1 no quadro";
  return std::to_string(participants) + " no quadro";
}

std::string ligaStateChipLabel(const LigaSnapshot& s) {
  if (s.stateCode && !s.stateCode->empty()) return *s.stateCode;
  if (s.myState && !s.myState->empty()) return *s.myState;
  return "Estado";
}

LigaHint ligaHint(const LigaSnapshot& s) {
  if (!s.board) return {};
  const auto me = s.board->me();
  if (me && me->position > 1 && s.board->xpNextPosition && *s.board->xpNextPosition > 0) {
    std::string text = "Faltam " + formatXpExact(*s.board->xpNextPosition) + " XP para passar";
    if (s.board->aheadUsername && !s.board->aheadUsername->empty())
      text += " @" + *s.board->aheadUsername;
    return {LigaHintKind::gap, text + ".", ""};
  }
  if (me && me->position == 1 && s.board->participants > 1)
    return {LigaHintKind::leader, "Você lidera este quadro.", ""};
  if (!me && s.summary && s.summary->ranked && s.period == LigaPeriod::week &&
      s.summary->weekXp == 0)
    return {LigaHintKind::answer, "Responda uma questão para entrar no placar da semana.",
            "Praticar"};
  return {};
}

std::string ligaProgressText(const LeagueSummary& summary) {
  if (summary.tier >= 5) return "Você está na Liga mais alta.";
  return "Faltam " + formatXpExact(summary.xpToNextTier().value_or(0)) + " XP para a Liga " +
         ligaTierFromIndex(summary.tier + 1).name;
}

std::string ligaInvitation(const PrivateLeague& league, const std::string& codeLabel,
                           const std::string& webAppUrl) {
  return "Entra na minha liga \"" + league.name +
         "\" no Pexaro! Abra a aba Liga, toque em \"Entrar\" e use o código " + codeLabel + ". " +
         webAppUrl;
}

}  // namespace pexaro
