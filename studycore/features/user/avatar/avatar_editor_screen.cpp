/*
 * Builds the avatar editing page and ties its widgets to one AvatarEditorController, which holds
 * the configuration being edited. Widgets are built rarely and refreshed often: each builder
 * pushes closures into updaters_, and a controller change, a tab switch or a new window width runs
 * them to copy the current state into the existing widgets. The app bar and body each keep a key
 * of the state they were built for and are rebuilt when that key changes. Leaving goes through
 * handleBack() and close(), which serve both the routed page and the full-window dialog opened by
 * present(). Coroutines and deferred callbacks check lifetime_ before touching the screen again.
 */
#include "features/user/avatar/avatar_editor_screen.h"

#include <atkmm/object.h>
#include <glibmm/main.h>
#include <gtkmm/adjustment.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/separator.h>
#include <gtkmm/window.h>

#include <cmath>

#include "core/app/app_routes.h"
#include "core/router/navigator.h"
#include "core/theme/app_theme.h"
#include "core/user/avatar_builder.h"
#include "core/user/avatar_svg_view.h"
#include "core/utils/app_message.h"
#include "core/utils/custom_dialog.h"
#include "core/utils/responsive.h"
#include "core/widgets/canvas.h"
#include "core/widgets/custom_app_bar.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/responsive_widgets.h"
#include "features/user/avatar/avatar_option_tabs.h"

namespace pexaro {

using namespace avatar_editor;

namespace {

constexpr Color kEditorAccent{palette::kBrandPurple};
constexpr char32_t kEditorIcon = 0xE465;   // square-user
constexpr char32_t kTrashIcon = 0xE18E;    // trash-2
constexpr char32_t kSaveIcon = 0xE14D;     // save
constexpr char32_t kShuffleIcon = 0xE15E;  // shuffle
constexpr char32_t kUndoIcon = 0xE2A1;     // undo-2
// Narrowest window that gets the two-column layout; the bound is inclusive, so 1024 is desktop and
// 1023 is mobile.
constexpr int kDesktopWidth = 1024;

// Falls back to 1280 while the widget is not yet inside a window, or while the window still has
// GTK's 1-pixel size from before its first allocation. A body built that early therefore takes the
// desktop layout, and the width watch corrects it later.
double windowWidthOf(Gtk::Widget& w) {
  if (auto* top = dynamic_cast<Gtk::Window*>(w.get_toplevel()); top && top->get_is_toplevel())
    return top->get_allocated_width() > 1 ? top->get_allocated_width() : 1280;
  return 1280;
}

// A missing key and a value that is not a string both give empty text, so callers need no check of
// their own.
std::string backgroundOf(const Json& config) {
  if (auto it = config.find("backgroundColor"); it != config.end() && it->is_string())
    return it->get<std::string>();
  return "";
}

void paintAvatarPlaceholder(cairo_t* cr, double x, double y, double side) {
  canvas::setColour(cr, palette::kRaisedSurface);
  cairo_rectangle(cr, x, y, side, side);
  cairo_fill(cr);
  cairo_set_line_width(cr, 2);
  canvas::setColour(cr, kEditorAccent.withOpacity(0.6));
  cairo_arc(cr, x + side / 2, y + side / 2, side * 0.09, -M_PI / 2, M_PI);
  cairo_stroke(cr);
}

// The large live preview: glow, floor shadow and the avatar in a bordered circle.
class AvatarStage : public Gtk::DrawingArea {
 public:
  // The widget is larger than the avatar to leave room for glow and shadow: size 208 requests 312
  // by 245 pixels, size 148 requests 222 by 175.
  AvatarStage(AvatarEditorController& c, double size) : controller_(c), size_(size) {
    set_name("avatar-stage");
    set_size_request(static_cast<int>(std::lround(1.5 * size)),
                     static_cast<int>(std::lround(1.18 * size)));
    set_halign(Gtk::ALIGN_CENTER);
    loader_.keepPrevious = true;
    // The loader reports through this callback, so a picture that becomes ready after update()
    // still gets drawn.
    loader_.onChanged = [this] { queue_draw(); };
    update();
  }
  // Redraws even if the address stays the same, because on_draw() also reads the background colour
  // straight from the configuration for the glow.
  void update() {
    loader_.setAddress(buildAvatarUri(controller_.config(), controller_.userId()));
    queue_draw();
  }
  const std::string& address() const { return loader_.address(); }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& context) override {
    cairo_t* cr = context->cobj();
    const double s = size_, w = get_allocated_width(), h = get_allocated_height();
    // A background that does not parse as a colour falls back to the editor accent, so there is a
    // glow in either case.
    auto argb = hexColor(backgroundOf(controller_.config()));
    const Color glow = argb ? Color(*argb) : kEditorAccent;
    // The circle sits 0.06 of its size below the top edge. For 208 the centre is at 116.48, and
    // the ring of radius 110 drawn further down still starts 6.48 pixels inside the widget.
    const double cx = w / 2, cy = 0.06 * s + s / 2;
    // Radial glow in the background colour.
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, 0.75 * s);
    // The glow fades to fully transparent at 0.75 of the size, 156 pixels for 208. That is half
    // the requested width of 312, so it ends at the side edges without a visible cut.
    cairo_pattern_add_color_stop_rgba(g, 0, glow.redF(), glow.greenF(), glow.blueF(), 0.38);
    cairo_pattern_add_color_stop_rgba(g, 1, glow.redF(), glow.greenF(), glow.blueF(), 0);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    // Soft floor shadow.
    cairo_save(cr);
    // Scaling a unit circle turns the round gradient into a flat ellipse. Its centre lies one
    // vertical radius above the bottom, so the shadow just touches the lower edge. The restore
    // afterwards keeps the scale away from the later shapes.
    cairo_translate(cr, cx, h - 0.08 * s);
    cairo_scale(cr, 0.475 * s, 0.08 * s);
    cairo_pattern_t* f = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(f, 0, 0, 0, 0, 0.45);
    cairo_pattern_add_color_stop_rgba(f, 1, 0, 0, 0, 0);
    cairo_set_source(cr, f);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(f);
    cairo_restore(cr);
    // Glow ring, then the picture clipped to its circle, then the white border.
    cairo_save(cr);
    cairo_arc(cr, cx, cy, s / 2 + 6, 0, 2 * M_PI);
    canvas::setColour(cr, glow.withOpacity(0.25));
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_arc(cr, cx, cy, s / 2, 0, 2 * M_PI);
    // The clip must be lifted by the matching restore before the border is stroked, or the
    // border's antialiased outer edge would be cut.
    cairo_clip(cr);
    if (const auto& p = loader_.picture())
      p->paint(cr, cx - s / 2, cy - s / 2, s);
    else
      paintAvatarPlaceholder(cr, cx - s / 2, cy - s / 2, s);
    cairo_restore(cr);
    cairo_set_line_width(cr, 3);
    canvas::setColour(cr, palette::kWhite.withOpacity(0.9));
    // Half of the 3-pixel line is taken off the radius, so the border's outer edge falls exactly
    // on the avatar's circle.
    cairo_arc(cr, cx, cy, s / 2 - 1.5, 0, 2 * M_PI);
    cairo_stroke(cr);
    return true;
  }

