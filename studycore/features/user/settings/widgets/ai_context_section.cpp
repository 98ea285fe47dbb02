/*
 * Shows the context switch and the granted permissions held by an AiContextController, and sends
 * taps back to it. Its notifications reach onChanged, which sets the visibility and the switch at
 * once but schedules rebuild only when a key describing the rows has changed. The section stays
 * hidden until a load has brought a config or failed.
 */
#include "features/user/settings/widgets/ai_context_section.h"

#include "core/utils/app_message.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_widgets.h"
#include "features/user/settings/widgets/config_rows.h"

namespace pexaro {

namespace {

constexpr char32_t kBrainIcon = 0xE3C6;
constexpr char32_t kKeyIcon = 0xE1FF;    // shield-check
constexpr char32_t kAlertIcon = 0xE077;  // circle-alert

}  // namespace

AiContextSection::AiContextSection(double scale, std::unique_ptr<AiContextController> controller)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      controller_(controller ? std::move(controller) : std::make_unique<AiContextController>()),
      scale_(scale) {
  set_name("ai-context-section");
  section_ = Gtk::make_managed<ConfigSection>("Pexaro AI");
  pack_start(*section_, Gtk::PACK_SHRINK);
  // Subscribed before load is spawned, so that its notifications are heard.
  sub_ = controller_->addListener([this] { onChanged(); });
  // Keeps a show_all on the surrounding page from revealing the section before there is something
  // to show.
  set_no_show_all(true);
  hide();
  spawn(controller_->load());
  onChanged();
}

AiContextSection::~AiContextSection() {
  lifetime_.invalidate();
  // Dropped here so that no notification reaches a section being destroyed.
  sub_.reset();
}

void AiContextSection::onChanged() {
  auto& c = *controller_;
  const bool shown = !c.loading() && (c.config() || c.loadFailed());
  set_no_show_all(!shown);
  if (shown)
    show_all();
  else
    hide();
  // Sums up what the rows are built from: a busy controller with grants "a" and "b" gives
  // "ok1|a|b". The switch's value is left out because setValue below updates it in place.
  std::string key = c.loadFailed() ? "failed" : "ok";
  key += c.busy() ? "1" : "0";
  if (c.config())
    for (const auto& p : c.config()->grantedPermissions) key += "|" + p;
  if (switch_ && c.config()) switch_->setValue(c.config()->flLogEnabled);
  // builtKey_ starts empty, which no key equals, so the first pass schedules a build.
  if (key != builtKey_) {
    builtKey_ = key;
    auto alive = lifetime_.observer();
    beforeNextFrame([this, alive] {
      if (alive) rebuild();
    });
  }
  if (auto m = c.takeMessage()) AppMessage::error(*this, *m);
}

void AiContextSection::rebuild() {
  auto& c = *controller_;
  std::vector<Gtk::Widget*> rows;
  // The old switch goes with the old rows, so the pointer is cleared before they are replaced. It
  // stays null in the failed state, which onChanged allows for.
  switch_ = nullptr;
  if (c.loadFailed()) {
    ConfigTileRow failed;
    failed.scale = scale_;
    failed.icon = kAlertIcon;
    failed.iconColor = kConfigDanger;
    failed.title = "Não foi possível carregar suas preferências da IA";
    failed.subtitle = "Toque para tentar de novo";
    failed.showChevron = true;
    failed.onTap = [this] { spawn(controller_->load()); };
    rows.push_back(Gtk::make_managed<ConfigTile>(failed));
  } else if (c.config()) {
    auto* sw = Gtk::make_managed<ConfigSwitch>(c.config()->flLogEnabled,
                                               [this](bool v) { spawn(controller_->toggle(v)); });
    sw->set_name("config-switch:Usar meu contexto");
    sw->set_sensitive(!c.busy());
    switch_ = sw;
    ConfigTileRow context;
    context.scale = scale_;
    context.icon = kBrainIcon;
    context.title = "Usar meu contexto";
    context.subtitle =
        "Deixa a IA ver seu nível, XP e sequência de estudos para responder de forma "
        "personalizada.";
    context.trailing = sw;
    rows.push_back(Gtk::make_managed<ConfigTile>(context));
    for (const auto& key : c.config()->grantedPermissions) {
      ConfigTileRow grant;
      grant.scale = scale_;
      grant.icon = kKeyIcon;
      grant.title = AiContextController::permissionLabel(key);
      grant.subtitle = "A IA aplica sem perguntar. Toque para revogar.";
      grant.trailing = styledLabel("Revogar", {12, 500, kConfigGrey});
      // No tap while a request is running. Busy is part of the key, so the rows are built again
      // with their taps once it ends. The permission is captured by copy, since the config it
      // comes from can change.
      if (!c.busy()) grant.onTap = [this, key] { spawn(controller_->revoke(key)); };
      auto* tile = Gtk::make_managed<ConfigTile>(grant);
      tile->set_name("ai-permission:" + key);
      rows.push_back(tile);
    }
  }
  section_->setRows(rows);
}

}  // namespace pexaro
