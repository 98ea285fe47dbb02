/*
 * Builds the settings rows for the parts of a student's profile and, in card form, an athlete card
 * above them. The constructor draws the rows without data and spawns load, which stores a snapshot
 * and has rebuild fill the rows and card from it. A tap on a row goes through open to the router,
 * and a saved result starts load again. Deferred work tests lifetime_ before touching the section.
 */
#include "features/user/settings/widgets/academic_profile_section.h"

#include "core/log/log.h"
#include "core/motion/animation_controller.h"
#include "core/motion/frame_ticker.h"
#include "core/router/router.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_widgets.h"
#include "features/user/onboarding/widgets/athlete_card.h"
#include "features/user/settings/widgets/config_rows.h"

namespace pexaro {

namespace {

// The order here is the order of the rows. The full update is left out because rebuild places it
// itself, last in the list or in a section of its own.
constexpr ProfileUpdateSection kParts[] = {
    ProfileUpdateSection::location, ProfileUpdateSection::olympics,
    ProfileUpdateSection::experience, ProfileUpdateSection::goals,
    ProfileUpdateSection::availability};

char32_t iconOf(ProfileUpdateSection section) {
  // The full update has its own icon; any other section borrows that of its first step, so its
  // step list must not be empty.
  if (section == ProfileUpdateSection::full) return config_icons::kSparkles;
  const auto& steps = profileUpdateSteps(section);
  return OnboardingController::stepMetas()[static_cast<std::size_t>(steps.front())].icon;
}

}  // namespace

AcademicProfileSection::AcademicProfileSection(Router* router, bool cardForm, double scale)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, static_cast<int>(20 * scale)),
      router_(router),
      cardForm_(cardForm),
      scale_(scale) {
  set_name(cardForm ? "academic-profile-card" : "academic-profile-section");
  if (cardForm_) {
    auto* waiting = Gtk::make_managed<Gtk::Box>();
    waiting->set_size_request(-1, 120);
    auto* spinner = Gtk::make_managed<ArcSpinner>(28, 3, kConfigAccent);
    spinner->set_halign(Gtk::ALIGN_CENTER);
    spinner->set_valign(Gtk::ALIGN_CENTER);
    waiting->pack_start(*spinner, Gtk::PACK_EXPAND_WIDGET);
    // Starts with empty data and is kept, so rebuild can update this same widget when a snapshot
    // arrives.
    card_ = Gtk::make_managed<AthleteCard>(AthleteCardData::from({}, {}), std::nullopt);
    // As wide as the pane allows, up to 440: beside the sidebar of a 600-wide window the pane
    // is narrower than the card's usual width.
    auto* holder = Gtk::make_managed<MaxWidthBox>(*card_, 440);
    holder->set_halign(Gtk::ALIGN_START);
    waiting_ = waiting;
    cardHolder_ = holder;
    pack_start(*waiting, Gtk::PACK_SHRINK);
    pack_start(*holder, Gtk::PACK_SHRINK);
    // The ticker must exist before the animation that uses it. It is also declared first in the
    // class, so it is destroyed after the animation.
    ticks_ = std::make_unique<WidgetTickerProvider>(*this);
    fade_ = std::make_unique<AnimationController>(*ticks_, std::chrono::milliseconds(250));
    fade_->signalValue().connect([this] { cardHolder_->set_opacity(fade_->value()); });
    parts_ = Gtk::make_managed<ConfigSection>("O que dá para mudar");
    full_ = Gtk::make_managed<ConfigSection>("Completo");
    pack_start(*parts_, Gtk::PACK_SHRINK);
    pack_start(*full_, Gtk::PACK_SHRINK);
  } else {
    parts_ = Gtk::make_managed<ConfigSection>("Perfil Acadêmico");
    pack_start(*parts_, Gtk::PACK_SHRINK);
  }
  rebuild();
  show_all();
  if (cardHolder_) {
    // Hidden after show_all, which would otherwise reveal it. rebuild relies on the holder being
    // hidden to know that the fade has not started.
    cardHolder_->set_opacity(0);
    cardHolder_->hide();
    // A page that shows all it holds must not bring back the mark or show the card early.
    waiting_->set_no_show_all(true);
    cardHolder_->set_no_show_all(true);
  }
  spawn(load());
}

AcademicProfileSection::~AcademicProfileSection() {
  // Done before the members go, so pending callbacks find the section gone.
  lifetime_.invalidate();
}

Task<void> AcademicProfileSection::load() {
  auto alive = lifetime_.observer();
  try {
    ProfileSnapshot snapshot = co_await ProfileUpdateService::instance().loadSnapshot();
    if (!alive) co_return;
    snapshot_ = std::move(snapshot);
    rebuild();
  } catch (const std::exception& e) {
    debugLog("⚠️ AcademicProfileSection: {}", e.what());
  }
}

ConfigTile* AcademicProfileSection::row(ProfileUpdateSection section, const AthleteCardData* card) {
  const auto text = academicRowText(section, card);
  ConfigTileRow row;
  row.scale = scale_;
  row.icon = iconOf(section);
  row.title = text.title;
  row.subtitle = text.value;
  row.showChevron = true;
  row.onTap = [this, section] {
    // The section may be destroyed before the next frame comes, so the observer is tested there
    // and not at the tap.
    auto alive = lifetime_.observer();
    beforeNextFrame([this, alive, section] {
      if (alive) open(section);
    });
  };
  auto* tile = Gtk::make_managed<ConfigTile>(row);
  tile->set_name("academic-row:" + text.title);
  return tile;
}

void AcademicProfileSection::rebuild() {
  std::optional<AthleteCardData> card;
  if (snapshot_) card = AthleteCardData::from(snapshot_->answers, snapshot_->olympiads);
  // Points into the local card and is valid for this call only; null means no snapshot yet, and
  // the row texts are then asked for without data.
  const AthleteCardData* data = card ? &*card : nullptr;
  std::vector<Gtk::Widget*> rows;
  for (auto section : kParts) rows.push_back(row(section, data));
  if (cardForm_) {
    full_->setRows({row(ProfileUpdateSection::full, data)});
    if (card) {
      card_->update(*card, std::nullopt);
      // True for the first snapshot only. Later ones update the card in place without repeating
      // the fade.
      if (!cardHolder_->get_visible()) {
        // The progress mark gives way to the card, which fades in where it stood.
        waiting_->hide();
        cardHolder_->show();
        fade_->forward();
      }
    }
  } else {
    rows.push_back(row(ProfileUpdateSection::full, data));
  }
  parts_->setRows(std::move(rows));
}

void AcademicProfileSection::open(ProfileUpdateSection section) {
  if (!router_) return;
  auto alive = lifetime_.observer();
  router_->push("/config/update-profile", std::any(section)).then([this, alive](const std::any& r) {
    // Only a saved update changes what the rows show.
    const bool* saved = std::any_cast<bool>(&r);
    if (alive && saved && *saved) spawn(load());
  });
}

}  // namespace pexaro