 private:
  AvatarEditorController& controller_;
  double size_;
  AvatarSvgLoader loader_;
};

// A pill button of the stage: filled with the accent, or quiet; grey when disabled.
Surface* stagePill(const std::string& label, char32_t icon, bool primary,
                   std::function<void()> onTap) {
  // The icon is packed before the label, and stylePill() relies on that order to recolour them.
  // Background and ink for the enabled state come from stylePill(), so a new pill needs that call
  // before it looks right.
  auto* s = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 8);
  s->set_name(std::string("avatar-pill-") + label);
  s->setPadding(EdgeInsets::symmetric(18, 10));
  s->box().pack_start(*Gtk::make_managed<GlyphIcon>(icon, 16, palette::kWhite), Gtk::PACK_SHRINK);
  s->box().pack_start(*styledLabel(label, {14, 600, palette::kWhite}), Gtk::PACK_SHRINK);
  s->setHoverable(true);
  s->setOnTap(std::move(onTap));
  s->get_accessible()->set_name(label);
  (void)primary;
  return s;
}

// Can be called again on the same pill at each refresh: it replaces the painter and recolours the
// children instead of adding anything. The painter refers to the surface that owns it and reads
// the hover state at paint time, while primary and enabled are fixed until the next call.
void stylePill(Surface& s, bool primary, bool enabled) {
  s.setEnabled(enabled);
  s.setPainter([&s, primary, enabled](cairo_t* cr, double w, double h) {
    canvas::roundedRect(cr, 0.5, 0.5, w - 1, h - 1, h / 2);
    if (primary) {
      // One-off: accent hover.
      canvas::setColour(cr, s.hovered() ? Color(0xFF9C55B5) : kEditorAccent);
      cairo_fill(cr);
    } else {
      // A disabled quiet pill keeps its resting colour under the pointer; the enabled test comes
      // first for that reason.
      canvas::setColour(cr, enabled && s.hovered() ? palette::kRaisedSurface : palette::kSurface);
      cairo_fill_preserve(cr);
      canvas::setColour(cr, palette::kOutline);
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
    }
  });
  const Color ink = enabled ? palette::kWhite : palette::kTertiaryText;
  auto children = s.box().get_children();
  // Matches the icon and label packed by stagePill(). With other contents the text and icon
  // colours are left alone.
  if (children.size() == 2) {
    if (auto* icon = dynamic_cast<GlyphIcon*>(children[0])) icon->setColour(ink);
    if (auto* label = dynamic_cast<Gtk::Label*>(children[1]))
      applyLabelStyle(*label, {14, 600, ink});
  }
  // A pill can become disabled while the pointer rests on it, as the undo pill does once it has
  // reset the changes. Dropping the window's own cursor lets the parent's show again.
  if (auto w = s.get_window(); w && !enabled) w->set_cursor();
  s.queue_draw();
}

}  // namespace

