/*
 * Builds the page where students edit their own profile: a live preview, four tabs of cards and a
 * save bar, fed by one ProfileEditController. Controls write to the controller, its notices queue
 * onUpdate() for the next frame, and that rebuilds only the parts whose key (cardsKey(),
 * previewKey()) has changed. The name and bio fields, the counter and the cover view outlive these
 * rebuilds, so they are detached before the old widgets are deleted. Back, discard and save all
 * end in leave(), while asking_ and leaving_ keep a second question and stray messages away.
 */
#include "features/user/profile/screens/profile_edit_screen.h"

#include <atkmm/object.h>
#include <glibmm/main.h>
#include <gtkmm/adjustment.h>
#include <gtkmm/flowbox.h>
#include <gtkmm/revealer.h>
#include <gtkmm/switch.h>
#include <gtkmm/window.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/app/shell_readings.h"
#include "core/motion/app_motion.h"
#include "core/motion/frame_ticker.h"
#include "core/router/router.h"
#include "core/theme/app_theme.h"
#include "core/user/age_service.h"
#include "core/user/league_skin.h"
#include "core/user/user_avatar_widget.h"
#include "core/user/user_name_widget.h"
#include "core/utils/app_message.h"
#include "core/utils/custom_dialog.h"
#include "core/widgets/canvas.h"
#include "core/widgets/custom_app_bar.h"
#include "core/widgets/focus_ring.h"
#include "core/widgets/implicit_animations.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/look_motion.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/paint_cache.h"
#include "core/widgets/responsive_widgets.h"
#include "features/pages/liga/services/ranking_service.h"
#include "features/user/achievements/models/achievement.h"
#include "features/user/achievements/widgets/emblem_medallion.h"
#include "features/user/profile/controllers/profile_edit_controller.h"
#include "features/user/profile/cover/profile_cover_view.h"
#include "features/user/profile/cover/profile_covers.h"
#include "features/user/profile/widgets/edit/profile_edit_rules.h"
#include "features/user/profile/widgets/profile_type.h"
#include "features/user/profile/widgets/shared/profile_view_rules.h"
#include "features/user/profile/widgets/showcase/avatar_frame_ring.h"
#include "features/user/profile/widgets/showcase/showcase_editors.h"

namespace pexaro {

namespace {

namespace pe = profile_edit;

constexpr Color kEdPage{palette::kPageBackground}, kEdCard{palette::kSurface},
    kEdRaised{palette::kRaisedSurface}, kEdDivider{palette::kOutline},
    kEdSoft{palette::kSecondaryText}, kEdMuted{palette::kTertiaryText},
    kEdPurple{palette::kBrandPurple}, kEdGold{palette::kAccentGold}, kEdWhite{palette::kWhite},
    kEdOrange{palette::kStreakOrange};
constexpr char32_t kEdCheck = 0xE06C;

struct EdGroup {
  const char* label;
  char32_t icon;
};
// Indexed by tab number. tabs(), the clamp in selectTab() and the cases of groupCards() depend on
// this order and on there being four entries.
constexpr EdGroup kEdGroups[] = {
    {"Visual", 0xE1DD}, {"Sobre", 0xE19F}, {"Vitrine", 0xE373}, {"Privacidade", 0xE10B}};

Color onAccent(Color accent) {
  return profile_view::labelOn(accent);
}

// A button shell holding one line of text, returned without a parent or a tap handler. Callers may
// replace its padding or painter, as the option chips do to animate their fill.
Surface* pill(const Responsive& r, const std::string& text, Color fill, Color border, Color ink,
              double size = 13, int weight = 600) {
  auto* s = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 6);
  s->setPadding(EdgeInsets::symmetric(r.space(14), r.space(8)));
  s->setPainter([fill, border](cairo_t* cr, double w, double h) {
    canvas::borderedRect(cr, w, h, 8, fill, border);
  });
  s->box().pack_start(*styledLabel(text, {r.text(size), weight, ink}), Gtk::PACK_SHRINK);
  s->setCursorName("pointer");
  return s;
}

Gtk::Widget* sectionLabel(const Responsive& r, const std::string& text) {
  return styledLabel(text, {r.text(14), 600, kEdWhite, -0.2});
}

int px(double v) {
  return static_cast<int>(std::lround(v));
}

// A wrapping row: children flow left to right and onto new lines.
Gtk::FlowBox* flow(int gap) {
  auto* f = Gtk::make_managed<Gtk::FlowBox>();
  f->set_selection_mode(Gtk::SELECTION_NONE);
  f->set_column_spacing(gap);
  f->set_row_spacing(gap);
  f->set_homogeneous(false);
  // GtkFlowBox stops at seven children per line by default; thirty lets the width decide instead.
  // The cover and frame grids lower it again to their own column count.
  f->set_max_children_per_line(30);
  f->set_activate_on_single_click(false);
  f->set_halign(Gtk::ALIGN_FILL);
  f->set_hexpand(true);
  return f;
}

void addToFlow(Gtk::FlowBox& f, Gtk::Widget& w) {
  f.add(w);
  // The flow box wraps what it is given in a FlowBoxChild that can take the focus itself.
  // Switching that off avoids an extra Tab stop before the item's own.
  if (auto* child = dynamic_cast<Gtk::FlowBoxChild*>(w.get_parent())) child->set_can_focus(false);
}

// The avatar in a frame: the chosen one, or each of the picker's.
Gtk::Widget* framedAvatar(const ProfileEditController& c, const std::string& name, double size,
                          Color accent, std::optional<AvatarFrame> frame = std::nullopt) {
  // The controller's values are copied in once. A later change of avatar, XP, level or frame shows
  // only after a rebuild, which is why cardsKey() and previewKey() contain them.
  auto* a = Gtk::make_managed<AvatarFrameRing>(c.userId, name, c.avatarConfig, c.xp, c.level, size,
                                               accent, frame.value_or(c.frame));
  a->set_halign(Gtk::ALIGN_CENTER);
  a->set_valign(Gtk::ALIGN_CENTER);
  return a;
}

// A cover at rest drawn once per key, accent, size and scale (thumbnails and the compact bar).
void paintCoverAtRest(cairo_t* cr, double w, double h, const std::string& key, Color accent,
                      std::optional<double> avatarX) {
  // Rounded up, so that the cached image also covers a fractional last pixel. A width or height of
  // zero has nothing to draw and makes no cache entry.
  const int iw = static_cast<int>(std::ceil(w)), ih = static_cast<int>(std::ceil(h));
  if (iw <= 0 || ih <= 0) return;
  // What shapes the picture goes into this key, apart from the device scale, which is passed on
  // its own. An input added to the painter has to be added here too, or an image made for another
  // value would be drawn. An absent avatarX is written "-", which keeps it apart from position 0.
  const std::string cacheKey = "profile-cover|" + key + "|" + accent.hexRgb() + "|" +
                               (avatarX ? std::to_string(*avatarX) : "-") + "|" +
                               std::to_string(iw) + "x" + std::to_string(ih);
  paintcache::paintImage(
      cr, cacheKey, 0, 0, iw, ih, paintcache::deviceScaleOf(cr), [&](cairo_t* c) {
        ProfileCoverPainter(ProfileCovers::resolve(key),
                            ProfileCoverSpec(accent, 1, avatarX.value_or(0)), avatarX)
            .paint(c, iw, ih);
      });
}

// The narrow layout's collapsing header: as tall as it is given, its content laid out at the
// full height from the top and cut at its bottom edge (its own window clips it), so the preview
// keeps its size while the header shrinks.
class EdCollapsingHeader : public Gtk::EventBox {
 public:
  EdCollapsingHeader() {
    set_name("profile-edit-header-box");
    // The child is laid out taller than the box, and the box's own window is what cuts it off.
    // That window also receives the pointer's events, so it has to ask for the scroll ones.
    set_visible_window(true);
    add_events(Gdk::SCROLL_MASK | Gdk::SMOOTH_SCROLL_MASK);
  }
  // `extent` is the visible height, `full` the height the child is laid out at. This runs with
  // each scroll step, so values that round to the ones already held cause no new layout: 120.4
  // after 120.3 is still 120.
  void setExtents(double extent, double full) {
    const int e = static_cast<int>(std::lround(extent)), f = static_cast<int>(std::lround(full));
    if (e == extent_ && f == full_) return;
    extent_ = e;
    full_ = f;
    queue_resize();
  }

 protected:
  Gtk::SizeRequestMode get_request_mode_vfunc() const override {
    return Gtk::SIZE_REQUEST_HEIGHT_FOR_WIDTH;
  }
  void get_preferred_width_vfunc(int& minimum, int& natural) const override {
    minimum = natural = 0;
    if (auto* c = get_child(); c && c->get_visible()) c->get_preferred_width(minimum, natural);
  }
  // The height is extent_ alone. Asking the child would hold the header open at its full size and
  // nothing could collapse.
  void get_preferred_height_vfunc(int& minimum, int& natural) const override {
    minimum = natural = extent_;
  }
  void get_preferred_height_for_width_vfunc(int, int& minimum, int& natural) const override {
    minimum = natural = extent_;
  }
  // Does the allocation itself, since the base class would squeeze the child into the visible
  // height. With an extent of 100, a full height of 300 and a child minimum of 280, the box is 100
  // tall and the child 300, so its lower 200 pixels are cut. The child starts at 0,0 because its
  // coordinates are relative to the box's own window.
  void on_size_allocate(Gtk::Allocation& a) override {
    set_allocation(a);
    if (get_realized())
      get_window()->move_resize(a.get_x(), a.get_y(), a.get_width(), a.get_height());
    auto* c = get_child();
    if (!c || !c->get_visible()) return;
    int minimum = 0, natural = 0;
    c->get_preferred_height_for_width(a.get_width(), minimum, natural);
    Gtk::Allocation inside(0, 0, a.get_width(), std::max({full_, a.get_height(), minimum}));
    c->size_allocate(inside);
  }
  // Painted opaque first, as the cards scroll past underneath the pinned header.
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    canvas::setColour(cr->cobj(), kEdPage);
    cr->paint();
    return Gtk::EventBox::on_draw(cr);
  }

 private:
  // Until updateHeader() brings real values, the header asks for its collapsed height.
  int extent_ = static_cast<int>(pe::kHeaderCollapsed), full_ = 0;
};

}  // namespace

// The lasting fields and their handlers come first, because rebuildBody() and the cards place
// them. The bars and the body are then built from the controller as it stands, and loadAll()
// starts last and builds the body again with the loaded values.
ProfileEditScreen::ProfileEditScreen(Router* router)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      router_(router),
      controller_(std::make_unique<ProfileEditController>()) {
  set_name("profile-edit-screen");
  appBarSlot_.set_orientation(Gtk::ORIENTATION_VERTICAL);
  name_.set_name("profile-edit-name");
  name_.set_placeholder_text("Seu nome");
  name_.set_max_length(50);
  name_.set_hexpand(true);
  bio_.set_name("profile-edit-bio");
  bio_.set_wrap_mode(Gtk::WRAP_WORD_CHAR);
  // A short paragraph: Tab moves on to the next control rather than typing a tab.
  bio_.set_accepts_tab(false);
  bio_.set_left_margin(10);
  bio_.set_right_margin(10);
  bio_.set_top_margin(8);
  bio_.set_bottom_margin(8);
  bioCount_.set_xalign(1);
  applyLabelStyle(bioCount_, {11, 400, kEdMuted});
  bioHint_.set_text("Conte um pouco sobre você...");
  applyLabelStyle(bioHint_, {14, 400, kEdMuted});
  bioHint_.set_halign(Gtk::ALIGN_START);
  bioHint_.set_valign(Gtk::ALIGN_START);
  bioHint_.set_margin_start(12);
  bioHint_.set_margin_top(8);
  bioHint_.set_name("profile-edit-bio-hint");
  // show_all() runs after each rebuild and would bring the hint back over typed text. With this
  // set, only set_visible() decides whether it shows.
  bioHint_.set_no_show_all(true);
  // Up to three lines show; a longer bio scrolls inside the field.
  bioScroll_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  bioScroll_.set_propagate_natural_height(true);
  {
    // Measures three lines in the field's own font instead of fixing a height. Minimum and maximum
    // are then the same, so the field neither grows nor shrinks while typing. With lines of 17
    // pixels that is 51 + 8 + 8 = 67.
    auto layout = bio_.create_pango_layout("X\nX\nX");
    int lw = 0, lh = 0;
    layout->get_pixel_size(lw, lh);
    const int threeLines = lh + bio_.get_top_margin() + bio_.get_bottom_margin();
    bioScroll_.set_min_content_height(threeLines);
    bioScroll_.set_max_content_height(threeLines);
  }
  bioScroll_.add(bio_);
  // The focus edge is painted by the Surface around the field, which does not notice the field's
  // focus by itself. The nearest one is looked up at each event, because identityBlock() makes a
  // new frame at each rebuild. Returning false lets GTK go on with its own focus handling.
  auto redrawFrame = [this](GdkEventFocus*) {
    for (Gtk::Widget* w = bioBox_.get_parent(); w; w = w->get_parent())
      if (dynamic_cast<Surface*>(w)) {
        w->queue_draw();
        break;
      }
    return false;
  };
  bio_.signal_focus_in_event().connect(redrawFrame);
  bio_.signal_focus_out_event().connect(redrawFrame);
  bioBox_.add(bioScroll_);
  bioBox_.add_overlay(bioHint_);
  // A click on the hint falls through to the text field below it.
  bioBox_.set_overlay_pass_through(bioHint_, true);
  nameChanged_ = name_.signal_changed().connect([this] { onTyped(); });
  bioChanged_ = bio_.get_buffer()->signal_changed().connect([this] {
    auto buffer = bio_.get_buffer();
    // Counts characters and not bytes, so an accented letter is one. The cut is made at the end of
    // the text wherever the new part went in: 170 characters lose their last 20.
    if (buffer->get_char_count() > 150) {
      // At most 150 characters: whatever goes past (a paste) is cut.
      buffer->erase(buffer->get_iter_at_offset(150), buffer->end());
      // The erase has already sent this signal again with 150 characters, and that inner call
      // updated the hint and the counter.
      return;
    }
    bioHint_.set_visible(buffer->get_char_count() == 0);
    onTyped();
  });
  subscription_ = controller_->addListener([this] { onUpdate(); });
  pack_start(appBarSlot_, Gtk::PACK_SHRINK);
  pack_start(body_, Gtk::PACK_EXPAND_WIDGET);
  rebuildAppBar();
  rebuildBody();
  show_all_children();
  spawn(loadAll());
}

