#pragma once
// The guardian area's pages: "/responsavel" (sign-in, the student notice or the panel),
// "/responsavel/entrar" (an e-mailed sign-in link) and "/responsavel/convite" (an invitation).

#include <optional>
#include <string>

namespace Gtk {
class Widget;
}

namespace pexaro {

Gtk::Widget* createGuardianHomeScreen(std::optional<std::string> notice);
// The supervision panel of the signed-in guardian, as "/responsavel" shows it (it loads itself).
Gtk::Widget* createGuardianPanelView();
Gtk::Widget* createGuardianLoginView(std::optional<std::string> notice);
Gtk::Widget* createGuardianVerifyScreen(std::optional<std::string> tokenHash);
Gtk::Widget* createGuardianInviteScreen(std::optional<std::string> token);

}  // namespace pexaro
