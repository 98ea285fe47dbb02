#pragma once
// The private-league sheets of the League tab: one frame (a dialog on wide windows, a bottom
// sheet on narrow ones), the create and join forms and the sheet with a new league's code. The
// sheets never reach the backend: the screen hands them the controller's actions.

#include <functional>
#include <string>

#include "core/async/task.h"
#include "core/router/router.h"
#include "core/theme/color.h"
#include "core/theme/palette.h"
#include "features/pages/liga/models/league_models.h"
#include "features/pages/liga/models/ranking_data.h"

namespace Gtk {
class Widget;
}

namespace pexaro {

// The frame: the body's close value, or none when dismissed.
PushResult showLigaSheet(Gtk::Widget& context, const std::string& title, char32_t icon,
                         Gtk::Widget& body, Color accent = palette::kAccentGold, int maxWidth = 480,
                         std::optional<std::string> subtitle = std::nullopt);

using LeagueSubmit = std::function<Task<PrivateLeague>(std::string text)>;
// Both complete with the PrivateLeague the callback gave, or none when dismissed.
PushResult showCreateLeague(Gtk::Widget& context, LeagueSubmit submit);
PushResult showJoinLeague(Gtk::Widget& context, LeagueSubmit submit);
// "Liga criada": the code with copy and share; completes when closed.
PushResult showLeagueCode(Gtk::Widget& context, const PrivateLeague& league,
                          std::function<void(const PrivateLeague&)> copy,
                          std::function<void(const PrivateLeague&)> share);

// "Ligas": the six tiers from Mestre down, the own one marked "você"; a tap closes the sheet and
// then picks that tier.
PushResult showLigaLadder(Gtk::Widget& context, std::function<void(int tier)> pick, int shownTier,
                          const std::optional<LeagueSummary>& summary);

// True only when the confirm button was pressed.
PushResult ligaConfirm(Gtk::Widget& context, const std::string& confirmLabel,
                       const std::string& message, const std::string& title,
                       bool destructive = false);

struct LeagueManageHandlers {
  std::function<Task<void>(std::string name)> onRename;
  std::function<Task<void>()> onRotateCode;
  std::function<Task<void>()> onDelete;
  std::function<Task<void>()> onLeave;
  std::function<void(const PrivateLeague&)> onCopyCode;
  std::function<void(const PrivateLeague&)> onShareCode;
  // The league's code label as the screen holds it now (after a new code, the new one).
  std::function<std::string()> currentCode;
};
// "Gerenciar liga" for the owner, "Opções da liga" for a member; completes when closed.
PushResult showManageLeague(Gtk::Widget& context, LeagueManageHandlers handlers,
                            const PrivateLeague& league);
// A member's menu in the owner's view: "Ver perfil" and "Remover da liga".
PushResult showMemberMenu(Gtk::Widget& context, const RankingEntry& member,
                          std::function<Task<void>()> remove, std::function<void()> profile);

}  // namespace pexaro