// Closes the ways back into the screen before its members go: the token for coroutines and queued
// frames, the pending update, the two field signals, and the listener before the controller is
// disposed of.
ProfileEditScreen::~ProfileEditScreen() {
  lifetime_.invalidate();
  updatePending_.disconnect();
  nameChanged_.disconnect();
  bioChanged_.disconnect();
  subscription_.reset();
  controller_->dispose();
}

std::string ProfileEditScreen::bioText() const {
  return bio_.get_buffer()->get_text();
}

// The controller loads while the spinner page stands; the observer covers the screen being closed
// during the wait.
Task<void> ProfileEditScreen::loadAll() {
  const auto alive = lifetime_.observer();
  co_await controller_->load();
  if (!alive) co_return;
  // Both writes fire onTyped() just as typing does, and the first one runs while the bio field
  // still holds its former text and copies that into bioDraft. The draft is therefore set from the
  // loaded bio once both fields are filled.
  name_.set_text(controller_->name);
  bio_.get_buffer()->set_text(controller_->bio);
  controller_->bioDraft = controller_->bio;
  rebuildAppBar();
  rebuildBody();
}

// Follows the window. Crossing kWideFrom changes the arrangement and needs the whole body rebuilt,
// while a new scale within the same arrangement needs only new cards. Both wait for
// beforeNextFrame(), since replacing children in the middle of an allocation would disturb the
// layout that is running.
void ProfileEditScreen::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::Box::on_size_allocate(allocation);
  const bool wide = allocation.get_width() >= pe::kWideFrom;
  // A window of another width class scales the cards' sizes anew.
  const double scale = responsiveFor(*this).scaleFactor();
  // Before the next frame: at idle a busy machine runs it behind frames, long after the load
  // that the rebuild would then throw away.
  if (sized_ && wide == wide_ && scale != scale_) {
    // Stored now and not in the callback, so further allocations at this scale do not queue the
    // same rebuild again.
    scale_ = scale;
    const auto alive = lifetime_.observer();
    beforeNextFrame([this, alive] {
      if (alive) rebuildCards();
    });
    return;
  }
  scale_ = scale;
  if (sized_ && wide == wide_) return;
  // The first allocation gets past the check above whatever the width, because the constructor
  // built the body before a width was known.
  sized_ = true;
  wide_ = wide;
  const auto alive = lifetime_.observer();
  beforeNextFrame([this, alive] {
    if (alive) rebuildBody();
  });
}

// Runs for each change in the name or the bio. The cards are left alone, since one of them holds
// the field being typed in; preview, save bar and app bar follow the text.
void ProfileEditScreen::onTyped() {
  // Handed over first, before the save bar and the app bar ask the controller whether anything is
  // unsaved.
  controller_->bioDraft = bioText();
  bioCount_.set_text(std::to_string(bio_.get_buffer()->get_char_count()) + "/150");
  if (previewKey() != previewShown_) rebuildPreview();
  updateSaveBar();
  rebuildAppBar();
}

void ProfileEditScreen::onUpdate() {
  // Never inside the handler of a control about to be replaced, and before the next frame, so
  // nothing shows half built; notices that come together make one rebuild.
  if (updateQueued_) return;
  updateQueued_ = true;
  const auto alive = lifetime_.observer();
  updatePending_ = beforeNextFrame([this, alive] {
    if (!alive) return;
    // A notice sent by the rebuild itself queues the next one.
    updateQueued_ = false;
    rebuildAppBar();
    // Without cards_ the spinner page is still up, so the first notice after loading builds the
    // whole body. From then on each part is compared with the key it was last built from.
    if (!cards_ && !controller_->loading)
      rebuildBody();
    else if (cards_) {
      // A late notice (the load's own, a reloaded showcase, the same numbers again) often changes
      // nothing shown: the parts it leaves the same keep their widgets, their layout and the keys.
      if (cardsKey() != cardsShown_) rebuildCards();
      if (previewKey() != previewShown_) rebuildPreview();
      updateSaveBar();
    }
    // save() and a confirmed way out raise this flag. save() reports its own outcome, so the
    // messages stay in the controller for it and are not shown twice.
    if (leaving_) return;
    // Copied out before clearMessages(), so the toasts below do not read what was just cleared.
    const auto success = controller_->success, error = controller_->error;
    if (!success && !error) return;
    controller_->clearMessages();
    if (success) AppMessage::success(*this, *success);
    if (error) AppMessage::error(*this, *error);
  });
}

// Switches the group of cards. An index outside 0 to 3 is moved to the nearest end, and picking
// the open tab again changes nothing, so its scroll position stays. The position of the tab being
// left is stored before rebuildCards() replaces its content; a tab opened for the first time
// starts at 0.
void ProfileEditScreen::selectTab(int index) {
  index = std::clamp(index, 0, 3);
  if (index == tab_) return;
  if (cardScroll_) tabScroll_[tab_] = cardScroll_->get_vadjustment()->get_value();
  tab_ = index;
  rebuildCards();
  // Each group comes back where it was left; its cards reach their height in the next layout.
  auto it = tabScroll_.find(index);
  pendingScroll_ = it != tabScroll_.end() ? it->second : 0.0;
  restoreTabScroll();
}

// Runs right after the switch and again when the scroll range changes, until the column is tall
// enough. To reach 400 with an upper end of 600 and a page of 500, the reach is 100: it scrolls to
// 100 and keeps 400 pending. Once the upper end is 1000, the reach is 500, 400 is set and the wish
// is dropped, so later layouts leave the student's own scrolling alone.
void ProfileEditScreen::restoreTabScroll() {
  if (!cardScroll_ || !pendingScroll_) return;
  auto adj = cardScroll_->get_vadjustment();
  const double reach = adj->get_upper() - adj->get_page_size();
  adj->set_value(std::clamp(*pendingScroll_, 0.0, std::max(0.0, reach)));
  if (reach >= *pendingScroll_) pendingScroll_.reset();
}

// Returns true on each path, as the screen deals with the back press itself. While the question is
// open a further press is swallowed; with nothing unsaved the page closes at once; otherwise
// discard() asks first.
bool ProfileEditScreen::handleBack() {
  if (asking_) return true;
  if (!controller_->isDirty()) {
    leaving_ = true;
    leave();
    return true;
  }
  spawn(discard());
  return true;
}

// A page with nothing beneath it to pop, such as one opened by its address, goes to the own tab
// instead. Without a router nothing happens.
void ProfileEditScreen::leave() {
  if (!router_) return;
  if (router_->canPop())
    router_->pop();
  else
    router_->go("/eu");
}

// Resolves to true when the page may close. With nothing unsaved it answers without a dialog; a
// screen destroyed while the dialog was open counts as no.
Task<bool> ProfileEditScreen::confirmDiscard() {
  if (!controller_->isDirty()) co_return true;
  const auto alive = lifetime_.observer();
  // Keeps handleBack() from opening a second dialog over this one.
  asking_ = true;
  CustomDialogConfig config;
  config.icon = 0xE2A1;
  config.iconColor = palette::kWarning;
  config.title = "Descartar alterações?";
  config.subtitle =
      "Você mexeu no perfil e ainda não salvou. Se sair agora, volta tudo como estava.";
  config.primaryAction = DialogAction::returning("Continuar editando", std::any(false));
  config.secondaryAction = DialogAction::returning("Descartar", std::any(true), 0, true);
  std::any answer = co_await CustomDialog::show(*this, std::move(config));
  if (!alive) co_return false;
  asking_ = false;
  // The type is tested before the cast, so an answer that holds no bool, an empty one included,
  // means staying on the page and not an exception.
  co_return answer.type() == typeid(bool) && std::any_cast<bool>(answer);
}

// Edits are not rolled back in the controller: they go away with the screen that owns it. leaving_
// rises only after a yes, so "Continuar editando" leaves messages working as before.
Task<void> ProfileEditScreen::discard() {
  const auto alive = lifetime_.observer();
  const bool yes = co_await confirmDiscard();
  if (!alive || !yes) co_return;
  leaving_ = true;
  leave();
}

// Saves everything and closes the page on success. leaving_ is raised before the await because the
// controller's notices during the save would otherwise make onUpdate() show the same message;
// after a failure it is lowered again so that later messages come through.
Task<void> ProfileEditScreen::save() {
  const auto alive = lifetime_.observer();
  leaving_ = true;
  controller_->bioDraft = bioText();
  const bool ok = co_await controller_->saveAll();
  if (!alive) co_return;
  if (ok) {
    controller_->clearMessages();
    // The toast belongs to the window, so it outlives this page.
    AppMessage::success(*this, "Perfil salvo");
    leave();
    co_return;
  }
  leaving_ = false;
  if (controller_->error) {
    // Copied, because clearMessages() runs before the text is shown.
    const std::string message = *controller_->error;
    controller_->clearMessages();
    AppMessage::error(*this, message);
  }
  rebuildAppBar();
  updateSaveBar();
}

// Called at each keystroke, so it first packs what the bar depends on into a few bits and returns
// when they are the same: loading is 1, saving 2, savable 4. An edited page at rest gives 4.
// During the save canSave is false, so the key is 2 and the spinner replaces the check.
void ProfileEditScreen::rebuildAppBar() {
  const ProfileEditController& c = *controller_;
  const bool canSave = !c.loading && !c.saving && c.isDirty();
  const int key = (c.loading ? 1 : 0) | (c.saving ? 2 : 0) | (canSave ? 4 : 0);
  if (key == barKey_) return;
  barKey_ = key;
  CustomAppBarConfig bar;
  bar.title = "Editar Perfil";
  bar.featureIcon = 0xE1F9;
  bar.featureColor = kEdPurple;
  bar.showAiButton = true;
  bar.router = router_;
  // The bar's back buttons go through handleBack() too, so unsaved edits are asked about however
  // the page is left.
  bar.onBack = [this] { handleBack(); };
  bar.onDesktopBack = [this] { handleBack(); };
  if (!c.loading) {
    DesktopAppBarAction saveAction;
    saveAction.icon = kEdCheck;
    saveAction.label = "Salvar";
    saveAction.busy = c.saving;
    // With nothing to save the action stays in the bar but has no handler to run.
    if (canSave) saveAction.onTap = [this] { spawn(save()); };
    bar.desktopActions = std::vector<DesktopAppBarAction>{saveAction};
    const bool saving = c.saving;
    // The app bar calls this builder when it makes its actions, so the two states are copied in
    // and match the key this configuration was made for.
    bar.actions.push_back([this, saving, canSave]() -> Gtk::Widget* {
      if (saving) {
        auto* spin = Gtk::make_managed<ArcSpinner>(20, 2, kEdPurple);
        spin->set_valign(Gtk::ALIGN_CENTER);
        spin->set_margin_start(10);
        spin->set_margin_end(10);
        return spin;
      }
      auto* b = Gtk::make_managed<Surface>();
      b->set_name("profile-edit-save-icon");
      b->setPadding(EdgeInsets::all(8));
      b->set_valign(Gtk::ALIGN_CENTER);
      b->box().pack_start(*Gtk::make_managed<GlyphIcon>(kEdCheck, 22, canSave ? kEdGold : kEdMuted),
                          Gtk::PACK_SHRINK);
      OverlayHost::attachTooltip(*b, canSave ? "Salvar" : "Nada para salvar");
      if (canSave) {
        b->setOnTap([this] { spawn(save()); });
        b->setCursorName("pointer");
      }
      b->setEnabled(canSave);
      return b;
    });
  }
  // Only the first call creates the bar. Later ones hand the same widget a new configuration, so
  // its place in the slot does not change.
  if (appBar_) {
    appBar_->setConfig(std::move(bar));
    return;
  }
  appBar_ = Gtk::make_managed<CustomAppBar>(std::move(bar));
  appBarSlot_.pack_start(*appBar_, Gtk::PACK_SHRINK);
  appBar_->show_all();
}

