#pragma once
// The private-league sheets of the League tab: one frame (a dialog on wide windows, a bottom
// sheet on narrow ones), the create and join forms and the sheet with a new league's code. The
// sheets never reach the backend: the screen hands them the controller's actions.

#include <functional>
#include <string>

#include "core/async/task.h"
#include "core/router/router.h"
#include "core/theme/color.h"
#include "features/pages/liga/models/league_models.h"

namespace Gtk {
class Widget;
}

namespace pexaro {

// The frame: the body's close value, or none when dismissed.
PushResult showLigaSheet(Gtk::Widget& context, const std::string& title, char32_t icon,
                         Gtk::Widget& body, Color accent = Color(0xFFECC855), int maxWidth = 480,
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

}  // namespace pexaro
