#pragma once
// The guardian area's pages: "/responsavel" (sign-in, the student notice or the panel),
// "/responsavel/entrar" (an e-mailed sign-in link) and "/responsavel/convite" (an invitation).

#include <functional>
#include <optional>
#include <string>

namespace Gtk {
class Widget;
}

namespace pexaro {

class LookMemory;
struct GuardianTeenSummary;

Gtk::Widget* createGuardianHomeScreen(std::optional<std::string> notice);
// The supervision panel of the signed-in guardian, as "/responsavel" shows it (it loads itself).
Gtk::Widget* createGuardianPanelView();
Gtk::Widget* createGuardianLoginView(std::optional<std::string> notice);
Gtk::Widget* createGuardianVerifyScreen(std::optional<std::string> tokenHash);
Gtk::Widget* createGuardianInviteScreen(std::optional<std::string> token);
// One account chip of the narrow panel's strip, which is built again on every change: `shown`
// keeps what each chip showed, so a new selection eases.
Gtk::Widget* guardianTeenChip(const GuardianTeenSummary& teen, bool selected,
                              std::function<void()> onTap, const LookMemory& shown);

}  // namespace pexaro