// Tears down what lies below the app bar and builds it again, either as the spinner page or in the
// wide or narrow arrangement. It runs when loading ends and when the width class changes. The
// focus path is noted before the teardown and restored once the new tree is filled.
void ProfileEditScreen::rebuildBody() {
  const std::vector<std::string> focus = focusPathIn(*this);
  // These widgets belong to the screen and return in the new tree, so they have to leave the old
  // containers before those are deleted below.
  if (name_.get_parent()) name_.get_parent()->remove(name_);
  if (bioBox_.get_parent()) bioBox_.get_parent()->remove(bioBox_);
  if (bioCount_.get_parent()) bioCount_.get_parent()->remove(bioCount_);
  if (previewCover_ && previewCover_->get_parent())
    previewCover_->get_parent()->remove(*previewCover_);
  for (auto* child : body_.get_children()) {
    static_cast<Gtk::Container&>(body_).remove(*child);
    // On removal gtkmm takes an extra reference on a managed child so that it can be added
    // elsewhere. Without this delete the old page would never be freed.
    delete child;
  }
  // The pointers into the old tree are cleared together. A null one tells rebuildCards(),
  // rebuildPreview(), updateHeader() and updateSaveBar() that their part does not exist, so they
  // return early while the spinner shows.
  cards_ = nullptr;
  previewSlot_ = tabsSlot_ = nullptr;
  saveBar_ = nullptr;
  saveBarSlide_ = nullptr;
  saveBarBox_ = nullptr;
  header_ = nullptr;
  headerBox_ = nullptr;
  headerLayers_ = nullptr;
  headerSpacer_ = nullptr;
  headerPreview_ = headerBar_ = nullptr;
  cardScroll_ = nullptr;
  auto* page = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 0);
  page->setPainter([](cairo_t* cr, double, double) {
    canvas::setColour(cr, kEdPage);
    cairo_paint(cr);
  });
  body_.add(*page);
  // Leaves with cards_ still null, which is how onUpdate() later knows that the real body is yet
  // to be built.
  if (controller_->loading) {
    auto* spin = Gtk::make_managed<ArcSpinner>(36, 3, kEdPurple);
    spin->set_name("profile-edit-loading");
    spin->set_halign(Gtk::ALIGN_CENTER);
    spin->set_valign(Gtk::ALIGN_CENTER);
    page->box().pack_start(*spin, Gtk::PACK_EXPAND_WIDGET);
    body_.show_all();
    return;
  }
  cards_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL,
                                       px(responsiveFor(*this).space(wide_ ? 20 : 16)));
  cards_->set_name("profile-edit-cards");
  previewSlot_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  tabsSlot_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  cardScroll_ = Gtk::make_managed<Gtk::ScrolledWindow>();
  cardScroll_->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  cardScroll_->set_name("profile-edit-scroll");
  // The range changes when a layout gives the column its new height; that is when a pending scroll
  // position can be reached.
  cardScroll_->get_vadjustment()->signal_changed().connect([this] { restoreTabScroll(); });
  if (wide_) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
    auto* left = Gtk::make_managed<Gtk::ScrolledWindow>();
    left->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    left->set_size_request(360, -1);
    previewSlot_->set_margin_start(20);
    previewSlot_->set_margin_end(12);
    previewSlot_->set_margin_top(20);
    previewSlot_->set_margin_bottom(20);
    left->add(*previewSlot_);
    row->pack_start(*left, Gtk::PACK_SHRINK);
    auto* right = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    tabsSlot_->set_margin_top(20);
    tabsSlot_->set_margin_bottom(14);
    tabsSlot_->set_margin_start(8);
    tabsSlot_->set_halign(Gtk::ALIGN_START);
    right->pack_start(*tabsSlot_, Gtk::PACK_SHRINK);
    // The room right of the 360 pixel preview, less 40 for margins, at least 300 and at most 760.
    // A window of 1000 gives 600; one of 1400 would give 1000 and is held at 760.
    const int avail = std::max(300, get_allocated_width() - 360 - 40);
    cards_->set_size_request(std::min(760, avail), -1);
    cards_->set_halign(Gtk::ALIGN_START);
    cards_->set_margin_start(8);
    cardScroll_->add(*cards_);
    right->pack_start(*cardScroll_, Gtk::PACK_EXPAND_WIDGET);
    row->pack_start(*right, Gtk::PACK_EXPAND_WIDGET);
    page->box().pack_start(*row, Gtk::PACK_EXPAND_WIDGET);
  } else {
    // The column scrolls under a pinned header that shrinks with the scroll, the preview cut at
    // its bottom and fading into the compact bar, and under the tab strip pinned below it. The
    // column opens with room for both, so its first card starts under the tabs.
    header_ = Gtk::make_managed<Gtk::Overlay>();
    header_->set_name("profile-edit-header");
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    // Stays empty here: rebuildPreview() gives it the height of the open header plus the tab
    // strip.
    headerSpacer_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    column->pack_start(*headerSpacer_, Gtk::PACK_SHRINK);
    cards_->set_margin_start(16);
    cards_->set_margin_end(16);
    column->pack_start(*cards_, Gtk::PACK_SHRINK);
    cardScroll_->add(*column);
    header_->add(*cardScroll_);
    auto* pinned = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    // Aligned to the top, so the pinned part is only as tall as its content and the pointer still
    // reaches the cards below it.
    pinned->set_valign(Gtk::ALIGN_START);
    auto* box = Gtk::make_managed<EdCollapsingHeader>();
    // Kept under its base type, because the header class is local to this source; updateHeader()
    // casts it back.
    headerBox_ = box;
    headerLayers_ = Gtk::make_managed<Gtk::Overlay>();
    previewSlot_->set_margin_start(16);
    previewSlot_->set_margin_end(16);
    previewSlot_->set_margin_top(16);
    previewSlot_->set_valign(Gtk::ALIGN_START);
    headerPreview_ = previewSlot_;
    headerLayers_->add(*previewSlot_);
    box->add(*headerLayers_);
    pinned->pack_start(*box, Gtk::PACK_SHRINK);
    auto* tabsHeader = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 0);
    tabsHeader->set_name("profile-edit-tabs-header");
    // Opaque like the header above it, since the cards pass beneath the strip as well.
    tabsHeader->setPainter([](cairo_t* cr, double, double) {
      canvas::setColour(cr, kEdPage);
      cairo_paint(cr);
    });
    tabsHeader->set_size_request(-1, static_cast<int>(pe::kTabsHeader));
    tabsSlot_->set_margin_start(16);
    tabsSlot_->set_margin_end(16);
    tabsSlot_->set_valign(Gtk::ALIGN_CENTER);
    tabsHeader->box().set_center_widget(*tabsSlot_);
    pinned->pack_start(*tabsHeader, Gtk::PACK_SHRINK);
    header_->add_overlay(*pinned);
    tabLayersFirst(*header_);
    // A wheel over the pinned part scrolls the column, as it would over the cards.
    header_->add_events(Gdk::SCROLL_MASK | Gdk::SMOOTH_SCROLL_MASK);
    header_->signal_scroll_event().connect([this](GdkEventScroll* e) { return scrollColumn(e); });
    page->box().pack_start(*header_, Gtk::PACK_EXPAND_WIDGET);
    // The header's height and the fade between its two layers both follow from the scroll offset,
    // so a new value is all that drives them.
    cardScroll_->get_vadjustment()->signal_value_changed().connect([this] { updateHeader(); });
  }
  // The bar slides up from the bottom edge and fades in while anything is unsaved, and slides
  // down by 1.3 of its height and fades out after, letting the pointer through.
  auto* bar = Gtk::make_managed<AnimatedOpacity>(profile_motion::kSaveBarFade, 0.0, curves::linear);
  bar->set_name("profile-edit-save-bar-slot");
  bar->set_valign(Gtk::ALIGN_END);
  bar->set_halign(Gtk::ALIGN_CENTER);
  auto* slide =
      Gtk::make_managed<AnimatedSlide>(profile_motion::kSaveBarSlide, curves::easeOutCubic);
  // Starts out of view; the updateSaveBar() call below brings it in if there are unsaved edits.
  slide->setOffset(0, 1.3);
  saveBarBox_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  slide->add(*saveBarBox_);
  bar->add(*slide);
  saveBar_ = bar;
  saveBarSlide_ = slide;
  body_.add_overlay(*bar);
  // The slot overlays the page even while nothing shows in it, so it lets clicks through until
  // updateSaveBar() finds something unsaved.
  body_.set_overlay_pass_through(*bar, true);
  body_.show_all();
  // The empty slots are filled by the same methods that later updates use. rebuildPreview() also
  // sizes the collapsing header and its spacer, so it needs the slots above to exist.
  rebuildCards();
  rebuildPreview();
  updateSaveBar();
  if (!focus.empty()) restoreFocus(*this, focus);
}

// Turns the scroll offset into a header height and one opacity each for the preview and the
// compact bar. It runs on scrolling and after each preview rebuild. The wide arrangement has no
// header_, so there it returns at once.
void ProfileEditScreen::updateHeader() {
  if (!header_ || !cardScroll_ || !headerBox_ || !headerLayers_) return;
  const double s = cardScroll_->get_vadjustment()->get_value();
  const pe::HeaderLayers l = pe::headerLayers(s, headerFull_);
  static_cast<EdCollapsingHeader*>(headerBox_)->setExtents(l.extent, headerFull_);
  // Only the layers that show are drawn.
  if (headerPreview_) {
    headerPreview_->set_opacity(l.expanded);
    // An invisible layer at opacity 0 would still be mapped and could catch clicks, so it is taken
    // out of the display as well. The test keeps scroll steps that change nothing from touching
    // the mapping.
    if (headerPreview_->get_child_visible() != (l.expanded > 0))
      headerPreview_->set_child_visible(l.expanded > 0);
  }
  // The compact bar is made when it first begins to show and deleted once it has faded out, so an
  // open header carries no hidden copy of the preview.
  if (l.compact > 0 && !headerBar_) {
    headerBar_ = compactBar();
    headerLayers_->add_overlay(*headerBar_);
    headerBar_->show_all();
  } else if (l.compact <= 0 && headerBar_) {
    static_cast<Gtk::Container*>(headerLayers_)->remove(*headerBar_);
    // Deleted by hand after the removal, as removing a managed widget alone does not free it.
    delete headerBar_;
    headerBar_ = nullptr;
  }
  if (headerBar_) headerBar_->set_opacity(l.compact);
}

// Moves the cards when the wheel turns over the pinned header. Up and down count as one whole
// notch and smooth scrolling brings its own fraction; a sideways event returns false, so it is
// passed on.
bool ProfileEditScreen::scrollColumn(GdkEventScroll* e) {
  if (!cardScroll_) return false;
  double dy = 0;
  if (e->direction == GDK_SCROLL_UP)
    dy = -1;
  else if (e->direction == GDK_SCROLL_DOWN)
    dy = 1;
  else if (e->direction == GDK_SCROLL_SMOOTH)
    dy = e->delta_y;
  else
    return false;
  // The step a wheel notch takes in a scrolled window.
  auto adj = cardScroll_->get_vadjustment();
  // Grows more slowly than the window: 512 visible pixels give 64 per notch, 1000 give 100.
  const double step = std::pow(adj->get_page_size(), 2.0 / 3.0);
  // When the content is shorter than the page, upper minus page size falls below the lower end,
  // and std::clamp is undefined for a range that runs backwards. The inner max prevents that.
  adj->set_value(std::clamp(adj->get_value() + dy * step, adj->get_lower(),
                            std::max(adj->get_lower(), adj->get_upper() - adj->get_page_size())));
  return true;
}

// Shows, refreshes or hides the bar according to isDirty(). It returns early while the body is a
// spinner, when the bar does not exist.
void ProfileEditScreen::updateSaveBar() {
  if (!saveBar_ || !saveBarBox_) return;
  const ProfileEditController& c = *controller_;
  const bool dirty = c.isDirty();
  // With the bar up, the column gets enough room at its end for the last card to scroll clear of
  // it. rebuildCards() sets the same two values.
  if (cards_) cards_->set_margin_bottom(dirty ? 110 : 40);
  body_.set_overlay_pass_through(*saveBar_, !dirty);
  if (!dirty) {
    // The last content slides away with the bar.
    saveBarSlide_->setOffset(0, 1.3);
    saveBar_->setOpacity(0);
    return;
  }
  // Only the content inside the animated wrappers is replaced. The wrappers hold the slide and the
  // fade, and new ones would start again from the hidden position.
  Gtk::Box* slot = saveBarBox_;
  for (auto* child : slot->get_children()) {
    slot->remove(*child);
    delete child;
  }
  const Color accent = AppTheme::resolveAccent(c.accentColor);
  const bool canSave = !c.loading && !c.saving;
  auto* pillBox = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 10);
  pillBox->set_name("profile-edit-save-bar");
  pillBox->setPadding(EdgeInsets{18, 10, 10, 10});
  pillBox->set_halign(Gtk::ALIGN_CENTER);
  pillBox->set_margin_bottom(20);
  pillBox->set_margin_start(16);
  pillBox->set_margin_end(16);
  // The window's width less 16 at each side, kept between 280 and 620: a width of 500 gives 468,
  // one of 900 gives 620.
  pillBox->set_size_request(std::min(620, std::max(280, get_allocated_width() - 32)), -1);
  pillBox->setPainter([accent](cairo_t* cr, double w, double h) {
    canvas::boxShadow(cr, 0, 0, w, h, canvas::Radii::all(h / 2),
                      BoxShadow{palette::kBlack.withOpacity(0.45), 24, 0, 8});
    canvas::borderedRect(cr, w, h, h / 2, kEdCard, accent.withOpacity(0.4));
  });
  auto* icon = Gtk::make_managed<GlyphIcon>(0xE1F9, 18, accent);
  icon->set_valign(Gtk::ALIGN_CENTER);
  pillBox->box().pack_start(*icon, Gtk::PACK_SHRINK);
  auto* text = styledLabel("Você mexeu no perfil", {14, 600, kEdWhite, 0, 0, false, true});
  pillBox->box().pack_start(*text, Gtk::PACK_EXPAND_WIDGET);
  auto* discardButton = Gtk::make_managed<Surface>();
  discardButton->set_name("profile-edit-discard");
  discardButton->setPadding(EdgeInsets::symmetric(12, 8));
  discardButton->box().pack_start(
      *styledLabel("Descartar", {13, 600, c.saving ? kEdMuted : kEdSoft}), Gtk::PACK_SHRINK);
  discardButton->set_valign(Gtk::ALIGN_CENTER);
  // While a save runs neither button has a handler, so the bar can neither send the request again
  // nor leave the page halfway.
  if (!c.saving) {
    discardButton->setOnTap([this] { spawn(discard()); });
    discardButton->setCursorName("pointer");
  }
  pillBox->box().pack_start(*discardButton, Gtk::PACK_SHRINK);
  auto* saveButton = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 0);
  saveButton->set_name("profile-edit-save");
  saveButton->setPadding(EdgeInsets::symmetric(20, 9));
  saveButton->set_valign(Gtk::ALIGN_CENTER);
  saveButton->setPainter([accent](cairo_t* cr, double w, double h) {
    canvas::borderedRect(cr, w, h, h / 2, accent, accent);
  });
  if (c.saving)
    saveButton->box().pack_start(*Gtk::make_managed<ArcSpinner>(16, 2, onAccent(accent)),
                                 Gtk::PACK_SHRINK);
  else
    saveButton->box().pack_start(*styledLabel("Salvar", {14, 700, onAccent(accent)}),
                                 Gtk::PACK_SHRINK);
  if (canSave) {
    saveButton->setOnTap([this] { spawn(save()); });
    saveButton->setCursorName("pointer");
  }
  pillBox->box().pack_start(*saveButton, Gtk::PACK_SHRINK);
  slot->pack_start(*pillBox, Gtk::PACK_SHRINK);
  slot->show_all();
  saveBarSlide_->setOffset(0, 0);
  saveBar_->setOpacity(1);
}