// The user id is read by the controller before it is moved into userId_. Members are initialised
// in declaration order, so this depends on controller_ being declared before userId_.
AvatarEditorScreen::AvatarEditorScreen(std::string userId, bool embedded, Router* router,
                                       AvatarEditorBackend backend)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      controller_(std::make_unique<AvatarEditorController>(userId, std::move(backend))),
      userId_(std::move(userId)),
      embedded_(embedded),
      router_(router) {
  set_name("avatar-editor-screen");
  get_style_context()->add_class("page");
  pack_start(appBarSlot_, Gtk::PACK_SHRINK);
  pack_start(bodySlot_, Gtk::PACK_EXPAND_WIDGET);
  bodySlot_.set_vexpand(true);
  // Registered before load() starts, so changes reported during loading reach the screen.
  sub_ = controller_->addListener([this] { onControllerChange(); });
  // A new width may arrive inside the window's allocation: the layout changes after it.
  widthWatch_ = std::make_unique<WindowWidthWatch>(*this, [this] {
    // The callback runs later and holds a bare this, so it first checks that the screen still
    // exists.
    auto alive = lifetime_.observer();
    beforeNextFrame([this, alive] {
      if (!alive) return;
      rebuildBody();
      // rebuildBody() returns early when the layout kind is unchanged, for example from 1300 to
      // 1200 pixels. The updaters must still run then, since the option page's width is derived
      // from the window's.
      for (auto& u : updaters_) u();
    });
  });
  // The first build shows the loading state if the controller is already loading; otherwise the
  // following load() brings changes in through the listener.
  rebuildAppBar();
  rebuildBody();
  spawn(controller_->load());
}

AvatarEditorScreen::~AvatarEditorScreen() {
  // Invalidated first, so suspended coroutines and deferred callbacks see a dead screen when they
  // resume. The subscription goes next, before the members the listener uses are torn down.
  lifetime_.invalidate();
  sub_.reset();
}

// Opens the editor as a dialog that covers the window. The returned PushResult is a default one
// when there is no overlay host above the given widget. No router is passed, because an embedded
// screen closes through its overlay.
PushResult AvatarEditorScreen::present(Gtk::Widget& from, const std::string& userId,
                                       AvatarEditorBackend backend) {
  auto* host = OverlayHost::of(from);
  if (!host) return PushResult();
  auto* screen = Gtk::make_managed<AvatarEditorScreen>(userId, true, nullptr, std::move(backend));
  screen->set_size_request(-1, -1);
  DialogOptions o;
  o.barrier = palette::kPageBackground;
  o.dismissible = false;
  // The dialog does not dismiss itself; a blocked attempt goes through handleBack(), so unsaved
  // changes still bring up the question.
  o.onBlockedDismiss = [screen] { screen->handleBack(); };
  // With a huge width limit, no insets and the full height fraction, the dialog's own limits leave
  // the whole window to the editor.
  o.maxWidth = 1 << 20;
  o.insetH = o.insetV = 0;
  o.maxHeightFraction = 1;
  o.barrierLabel = "Editar Avatar";
  PushResult r = host->showDialog(*screen, o);
  screen->show_all();
  return r;
}

