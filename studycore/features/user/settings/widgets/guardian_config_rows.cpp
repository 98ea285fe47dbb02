/*
 * Keeps two settings widgets in step with GuardianStatusService. Each subscribes in its
 * constructor, builds itself once at once, and then rebuilds all its children on the frame after a
 * notification. The section hides itself when the rules give it no row; the rankings tile stays
 * but turns into a locked row that leads to the guardian page. Changes of the rankings value
 * itself come in through refreshValue(), which moves the existing switch without a rebuild.
 */
#include "features/user/settings/widgets/guardian_config_rows.h"

#include "core/router/router.h"
#include "core/user/guardian/guardian_status_service.h"
#include "core/widgets/interaction.h"
#include "features/user/settings/config_controller.h"
#include "features/user/settings/teen_guardian_rules.h"
#include "features/user/settings/widgets/config_rows.h"

namespace pexaro {

namespace {
constexpr char32_t kGuardianEmblem = 0xE1FF;  // shield-check
constexpr char32_t kLocked = 0xE10B;          // lock, the controls list's off-mark
const char* const kGuardianRoute = "/config/responsavel";
}  // namespace

GuardianConfigSection::GuardianConfigSection(Router* router, double gapBelow, double scale,
                                             GuardianStatusService* service)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      router_(router),
      gap_(gapBelow),
      scale_(scale),
      service_(service ? service : &GuardianStatusService::instance()) {
  set_name("guardian-config-section");
  // Absent, it takes no room: the page's show_all() leaves it alone.
  set_no_show_all(true);
  // rebuild() deletes the child widgets, so it waits for the next frame instead of running inside
  // the notification. The observer is taken before the wait and stops the rebuild if the section
  // is destroyed in between.
  sub_ = service_->addListener([this] {
    auto alive = lifetime_.observer();
    beforeNextFrame([this, alive] {
      if (alive) rebuild();
    });
  });
  rebuild();
}

GuardianConfigSection::~GuardianConfigSection() {
  // Invalidated first, so that a rebuild already queued for the next frame finds its observer dead
  // and does not touch this widget.
  lifetime_.invalidate();
  sub_.reset();
}

void GuardianConfigSection::rebuild() {
  for (auto* child : get_children()) delete child;
  auto row = teen_guardian::sectionRow(service_->status());
  if (!row) {
    hide();
    return;
  }
  ConfigTileRow tile;
  tile.scale = scale_;
  tile.icon = kGuardianEmblem;
  tile.title = row->title;
  tile.subtitle = row->subtitle;
  tile.showChevron = true;
  tile.onTap = [this] {
    if (router_) router_->push(kGuardianRoute);
  };
  auto* section = Gtk::make_managed<ConfigSection>(
      "Responsável", std::vector<Gtk::Widget*>{Gtk::make_managed<ConfigTile>(tile)});
  // The gap belongs to the inner section, so it vanishes together with it when there is no row to
  // show.
  section->set_margin_bottom(static_cast<int>(gap_));
  pack_start(*section, Gtk::PACK_SHRINK);
  // The no-show-all flag makes show_all() on this widget do nothing, so the new child is shown
  // explicitly and then the widget itself.
  section->show_all();
  show();
}

RankingsPrivacyTile::RankingsPrivacyTile(Router* router, ConfigController& controller, double scale,
                                         GuardianStatusService* service)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      router_(router),
      controller_(controller),
      scale_(scale),
      service_(service ? service : &GuardianStatusService::instance()) {
  sub_ = service_->addListener([this] {
    auto alive = lifetime_.observer();
    beforeNextFrame([this, alive] {
      if (alive) rebuild();
    });
  });
  rebuild();
}

RankingsPrivacyTile::~RankingsPrivacyTile() {
  lifetime_.invalidate();
  sub_.reset();
}

// While rankings are locked the switch is left alone at off, even if the controller's stored value
// is on. setValue() does not call the switch's callback, so nothing is saved again.
void RankingsPrivacyTile::refreshValue() {
  if (switch_ && service_->rankingsAllowed()) switch_->setValue(controller_.showInRankings());
}

void RankingsPrivacyTile::rebuild() {
  // Cleared before the children are deleted, since it points into them.
  switch_ = nullptr;
  for (auto* child : get_children()) delete child;
  const bool allowed = service_->rankingsAllowed();
  auto* sw = Gtk::make_managed<ConfigSwitch>(allowed && controller_.showInRankings(),
                                             [this, allowed](bool v) {
                                               // `allowed` is the state at build time; a status
                                               // change builds a new switch with a new handler.
                                               if (allowed) {
                                                 spawn(controller_.toggleShowInRankings(v));
                                                 return;
                                               }
                                               // Protected: the switch goes back to off and nothing
                                               // changes.
                                               auto alive = lifetime_.observer();
                                               // This runs inside the switch's own change signal,
                                               // so the move back waits a frame.
                                               beforeNextFrame([this, alive] {
                                                 if (alive && switch_) switch_->setValue(false);
                                               });
                                             });
  sw->set_name("config-switch:Aparecer em rankings");
  switch_ = sw;
  ConfigTileRow row;
  row.scale = scale_;
  row.icon = allowed ? config_icons::kWeekly : kLocked;
  row.title = "Aparecer em rankings";
  row.subtitle = allowed ? std::string("Exibir seu perfil nos rankings de XP e timer")
                         : guardianLockNote(service_->supervised());
  row.trailing = sw;
  // Only the locked row can be tapped; when rankings are allowed the switch is the sole control.
  if (!allowed)
    row.onTap = [this] {
      if (router_) router_->push(kGuardianRoute);
    };
  pack_start(*Gtk::make_managed<ConfigTile>(row), Gtk::PACK_SHRINK);
  show_all();
}

}  // namespace pexaro