// Replaces the cards of the open tab, and the tab strip when its own key has changed. At the end
// it notes cardsKey(), which lets onUpdate() skip the next rebuild if nothing shown has changed.
// The lasting fields are detached first, because the identity card may be holding them.
void ProfileEditScreen::rebuildCards() {
  if (!cards_) return;
  // A change that comes in while the student types (a refreshed profile, a saved pick) must not
  // take the keys from her field or from the control she tabbed to.
  const std::vector<std::string> focus = focusPathIn(*this);
  if (name_.get_parent()) name_.get_parent()->remove(name_);
  if (bioBox_.get_parent()) bioBox_.get_parent()->remove(bioBox_);
  if (bioCount_.get_parent()) bioCount_.get_parent()->remove(bioCount_);
  for (auto* child : cards_->get_children()) {
    cards_->remove(*child);
    delete child;
  }
  // The strip depends only on the tab, the arrangement and the accent. For other edits it stays,
  // and with it the focus of a pill.
  if (tabsSlot_ && (tabsSlot_->get_children().empty() || tabsKey() != tabsShown_)) {
    // The pills share one name: the keys go back to the pill they were on, not the first.
    auto pills = [this] {
      std::vector<Gtk::Widget*> out;
      for (auto* strip : tabsSlot_->get_children())
        if (auto* s = dynamic_cast<Surface*>(strip))
          for (auto* p : s->box().get_children()) out.push_back(p);
      return out;
    };
    // -1 means that the focus was not in the strip, and then it is not moved there.
    int focusedPill = -1;
    if (auto* window = dynamic_cast<Gtk::Window*>(get_toplevel()))
      if (Gtk::Widget* f = window->get_focus(); f && f->is_ancestor(*tabsSlot_)) {
        const auto all = pills();
        // The focused widget may be the pill itself or something inside it.
        for (std::size_t i = 0; i < all.size(); ++i)
          if (f == all[i] || f->is_ancestor(*all[i])) focusedPill = static_cast<int>(i);
      }
    for (auto* child : tabsSlot_->get_children()) {
      tabsSlot_->remove(*child);
      delete child;
    }
    tabsSlot_->pack_start(*tabs(!wide_), Gtk::PACK_SHRINK);
    tabsSlot_->show_all();
    tabsShown_ = tabsKey();
    // The pills are collected again, since the earlier list pointed at widgets that are now
    // deleted.
    if (const auto all = pills(); focusedPill >= 0 && focusedPill < static_cast<int>(all.size()))
      all[focusedPill]->grab_focus();
  }
  cards_->pack_start(*groupCards(tab_), Gtk::PACK_SHRINK);
  // Set here as well, because updateSaveBar() does not run after a tab switch.
  cards_->set_margin_bottom(controller_->isDirty() ? 110 : 40);
  cards_->show_all();
  cardsShown_ = cardsKey();
  if (!focus.empty()) restoreFocus(*this, focus);
}

std::string ProfileEditScreen::tabsKey() const {
  return std::to_string(tab_) + (wide_ ? "|wide|" : "|narrow|") +
         AppTheme::resolveAccent(controller_->accentColor).hexRgb();
}

// Puts what the cards show into one JSON text; if the text is equal, a rebuild would give the same
// cards. A value newly shown on a card has to be added here, or its change would not reach the
// page until something else changed too.
std::string ProfileEditScreen::cardsKey() const {
  const ProfileEditController& c = *controller_;
  Json k = Json::object();
  k["edits"] = c.signature();
  k["tab"] = tab_;
  k["wide"] = wide_;
  k["scale"] = scale_;
  k["typed"] = name_.get_text();
  // The age bracket decides which rows visibilityBlock() locks, so a new bracket has to renew the
  // cards.
  k["age"] = static_cast<int>(AgeNotifier::instance().value());
  k["name"] = c.name;
  k["user"] = c.userId;
  k["username"] = c.username;
  k["avatar"] = c.avatarConfig;
  k["level"] = c.level;
  k["xp"] = c.xp;
  k["settings"] = c.settings ? c.settings->toJson() : Json();
  // The hours left appear in the lock's tooltip. Having them in the key means that a notice
  // arriving in a later hour also brings the new number.
  k["nameLock"] = {c.canChangeName(), c.hoursUntilNameChange(), c.canRevertName()};
  Json titles = Json::array();
  for (const auto& t : c.titleOptions)
    titles.push_back({t.code, t.label, static_cast<int>(t.tier)});
  k["titles"] = titles;
  k["slots"] = c.showcaseSlots;
  Json pins = Json::array();
  for (const auto& a : c.pinnedEmblems()) pins.push_back(a.toJson());
  k["pins"] = pins;
  Json featured = Json::array();
  for (const auto& o : c.featuredOlympiads) featured.push_back({o.id, o.shortName, o.name});
  k["featured"] = featured;
  // Only the counts matter, as the cards show nothing more of these lists. A null keeps a list
  // that has not arrived apart from an empty one.
  k["medals"] = c.olympics.medals ? Json(c.olympics.medals->size()) : Json();
  k["goals"] = c.olympics.goals ? Json(c.olympics.goals->size()) : Json();
  return k.dump();
}

// The counterpart of cardsKey() for the preview. Hidden values enter in their hidden form: with
// the streak switched off, 5 and 6 both become 0, so a change nobody would see rebuilds nothing.
std::string ProfileEditScreen::previewKey() const {
  const ProfileEditController& c = *controller_;
  Json k = Json::object();
  k["accent"] = AppTheme::resolveAccent(c.accentColor).hexRgb();
  k["typed"] = name_.get_text();
  k["username"] = c.username;
  k["style"] = c.nameStyle.toJson();
  k["user"] = c.userId;
  k["avatar"] = c.avatarConfig;
  k["level"] = c.level;
  k["xp"] = c.xp;
  k["frame"] = avatarFrameKey(c.frame);
  k["cover"] = c.coverTheme;
  k["state"] = c.showState && c.state ? Json(*c.state) : Json();
  k["streak"] = c.showStreak ? c.currentStreak : 0;
  // A fixed word serves for the league's title here, because that title follows from the level,
  // which the key already holds.
  k["title"] = c.titleLabel("liga").value_or("");
  Json featured = Json::array();
  for (const auto& o : c.featuredOlympiads) featured.push_back(o.shortName);
  k["featured"] = featured;
  // Trimmed as in preview(), so a space typed at the end of the bio does not rebuild anything.
  k["bio"] = c.showBio ? pe::trim(bioText()) : "";
  return k.dump();
}

// Builds the strip for the current tab and accent. In the narrow arrangement the pills drop their
// icons and stretch over the width; in the wide one they keep their natural size.
Gtk::Widget* ProfileEditScreen::tabs(bool compact) {
  const Color accent = AppTheme::resolveAccent(controller_->accentColor);
  auto* strip = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, compact ? 0 : 4);
  strip->set_name("profile-edit-tabs");
  strip->setPadding(EdgeInsets::all(4));
  strip->setPainter([](cairo_t* cr, double w, double h) {
    canvas::borderedRect(cr, w, h, h / 2, kEdCard, kEdRaised);
  });
  for (int i = 0; i < 4; ++i) {
    const bool selected = i == tab_;
    auto* p = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 6);
    p->set_name("profile-edit-tab");
    p->setPadding(EdgeInsets::symmetric(compact ? 6 : 16, 8));
    // The strip is built again on every pick: the pill eases from what it showed before.
    LookMotion& look = LookMotion::remembered(*p, "pick", profile_motion::kTabPill, curves::easeOut,
                                              looks_, "tab:" + std::to_string(i), selected ? 1 : 0);
    // Reads the eased value at each draw: 0 paints no fill at all, 0.3 a faint accent, 1 the full
    // one.
    p->setPainter([&look, accent](cairo_t* cr, double w, double h) {
      if (look.value() <= 0) return;
      canvas::roundedRect(cr, 0, 0, w, h, h / 2);
      canvas::setColour(cr, accent.withOpacity(look.value()));
      cairo_fill(cr);
    });
    // The ink turns once the fill is half in, so the text always reads.
    const auto inkAt = [accent](double t) { return t >= 0.5 ? onAccent(accent) : kEdSoft; };
    const Color ink = inkAt(look.value());
    GlyphIcon* icon = nullptr;
    if (!compact) {
      icon = Gtk::make_managed<GlyphIcon>(kEdGroups[i].icon, 15, ink);
      icon->set_valign(Gtk::ALIGN_CENTER);
      p->box().pack_start(*icon, Gtk::PACK_SHRINK);
    }
    // Centred in the style itself: the ink's restyle below keeps the label where it was.
    LabelStyle labelStyle{compact ? 12.5 : 13.0, selected ? 700 : 500, ink, 0, 0, false, true};
    labelStyle.xalign = 0.5;
    auto* label = styledLabel(kEdGroups[i].label, labelStyle);
    p->box().pack_start(*label, compact ? Gtk::PACK_EXPAND_WIDGET : Gtk::PACK_SHRINK);
    // Runs at each step of the easing but restyles the label only when the ink really flips. From
    // 0 to 1 that happens once, on reaching 0.5. `shown` carries the last ink between the calls,
    // which is why the lambda is mutable.
    look.onStep([&look, icon, label, labelStyle, inkAt, shown = ink]() mutable {
      const Color now = inkAt(look.value());
      if (now == shown) return;
      shown = now;
      LabelStyle style = labelStyle;
      style.colour = now;
      applyLabelStyle(*label, style);
      if (icon) icon->setColour(now);
    });
    p->setOnTap([this, i] { selectTab(i); });
    p->setCursorName("pointer");
    // Set by hand, since the pill is a plain painted surface and not a GTK button that names
    // itself.
    p->get_accessible()->set_name(kEdGroups[i].label);
    strip->box().pack_start(*p, compact ? Gtk::PACK_EXPAND_WIDGET : Gtk::PACK_SHRINK);
  }
  return strip;
}

// The common frame of the cards: icon tile, title, optional subtitle, then the content. `content`
// must not have a parent yet, as GTK allows a widget only one and the card packs it here. The
// finished card comes back without a parent.
Gtk::Widget* ProfileEditScreen::card(char32_t icon, const std::string& title,
                                     const std::string& subtitle, Gtk::Widget& content) {
  const Responsive r = responsiveFor(*this);
  auto* c = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, px(r.space(18)));
  c->set_name("profile-edit-card");
  c->setPadding(EdgeInsets::all(r.space(20)));
  c->setPainter([](cairo_t* cr, double w, double h) {
    canvas::borderedRect(cr, w, h, 20, kEdCard, kEdRaised);
  });
  auto* head = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, px(r.space(12)));
  auto* tile = Gtk::make_managed<Surface>();
  tile->set_size_request(36, 36);
  tile->setPainter([](cairo_t* cr, double w, double h) {
    canvas::borderedRect(cr, w, h, 12, kEdRaised, kEdDivider);
  });
  auto* glyph = Gtk::make_managed<GlyphIcon>(icon, 18, kEdSoft);
  glyph->set_halign(Gtk::ALIGN_CENTER);
  glyph->set_valign(Gtk::ALIGN_CENTER);
  tile->box().set_center_widget(*glyph);
  tile->set_valign(Gtk::ALIGN_CENTER);
  head->pack_start(*tile, Gtk::PACK_SHRINK);
  auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, px(r.space(2)));
  texts->set_valign(Gtk::ALIGN_CENTER);
  texts->pack_start(*styledLabel(title, {r.text(16), 700, kEdWhite, -0.2}), Gtk::PACK_SHRINK);
  // An empty subtitle adds no label, so the title stays centred beside its tile.
  if (!subtitle.empty())
    texts->pack_start(*styledLabel(subtitle, {r.text(12), 400, kEdMuted, 0, 0, true}),
                      Gtk::PACK_SHRINK);
  head->pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
  c->box().pack_start(*head, Gtk::PACK_SHRINK);
  c->box().pack_start(content, Gtk::PACK_SHRINK);
  return c;
}