// When embedded, the natural size is raised to 1048576 pixels so that a parent sizing by natural
// size gives the page all the room it has. The minimum stays as computed, so the page can still
// shrink. The two height overrides work the same way.
void AvatarEditorScreen::get_preferred_width_vfunc(int& minimum, int& natural) const {
  Gtk::Box::get_preferred_width_vfunc(minimum, natural);
  if (embedded_) natural = std::max(natural, 1 << 20);
}

void AvatarEditorScreen::get_preferred_height_vfunc(int& minimum, int& natural) const {
  Gtk::Box::get_preferred_height_vfunc(minimum, natural);
  if (embedded_) natural = std::max(natural, 1 << 20);
}

void AvatarEditorScreen::get_preferred_height_for_width_vfunc(int width, int& minimum,
                                                              int& natural) const {
  Gtk::Box::get_preferred_height_for_width_vfunc(width, minimum, natural);
  if (embedded_) natural = std::max(natural, 1 << 20);
}

// When rebuildBody() does build a new body, the updaters run there and then once more here, so an
// updater has to give the same result when repeated.
void AvatarEditorScreen::onControllerChange() {
  rebuildAppBar();
  rebuildBody();
  for (auto& u : updaters_) u();
}

// Returns true in every case, meaning the back request has been dealt with here. With nothing
// changed, or while a save is running, the page closes without asking. Otherwise asking_ keeps a
// second back press from opening another dialog.
bool AvatarEditorScreen::handleBack() {
  if (closing_) return true;
  if (!controller_->hasChanges() || controller_->saving()) {
    close(false);
    return true;
  }
  if (!asking_) spawn(confirmDiscard());
  return true;
}

// Works once: closing_ turns later calls into no-ops, for instance when a save finishes after the
// user has already gone back. A result value is handed over for true and omitted for false, so the
// caller can tell a saved or removed avatar from a plain exit.
void AvatarEditorScreen::close(bool result) {
  if (closing_) return;
  closing_ = true;
  if (embedded_) {
    if (result)
      OverlayHost::closeModalOf(*this, std::any(true));
    else
      OverlayHost::closeModalOf(*this);
    return;
  }
  if (!router_) return;
  if (router_->canPop()) {
    if (result)
      router_->pop(std::any(true));
    else
      router_->pop();
  } else {
    // With nothing to pop, the page has no predecessor in this router, so it goes to the fallback
    // route instead.
    router_->go(kSafeBackFallback);
  }
}

Task<void> AvatarEditorScreen::confirmDiscard() {
  auto alive = lifetime_.observer();
  asking_ = true;
  CustomDialogConfig config;
  config.icon = kUndoIcon;
  config.iconColor = palette::kErrorRed;
  config.title = "Descartar alterações?";
  config.subtitle =
      "Você mexeu no avatar e ainda não salvou. Se sair agora, ele volta como estava.";
  config.primaryAction = DialogAction::returning("Descartar", std::any(true), 0, true);
  config.secondaryAction = DialogAction::returning("Continuar editando", std::any(false));
  std::any answer = co_await CustomDialog::show(*this, std::move(config));
  // The screen may have been destroyed while the dialog was open; no member, not even asking_, may
  // be touched before this check.
  if (!alive) co_return;
  asking_ = false;
  // The type is tested before the cast, so an answer that is empty or not a bool counts as keeping
  // the edits.
  const bool yes = answer.type() == typeid(bool) && std::any_cast<bool>(answer);
  if (!yes) co_return;
  controller_->resetToSaved();
  close(false);
}

// Success closes the page with a true result. On failure the page stays open with the edits in
// place, and a message appears if the controller has an error text.
Task<void> AvatarEditorScreen::save() {
  auto alive = lifetime_.observer();
  bool ok = co_await controller_->save();
  if (!alive) co_return;
  if (ok) {
    // Clears messages still on display, such as the error of an earlier failed attempt, before the
    // page goes.
    AppMessage::dismissAll();
    close(true);
  } else if (controller_->error()) {
    AppMessage::error(*this, *controller_->error());
  }
}

