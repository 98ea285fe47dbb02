/*
 * Shows one user's followers, or the users they follow, as a lazily bound list and runs the row
 * actions against the profile services. load() fills users_, reloads the LazyList and lets
 * showState() choose between spinner, empty notice and list. Row taps come back through openRow(),
 * toggleFollow() and removeFollower(). The two follow actions mark the user in busy_, redraw that
 * one row, await the backend and then look the user up again by id, because a reload may have
 * moved or dropped the row meanwhile. The coroutines check a lifetime observer after the await
 * before they touch the screen again.
 */
#include "features/user/profile/screens/follow_list_screen.h"

#include <algorithm>

#include <gtkmm.h>

#include "core/app/profile_routes.h"
#include "core/router/router.h"
#include "core/theme/palette.h"
#include "core/user/profile_backend.h"
#include "core/user/user_avatar_widget.h"
#include "core/user/user_name_widget.h"
#include "core/widgets/canvas.h"
#include "core/widgets/custom_app_bar.h"
#include "core/widgets/interaction.h"
#include "core/widgets/lazy_list.h"
#include "core/widgets/pull_to_refresh.h"
#include "core/widgets/responsive_widgets.h"
#include "features/user/profile/services/profile_showcase_service.h"
#include "features/user/profile/widgets/shared/profile_kit.h"

namespace pexaro {

using namespace profile_tokens;

namespace {

LabelStyle rowStyle(double size, int weight, Color colour) {
  LabelStyle s;
  s.size = size;
  s.weight = weight;
  s.colour = colour;
  return s;
}

// One windowless row: avatar, name over "@user", level chip and the action pill.
class FollowRow : public Surface {
 public:
  explicit FollowRow(FollowListScreen& screen)
      : Surface(Gtk::ORIENTATION_HORIZONTAL, 12), screen_(screen) {
    set_name("follow-row");
    setPadding(EdgeInsets::symmetric(16, 10));
    setHoverable(true);
    setPainter([this](cairo_t* cr, double w, double h) {
      if (hovered()) {
        canvas::setColour(cr, kSurface);
        cairo_rectangle(cr, 0, 0, w, h - 1);
        cairo_fill(cr);
      }
      canvas::setColour(cr, kEdge);
      cairo_rectangle(cr, 16, h - 1, w - 32, 1);
      cairo_fill(cr);
    });
    // The painter picks the hover fill at draw time, so a hover change has to ask for the redraw
    // itself.
    signalHover().connect([this](bool) { queue_draw(); });
    // Reads user_ when tapped, so a row bound to another user since then opens that user.
    setOnTap([this] { screen_.openRow(user_.username); });
    setRasterCached(true);
  }

  // Binds the row to a user: the previous children go and new ones are built from the model, so
  // one row object can serve different positions. `own` leaves out the action pill, `remover`
  // turns it into the remove button, and `k` scales the avatar, the handle and the action.
  void show(const FollowUserModel& user, bool busy, bool own, bool remover, double k) {
    user_ = user;
    for (Gtk::Widget* w : box().get_children()) box().remove(*w);
    UserAvatarOptions options;
    options.showBorder = true;
    options.borderColor = kBrand;
    options.borderWidth = 2;
    auto* avatar = Gtk::make_managed<UserAvatarWidget>(user.userId, user.name, 44 * k, options);
    avatar->set_valign(Gtk::ALIGN_CENTER);
    box().pack_start(*avatar, Gtk::PACK_SHRINK);
    auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    col->set_valign(Gtk::ALIGN_CENTER);
    NameTextSettings ns;
    ns.cssClass = "title-small";
    auto* name = Gtk::make_managed<UserNameWidget>(
        user.name.empty() ? "@" + user.username : user.name, user.nameStyle, ns);
    col->pack_start(*name, Gtk::PACK_SHRINK);
    auto* handle = styledLabel("@" + user.username, rowStyle(12.5 * k, 400, kMuted));
    handle->set_ellipsize(Pango::ELLIPSIZE_END);
    handle->set_xalign(0);
    col->pack_start(*handle, Gtk::PACK_SHRINK);
    box().pack_start(*col, Gtk::PACK_EXPAND_WIDGET);
    auto* chip = Gtk::make_managed<Surface>();
    chip->setPadding(EdgeInsets::symmetric(8, 3));
    chip->set_valign(Gtk::ALIGN_CENTER);
    chip->setPainter([](cairo_t* cr, double w, double h) {
      canvas::borderedRect(cr, w, h, h / 2, kEdge, palette::kOutline);
    });
    chip->box().pack_start(
        *styledLabel("Nv. " + std::to_string(user.level), rowStyle(11, 600, kSoft)),
        Gtk::PACK_SHRINK);
    box().pack_start(*chip, Gtk::PACK_SHRINK);
    if (!own) box().pack_start(*action(busy, remover, k), Gtk::PACK_SHRINK);
    show_all_children();
    // The row is raster cached (set in the constructor), so changed content has to drop the cached
    // picture.
    invalidatePaint();
  }