// Builds the column of one tab from the controller's state at this moment. The option chips do not
// change their own selection: a tap writes to the controller, and its notice leads back here
// through onUpdate(). The easing between old and new selection comes from looks_.
Gtk::Widget* ProfileEditScreen::groupCards(int group) {
  ProfileEditController& c = *controller_;
  const Color accent = AppTheme::resolveAccent(c.accentColor);
  const std::string typed = pe::trim(name_.get_text());
  // The avatar widgets get the name as typed, and fall back on the stored one while the field is
  // blank.
  const std::string shownName = typed.empty() ? c.name : typed;
  const Responsive r = responsiveFor(*this);
  const int width = get_allocated_width();
  // The width inside a card: the column's width less 14 and the card's padding on both sides, but
  // at least 200. If space(20) is 20, a narrow window of 400 gives 400 - 32 - 14 - 40 = 314, and a
  // wide one of 1000 gives 600 - 14 - 40 = 546. The cover and frame grids are computed from it.
  const double content = std::max(
      200.0, (wide_ ? std::min(760.0, width - 400.0) : width - 32.0) - 14 - 2 * r.space(20));
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, px(r.space(wide_ ? 20 : 16)));
  switch (std::clamp(group, 0, 3)) {
    case 0: {
      // Avatar entry.
      auto* entry = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, px(r.space(16)));
      entry->set_name("profile-edit-avatar");
      entry->setPadding(EdgeInsets::all(r.space(14)));
      entry->setPainter([accent](cairo_t* cr, double w, double h) {
        canvas::borderedRect(cr, w, h, 12, kEdPage, accent.withOpacity(0.35));
      });
      entry->box().pack_start(*framedAvatar(c, shownName, 72, accent), Gtk::PACK_SHRINK);
      auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, px(r.space(4)));
      texts->set_valign(Gtk::ALIGN_CENTER);
      texts->pack_start(*styledLabel("Monte o seu avatar", {r.text(14), 600, kEdWhite}),
                        Gtk::PACK_SHRINK);
      texts->pack_start(*styledLabel("Estilo, rosto, cabelo, cores e fundo",
                                     {r.text(12), 400, kEdMuted, 0, 0, true}),
                        Gtk::PACK_SHRINK);
      entry->box().pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
      auto* edit = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, px(r.space(6)));
      edit->set_name("profile-edit-avatar-pill");
      edit->setPadding(EdgeInsets::symmetric(r.space(12), r.space(8)));
      edit->set_valign(Gtk::ALIGN_CENTER);
      edit->setPainter([accent](cairo_t* cr, double w, double h) {
        canvas::roundedRect(cr, 0, 0, w, h, h / 2);
        canvas::setColour(cr, accent.withOpacity(0.15));
        cairo_fill(cr);
      });
      edit->box().pack_start(*Gtk::make_managed<GlyphIcon>(0xE1F9, r.icon(14), accent),
                             Gtk::PACK_SHRINK);
      edit->box().pack_start(*styledLabel("Editar", {r.text(12), 600, accent}), Gtk::PACK_SHRINK);
      entry->box().pack_start(*edit, Gtk::PACK_SHRINK);
      entry->setCursorName("pointer");
      entry->setOnTap([this] {
        if (!router_) return;
        const auto alive = lifetime_.observer();
        // Only a result of true from the avatar page counts. Then the avatar is fetched again and
        // the ranking's cache dropped, since the ranking shows the avatar as well. Other results,
        // an empty one included, change nothing, and testing the type first keeps any_cast from
        // throwing.
        router_->push("/eu/avatar").then([this, alive](const std::any& result) {
          if (!alive || result.type() != typeid(bool) || !std::any_cast<bool>(result)) return;
          spawn(controller_->reloadAvatar());
          RankingService::instance().clearCache();
        });
      });
      col->pack_start(
          *card(0xE462, "Avatar", "O rosto que aparece no seu perfil e no ranking", *entry),
          Gtk::PACK_SHRINK);

      // Cover picker.
      const ProfileCover& current = ProfileCovers::resolve(c.coverTheme);
      auto* covers = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 14);
      auto* desc = styledLabel(current.description, ProfileType::body(13));
      desc->set_line_wrap(true);
      covers->pack_start(*desc, Gtk::PACK_SHRINK);
      // The grid computes columns and thumbnail size together, so the flow box is held to that
      // column count and cannot fit in one more.
      const pe::CoverGrid grid = pe::coverGrid(content);
      auto* thumbs = flow(10);
      thumbs->set_name("profile-edit-covers");
      thumbs->set_max_children_per_line(grid.columns);
      for (const ProfileCover& entryCover : ProfileCovers::all()) {
        // Compares addresses, which relies on resolve() and all() handing out the same objects. A
        // copy would match none of them, and no cover would be marked.
        const bool selected = &entryCover == &current;
        auto* t = Gtk::make_managed<Surface>();
        t->set_name(selected ? "profile-edit-cover-selected" : "profile-edit-cover");
        t->set_size_request(static_cast<int>(grid.thumbWidth), static_cast<int>(grid.thumbHeight));
        // Copied for the painter and the tap handler, which run long after this loop.
        const std::string key = entryCover.key, title = entryCover.title;
        // Inset, fill and glow ease from the thumbnail's last look.
        LookMotion& look =
            LookMotion::remembered(*t, "pick", profile_motion::kCoverThumb, curves::linear, looks_,
                                   "cover:" + key, selected ? 1 : 0);
        // The glow is painted beyond the thumbnail's edge, so the clip reaches a little further
        // out than its blur of 14.
        t->setShadowClip(16);
        t->setPainter([key, title, accent, &look](cairo_t* cr, double w, double h) {
          const double k = look.value();
          // Unselected (k = 0) the picture sits 1 pixel inside with radius 13; selected (k = 1) it
          // sits 2.5 inside with radius 11.5. Inset and radius add up to the outer radius of 14
          // throughout, so the coloured edge has the same width around the corners.
          const double inset = 1 + 1.5 * k, r = 13 - 1.5 * k;
          if (k > 0)
            canvas::boxShadow(cr, 0, 0, w, h, canvas::Radii::all(14),
                              BoxShadow{accent.withOpacity(0.4 * k), 14});
          canvas::roundedRect(cr, 0, 0, w, h, 14);
          // The whole shape is filled first; what the picture drawn over it leaves free becomes
          // the border.
          canvas::setColour(cr, Color::lerp(kEdRaised, accent, k));
          cairo_fill(cr);
          // Save and restore confine the rounded clip and the shifted origin to the picture.
          cairo_save(cr);
          canvas::roundedRect(cr, inset, inset, w - 2 * inset, h - 2 * inset, r);
          cairo_clip(cr);
          cairo_translate(cr, inset, inset);
          paintCoverAtRest(cr, w - 2 * inset, h - 2 * inset, key, accent, std::nullopt);
          cairo_restore(cr);
        });
        auto* band = Gtk::make_managed<Surface>();
        band->setPadding(EdgeInsets{8, 12, 8, 6});
        band->set_valign(Gtk::ALIGN_END);
        band->setPainter([](cairo_t* cr, double w, double h) {
          cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
          cairo_pattern_add_color_stop_rgba(g, 0, 0.1, 0.1, 0.1, 0);
          cairo_pattern_add_color_stop_rgba(g, 1, 0.1, 0.1, 0.1, 0.85);
          // Kept 2 pixels off the sides and the bottom, so the shade behind the title does not
          // darken the coloured edge.
          cairo_rectangle(cr, 2, 0, w - 4, h - 2);
          cairo_set_source(cr, g);
          cairo_fill(cr);
          cairo_pattern_destroy(g);
        });
        band->box().pack_start(
            *styledLabel(title, {12, selected ? 700 : 600, kEdWhite, 0, 0, false, true}),
            Gtk::PACK_SHRINK);
        t->box().pack_end(*band, Gtk::PACK_SHRINK);
        if (selected) {
          // The chosen cover's mark: an accent disc, the 12 px check 3 inside its edge.
          auto* mark = Gtk::make_managed<Surface>();
          mark->set_name("profile-edit-cover-mark");
          mark->set_size_request(18, 18);
          mark->set_halign(Gtk::ALIGN_END);
          mark->set_valign(Gtk::ALIGN_START);
          mark->set_margin_top(6);
          mark->set_margin_end(6);
          mark->setPainter([accent](cairo_t* cr, double w, double h) {
            cairo_arc(cr, w / 2, h / 2, std::min(w, h) / 2, 0, 2 * M_PI);
            canvas::setColour(cr, accent);
            cairo_fill(cr);
          });
          auto* check = Gtk::make_managed<GlyphIcon>(kEdCheck, 12, onAccent(accent));
          check->set_size_request(12, 12);
          check->set_halign(Gtk::ALIGN_CENTER);
          check->set_valign(Gtk::ALIGN_CENTER);
          mark->box().set_center_widget(*check);
          t->box().pack_start(*mark, Gtk::PACK_SHRINK);
        }
        t->setCursorName("pointer");
        t->get_accessible()->set_name("Capa " + title);
        t->setOnTap([this, key] { controller_->setCoverTheme(key); });
        addToFlow(*thumbs, *t);
      }
      covers->pack_start(*thumbs, Gtk::PACK_SHRINK);
      col->pack_start(*card(0xE0F6, "Capa", "A cena no topo do seu perfil", *covers),
                      Gtk::PACK_SHRINK);

      // Accent colour.
      const std::string currentKey = pe::currentAccentKey(c.accentColor);
      auto* colours = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 14);
      colours->pack_start(
          *styledLabel("Cor atual: " + pe::accentName(currentKey), ProfileType::body(13)),
          Gtk::PACK_SHRINK);
      auto* swatches = flow(12);
      swatches->set_name("profile-edit-swatches");
      for (const auto& a : pe::accentPalette()) {
        // A palette key is one leading character followed by the colour in hexadecimal. substr(1)
        // drops that character and 0xFF is set on top as full opacity: "#336699" becomes
        // 0xFF336699.
        const Color colour(0xFF000000u | static_cast<uint32_t>(std::stoul(
                                             std::string(a.key).substr(1), nullptr, 16)));
        const bool selected = currentKey == a.key;
        auto* s = Gtk::make_managed<Surface>();
        s->set_name(selected ? "profile-edit-swatch-selected" : "profile-edit-swatch");
        s->set_size_request(46, 46);
        // Ring and glow ease from the swatch's last look.
        LookMotion& look =
            LookMotion::remembered(*s, "pick", profile_motion::kSwatch, curves::easeOut, looks_,
                                   std::string("swatch:") + a.key, selected ? 1 : 0);
        s->setPainter([colour, &look](cairo_t* cr, double w, double h) {
          // In a swatch of 46 the ring's centre line has a radius of 20 - 1.25 = 18.75, so at a
          // width of 2.5 it covers 17.5 to 20. The disc has a radius of 16, which leaves a gap of
          // 1.5 between the two. The ring fades with k; the disc is the same for each state.
          const double cx = w / 2, cy = h / 2, k = look.value();
          if (k > 0) {
            canvas::boxShadow(cr, 3, 3, w - 6, h - 6, canvas::Radii::all((w - 6) / 2),
                              BoxShadow{colour.withOpacity(0.5 * k), 12});
            cairo_arc(cr, cx, cy, (w - 6) / 2 - 1.25, 0, 2 * M_PI);
            cairo_set_line_width(cr, 2.5);
            canvas::setColour(cr, colour.withOpacity(k));
            cairo_stroke(cr);
          }
          const double r = (w - 6) / 2 - 4;
          cairo_pattern_t* g = cairo_pattern_create_linear(cx - r, cy - r, cx + r, cy + r);
          const Color light = Color::lerp(colour, palette::kWhite, 0.22);
          cairo_pattern_add_color_stop_rgb(g, 0, light.redF(), light.greenF(), light.blueF());
          cairo_pattern_add_color_stop_rgb(g, 1, colour.redF(), colour.greenF(), colour.blueF());
          cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
          cairo_set_source(cr, g);
          cairo_fill(cr);
          cairo_pattern_destroy(g);
        });
        if (selected) {
          auto* mark = Gtk::make_managed<GlyphIcon>(kEdCheck, 18, onAccent(colour));
          mark->set_halign(Gtk::ALIGN_CENTER);
          mark->set_valign(Gtk::ALIGN_CENTER);
          s->box().set_center_widget(*mark);
        }
        const std::string key = a.key;
        OverlayHost::attachTooltip(*s, a.name);
        s->get_accessible()->set_name(std::string("Cor ") + a.name);
        s->setCursorName("pointer");
        // The store does not take the palette key directly: accentToStore() converts it, and
        // currentAccentKey() reads the stored value back when the selected swatch is looked for.
        s->setOnTap([this, key] { controller_->setAccentColor(pe::accentToStore(key)); });
        addToFlow(*swatches, *s);
      }
      colours->pack_start(*swatches, Gtk::PACK_SHRINK);
      col->pack_start(*card(0xE1DD, "Cor do perfil",
                            "Pinta a capa, a moldura e o selo de nível de uma vez", *colours),
                      Gtk::PACK_SHRINK);

      // Frame.
      auto* frames = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 14);
      // As with the covers, columns, cell width and ring size come from one calculation and belong
      // together.
      const pe::FrameGrid fg = pe::frameGrid(content);
      auto* cells = flow(10);
      cells->set_name("profile-edit-frames");
      cells->set_max_children_per_line(fg.columns);
      for (const auto& info : avatarFrames()) {
        const bool selected = info.frame == c.frame;
        auto* cell = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 8);
        cell->set_name(selected ? "profile-edit-frame-selected" : "profile-edit-frame");
        cell->setPadding(EdgeInsets::symmetric(8, 12));
        cell->set_size_request(static_cast<int>(fg.cellWidth), -1);
        // Fill and border ease from the cell's last look.
        LookMotion& look =
            LookMotion::remembered(*cell, "pick", profile_motion::kFrameOption, curves::linear,
                                   looks_, std::string("frame:") + info.key, selected ? 1 : 0);
        cell->setPainter([&look](cairo_t* cr, double w, double h) {
          const double k = look.value();
          canvas::borderedRect(cr, w, h, 16, Color::lerp(kEdRaised, kEdPurple.withOpacity(0.14), k),
                               Color::lerp(kEdRaised, kEdPurple.withOpacity(0.6), k));
        });
        // Each cell gets its own frame as the last argument; without it framedAvatar() would draw
        // the chosen frame in all of them.
        cell->box().pack_start(*framedAvatar(c, shownName, fg.ringSize, accent, info.frame),
                               Gtk::PACK_SHRINK);
        auto* label = styledLabel(info.label, ProfileType::caption(selected ? kEdWhite : kEdSoft));
        label->set_ellipsize(Pango::ELLIPSIZE_END);
        label->set_xalign(0.5);
        cell->box().pack_start(*label, Gtk::PACK_SHRINK);
        const AvatarFrame f = info.frame;
        cell->setCursorName("pointer");
        cell->setOnTap([this, f] { controller_->setFrame(f); });
        addToFlow(*cells, *cell);
      }
      frames->pack_start(*cells, Gtk::PACK_SHRINK);
      auto* fdesc =
          styledLabel(avatarFrameInfo(c.frame).description, ProfileType::caption(kEdSoft));
      fdesc->set_line_wrap(true);
      frames->pack_start(*fdesc, Gtk::PACK_SHRINK);
      col->pack_start(*card(0xE291, "Moldura do avatar", "O aro em volta da sua foto", *frames),
                      Gtk::PACK_SHRINK);

      // Name style.
      auto* style = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
      auto* box = Gtk::make_managed<Surface>();
      box->set_name("profile-edit-name-style-box");
      box->setPadding(EdgeInsets::symmetric(r.space(20), r.space(16)));
      box->setPainter([](cairo_t* cr, double w, double h) {
        canvas::borderedRect(cr, w, h, 8, kEdRaised, kEdRaised);
      });
      NameTextSettings ns;
      ns.fontSize = r.text(20);
      ns.fontWeight = 700;
      ns.xalign = 0.5f;
      // Shows the stored name and not the typed one; a sample text steps in when there is none.
      auto* preview =
          Gtk::make_managed<UserNameWidget>(c.name.empty() ? "Seu Nome" : c.name, c.nameStyle, ns);
      preview->set_name("profile-edit-name-style-preview");
      preview->set_halign(Gtk::ALIGN_CENTER);
      box->box().set_center_widget(*preview);
      style->pack_start(*box, Gtk::PACK_SHRINK);
      // Adds a titled row to the style card and lets `each` fill it. Like `style` itself it is
      // held by reference and lives only for this call, so it must not be kept in a handler.
      auto chipsRow = [&](const char* title, auto&& each) {
        auto* l = styledLabel(title, {r.text(13), 500, kEdSoft});
        l->set_margin_top(px(r.space(16)));
        l->set_margin_bottom(px(r.space(8)));
        style->pack_start(*l, Gtk::PACK_SHRINK);
        auto* row = flow(px(r.space(8)));
        each(*row);
        style->pack_start(*row, Gtk::PACK_SHRINK);
      };
      // Makes a chip and replaces the painter pill() gave it with one that eases. The cursor and
      // the text are kept; the caller adds the handler.
      auto chip = [this, &r](const std::string& text, bool selected, const std::string& key) {
        auto* p = pill(r, text, kEdRaised, kEdRaised, selected ? kEdWhite : kEdSoft, 13,
                       selected ? 600 : 400);
        // Fill and border ease from the chip's last look.
        LookMotion& look = LookMotion::remembered(*p, "pick", profile_motion::kOptionChip,
                                                  curves::linear, looks_, key, selected ? 1 : 0);
        p->setPainter([&look](cairo_t* cr, double w, double h) {
          const double k = look.value();
          canvas::borderedRect(cr, w, h, 8, Color::lerp(kEdRaised, kEdPurple.withOpacity(0.15), k),
                               Color::lerp(kEdRaised, kEdPurple.withOpacity(0.5), k));
        });
        return p;
      };
      chipsRow("Estilo", [&](Gtk::FlowBox& row) {
        const std::pair<NameStyle, const char*> styles[] = {{NameStyle::none, "Padrão"},
                                                            {NameStyle::gold, "Dourado"},
                                                            {NameStyle::blueWater, "Água Azul"}};
        for (const auto& [value, text] : styles) {
          auto* p = chip(text, c.nameStyle.style == value,
                         "style:" + std::to_string(static_cast<int>(value)));
          p->set_name("profile-edit-style-chip");
          const NameStyle v = value;
          // nullopt leaves the speed as it is. The current style is read from the controller at
          // the tap, so a speed picked since the chip was built is not lost.
          p->setOnTap([this, v] {
            controller_->updateLocalNameStyle(controller_->nameStyle.copyWith(v, std::nullopt));
          });
          addToFlow(row, *p);
        }
      });
      // The plain style has no speed to set, so the row appears only with one of the others.
      if (c.nameStyle.style != NameStyle::none)
        chipsRow("Velocidade", [&](Gtk::FlowBox& row) {
          const std::pair<NameSpeed, const char*> speeds[] = {{NameSpeed::slow, "Lento"},
                                                              {NameSpeed::normal, "Normal"},
                                                              {NameSpeed::fast, "Rápido"}};
          for (const auto& [value, text] : speeds) {
            auto* p = chip(text, c.nameStyle.speed == value,
                           "speed:" + std::to_string(static_cast<int>(value)));
            p->set_name("profile-edit-speed-chip");
            const NameSpeed v = value;
            p->setOnTap([this, v] {
              controller_->updateLocalNameStyle(controller_->nameStyle.copyWith(std::nullopt, v));
            });
            addToFlow(row, *p);
          }
        });
      col->pack_start(
          *card(0xE198, "Estilo do nome", "Como seu nome aparece no ranking e no perfil", *style),
          Gtk::PACK_SHRINK);
      break;
    }
    case 1:
      col->pack_start(
          *card(0xE19F, "Identidade", "Seu nome e uma frase sobre você", *identityBlock()),
          Gtk::PACK_SHRINK);
      break;
    case 2: {
      // Emblems and title.
      auto* show = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
      const auto pinned = c.pinnedEmblems();
      // The caption takes the width left of "Escolher emblemas".
      auto* captionRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
      captionRow->set_name("profile-edit-showcase-caption-row");
      auto* showCaption =
          styledLabel(pe::showcaseCaption(static_cast<int>(pinned.size()), c.showcaseSlots),
                      ProfileType::caption());
      showCaption->set_line_wrap(true);
      showCaption->set_valign(Gtk::ALIGN_CENTER);
      captionRow->pack_start(*showCaption, Gtk::PACK_EXPAND_WIDGET);
      show->pack_start(*captionRow, Gtk::PACK_SHRINK);
      if (!pinned.empty()) {
        auto* medals = flow(12);
        medals->set_margin_top(14);
        for (const auto& a : pinned) {
          auto* m = Gtk::make_managed<EmblemMedallion>(a, 52, false);
          OverlayHost::attachTooltip(*m, a.name);
          addToFlow(*medals, *m);
        }
        show->pack_start(*medals, Gtk::PACK_SHRINK);
        auto* auto_ = Gtk::make_managed<Surface>();
        auto_->set_name("profile-edit-showcase-auto");
        auto_->setPadding(EdgeInsets::symmetric(0, 8));
        auto_->set_margin_top(6);
        auto_->set_halign(Gtk::ALIGN_START);
        auto_->box().pack_start(
            *styledLabel("Deixar a vitrine escolher sozinha", {13, 600, accent}), Gtk::PACK_SHRINK);
        auto_->setCursorName("pointer");
        // An empty list hands the choice back to the showcase. The link is therefore offered only
        // while something is pinned.
        auto_->setOnTap([this] { controller_->setShowcase({}); });
        show->pack_start(*auto_, Gtk::PACK_SHRINK);
      }
      auto* pickEmblems = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 6);
      pickEmblems->set_name("profile-edit-pick-emblems");
      pickEmblems->setPadding(EdgeInsets::symmetric(14, 8));
      pickEmblems->set_valign(Gtk::ALIGN_CENTER);
      pickEmblems->setPainter([accent](cairo_t* cr, double w, double h) {
        canvas::borderedRect(cr, w, h, h / 2, palette::kTransparent, accent.withOpacity(0.45));
      });
      pickEmblems->box().pack_start(*Gtk::make_managed<GlyphIcon>(0xE412, 15, accent),
                                    Gtk::PACK_SHRINK);
      pickEmblems->box().pack_start(*styledLabel("Escolher emblemas", {13, 600, kEdWhite}),
                                    Gtk::PACK_SHRINK);
      pickEmblems->setCursorName("pointer");
      pickEmblems->setOnTap([this] {
        // The lambda captures nothing and takes the screen as an argument on purpose. Arguments
        // are copied into the coroutine, while captures would end with the lambda object as soon
        // as this statement is done, long before the picker answers.
        spawn([](ProfileEditScreen* self) -> Task<void> {
          auto alive = widgetLifetime(*self);
          std::any picked = co_await pickShowcaseEmblems(*self, self->controller_->showcase,
                                                         self->controller_->showcaseSlots);
          // An empty result means that the picker was closed without a choice. An empty list is a
          // choice of its own and goes through to setShowcase().
          if (!alive || !picked.has_value()) co_return;
          self->controller_->setShowcase(std::any_cast<std::vector<std::string>>(picked));
        }(this));
      });
      captionRow->pack_end(*pickEmblems, Gtk::PACK_SHRINK);
      auto* eyebrow = styledLabel("TÍTULO", {11, 700, kEdSoft, 1.2});
      eyebrow->set_margin_top(20);
      show->pack_start(*eyebrow, Gtk::PACK_SHRINK);
      auto* cap = styledLabel("O apelido embaixo do seu nome. Sai das conquistas mais difíceis.",
                              ProfileType::caption());
      cap->set_line_wrap(true);
      cap->set_margin_top(4);
      cap->set_margin_bottom(10);
      show->pack_start(*cap, Gtk::PACK_SHRINK);
      auto* titles = flow(8);
      titles->set_name("profile-edit-titles");
      const LeagueSkin& skin = LeagueSkin::of(leagueTierForLevel(c.level));
      // Builds one title chip and adds it to the row. A `code` of nullopt stands for no title at
      // all, and its look is remembered under the bare prefix "title:". The code is copied into
      // the tap handler, as the lambda's references end with this call.
      auto titleChip = [&](const std::string& label, const std::string& tip, Color colour,
                           bool selected, std::optional<std::string> code) {
        auto* p = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 5);
        p->set_name(selected ? "profile-edit-title-selected" : "profile-edit-title");
        p->setPadding(EdgeInsets::symmetric(12, 7));
        // Fill and border ease from the chip's last look.
        LookMotion& look =
            LookMotion::remembered(*p, "pick", profile_motion::kOptionChip, curves::linear, looks_,
                                   "title:" + code.value_or(""), selected ? 1 : 0);
        p->setPainter([colour, &look](cairo_t* cr, double w, double h) {
          const double k = look.value();
          // The border grows from 1 to 1.5 pixels. Half of the wider one is 0.75, so with this
          // inset the stroke stays inside the chip at both ends of the easing.
          canvas::roundedRect(cr, 0.75, 0.75, w - 1.5, h - 1.5, h / 2);
          canvas::setColour(cr, Color::lerp(kEdRaised, colour.withOpacity(0.18), k));
          cairo_fill_preserve(cr);
          cairo_set_line_width(cr, 1 + 0.5 * k);
          canvas::setColour(cr, Color::lerp(kEdRaised, colour, k));
          cairo_stroke(cr);
        });
        if (selected)
          p->box().pack_start(*Gtk::make_managed<GlyphIcon>(kEdCheck, 13, colour),
                              Gtk::PACK_SHRINK);
        p->box().pack_start(
            *styledLabel(label, {13, selected ? 700 : 500, selected ? kEdWhite : kEdSoft}),
            Gtk::PACK_SHRINK);
        if (!tip.empty()) OverlayHost::attachTooltip(*p, tip);
        p->setCursorName("pointer");
        p->setOnTap([this, code] { controller_->setTitle(code); });
        addToFlow(*titles, *p);
      };
      titleChip("Nenhum", "", kEdMuted, !c.equippedTitle, std::nullopt);
      // The league's title follows the level, so this chip is offered even when no achievement has
      // given a title yet.
      titleChip(skin.title, "Liga " + skin.label, skin.baseColor, c.equippedTitle == "liga",
                "liga");
      for (const auto& t : c.titleOptions)
        // The league's own title already has its chip.
        if (t.code != "liga")
          titleChip(t.label, emblemTierInfo(t.tier).label, Color(emblemTierInfo(t.tier).color),
                    c.equippedTitle == t.code, t.code);
      show->pack_start(*titles, Gtk::PACK_SHRINK);
      if (c.titleOptions.empty()) {
        auto* none = styledLabel(
            "Ainda nenhum título de conquista. O primeiro sai, por exemplo, com 3 horas seguidas "
            "de "
            "foco ou 30 dias de ofensiva.",
            ProfileType::caption());
        none->set_line_wrap(true);
        none->set_margin_top(8);
        show->pack_start(*none, Gtk::PACK_SHRINK);
      }
      col->pack_start(*card(0xE412, "Emblemas e título",
                            "Os emblemas na frente e o apelido embaixo do nome", *show),
                      Gtk::PACK_SHRINK);

      // Olympiads.
      auto* oly = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
      oly->pack_start(*styledLabel("EM DESTAQUE", {11, 700, kEdSoft, 1.2}), Gtk::PACK_SHRINK);
      auto* ocap = styledLabel("Até 4 olimpíadas viram etiqueta embaixo do seu nome.",
                               ProfileType::caption());
      ocap->set_margin_top(4);
      ocap->set_margin_bottom(10);
      ocap->set_line_wrap(true);
      oly->pack_start(*ocap, Gtk::PACK_SHRINK);
      auto* tags = flow(8);
      tags->set_name("profile-edit-olympiads");
      for (const auto& o : c.featuredOlympiads) {
        // A tag's colour comes from the olympiad itself, not from the profile's accent, as on the
        // preview's chips.
        const Color oc = AppTheme::olympiadAccent(o.shortName);
        auto* t = Gtk::make_managed<Surface>();
        t->setPadding(EdgeInsets::symmetric(10, 5));
        t->setPainter([oc](cairo_t* cr, double w, double h) {
          canvas::borderedRect(cr, w, h, 8, oc.withOpacity(0.14), oc.withOpacity(0.45));
        });
        t->box().pack_start(*styledLabel(o.shortName, {12.5, 700, oc}), Gtk::PACK_SHRINK);
        addToFlow(*tags, *t);
      }
      // The button ends the tags' row; alone when none is featured.
      oly->pack_start(*tags, Gtk::PACK_SHRINK);
      auto* pickOly = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 6);
      pickOly->set_name("profile-edit-pick-olympiads");
      pickOly->setPadding(EdgeInsets::symmetric(14, 8));
      pickOly->set_valign(Gtk::ALIGN_CENTER);
      pickOly->setPainter([accent](cairo_t* cr, double w, double h) {
        canvas::borderedRect(cr, w, h, h / 2, palette::kTransparent, accent.withOpacity(0.45));
      });
      // "Trocar" swaps what is there (arrow-left-right); "Escolher" adds the first (plus).
      pickOly->box().pack_start(
          *Gtk::make_managed<GlyphIcon>(c.featuredOlympiads.empty() ? 0xE13D : 0xE24A, 14, accent),
          Gtk::PACK_SHRINK);
      pickOly->box().pack_start(
          *styledLabel(c.featuredOlympiads.empty() ? "Escolher" : "Trocar", {13, 600, kEdWhite}),
          Gtk::PACK_SHRINK);
      pickOly->setCursorName("pointer");
      pickOly->setOnTap([this] {
        // Started like the emblem picker: the screen goes in as an argument, because the coroutine
        // outlives the lambda.
        spawn([](ProfileEditScreen* self) -> Task<void> {
          auto alive = widgetLifetime(*self);
          std::any picked =
              co_await pickFeaturedOlympiads(*self, self->controller_->featuredOlympiads);
          if (!alive || !picked.has_value()) co_return;
          // The cast relies on the picker returning exactly a vector of OlympiadRef; another type
          // would throw.
          self->controller_->setFeaturedOlympiads(std::any_cast<std::vector<OlympiadRef>>(picked));
        }(this));
      });
      // Added after the loop, so the button comes last and wraps along with the tags.
      addToFlow(*tags, *pickOly);
      auto* eb2 = styledLabel("MEDALHAS E OBJETIVOS", {11, 700, kEdSoft, 1.2});
      eb2->set_margin_top(20);
      oly->pack_start(*eb2, Gtk::PACK_SHRINK);
      auto* cap2 = styledLabel("Gravam na hora. Você também mexe neles direto no seu perfil.",
                               ProfileType::caption());
      cap2->set_margin_top(4);
      cap2->set_margin_bottom(10);
      cap2->set_line_wrap(true);
      oly->pack_start(*cap2, Gtk::PACK_SHRINK);
      auto* counts = flow(10);
      // A list that has not arrived counts as 0, so the buttons can be built before the showcase
      // is loaded.
      const int results = c.olympics.medals ? static_cast<int>(c.olympics.medals->size()) : 0;
      const int goals = c.olympics.goals ? static_cast<int>(c.olympics.goals->size()) : 0;
      // Describes the two buttons as data, so that one loop gives both the same look. `press` is a
      // std::function because the handlers capture the screen.
      struct CountButton {
        const char* name;
        char32_t icon;
        std::string text;
        bool enabled;
        std::function<void()> press;
      };
      // Both write at once through the showcase service; its revision brings the new counts.
      const CountButton buttons[] = {
          {"profile-edit-add-result", 0xE36F, pe::resultsLabel(results), true,
           [this] { showMedalEditor(*this); }},
          {"profile-edit-add-goal", 0xE180, pe::goalsLabel(goals), goals < 3,
           [this] { showGoalEditor(*this); }},
      };
      for (const auto& cb : buttons) {
        auto* b = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 8);
        b->set_name(cb.name);
        b->setPadding(EdgeInsets::symmetric(14, 12));
        b->setPainter([](cairo_t* cr, double w, double h) {
          canvas::borderedRect(cr, w, h, 10, palette::kTransparent, kEdDivider);
        });
        b->box().pack_start(*Gtk::make_managed<GlyphIcon>(cb.icon, 15, kEdGold), Gtk::PACK_SHRINK);
        b->box().pack_start(*styledLabel(cb.text, {13, 500, kEdWhite}), Gtk::PACK_SHRINK);
        if (cb.enabled) {
          b->setCursorName("pointer");
          b->setOnTap(cb.press);
        } else {
          // From the third goal on, the button still shows its count but is faded and takes no
          // input; deleting a goal brings it back with the next rebuild.
          b->set_opacity(0.45);
          b->set_sensitive(false);
        }
        addToFlow(*counts, *b);
      }
      oly->pack_start(*counts, Gtk::PACK_SHRINK);
      col->pack_start(
          *card(0xE36F, "Olimpíadas", "O que você carrega no peito, ganhou e quer ganhar", *oly),
          Gtk::PACK_SHRINK);
      break;
    }
    // Index 3, the last one the clamp lets through.
    default:
      col->pack_start(*card(0xE10B, "Visibilidade", "O que quem visita o seu perfil pode ver",
                            *visibilityBlock()),
                      Gtk::PACK_SHRINK);
      break;
  }
  return col;
}