// Asks first, then removes. There are two waits, the dialog and the request, and the screen can
// disappear during either, so alive is checked after both.
Task<void> AvatarEditorScreen::remove() {
  auto alive = lifetime_.observer();
  CustomDialogConfig config;
  config.icon = kTrashIcon;
  config.iconColor = palette::kErrorRed;
  config.title = "Remover avatar?";
  config.subtitle = "Seu avatar voltará para o padrão gerado automaticamente.";
  config.primaryAction = DialogAction::returning("Remover", std::any(true), kTrashIcon, true);
  config.secondaryAction = DialogAction::returning("Cancelar", std::any(false));
  std::any answer = co_await CustomDialog::show(*this, std::move(config));
  if (!alive) co_return;
  if (!(answer.type() == typeid(bool) && std::any_cast<bool>(answer))) co_return;
  bool ok = co_await controller_->removeAvatar();
  if (!alive) co_return;
  if (ok) {
    // The toast outlives the page: it goes to the window's layer.
    OverlayHost* host = OverlayHost::of(*this);
    // The host is looked up before this call because closing can detach the screen from the
    // window, after which the search upwards would no longer find it.
    close(true);
    if (host) AppMessage::success(*host, "Avatar removido.");
  } else if (controller_->error()) {
    AppMessage::error(*this, *controller_->error());
  }
}

// Packs the three states the bar depends on into separate bits and does nothing when they match
// the last build. Loaded with unsaved changes gives 8; once saving starts it becomes 12 and the
// bar is configured again.
void AvatarEditorScreen::rebuildAppBar() {
  const bool loading = controller_->loading(), saving = controller_->saving(),
             changes = controller_->hasChanges();
  // The bar follows the window's width on its own.
  const int key = (loading ? 2 : 0) | (saving ? 4 : 0) | (changes ? 8 : 0);
  if (key == barKey_) return;
  barKey_ = key;
  CustomAppBarConfig bar;
  bar.title = "Editar Avatar";
  bar.featureIcon = kEditorIcon;
  bar.featureColor = kEditorAccent;
  bar.router = router_;
  bar.onBack = [this] { handleBack(); };
  bar.onDesktopBack = [this] { handleBack(); };
  // While loading, the bar has its title and back handling but no remove or save action.
  if (!loading) {
    std::vector<DesktopAppBarAction> actions;
    DesktopAppBarAction removeAction;
    removeAction.icon = kTrashIcon;
    removeAction.label = "Remover avatar";
    removeAction.destructive = true;
    // Without a handler the action does nothing, which keeps a removal from starting during a
    // save. Saving further down also needs unsaved changes.
    if (!saving) removeAction.onTap = [this] { spawn(remove()); };
    actions.push_back(removeAction);
    DesktopAppBarAction saveAction;
    saveAction.icon = kSaveIcon;
    saveAction.label = "Salvar";
    saveAction.busy = saving;
    if (changes && !saving) saveAction.onTap = [this] { spawn(save()); };
    actions.push_back(saveAction);
    bar.desktopActions = actions;
    // The bar gets functions that create the compact buttons, not the widgets themselves. The
    // flags are captured by value; that is sound because a change in any of them changes the key
    // above and supplies new functions.
    bar.actions.push_back([this, saving]() -> Gtk::Widget* {
      auto* b = Gtk::make_managed<Surface>();
      b->set_name("avatar-remove-button");
      b->setPadding(EdgeInsets::all(8));
      b->box().pack_start(
          *Gtk::make_managed<GlyphIcon>(kTrashIcon, 20,
                                        saving ? palette::kTertiaryText : palette::kSecondaryText),
          Gtk::PACK_SHRINK);
      b->set_valign(Gtk::ALIGN_CENTER);
      b->setHoverable(true);
      if (!saving) b->setOnTap([this] { spawn(remove()); });
      b->setEnabled(!saving);
      b->get_accessible()->set_name("Remover avatar");
      OverlayHost::attachTooltip(*b, "Remover avatar");
      return b;
    });
    bar.actions.push_back([this, saving, changes]() -> Gtk::Widget* {
      // During a save the button gives way to a spinner, so it cannot be pressed twice.
      if (saving) {
        auto* spin = Gtk::make_managed<ArcSpinner>(20, 2, kEditorAccent);
        spin->set_valign(Gtk::ALIGN_CENTER);
        spin->set_margin_start(10);
        spin->set_margin_end(10);
        return spin;
      }
      auto* b = Gtk::make_managed<Surface>();
      b->set_name("avatar-save-button");
      b->setPadding(EdgeInsets::symmetric(16, 7));
      b->box().pack_start(
          *styledLabel("Salvar", {13, 700, changes ? palette::kWhite : palette::kTertiaryText}),
          Gtk::PACK_SHRINK);
      b->set_valign(Gtk::ALIGN_CENTER);
      b->set_margin_start(4);
      b->set_margin_end(4);
      b->setPainter([changes](cairo_t* cr, double w, double h) {
        canvas::roundedRect(cr, 0, 0, w, h, h / 2);
        canvas::setColour(cr, changes ? kEditorAccent : palette::kRaisedSurface);
        cairo_fill(cr);
      });
      if (changes) b->setOnTap([this] { spawn(save()); });
      b->setEnabled(changes);
      return b;
    });
  }
  // A bar made anew is built once detached and again in the window: the one in place takes
  // the new contents instead, with one build.
  if (appBar_) {
    appBar_->setConfig(std::move(bar));
    return;
  }
  appBar_ = Gtk::make_managed<CustomAppBar>(std::move(bar));
  appBarSlot_.pack_start(*appBar_, Gtk::PACK_SHRINK);
  appBarSlot_.show_all();
}

