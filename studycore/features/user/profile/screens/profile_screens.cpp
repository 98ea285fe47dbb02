/*
 * Builds the own profile tab, the public profile page and the route builders that open them, the
 * editor and the follow lists. Both profile screens own a ProfileController and lend it to a
 * ProfileBody, which listens to it and switches between skeleton, error page and layout. Loads run
 * as spawned tasks whose outcome comes back as controller notices, so the screens never wait for a
 * reply themselves. A revision counter shared through ProfilePageService tells living screens to
 * refresh after the own profile was edited.
 */
#include "features/user/profile/screens/profile_screens.h"

#include <gtkmm.h>

#include "core/app/my_app.h"
#include "core/async/task.h"
#include "core/router/navigator.h"
#include "core/router/router.h"
#include "core/services/reports/report_models.h"
#include "core/widgets/custom_app_bar.h"
#include "core/widgets/interaction.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/report/report_sheet.h"
#include "core/widgets/responsive_widgets.h"
#include "features/user/profile/controllers/profile_controller.h"
#include "features/user/profile/screens/follow_list_screen.h"
#include "features/user/profile/screens/profile_edit_screen.h"
#include "features/user/profile/services/profile_page_service.h"
#include "features/user/profile/widgets/profile_layout.h"
#include "features/user/profile/widgets/shared/profile_kit.h"

namespace pexaro {

// Skeleton, error state or the layout, from the controller: a stack, so each takes the whole
// page.
class ProfileBody : public Gtk::Stack {
 public:
  ProfileBody(ProfileController& c, Router* router, std::string defaultError,
              std::function<void()> retry)
      : c_(c), router_(router), defaultError_(std::move(defaultError)), retry_(std::move(retry)) {
    set_hexpand(true);
    set_vexpand(true);
    // Only the page on show asks for room: a skeleton left behind must not stretch the tab.
    set_hhomogeneous(false);
    set_vhomogeneous(false);
    sub_ = c_.addListener([this] { update(); });
    // The skeleton has a wide and a narrow form, so crossing 700 while it is on show calls for a
    // new one: 690 to 710 rebuilds, 710 to 900 returns early. The swap waits for the next frame
    // because changing the stack's children during allocation would disturb the layout pass in
    // progress.
    signal_size_allocate().connect([this](Gtk::Allocation& a) {
      const bool wide = a.get_width() >= 700;
      if (wide == skeletonWide_ || get_visible_child_name() != "skeleton") return;
      // Several allocations may come before the frame; dropping the earlier request leaves one
      // swap.
      pending_.disconnect();
      pending_ = beforeNextFrame([this] { update(true); });
    });
    update();
  }
  // The queued swap captures this, so it must not fire once the widget is gone.
  ~ProfileBody() override { pending_.disconnect(); }
  ProfileLayout* layout() const { return layout_; }

 private:
  // gtkmm keeps a managed page taken out of its stack alive: the one replaced is destroyed (a
  // skeleton made again at each width while loading, an error page at each failed retry).
  void replace(const std::string& name, Gtk::Widget* w) {
    // Looked up before the new page is added, because both carry the same name in the stack.
    Gtk::Widget* old = get_child_by_name(name);
    if (old) remove(*old);
    add(*w, name);
    w->show_all();
    delete old;
  }
  // The order of the cases matters. Loading shows the skeleton just while there is no showcase, so
  // a refresh keeps the layout in view. An error then wins even over a showcase already held, and
  // having neither error nor showcase falls back on defaultError_.
  void update(bool resized = false) {
    if (c_.loading && !c_.showcase) {
      const bool wide = get_allocated_width() >= 700;
      // An unchanged skeleton is kept across notices. At the first call no page has this name, so
      // one is built.
      if (resized || get_visible_child_name() != "skeleton" || wide != skeletonWide_) {
        skeletonWide_ = wide;
        replace("skeleton", profileSkeleton(wide, responsiveFor(*this).scaleFactor()));
      }
      set_visible_child("skeleton");
      return;
    }
    if (c_.error || !c_.showcase) {
      replace("error", profileErrorState(c_.error.value_or(defaultError_), retry_));
      set_visible_child("error");
      return;
    }
    // Built once and then kept, so later notices and passing errors do not replace it and the
    // pointer from layout() stays the same.
    if (!layout_) {
      layout_ = Gtk::make_managed<ProfileLayout>(c_, router_);
      add(*layout_, "layout");
      layout_->show_all();
    }
    set_visible_child("layout");
    // The layout is already the visible child here, so neither page removed is the one on show.
    for (const char* stale : {"skeleton", "error"})
      if (Gtk::Widget* old = get_child_by_name(stale)) {
        remove(*old);
        delete old;
      }
  }