// Places the lasting name and bio widgets in a fresh card, so they must have been detached before,
// as rebuildCards() does. The two fields are stored in different ways: the name goes out at once
// through its own button, the bio waits for save().
Gtk::Widget* ProfileEditScreen::identityBlock() {
  ProfileEditController& c = *controller_;
  const Responsive r = responsiveFor(*this);
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  box->pack_start(*sectionLabel(r, "Nome"), Gtk::PACK_SHRINK);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  // While the name is locked the field is insensitive, and a lock with the remaining hours takes
  // the place of the button.
  const bool can = c.canChangeName();
  name_.set_sensitive(can);
  row->pack_start(name_, Gtk::PACK_EXPAND_WIDGET);
  if (can) {
    auto* change = pill(r, "Alterar", kEdRaised, kEdDivider, kEdWhite, 14, 600);
    change->set_name("profile-edit-change-name");
    change->setPadding(EdgeInsets::symmetric(r.space(16), r.space(12)));
    // The text is read at the tap, so it is what the field holds then and not at the time of
    // building.
    change->setOnTap([this] { spawn(controller_->changeName(name_.get_text())); });
    row->pack_start(*change, Gtk::PACK_SHRINK);
  } else {
    auto* lock = Gtk::make_managed<Surface>();
    lock->set_name("profile-edit-name-lock");
    lock->setPadding(EdgeInsets::all(6));
    lock->box().pack_start(*Gtk::make_managed<GlyphIcon>(0xE62A, 18, kEdMuted), Gtk::PACK_SHRINK);
    lock->set_valign(Gtk::ALIGN_CENTER);
    OverlayHost::attachTooltip(*lock, "Aguarde " + std::to_string(c.hoursUntilNameChange()) + "h");
    row->pack_start(*lock, Gtk::PACK_SHRINK);
  }
  box->pack_start(*row, Gtk::PACK_SHRINK);
  // Offered only while the name is locked, when typing the old one again is not possible. The
  // label reads c.settings directly, so canRevertName() may be true only with the settings loaded.
  if (c.canRevertName() && !can) {
    auto* revert = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 6);
    revert->set_name("profile-edit-revert-name");
    revert->setPadding(EdgeInsets::symmetric(4, 6));
    revert->set_halign(Gtk::ALIGN_START);
    revert->box().pack_start(*Gtk::make_managed<GlyphIcon>(0xE2A1, 15, kEdPurple),
                             Gtk::PACK_SHRINK);
    revert->box().pack_start(
        *styledLabel("Voltar para \"" + c.settings->previousName.value_or("") + "\"",
                     {13, 600, kEdPurple}),
        Gtk::PACK_SHRINK);
    revert->setCursorName("pointer");
    revert->setOnTap([this] { spawn(controller_->revertName()); });
    box->pack_start(*revert, Gtk::PACK_SHRINK);
  }
  auto* bioLabel = sectionLabel(r, "Bio");
  bioLabel->set_margin_top(10);
  box->pack_start(*bioLabel, Gtk::PACK_SHRINK);
  auto* frame = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 0);
  frame->setPadding(EdgeInsets::all(1));
  // The field's edge turns purple while it has the keys, as the name's does.
  frame->setPainter([this](cairo_t* cr, double w, double h) {
    // The focus is looked up at draw time; the redraw itself is asked for by redrawFrame in the
    // constructor.
    canvas::borderedRect(cr, w, h, 10, kEdPage, bio_.has_focus() ? kEdPurple : kEdDivider);
  });
  frame->box().pack_start(bioBox_, Gtk::PACK_SHRINK);
  // Hint and counter are set here as well, because moving the field into a new card does not fire
  // the buffer's signal.
  bioHint_.set_visible(bio_.get_buffer()->get_char_count() == 0);
  box->pack_start(*frame, Gtk::PACK_SHRINK);
  bioCount_.set_text(std::to_string(bio_.get_buffer()->get_char_count()) + "/150");
  box->pack_start(bioCount_, Gtk::PACK_SHRINK);
  return box;
}