// tab_ is set first because the updaters read it to mark the selected tab and show its page.
void AvatarEditorScreen::selectTab(Tab tab) {
  tab_ = tab;
  // The thumbnails of the newly shown tab start from the current avatar.
  controller_->refreshThumbs();
  for (auto& u : updaters_) u();
}

// The key is 0 while loading, 1 for desktop and 2 for mobile. Resizing from 1100 to 1000 pixels
// moves it from 1 to 2 and replaces the body; from 1100 to 1050 it stays 1 and the widgets are
// kept. The chosen tab survives a replacement because tab_ belongs to the screen.
void AvatarEditorScreen::rebuildBody() {
  const bool desktop = windowWidthOf(*this) >= kDesktopWidth;
  const int key = controller_->loading() ? 0 : desktop ? 1 : 2;
  if (key == bodyKey_) return;
  bodyKey_ = key;
  // The closures hold plain pointers to the widgets deleted just below, so they must be dropped
  // first.
  updaters_.clear();
  for (auto* c : bodySlot_.get_children()) {
    bodySlot_.remove(*c);
    delete c;
  }
  Gtk::Widget* body = nullptr;
  if (key == 0) {
    auto* spinner = Gtk::make_managed<ArcSpinner>(32, 3, kEditorAccent);
    spinner->set_halign(Gtk::ALIGN_CENTER);
    spinner->set_valign(Gtk::ALIGN_CENTER);
    spinner->set_name("avatar-editor-loading");
    body = spinner;
  } else {
    body = desktop ? buildDesktop() : buildMobile();
  }
  body->set_vexpand(true);
  bodySlot_.pack_start(*body, Gtk::PACK_EXPAND_WIDGET);
  bodySlot_.show_all();
  // The builders leave avatar addresses, pill colours and the selected tab unset; this first run
  // fills them in.
  for (auto& u : updaters_) u();
}

namespace {

// The stage, its two actions and the style picker; returns the box.
Gtk::Box* leftSide(AvatarEditorController& c, bool compact,
                   std::vector<std::function<void()>>& updaters) {
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 18);
  auto* stage = Gtk::make_managed<AvatarStage>(c, compact ? 148 : 208);
  stage->set_margin_top(compact ? 12 : 24);
  col->pack_start(*stage, Gtk::PACK_SHRINK);
  // The vector belongs to the caller and its closures outlive this function, so they keep pointers
  // to widgets of this body. They stay valid until rebuildBody() clears the vector.
  updaters.push_back([stage] { stage->update(); });

  auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  actions->set_halign(Gtk::ALIGN_CENTER);
  AvatarEditorController* ctrl = &c;
  Surface* shuffle = stagePill("Sortear", kShuffleIcon, true, [ctrl] { ctrl->randomize(); });
  Surface* undo = stagePill("Desfazer", kUndoIcon, false, [ctrl] { ctrl->resetToSaved(); });
  actions->pack_start(*shuffle, Gtk::PACK_SHRINK);
  actions->pack_start(*undo, Gtk::PACK_SHRINK);
  col->pack_start(*actions, Gtk::PACK_SHRINK);
  updaters.push_back([shuffle, undo, ctrl] {
    stylePill(*shuffle, true, true);
    // Undo is available only when there is something to undo, while shuffle stays enabled.
    stylePill(*undo, false, ctrl->hasChanges());
  });

