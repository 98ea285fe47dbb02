#pragma once
// The texts and choices of the League tab that do not depend on drawing: time labels, the tier
// palette, what an empty board says, the me card's context line and hint, the context bar's
// counts and the invitation to a private league.

#include <cstdint>
#include <optional>
#include <string>

#include "core/utils/date_time.h"
#include "features/pages/liga/controllers/liga_controller.h"

namespace pexaro {

// Time left until `endMs`: "2d 5h", "3h 7min", "45min", or "fechando agora" under a minute.
std::string ligaCountdown(int64_t endMs, int64_t nowMs);
// "8 dez". League dates are instants of the Brasília calendar (weeks start at its midnight), so
// the day is read on that clock whatever the device's zone.
std::string ligaDayLabel(const DateTime& date);
// "8 dez a 14 dez", "29 dez a 4 jan".
std::string ligaWeekRange(const DateTime& start);
// "1 dia", "5 dias".
std::string ligaStreakLabel(int64_t days);

struct LigaTier {
  int index;
  const char* name;  // "Bronze" … "Mestre"
  uint32_t colour;   // 0xRRGGBB
  int firstLevel;
};
// Clamped to 0..5.
const LigaTier& ligaTierFromIndex(int64_t index);
// "Onde todo mundo começa", or "A partir do nível 10 · 2.025 XP".
std::string ligaLadderLine(const LigaTier& tier);
// 1 for 0 XP or less, else floor(sqrt(xp) / 5) + 1.
int64_t ligaLevelOf(int64_t xp);

// The tier the tab is showing: in the tier scope the chosen one, else the board's, else the
// summary's; elsewhere the summary's; 0 without any.
int ligaShownTier(const LigaSnapshot& s);

enum class LigaEmptyKind { failed, noState, privada, amigos, allTime, week };
struct LigaEmptyState {
  LigaEmptyKind kind;
  std::string title;
  std::string message;      // may be empty
  std::string actionLabel;  // empty: no action
};
LigaEmptyState ligaEmptyState(const LigaSnapshot& s);

// "no Brasil", "em São Paulo", "na Liga Ouro", "entre quem você segue", "em 3º ano B".
std::string ligaContextLabel(const LigaSnapshot& s);
// "1 no quadro", "57 no quadro"; empty for none.
std::string ligaParticipantsLabel(int64_t participants);
// The state chip's label: the chosen UF, the own UF, or "Estado".
std::string ligaStateChipLabel(const LigaSnapshot& s);

enum class LigaHintKind { none, gap, leader, answer };
struct LigaHint {
  LigaHintKind kind = LigaHintKind::none;
  std::string text;
  std::string actionLabel;
};
LigaHint ligaHint(const LigaSnapshot& s);

// "Faltam 380 XP para a Liga Ouro", or "Você está na Liga mais alta." at the top.
std::string ligaProgressText(const LeagueSummary& summary);

// The text shared to invite someone into a league.
std::string ligaInvitation(const PrivateLeague& league, const std::string& codeLabel,
                           const std::string& webAppUrl);

}  // namespace pexaro
