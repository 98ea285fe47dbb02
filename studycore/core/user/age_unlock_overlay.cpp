#include "core/user/age_unlock_overlay.h"

#include <glibmm/main.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include <any>

#include "core/log/log.h"
#include "core/theme/app_theme.h"
#include "core/user/age_service.h"
#include "core/widgets/icon_glyph.h"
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
  // After the current frame, so the page under it has settled.
  Glib::signal_idle().connect_once([this, alive, title = copy->title, body = copy->body] {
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
    auto* outer = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    outer->get_style_context()->add_class("dialog");
    auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
    box->set_border_width(24);
    outer->pack_start(*box, Gtk::PACK_EXPAND_WIDGET);
    auto* icon = Gtk::make_managed<IconGlyph>(kPartyIcon, 40, palette::kAccentGold);
    auto* heading = Gtk::make_managed<Gtk::Label>(title);
    heading->get_style_context()->add_class("title-large");
    heading->set_line_wrap(true);
    heading->set_justify(Gtk::JUSTIFY_CENTER);
    auto* text = Gtk::make_managed<Gtk::Label>(body);
    text->get_style_context()->add_class("body-medium");
    text->set_line_wrap(true);
    text->set_justify(Gtk::JUSTIFY_CENTER);
    text->set_max_width_chars(44);
    auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
    actions->set_halign(Gtk::ALIGN_END);
    auto* later = Gtk::make_managed<Gtk::Button>("Agora não");
    later->get_style_context()->add_class("text-button");
    later->set_name("age-unlock-later");
    auto* privacy = Gtk::make_managed<Gtk::Button>("Ver privacidade");
    privacy->get_style_context()->add_class("elevated");
    privacy->set_name("age-unlock-privacy");
    later->signal_clicked().connect([later] { OverlayHost::closeModalOf(*later); });
    privacy->signal_clicked().connect(
        [privacy] { OverlayHost::closeModalOf(*privacy, std::string("privacy")); });
    actions->pack_start(*later, Gtk::PACK_SHRINK);
    actions->pack_start(*privacy, Gtk::PACK_SHRINK);
    box->pack_start(*icon, Gtk::PACK_SHRINK);
    box->pack_start(*heading, Gtk::PACK_SHRINK);
    box->pack_start(*text, Gtk::PACK_SHRINK);
    box->pack_start(*actions, Gtk::PACK_SHRINK, 8);
    outer->show_all();
    DialogOptions options;
    options.maxWidth = 460;
    auto alive = lifetime_.observer();
    host->showDialog(*outer, options).then([this, alive](const std::any& result) {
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