  // Style picker.
  auto* picker = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
  picker->set_name("avatar-style-picker");
  picker->set_margin_start(compact ? 16 : 24);
  picker->set_margin_end(compact ? 16 : 24);
  picker->pack_start(*avatarEyebrow("Estilo"), Gtk::PACK_SHRINK);
  auto* cards = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  cards->set_homogeneous(true);
  const double side = compact ? 52 : 64;
  for (const auto& style : avatar::styles()) {
    auto* card = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 8);
    card->set_name("avatar-style-" + avatar::styleLabel(style));
    card->setPadding(EdgeInsets::symmetric(6, compact ? 10 : 12));
    // Starts without an address; the updater below supplies it.
    auto* view = Gtk::make_managed<AvatarSvgView>("", side, paintAvatarPlaceholder,
                                                  std::function<void()>(), true);
    view->set_halign(Gtk::ALIGN_CENTER);
    card->box().pack_start(*view, Gtk::PACK_SHRINK);
    const std::string label = avatar::styleLabel(style);
    auto* text = styledLabel(label, {12, 600, palette::kSecondaryText, 0, 0, false, true, 0.5});
    card->box().pack_start(*text, Gtk::PACK_SHRINK);
    card->setHoverable(true);
    card->setOnTap([ctrl, style] { ctrl->setStyle(style); });
    card->get_accessible()->set_name("Estilo " + label);
    card->get_accessible()->set_role(Atk::ROLE_TOGGLE_BUTTON);
    cards->pack_start(*card, Gtk::PACK_EXPAND_WIDGET);
    updaters.push_back([ctrl, card, view, text, style] {
      // Each card previews its style with the user's own seed and background but no chosen
      // options, so picking hair or accessories leaves the cards unchanged. The seed is copied
      // only if present. Radius 50 keeps the samples round whatever shape the user has picked.
      Json sample = Json::object();
      sample["style"] = style;
      if (auto it = ctrl->config().find("seed"); it != ctrl->config().end()) sample["seed"] = *it;
      sample["backgroundColor"] = backgroundOf(ctrl->config());
      sample["radius"] = 50;
      sample["options"] = Json::object();
      view->setAddress(buildAvatarUri(sample, ctrl->userId()));
      const bool on = ctrl->currentStyle() == style;
      // The selection is captured by value, so a new painter is installed on every refresh. The
      // 0.75 inset is half the thicker 1.5 stroke and keeps the selected outline inside the card.
      card->setPainter([on](cairo_t* cr, double w, double h) {
        canvas::roundedRect(cr, 0.75, 0.75, w - 1.5, h - 1.5, 16);
        canvas::setColour(cr, on ? kEditorAccent.withOpacity(0.18) : palette::kSurface);
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, on ? 1.5 : 1);
        canvas::setColour(cr, on ? kEditorAccent : palette::kOutline);
        cairo_stroke(cr);
      });
      applyLabelStyle(*text, {12, on ? 700 : 600, on ? palette::kWhite : palette::kSecondaryText, 0,
                              0, false, true, 0.5});
      card->get_accessible()->set_description(on ? "selecionado" : "");
      card->queue_draw();
    });
  }
  picker->pack_start(*cards, Gtk::PACK_SHRINK);
  col->pack_start(*picker, Gtk::PACK_SHRINK);
  return col;
}

// Shows the edited avatar at three sizes. Unlike the style cards, these views use the complete
// current configuration.
Gtk::Widget* inContext(AvatarEditorController& c, std::vector<std::function<void()>>& updaters) {
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  box->set_name("avatar-in-context");
  box->set_margin_start(24);
  box->set_margin_end(24);
  box->set_margin_bottom(24);
  box->pack_start(*avatarEyebrow("Assim ele aparece"), Gtk::PACK_SHRINK);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  row->set_homogeneous(true);
  AvatarEditorController* ctrl = &c;
  for (auto [size, caption] :
       {std::pair<double, const char*>{60, "Perfil"}, {40, "Ranking"}, {28, "Simulado"}}) {
    auto* slot = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
    auto* holder = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    // The same height for all three, just above the largest avatar of 60, keeps the captions on
    // one line below pictures of different size.
    holder->set_size_request(-1, 64);
    auto* view = Gtk::make_managed<AvatarSvgView>("", size, paintAvatarPlaceholder,
                                                  std::function<void()>(), true);
    view->set_halign(Gtk::ALIGN_CENTER);
    view->set_valign(Gtk::ALIGN_CENTER);
    holder->pack_start(*view, Gtk::PACK_EXPAND_WIDGET);
    slot->pack_start(*holder, Gtk::PACK_SHRINK);
    slot->pack_start(
        *styledLabel(caption, {11, 500, palette::kTertiaryText, 0, 0, false, false, 0.5}),
        Gtk::PACK_SHRINK);
    row->pack_start(*slot, Gtk::PACK_EXPAND_WIDGET);
    updaters.push_back(
        [ctrl, view] { view->setAddress(buildAvatarUri(ctrl->config(), ctrl->userId())); });
  }
  box->pack_start(*row, Gtk::PACK_SHRINK);
  return box;
}

}  // namespace

