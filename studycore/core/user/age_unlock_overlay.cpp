#include "core/user/age_unlock_overlay.h"

#include <glibmm/main.h>

#include <any>

#include "core/log/log.h"
#include "core/theme/app_theme.h"
#include "core/user/age_service.h"
#include "core/utils/custom_dialog.h"
#include "core/widgets/interaction.h"
#include "core/widgets/overlay_host.h"

namespace pexaro {

namespace {
constexpr char32_t kPartyIcon = 0xE343;  // party-popper
}

AgeUnlockOverlay::AgeUnlockOverlay(Gtk::Widget& child, ChangeNotifier& trigger,
                                   std::function<void()> openPrivacy)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), openPrivacy_(std::move(openPrivacy)) {
  pack_start(child, true, true);
  subscription_ = trigger.addListener([this] { check(); });
}

void AgeUnlockOverlay::check() {
  if (showing_ || !get_realized()) return;
  auto keys = AgeService::instance().consumePendingUnlocks();
  if (!keys) return;
  auto copy = AgeService::unlockCopy(*keys);
  if (!copy) return;  // keys of no interest are dropped
  showing_ = true;
  auto alive = lifetime_.observer();
  // On the next turn, out of the notice that brought the keys (the dialog lays itself out).
  beforeNextFrame([this, alive, title = copy->title, body = copy->body] {
    if (!alive) return;
    showNow(title, body);
  });
}

void AgeUnlockOverlay::showNow(std::string title, std::string body) {
  OverlayHost* host = OverlayHost::of(*this);
  if (!host || !get_realized()) {
    showing_ = false;
    return;
  }
  try {
    CustomDialogConfig config;
    config.icon = kPartyIcon;
    config.iconColor = palette::kAccentGold;
    config.title = std::move(title);
    config.subtitle = std::move(body);
    config.primaryAction = DialogAction::returning("Ver privacidade", std::string("privacy"));
    config.secondaryAction = DialogAction::closing("Agora não");
    auto alive = lifetime_.observer();
    CustomDialog::show(*this, std::move(config)).then([this, alive](const std::any& result) {
      if (!alive) return;
      showing_ = false;
      if (result.has_value() && openPrivacy_) openPrivacy_();
    });
  } catch (const std::exception& e) {
    debugLog("🎂 AgeUnlockOverlay: diálogo não mostrado ({})", e.what());
    showing_ = false;
  }
}

}  // namespace pexaro