// Builds one switch row for each entry of visibilityRows(), grouped under section titles. A lock
// from the age bracket or the guardian's settings outranks the student's own choice: the row then
// explains itself and cannot be switched.
Gtk::Widget* ProfileEditScreen::visibilityBlock() {
  ProfileEditController& c = *controller_;
  const GuardianReadings& g = ShellReadings::guardian();
  const pe::GuardianState guardian{g.profileDetailsAllowed(), g.supervised()};
  const AgeBracket age = AgeNotifier::instance().value();
  const Responsive r = responsiveFor(*this);
  // Maps a row's key to the controller's flag. A key not listed here falls through to the heatmap,
  // so a new row needs its own line.
  auto valueOf = [&c](const std::string& key) {
    if (key == "bio") return c.showBio;
    if (key == "state") return c.showState;
    if (key == "streak") return c.showStreak;
    if (key == "achievements") return c.showAchievements;
    if (key == "records") return c.showRecords;
    if (key == "medals") return c.showMedals;
    if (key == "goals") return c.showGoals;
    if (key == "stats") return c.showStats;
    if (key == "performance") return c.showPerformance;
    return c.showHeatmap;
  };
  auto section = [&](const std::string& title) {
    auto* s = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    s->pack_start(*sectionLabel(r, title), Gtk::PACK_SHRINK);
    for (const auto& row_ : pe::visibilityRows()) {
      // Rows are matched by the section's exact text. The titles passed at the end of this method
      // have to be spelt as in visibilityRows(), or the group would hold a heading and no rows.
      if (title != row_.section) continue;
      const std::string key = row_.key;
      // Empty when the student may decide; otherwise it holds the text that explains the lock.
      const auto lock = pe::visibilityLock(key, age, guardian);
      const bool on = valueOf(key);
      auto* row = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, px(r.space(12)));
      row->set_name("profile-edit-visibility-" + key);
      row->setPadding(EdgeInsets{r.space(4), r.space(8), r.space(4), r.space(8)});
      const char32_t icon = lock ? 0xE10B : on ? 0xE0BA : 0xE0BB;
      auto* glyph = Gtk::make_managed<GlyphIcon>(icon, r.icon(20),
                                                 lock ? kEdMuted
                                                 : on ? kEdPurple
                                                      : kEdMuted);
      glyph->set_valign(Gtk::ALIGN_CENTER);
      row->box().pack_start(*glyph, Gtk::PACK_SHRINK);
      auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, px(r.space(2)));
      texts->set_valign(Gtk::ALIGN_CENTER);
      texts->pack_start(*styledLabel(row_.label, {r.text(14), 500, lock ? kEdSoft : kEdWhite}),
                        Gtk::PACK_SHRINK);
      if (lock) {
        auto* note = styledLabel(*lock, {r.text(11.5), 400, kEdMuted, 0, 1.3, true});
        note->set_name("profile-edit-lock-note");
        texts->pack_start(*note, Gtk::PACK_SHRINK);
      }
      row->box().pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
      auto* sw = Gtk::make_managed<Gtk::Switch>();
      // Named, so a rebuild after a flip puts the keys back on the switch, not on its row.
      sw->set_name("profile-edit-visibility-switch");
      showFocusRing(*sw);
      sw->set_valign(Gtk::ALIGN_CENTER);
      // A locked row reads as off whatever the stored flag says. The flag itself is not changed,
      // so the student's choice shows again once the lock is gone.
      sw->set_active(lock ? false : on);
      sw->set_sensitive(!lock);
      if (!lock) {
        // The switch's own flip is ignored: the flag flips once, whatever was clicked.
        sw->signal_state_set().connect(
            [this, key](bool) {
              // Returning true stops GTK's own handler, which is why this one is connected ahead
              // of it. The new position comes from the rebuild that follows the controller's
              // notice.
              controller_->toggleVisibility(key);
              return true;
            },
            false);
        // A tap anywhere on the row does the same as the switch, which gives a larger target.
        row->setOnTap([this, key] { controller_->toggleVisibility(key); });
        row->setCursorName("pointer");
      }
      row->box().pack_start(*sw, Gtk::PACK_SHRINK);
      s->pack_start(*row, Gtk::PACK_SHRINK);
    }
    return s;
  };
  const int width = get_allocated_width();
  // The same card width as in groupCards(), but without the lower limit of 200, since it only
  // decides between one and two columns. With space(20) at 20, the widest column gives 760 - 14 -
  // 40 = 706.
  const double content =
      (wide_ ? std::min(760.0, width - 400.0) : width - 32.0) - 14 - 2 * r.space(20);
  if (content >= pe::kTwoColumnVisibilityFrom) {
    auto* cols = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 16);
    cols->set_homogeneous(true);
    auto* left = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 14);
    left->pack_start(*section("Quem você é"), Gtk::PACK_SHRINK);
    left->pack_start(*section("Estudo"), Gtk::PACK_SHRINK);
    cols->pack_start(*left, Gtk::PACK_EXPAND_WIDGET);
    cols->pack_start(*section("Vitrine"), Gtk::PACK_EXPAND_WIDGET);
    return cols;
  }
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 14);
  for (const char* t : {"Quem você é", "Vitrine", "Estudo"})
    col->pack_start(*section(t), Gtk::PACK_SHRINK);
  return col;
}