// A left column requested at 380 pixels and the option tabs on the right scroll independently, so
// the preview stays in view while the options move.
Gtk::Widget* AvatarEditorScreen::buildDesktop() {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  row->set_name("avatar-editor-desktop");
  auto* leftScroll = Gtk::make_managed<Gtk::ScrolledWindow>();
  leftScroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  leftScroll->set_size_request(380, -1);
  auto* left = leftSide(*controller_, false, updaters_);
  left->pack_start(*inContext(*controller_, updaters_), Gtk::PACK_SHRINK);
  leftScroll->add(*left);
  row->pack_start(*leftScroll, Gtk::PACK_SHRINK);
  row->pack_start(*Gtk::make_managed<Gtk::Separator>(Gtk::ORIENTATION_VERTICAL), Gtk::PACK_SHRINK);

  auto* right = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  auto* tabs = Gtk::make_managed<AvatarOptionsTabBar>([this](Tab t) { selectTab(t); });
  right->pack_start(*tabs, Gtk::PACK_SHRINK);
  auto* pageScroll = Gtk::make_managed<Gtk::ScrolledWindow>();
  pageScroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  auto* page = Gtk::make_managed<AvatarTabPage>(*controller_);
  pageScroll->add(*page);
  right->pack_start(*pageScroll, Gtk::PACK_EXPAND_WIDGET);
  row->pack_start(*right, Gtk::PACK_EXPAND_WIDGET);
  updaters_.push_back([this, tabs, page] {
    tabs->setSelected(tab_);
    // Beside the 380-pixel column and its divider, with room for the scroll bar.
    page->setAvailableWidth(static_cast<int>(windowWidthOf(*this)) - 381 - 16);
    page->showTab(tab_);
  });
  return row;
}

// Everything shares one scrolling column, with a second tab bar laid over its top edge. Both bars
// call the same select function and are updated together, so they agree on the selected tab.
Gtk::Widget* AvatarEditorScreen::buildMobile() {
  auto* overlay = Gtk::make_managed<Gtk::Overlay>();
  overlay->set_name("avatar-editor-mobile");
  auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  auto* col = leftSide(*controller_, true, updaters_);
  auto select = [this](Tab t) { selectTab(t); };
  auto* inlineTabs = Gtk::make_managed<AvatarOptionsTabBar>(select);
  inlineTabs->set_margin_top(8);
  col->pack_start(*inlineTabs, Gtk::PACK_SHRINK);
  auto* page = Gtk::make_managed<AvatarTabPage>(*controller_);
  col->pack_start(*page, Gtk::PACK_SHRINK);
  scroll->add(*col);
  overlay->add(*scroll);
  // The copy pinned at the top once the inline bar has scrolled away.
  auto* pinned = Gtk::make_managed<AvatarOptionsTabBar>(select);
  pinned->set_name("avatar-options-tab-bar-pinned");
  pinned->set_valign(Gtk::ALIGN_START);
  pinned->get_style_context()->add_class("page");
  // Keeps the show_all() in rebuildBody() from revealing the bar at once. Its children are shown
  // separately below, so later toggling the bar itself is enough.
  pinned->set_no_show_all(true);
  overlay->add_overlay(*pinned);
  pinned->show_all_children();
  // The inline bar's offset is taken in the column's coordinates, the same scale as the scroll
  // position. With the bar at 500, a position of 500 leaves the copy hidden and 501 shows it. If
  // the offset cannot be computed, the current state is kept.
  auto syncPinned = [scroll, col, inlineTabs, pinned] {
    int y = 0, x = 0;
    if (!inlineTabs->translate_coordinates(*col, 0, 0, x, y)) return;
    const bool pin = scroll->get_vadjustment()->get_value() > y;
    if (pin != pinned->get_visible()) pinned->set_visible(pin);
  };
  scroll->get_vadjustment()->signal_value_changed().connect(syncPinned);
  updaters_.push_back([this, inlineTabs, pinned, page] {
    inlineTabs->setSelected(tab_);
    pinned->setSelected(tab_);
    // Eight pixels are held back from the window's width: 390 leaves 382 for the page.
    page->setAvailableWidth(static_cast<int>(windowWidthOf(*this)) - 8);
    page->showTab(tab_);
  });
  return overlay;
}

}  // namespace pexaro