  ProfileController& c_;
  Router* router_;
  std::string defaultError_;
  std::function<void()> retry_;
  ProfileLayout* layout_ = nullptr;
  bool skeletonWide_ = false;
  Subscription sub_;
  sigc::connection pending_;
};

ProfileScreen::ProfileScreen(Router* router)
    : router_(router), controller_(std::make_unique<ProfileController>()) {
  set_name("profile-screen");
  body_ = Gtk::make_managed<ProfileBody>(*controller_, router_, "Erro ao carregar perfil.",
                                         [this] { spawn(controller_->loadOwnProfile()); });
  add(*body_);
  // A raised revision means the own profile changed somewhere else, such as in the editor, so the
  // data is fetched again.
  revision_ = ProfilePageService::revision().addListener([this] { spawn(controller_->refresh()); });
  spawn(controller_->loadOwnProfile());
  show_all();
}

ProfileLayout* ProfileScreen::layout() const {
  return body_->layout();
}
ProfileLayout* ProfileViewScreen::layout() const {
  return body_->layout();
}

// The revision listener goes first: a notice after dispose() would start a refresh on a finished
// controller.
ProfileScreen::~ProfileScreen() {
  revision_.reset();
  controller_->dispose();
}

// Only the step from hidden to shown revalidates. active_ starts as true, so a first
// setActive(true) adds nothing to the load the constructor began.
void ProfileScreen::setActive(bool active) {
  const bool returned = active && !active_;
  active_ = active;
  if (returned) spawn(controller_->revalidate());
}

ProfileViewScreen::ProfileViewScreen(std::string username, Router* router)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      username_(std::move(username)),
      router_(router),
      controller_(std::make_unique<ProfileController>()) {
  set_name("profile-view-screen");
  pack_start(barSlot_, Gtk::PACK_SHRINK);
  body_ = Gtk::make_managed<ProfileBody>(*controller_, router_, "Perfil não encontrado.",
                                         [this] { spawn(controller_->refresh()); });
  pack_start(*body_, Gtk::PACK_EXPAND_WIDGET);
  barWatch_ = controller_->addListener([this] { rebuildBar(); });
  // Another user's page does not reload for the own profile's changes.
  revision_ = ProfilePageService::revision().addListener([this] {
    if (controller_->showcase && controller_->showcase->isOwner) spawn(controller_->refresh());
  });
  // barKey_ starts at -1, which matches none of the keys 0 to 2, so this first call always builds
  // a bar.
  rebuildBar();
  spawn(controller_->loadProfile(username_));
  show_all();
}

ProfileViewScreen::~ProfileViewScreen() {
  revision_.reset();
  barWatch_.reset();
  controller_->dispose();
}

std::string ProfileViewScreen::title() const {
  return shownTitle_;
}

void ProfileViewScreen::report() {
  // The controller's username is preferred; the one from the route stands in until it is known.
  const std::string who = controller_->username.value_or(username_);
  showReport(*this, ReportTarget::profile(who), ReportPalette::dark());
}

void ProfileViewScreen::rebuildBar() {
  const ProfileController& c = *controller_;
  const bool shown = c.showcase && !c.loading;
  // 0: loading or failed, 1: owner, 2: someone else.
  const int key = !shown ? 0 : (c.showcase->isOwner ? 1 : 2);
  const std::string title = c.loading ? "Perfil" : "@" + c.username.value_or("");
  // The controller also notifies for changes the bar does not show. With the same key and title
  // the bar stays, and with it the state of its buttons.
  if (key == barKey_ && title == shownTitle_) return;
  barKey_ = key;
  shownTitle_ = title;
  CustomAppBarConfig bar;
  bar.title = title;
  bar.router = router_;
  bar.showAiButton = true;
  bar.featureIcon = 0xE19F;
  bar.featureColor = profile_tokens::kBrand;
  std::vector<DesktopAppBarAction> desktop;
  // The editor has no screen yet: the owner's page offers no edit action.
  if (key == 2) {
    bar.actions.push_back([this]() -> Gtk::Widget* {
      auto* b = Gtk::make_managed<Surface>();
      b->set_name("profile-report");
      b->setPadding(EdgeInsets::all(8));
      // Deferred by a frame so that the tap is fully handled before the sheet opens over the
      // button.
      b->setOnTap([this] { beforeNextFrame([this] { report(); }); });
      b->box().pack_start(*Gtk::make_managed<GlyphIcon>(0xE0D1, 20, profile_tokens::kSoft));
      OverlayHost::attachTooltip(*b, "Denunciar perfil");
      return b;
    });
    DesktopAppBarAction a;
    a.icon = 0xE0D1;
    a.label = "Denunciar";
    a.onTap = [this] { beforeNextFrame([this] { report(); }); };
    desktop.push_back(a);
  }
  bar.desktopActions = desktop;
  if (bar_) barSlot_.remove(*bar_);
  bar_ = Gtk::make_managed<CustomAppBar>(bar);
  barSlot_.pack_start(*bar_, Gtk::PACK_SHRINK);
  barSlot_.show_all();
}

void addProfileScreens(ScreenBuilders& screens) {
  screens["/eu/edit"] = [](const RouteState&) -> std::shared_ptr<RoutePage> {
    auto* screen = Gtk::make_managed<ProfileEditScreen>(&appRouter());
    auto page = std::make_shared<WidgetPage>(screen);
    // The screen gets the back request first and can hold the page while it asks about unsaved
    // edits.
    page->addBackHandler(screen, [screen] { return screen->handleBack(); });
    return page;
  };
  screens["/profile/:username"] = [](const RouteState& state) -> std::shared_ptr<RoutePage> {
    return std::make_shared<WidgetPage>(
        Gtk::make_managed<ProfileViewScreen>(state.param("username"), &appRouter()));
  };
  for (const char* type : {"seguidores", "seguindo"}) {
    // Copied into a string that the builder captures by value, because the builder runs long after
    // this loop has ended.
    const std::string kind = type;
    screens["/profile/:username/" + kind] =
        [kind](const RouteState& state) -> std::shared_ptr<RoutePage> {
      return std::make_shared<WidgetPage>(
          Gtk::make_managed<FollowListScreen>(state.param("username"), kind, &appRouter()));
    };
  }
}

}  // namespace pexaro