// Replaces the preview and notes its key. In the narrow arrangement it then measures the header
// again, because a bio line that appears or goes changes the height at which the cards start.
void ProfileEditScreen::rebuildPreview() {
  if (!previewSlot_) return;
  // The cover view sits deep inside the old preview and is used again, so it has to come out
  // before the loop deletes that tree.
  if (previewCover_ && previewCover_->get_parent())
    previewCover_->get_parent()->remove(*previewCover_);
  for (auto* child : previewSlot_->get_children()) {
    previewSlot_->remove(*child);
    delete child;
  }
  previewSlot_->pack_start(*preview(), Gtk::PACK_SHRINK);
  previewSlot_->show_all();
  previewShown_ = previewKey();
  if (header_) {
    const bool bioLine = controller_->showBio && !pe::trim(bioText()).empty();
    // The added 16 is the preview slot's top margin. A preview of 340 makes a full header of 356,
    // and the spacer adds the tab strip's height to that.
    headerFull_ = pe::previewHeight(*controller_, bioLine) + 16;
    if (headerSpacer_)
      headerSpacer_->set_size_request(-1, static_cast<int>(headerFull_ + pe::kTabsHeader));
    // The compact bar repeats the name, cover and level, so an old one is dropped here;
    // updateHeader() makes a new one if the scroll offset calls for it.
    if (headerBar_) {
      static_cast<Gtk::Container*>(headerLayers_)->remove(*headerBar_);
      delete headerBar_;
      headerBar_ = nullptr;
    }
    updateHeader();
  }
}

// Draws the profile as a visitor would find it, leaving out what the visibility flags hide. Name
// and bio come from the fields, so it follows the typing. A value newly drawn here belongs in
// previewKey() too, and a change of height in pe::previewHeight(), from which the narrow header is
// sized.
Gtk::Widget* ProfileEditScreen::preview() {
  const ProfileEditController& c = *controller_;
  const Color accent = AppTheme::resolveAccent(c.accentColor);
  const std::string shown = pe::displayName(name_.get_text(), c.username);
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
  col->set_name("profile-edit-preview");
  auto* head = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  head->pack_start(*Gtk::make_managed<GlyphIcon>(0xE0BA, 14, accent), Gtk::PACK_SHRINK);
  head->pack_start(*styledLabel("COMO OS OUTROS VEEM", {11, 700, accent, 1.2}), Gtk::PACK_SHRINK);
  col->pack_start(*head, Gtk::PACK_SHRINK);
  auto* cardBox = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 0);
  cardBox->setPainter([accent](cairo_t* cr, double w, double h) {
    // The half pixel inset puts the 1 pixel stroke on whole pixels, which keeps the border sharp.
    canvas::roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 20);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    const Color top = Color::lerp(kEdCard, accent, 0.10);
    cairo_pattern_add_color_stop_rgb(g, 0, top.redF(), top.greenF(), top.blueF());
    cairo_pattern_add_color_stop_rgb(g, 1, kEdCard.redF(), kEdCard.greenF(), kEdCard.blueF());
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    cairo_set_line_width(cr, 1);
    canvas::setColour(cr, accent.withOpacity(0.3));
    cairo_stroke(cr);
  });
  // The band: cover and the avatar disc overlapping it.
  auto* band = Gtk::make_managed<Gtk::Overlay>();
  // The avatar disc starts 53 down and is 102 tall, which makes exactly 155; the three numbers
  // have to change together.
  band->set_size_request(-1, 155);
  auto* cover = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  // One cover view across rebuilds, so typing never replays its intro; a new cover does.
  if (!previewCover_) {
    previewCover_ = std::make_unique<ProfileCoverView>(c.coverTheme, accent, 104, 0.5);
    // The card's corner radius is 20 and the cover lies 1 pixel inside it, so 19 keeps the two
    // curves parallel.
    previewCover_->setTopRadius(19);
    previewCover_->set_margin_start(1);
    previewCover_->set_margin_end(1);
    previewCover_->set_margin_top(1);
  }
  // Runs for a new view and a kept one alike, and brings a kept one to the current cover and
  // accent.
  previewCover_->update(c.coverTheme, accent, 0.5);
  cover->pack_start(*previewCover_, Gtk::PACK_SHRINK);
  band->add(*cover);
  auto* disc = Gtk::make_managed<Surface>();
  disc->set_size_request(102, 102);
  disc->set_halign(Gtk::ALIGN_CENTER);
  disc->set_valign(Gtk::ALIGN_START);
  disc->set_margin_top(53);
  disc->setPainter([accent](cairo_t* cr, double w, double h) {
    canvas::boxShadow(cr, 0, 0, w, h, canvas::Radii::all(w / 2),
                      BoxShadow{accent.withOpacity(0.35), 20, 0, 0, -4});
    cairo_arc(cr, w / 2, h / 2, w / 2, 0, 2 * M_PI);
    canvas::setColour(cr, kEdCard);
    cairo_fill(cr);
  });
  disc->box().set_center_widget(*framedAvatar(c, shown, 92, accent));
  band->add_overlay(*disc);
  cardBox->box().pack_start(*band, Gtk::PACK_SHRINK);
  auto* info = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  info->set_margin_start(16);
  info->set_margin_end(16);
  info->set_margin_top(4);
  info->set_margin_bottom(16);
  NameTextSettings ns;
  ns.cssClass = "title-large";
  ns.xalign = 0.5f;
  auto* name = Gtk::make_managed<UserNameWidget>(shown, c.nameStyle, ns);
  name->set_name("profile-edit-preview-name");
  name->set_halign(Gtk::ALIGN_CENTER);
  info->pack_start(*name, Gtk::PACK_SHRINK);
  auto* meta = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  meta->set_halign(Gtk::ALIGN_CENTER);
  meta->set_margin_top(4);
  meta->pack_start(*styledLabel("@" + c.username, ProfileType::body(12.5)), Gtk::PACK_SHRINK);
  // The state needs both the student's consent and a value that is not empty, or the pin icon
  // would stand alone.
  if (c.showState && c.state && !c.state->empty()) {
    auto* s = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 3);
    s->pack_start(*Gtk::make_managed<GlyphIcon>(0xE111, 11, kEdMuted), Gtk::PACK_SHRINK);
    s->pack_start(*styledLabel(*c.state, ProfileType::body(12.5)), Gtk::PACK_SHRINK);
    meta->pack_start(*s, Gtk::PACK_SHRINK);
  }
  // A streak of 0 is left out even when streaks are visible.
  if (c.showStreak && c.currentStreak > 0) {
    auto* s = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 3);
    s->pack_start(*Gtk::make_managed<GlyphIcon>(0xE0D2, 12, kEdOrange), Gtk::PACK_SHRINK);
    s->pack_start(*styledLabel(std::to_string(c.currentStreak), ProfileType::body(12.5, kEdOrange)),
                  Gtk::PACK_SHRINK);
    meta->pack_start(*s, Gtk::PACK_SHRINK);
  }
  info->pack_start(*meta, Gtk::PACK_SHRINK);
  auto* chips = flow(6);
  chips->set_name("profile-edit-preview-chips");
  chips->set_margin_top(10);
  // Adds one chip to the row. The lambda holds `chips` by reference and is used only within this
  // method, while the painter copies its colour.
  auto chip = [&](char32_t icon, const std::string& label, Color colour) {
    auto* p = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 4);
    p->setPadding(EdgeInsets::symmetric(9, 5));
    p->setPainter([colour](cairo_t* cr, double w, double h) {
      canvas::borderedRect(cr, w, h, h / 2, kEdPage.withOpacity(0.6), colour.withOpacity(0.3));
    });
    auto* g = Gtk::make_managed<GlyphIcon>(icon, 11, colour);
    g->set_valign(Gtk::ALIGN_CENTER);
    p->box().pack_start(*g, Gtk::PACK_SHRINK);
    p->box().pack_start(*styledLabel(label, {11.5, 600, kEdWhite}), Gtk::PACK_SHRINK);
    addToFlow(*chips, *p);
  };
  const LeagueSkin& skin = LeagueSkin::of(leagueTierForLevel(c.level));
  // Without a title this chip is missing. The league chip always follows, so the row is not empty.
  if (auto t = c.titleLabel(skin.title)) chip(0xE412, *t, kEdGold);
  chip(skin.icon, "Liga " + skin.label, skin.baseColor);
  for (const auto& o : c.featuredOlympiads)
    chip(0xE36F, o.shortName, AppTheme::olympiadAccent(o.shortName));
  info->pack_start(*chips, Gtk::PACK_SHRINK);
  const std::string bio = pe::trim(bioText());
  if (c.showBio && !bio.empty()) {
    LabelStyle bs = ProfileType::body(12.5);
    bs.wrap = true;
    auto* b = styledLabel(bio, bs);
    b->set_name("profile-edit-preview-bio");
    // Two lines at most, then an ellipsis. With the height limited in this way, previewHeight()
    // only has to be told whether there is a bio and not how long it is.
    b->set_lines(2);
    b->set_ellipsize(Pango::ELLIPSIZE_END);
    b->set_justify(Gtk::JUSTIFY_CENTER);
    b->set_xalign(0.5);
    b->set_margin_top(10);
    // Caps the natural width, so a long bio wraps and does not widen the preview.
    b->set_max_width_chars(40);
    info->pack_start(*b, Gtk::PACK_SHRINK);
  }
  cardBox->box().pack_start(*info, Gtk::PACK_SHRINK);
  col->pack_start(*cardBox, Gtk::PACK_SHRINK);
  return col;
}

// The short form of the preview for the collapsed header. It reads the controller and the name
// field once and does not update itself; rebuildPreview() throws it away after a change. With its
// margins it takes 4 + 54 + 8 = 66 pixels of the header's height.
Gtk::Widget* ProfileEditScreen::compactBar() {
  const ProfileEditController& c = *controller_;
  const Color accent = AppTheme::resolveAccent(c.accentColor);
  const std::string shown = pe::displayName(name_.get_text(), c.username);
  auto* bar = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 10);
  bar->set_name("profile-edit-compact-bar");
  bar->set_size_request(-1, 54);
  bar->set_valign(Gtk::ALIGN_START);
  bar->set_margin_start(16);
  bar->set_margin_end(16);
  bar->set_margin_top(4);
  bar->set_margin_bottom(8);
  bar->setPadding(EdgeInsets::symmetric(10, 0));
  const std::string key = c.coverTheme;
  bar->setPainter([key, accent](cairo_t* cr, double w, double h) {
    canvas::roundedRect(cr, 0, 0, w, h, 14);
    cairo_clip(cr);
    // The cover is told that the avatar sits near the left edge, at 0.08 of the width, where the
    // preview's centred one has 0.5. The drawing is cached, so fading the bar during a scroll does
    // not paint the cover again.
    paintCoverAtRest(cr, w, h, key, accent, 0.08);
  });
  UserAvatarOptions o;
  o.avatarConfig = c.avatarConfig;
  o.showBorder = true;
  o.borderColor = accent;
  o.borderWidth = 2;
  auto* avatar = Gtk::make_managed<UserAvatarWidget>(c.userId, shown, 36, o);
  avatar->set_valign(Gtk::ALIGN_CENTER);
  bar->box().pack_start(*avatar, Gtk::PACK_SHRINK);
  auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  texts->set_valign(Gtk::ALIGN_CENTER);
  NameTextSettings ns;
  ns.cssClass = "title-small";
  auto* name = Gtk::make_managed<UserNameWidget>(shown, c.nameStyle, ns);
  name->set_halign(Gtk::ALIGN_START);
  texts->pack_start(*name, Gtk::PACK_SHRINK);
  auto* handle = styledLabel("@" + c.username, ProfileType::caption());
  // A long username is shortened here, so it cannot push the level chip out of the bar.
  handle->set_ellipsize(Pango::ELLIPSIZE_END);
  texts->pack_start(*handle, Gtk::PACK_SHRINK);
  bar->box().pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
  auto* lvl = Gtk::make_managed<Surface>();
  lvl->setPadding(EdgeInsets::symmetric(9, 4));
  lvl->set_valign(Gtk::ALIGN_CENTER);
  lvl->setPainter([accent](cairo_t* cr, double w, double h) {
    canvas::borderedRect(cr, w, h, h / 2, kEdPage.withOpacity(0.62), accent.withOpacity(0.35));
  });
  lvl->box().pack_start(*styledLabel("Nv. " + std::to_string(c.level), {11.5, 700, accent}),
                        Gtk::PACK_SHRINK);
  bar->box().pack_start(*lvl, Gtk::PACK_SHRINK);
  return bar;
}

}  // namespace pexaro