 private:
  // Chooses what ends the row. A pending request shows a spinner in place of the pill, so there is
  // nothing to tap twice. `remover` wins over the follow state: on one's own followers the pill
  // reads "Remover" even for a user who is followed back. Only "Seguir" is filled.
  Gtk::Widget* action(bool busy, bool remover, double k) {
    if (busy) {
      auto* spin = Gtk::make_managed<ArcSpinner>(20 * k, 2, kBrand);
      spin->set_valign(Gtk::ALIGN_CENTER);
      spin->set_name("follow-row-busy");
      return spin;
    }
    const bool following = user_.isFollowing;
    const std::string label = remover ? "Remover" : (following ? "Seguindo" : "Seguir");
    const bool filled = !remover && !following;
    auto* pill = Gtk::make_managed<Surface>();
    pill->set_name(remover ? "follow-row-remove"
                           : (following ? "follow-row-unfollow" : "follow-row-follow"));
    pill->setPadding(EdgeInsets::symmetric(16, 7));
    pill->set_valign(Gtk::ALIGN_CENTER);
    pill->setPainter([filled](cairo_t* cr, double w, double h) {
      if (filled)
        canvas::borderedRect(cr, w, h, h / 2, kBrand, kBrand);
      else
        canvas::borderedRect(cr, w, h, h / 2, palette::kTransparent, kMuted);
    });
    pill->box().pack_start(
        *styledLabel(label, rowStyle(13 * k, 600, filled ? palette::kWhite : kSoft)),
        Gtk::PACK_SHRINK);
    // The id is copied into the handler, so the tap acts on the user this pill was built for.
    const std::string id = user_.userId;
    FollowListScreen* screen = &screen_;
    if (remover)
      pill->setOnTap([screen, id] { screen->removeFollower(id); });
    else
      pill->setOnTap([screen, id] { screen->toggleFollow(id); });
    return pill;
  }

