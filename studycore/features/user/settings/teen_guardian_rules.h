#pragma once
// The student's guardian page and settings rows as texts: which cards show, what the controls
// list, the linked card and the invitation card say, and the "Responsável" row.

#include <optional>
#include <string>
#include <vector>

#include "core/user/guardian/teen_guardian_status.h"

namespace pexaro::teen_guardian {

// "sem limite", "45 min por dia", "2 h por dia", "1 h 30 min por dia".
std::string minutesText(std::optional<int> limitMinutes);
// Why a past supervision ended, as the student reads it.
std::string endedReasonText(const std::optional<std::string>& reason);

struct ControlRow {
  char32_t icon = 0;
  std::string label;
  std::string value;
  bool on = false;
};
// The controls in force, in order; "Pexaro AI" only from 14.
std::vector<ControlRow> controlRows(const MinorControls& controls, bool under14);

// The linked card's three lines; the third only with a daily limit.
std::string linkedLine(const GuardianLinkInfo& link);
std::string linkedMutedLine();
std::optional<std::string> linkedUsageLine(const TeenGuardianStatus& status);

// The pending invitation's sentence; `expiry` is the short day ("dd/mm/aaaa").
std::string inviteText(const GuardianInviteInfo& invite, const std::string& expiry);
// "dd/mm/aaaa" of a moment in local time.
std::string shortDay(const DateTime& at);

std::string whyText();
std::string changeText(const std::string& panelAddress, const std::string& supportEmail);

enum class StatusCard { linked, ended, controls, notRequired };
enum class ActionCard { invite, why, change };
std::vector<StatusCard> statusCards(const TeenGuardianStatus& status);
std::vector<ActionCard> actionCards(const TeenGuardianStatus& status);
bool desktopLayout(double width);

// The settings' "Responsável" row: none when the account never needed a guardian.
struct SectionRow {
  std::string title;
  std::string subtitle;
};
std::optional<SectionRow> sectionRow(const std::optional<TeenGuardianStatus>& status);

}  // namespace pexaro::teen_guardian