  FollowListScreen& screen_;
  FollowUserModel user_;
};

}  // namespace

FollowListScreen::FollowListScreen(std::string username, std::string type, Router* router,
                                   Loader loader)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      username_(std::move(username)),
      type_(std::move(type)),
      router_(router),
      loader_(std::move(loader)),
      currentUserId_(profile_backend::currentUserId().value_or("")) {
  set_name("follow-list-screen");
  CustomAppBarConfig bar;
  bar.title = title();
  bar.router = router_;
  bar.showAiButton = true;
  bar.featureIcon = 0xE1A4;
  bar.featureColor = kBrand;
  auto* slot = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  slot->pack_start(*Gtk::make_managed<CustomAppBar>(bar), Gtk::PACK_SHRINK);
  pack_start(*slot, Gtk::PACK_SHRINK);

  // The list asks for a count, a blank row and the binding of row i. users_ is the only source
  // behind it, so a change there has to be reported through reload(), itemChanged() or
  // itemsRemoved().
  list_ = std::make_unique<LazyList>(
      LazyListModel{[this] { return static_cast<int>(users_.size()); },
                    [this] { return new FollowRow(*this); },
                    [this](Gtk::Widget& row, int i) {
                      const FollowUserModel& u = users_[i];
                      const double k = responsiveFor(*this).scaleFactor();
                      // Without a signed-in id no row counts as one's own. The remove pill needs
                      // both the own profile and the followers list.
                      static_cast<FollowRow&>(row).show(
                          u, busy(u.userId), !currentUserId_.empty() && u.userId == currentUserId_,
                          isOwnProfile() && type_ == "seguidores", k);
                    }},
      68);
  list_->set_name("follow-list");
  list_->setMaxContentWidth(760);
  // A pull runs the same load() as opening the screen; showState() tells the two apart by
  // refreshing().
  pull_ = std::make_unique<PullToRefresh>(
      *list_, [this] { return load(); }, kBrand);

  auto* spinner = Gtk::make_managed<ArcSpinner>(36, 3, kBrand);
  spinner->set_halign(Gtk::ALIGN_CENTER);
  spinner->set_valign(Gtk::ALIGN_CENTER);
  stack_.add(*spinner, "loading");
  auto* empty = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
  empty->set_name("follow-list-empty");
  empty->set_halign(Gtk::ALIGN_CENTER);
  empty->set_valign(Gtk::ALIGN_CENTER);
  const bool followers = type_ == "seguidores";
  auto* icon = Gtk::make_managed<GlyphIcon>(followers ? 0xE1A4 : 0xE19F, 64, kMuted);
  icon->set_halign(Gtk::ALIGN_CENTER);
  empty->pack_start(*icon, Gtk::PACK_SHRINK);
  empty->pack_start(
      *styledLabel(followers ? "Nenhum seguidor ainda." : "Não está seguindo ninguém ainda.",
                   rowStyle(15, 500, kSoft)),
      Gtk::PACK_SHRINK);
  stack_.add(*empty, "empty");
  stack_.add(*pull_, "list");
  auto* page = Gtk::make_managed<Surface>();
  page->setPainter([](cairo_t* cr, double w, double h) {
    canvas::setColour(cr, profile_tokens::kPage);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
  });
  page->box().pack_start(stack_, Gtk::PACK_EXPAND_WIDGET);
  pack_start(*page, Gtk::PACK_EXPAND_WIDGET);
  show_all();
  // GtkStack switches only to a child that is itself shown, so this has to follow show_all().
  stack_.set_visible_child("loading");
  spawn(load());
}

// Coroutines still waiting for the backend find the token invalid when they resume and return
// without using the destroyed members.
FollowListScreen::~FollowListScreen() {
  life_.invalidate();
}

std::string FollowListScreen::title() const {
  return (type_ == "seguidores" ? "Seguidores de @" : "Seguindo de @") + username_;
}

// A missing entry and a stored false both mean idle: runToggle() leaves false behind, while
// runRemove() erases the entry.
bool FollowListScreen::busy(const std::string& userId) const {
  auto it = busy_.find(userId);
  return it != busy_.end() && it->second;
}

bool FollowListScreen::isOwnProfile() const {
  // The in-memory profile's username, not the session's metadata, which a rename leaves behind.
  return !username_.empty() && username_ != "_" && ProfileRoutes::isMe(username_);
}

// Gives the current position, or -1 when the user is no longer listed. The result holds only until
// the next co_await, so both actions search again after theirs.
int FollowListScreen::indexOf(const std::string& userId) const {
  for (std::size_t i = 0; i < users_.size(); ++i)
    if (users_[i].userId == userId) return static_cast<int>(i);
  return -1;
}

// Needs pull_ and the three stack pages, which is why the constructor starts load() only after
// building them.
void FollowListScreen::showState() {
  // During a pull the list stays while it refreshes; the first load shows the spinner.
  if (loading_ && !pull_->refreshing())
    stack_.set_visible_child("loading");
  else if (!loading_)
    stack_.set_visible_child(users_.empty() ? "empty" : "list");
}

// Fetches the rows and swaps them in whole. loading_ goes up before the await so that the spinner
// shows at once, and reload() runs before showState() so that the list already knows its new rows
// when it becomes visible.
Task<void> FollowListScreen::load() {
  auto alive = life_.observer();
  loading_ = true;
  showState();
  // The route's Portuguese word becomes the service's English one; a type other than "seguidores"
  // is read as the following list.
  const std::string kind = type_ == "seguidores" ? "followers" : "following";
  // No co_await inside a conditional expression: g++ 12 miscompiles it.
  std::vector<FollowUserModel> rows;
  if (loader_)
    rows = co_await loader_(username_, kind);
  else
    rows = co_await ProfilePageService::instance().getFollowList(username_, kind);
  if (!alive) co_return;
  users_ = std::move(rows);
  loading_ = false;
  list_->reload();
  showState();
}

// Put off until just before the next frame, because opening a profile can change the page while
// the row's tap handler is still running. The router pointer and the name are copied, so the
// callback does not need this screen.
void FollowListScreen::openRow(const std::string& username) {
  if (!router_ || username.empty()) return;
  Router* router = router_;
  beforeNextFrame([router, username] { ProfileRoutes::open(*router, username); });
}

void FollowListScreen::toggleFollow(const std::string& userId) {
  if (busy(userId)) return;
  spawn(runToggle(this, life_.observer(), userId));
}

void FollowListScreen::removeFollower(const std::string& userId) {
  if (busy(userId)) return;
  spawn(runRemove(this, life_.observer(), userId));
}

// Flips one user's follow state. The direction is read before the await and reused after it: a
// followed user is sent to unfollowUser(), and on success the row becomes copyWith(false),
// whatever a reload did meanwhile. The id is taken by value, so it lives in the coroutine for as
// long as it runs.
Task<void> FollowListScreen::runToggle(FollowListScreen* self, LifetimeObserver alive,
                                       std::string userId) {
  int i = self->indexOf(userId);
  if (i < 0) co_return;
  const bool following = self->users_[i].isFollowing;
  self->busy_[userId] = true;
  self->list_->itemChanged(i);
  auto& service = ProfilePageService::instance();
  bool ok = false;
  if (following)
    ok = co_await service.unfollowUser(userId);
  else
    ok = co_await service.followUser(userId);
  if (!alive) co_return;
  i = self->indexOf(userId);
  if (ok && i >= 0) {
    self->users_[i] = self->users_[i].copyWith(!following);
    // The own document's following count changed, as after a follow on a profile.
    ProfileShowcaseService::instance().invalidateOwn();
  }
  // Cleared after a failure too, and when the row has gone, or the user would stay locked for
  // further taps.
  self->busy_[userId] = false;
  if (i >= 0) self->list_->itemChanged(i);
}

Task<void> FollowListScreen::runRemove(FollowListScreen* self, LifetimeObserver alive,
                                       std::string userId) {
  int i = self->indexOf(userId);
  if (i < 0) co_return;
  self->busy_[userId] = true;
  self->list_->itemChanged(i);
  const bool ok = co_await ProfilePageService::instance().removeFollower(userId);
  if (!alive) co_return;
  i = self->indexOf(userId);
  if (ok && i >= 0) {
    // The model shrinks before itemsRemoved(), so the count the list reads back already fits the
    // removal.
    self->users_.erase(self->users_.begin() + i);
    self->list_->itemsRemoved(i, 1);
    // This profile now has one follower fewer, so its page must not come from what was held
    // before.
    ProfilePageService::instance().invalidateProfile(self->username_);
    self->busy_.erase(userId);
    // Removing the last row switches the page to the empty notice.
    self->showState();
    co_return;
  }
  self->busy_.erase(userId);
  if (i >= 0) self->list_->itemChanged(i);
}

}  // namespace pexaro
