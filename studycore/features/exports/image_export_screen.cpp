/*
 * Lays out the preview of a card beside its share actions and carries a chosen action from tap or
 * key to a closing message. The constructor starts resolve(), which asks each action whether it is
 * available, while the first size allocation queues rebuild(), which creates the widgets; both
 * lead to refreshActions(), so either may finish first. A tap or shortcut enters run(), which
 * marks the action as running, captures the card as PNG bytes, hands them to the action and
 * reports the outcome. Work resumed after a wait or on an idle turn checks the lifetime observer
 * first, as the screen may be gone.
 */
#include "features/exports/image_export_screen.h"

#include <fmt/format.h>
#include <gdk/gdkkeysyms.h>
#include <glibmm/main.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/grid.h>

#include <cmath>
#include <memory>

#include "core/log/log.h"
#include "core/theme/app_theme.h"
#include "core/utils/app_message.h"
#include "core/widgets/canvas.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/look_motion.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/paint_cache.h"
#include "features/exports/card_share_actions.h"
#include "features/exports/story_capture_service.h"

namespace pexaro {

namespace {

constexpr Color kIeGold{palette::kAccentGold}, kIePage{palette::kPageBackground},
    kIeTile{palette::kSurface}, kIeTileHover{palette::kRaisedSurface},
    kIeMuted{palette::kSecondaryText};
// A wide action tile takes and leaves its highlight over this time.
constexpr std::chrono::milliseconds kIeTileHoverTime{140};

// The card, fitted to its area and never enlarged, with the optional frame.
class IeCardArea : public Gtk::DrawingArea {
 public:
  // Holds a reference to the screen's config, not a copy, and takes the card's one `changed` slot
  // so that new card content causes a redraw.
  explicit IeCardArea(const ImageExportConfig& c) : c_(c) {
    set_name("image-export-card");
    set_hexpand(true);
    set_vexpand(true);
    if (c_.card) c_.card->changed = [this] { queue_draw(); };
  }
  // The callback holds `this`, so it must be cleared before the area goes. Whatever is in the slot
  // gets cleared, so an old area has to be destroyed before its replacement is built, or the new
  // one would stop hearing of changes.
  ~IeCardArea() override {
    if (c_.card) c_.card->changed = nullptr;
    if (turnImage_) cairo_surface_destroy(turnImage_);
  }

 protected:
  // Takes one of three paths: a turning frame goes to paintTurning(), an entry frame that only
  // scales and fades is drawn through a group, and a finished entry is drawn directly. A fresh
  // ImageEntryFrame has `done` set, so a config without `entry` takes the last path.
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    const double W = get_allocated_width(), H = get_allocated_height();
    // For a 400 x 711.1 card in an 800 x 600 area, s is min(2, 0.844, 1) = 0.844, so the card
    // shows at 337.5 x 600 and x is (800 - 337.5) / 2 = 231.25.
    const double s = ImageExportScreen::fitScale(W, H, c_.cardWidth, c_.cardHeight);
    const double w = c_.cardWidth * s, h = c_.cardHeight * s;
    const double x = (W - w) / 2, y = (H - h) / 2;
    cairo_t* c = cr->cobj();
    const double elapsed = elapsedMs();
    ImageEntryFrame entry;
    if (c_.entry) entry = c_.entry(elapsed);
    // Redraws are driven by the frame clock only while the entry or the card's own animation
    // lasts. The tick returns true to stay installed, so it is this check, on a later draw, that
    // removes it; a tick_ of 0 means none is installed.
    const bool animating = !entry.done || (c_.card && elapsed < c_.card->onScreenMs());
    if (animating && !tick_)
      tick_ = add_tick_callback([this](const Glib::RefPtr<Gdk::FrameClock>&) {
        queue_draw();
        return true;
      });
    else if (!animating && tick_) {
      remove_tick_callback(tick_);
      tick_ = 0;
    }
    const bool wrapped = !entry.done;
    // The turning picture serves the entry alone, so its memory is given back on the first draw
    // after the entry ends.
    if (!wrapped && turnImage_) {
      cairo_surface_destroy(turnImage_);
      turnImage_ = nullptr;
    }
    if (wrapped && (entry.turn != 0 || entry.perspective != 0)) {
      paintTurning(c, entry, elapsed, s, W / 2, H / 2);
      return true;
    }
    if (wrapped) {
      // Nothing would be visible, and a zero scale would give cairo a matrix it can't invert,
      // which puts the context in an error state. Returning before cairo_save keeps saves and
      // restores paired.
      if (entry.opacity <= 0 || entry.scaleX <= 0 || entry.scaleY <= 0) return true;
      cairo_save(c);
      // Scales about the middle of the area: the centre moves to the origin, the scale applies,
      // the centre moves back. The group then gathers glow and card into one picture, so the fade
      // applies to the whole and overlapping parts don't show through each other.
      cairo_translate(c, W / 2, H / 2);
      cairo_scale(c, entry.scaleX, entry.scaleY);
      cairo_translate(c, -W / 2, -H / 2);
      cairo_push_group(c);
    }
    if (c_.framed) {
      BoxShadow glow;
      glow.color = palette::kBrandPurple.withOpacity(0.35);
      glow.blurRadius = 28;
      glow.dy = 10;
      canvas::boxShadow(c, x, y, w, h, canvas::Radii{16, 16, 16, 16}, glow);
      // The clip is set after the glow, which spreads beyond the card's edge and would otherwise
      // be cut off.
      canvas::roundedRect(c, x, y, w, h, 16);
      cairo_clip(c);
    }
    if (c_.card) {
      cairo_translate(c, x, y);
      cairo_scale(c, s, s);
      c_.card->paintOnScreen(c, elapsed);
    }
    if (wrapped) {
      // cairo_push_group saves the state, so ending the group also drops the clip and the card
      // transform set inside it. The restore below then undoes the entry scale.
      cairo_pop_group_to_source(c);
      cairo_paint_with_alpha(c, entry.opacity);
      cairo_restore(c);
    }
    return true;
  }

 private:
  // The card's picture of this frame, at the size it shows, drawn turned in perspective.
  void paintTurning(cairo_t* c, const ImageEntryFrame& entry, double elapsed, double fit, double cx,
                    double cy) {
    if (entry.opacity <= 0 || entry.scaleY <= 0 || !c_.card) return;
    // Pixels per card unit: with a fit of 0.75, a scaleY of 1 and a device scale of 2 this is 1.5,
    // so a card 400 wide gets a picture 600 pixels wide, as sharp as the display can show.
    const double ppu = fit * entry.scaleY * paintcache::deviceScaleOf(c);
    const int iw = std::max(1, static_cast<int>(std::ceil(c_.cardWidth * ppu)));
    const int ih = std::max(1, static_cast<int>(std::ceil(c_.cardHeight * ppu)));
    // The surface is kept from frame to frame and made anew only when its pixel size changes, as
    // it does while scaleY animates.
    if (!turnImage_ || cairo_image_surface_get_width(turnImage_) != iw ||
        cairo_image_surface_get_height(turnImage_) != ih) {
      if (turnImage_) cairo_surface_destroy(turnImage_);
      turnImage_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, iw, ih);
    }
    cairo_t* ic = cairo_create(turnImage_);
    // A reused surface still holds the previous frame, so it is wiped to transparent before normal
    // drawing resumes.
    cairo_set_operator(ic, CAIRO_OPERATOR_CLEAR);
    cairo_paint(ic);
    cairo_set_operator(ic, CAIRO_OPERATOR_OVER);
    cairo_scale(ic, ppu, ppu);
    if (c_.framed) {
      // The radius is in card units here, so it is divided by the fit to match the 16 of the
      // unturned card: at a fit of 0.5, 32 units show as 16.
      canvas::roundedRect(ic, 0, 0, c_.cardWidth, c_.cardHeight, 16 / fit);
      cairo_clip(ic);
    }
    c_.card->paintOnScreen(ic, elapsed);
    cairo_destroy(ic);
    // Pending drawing has to reach the surface before its pixels can be read directly.
    cairo_surface_flush(turnImage_);
    canvas::paintTurned(c, turnImage_, ppu, c_.cardWidth, c_.cardHeight, cx, cy, fit,
                        canvas::TurnedView{entry.turn, entry.perspective, entry.scaleY},
                        entry.opacity);
  }

  // Milliseconds since the first call, which comes from the first draw, so time spent between
  // construction and showing takes nothing off the entry. A rebuilt area starts again from 0.
  double elapsedMs() {
    const gint64 now = g_get_monotonic_time();
    if (!start_) start_ = now;
    return (now - start_) / 1000.0;
  }

  const ImageExportConfig& c_;
  gint64 start_ = 0;
  guint tick_ = 0;
  cairo_surface_t* turnImage_ = nullptr;
};

}  // namespace

// A card side of 0 or less gives 0 instead of a division by zero, and a negative area is raised to
// 0. The 1.0 in the list is what prevents enlargement.
double ImageExportScreen::fitScale(double aw, double ah, double cw, double ch) {
  if (cw <= 0 || ch <= 0) return 0;
  return std::max(0.0, std::min({aw / cw, ah / ch, 1.0}));
}

// With the default config, 400 × 2.7 gives 1080 and 711.11 × 2.7 gives 1920.
std::string ImageExportScreen::sizeNote() const {
  return fmt::format("PNG de {} × {} px", std::lround(config_.cardWidth * config_.pixelRatio),
                     std::lround(config_.cardHeight * config_.pixelRatio));
}

ImageExportScreen::ImageExportScreen(ImageExportConfig config, Actions actions)
    : config_(std::move(config)), actions_(std::move(actions)) {
  set_name("image-export-screen");
  set_can_focus(true);
  passFocusInside(*this);
  add_events(Gdk::KEY_PRESS_MASK);
  // An empty list stands for the default set, in the order its tiles will show. It must be filled
  // before resolve() is spawned, since that walks actions_.
  if (actions_.empty())
    actions_ = {std::make_shared<SaveCardAction>(config_.fileBase),
                std::make_shared<CopyCardAction>(), std::make_shared<InstagramStoryAction>(),
                std::make_shared<SystemShareAction>(config_.fileBase, config_.shareText)};
  spawn(resolve());
}

ImageExportScreen::~ImageExportScreen() = default;

// Sets only the card and the texts; size, pixel ratio, frame and the absent entry animation come
// from the defaults of ImageExportConfig.
PushResult ImageExportScreen::push(Gtk::Widget& context, std::shared_ptr<CaptureBoundary> card,
                                   std::string fileBase, std::string shareText,
                                   std::string subtitle, std::string title) {
  ImageExportConfig c;
  c.card = std::move(card);
  c.fileBase = std::move(fileBase);
  c.shareText = std::move(shareText);
  c.subtitle = std::move(subtitle);
  c.title = std::move(title);
  auto* screen = Gtk::make_managed<ImageExportScreen>(std::move(c));
  return ExportPage::present(context, *screen);
}

void ImageExportScreen::on_size_allocate(Gtk::Allocation& allocation) {
  ExportPage::on_size_allocate(allocation);
  // A width of 699 is narrow, 700 is wide. The children aren't replaced here because GTK is in the
  // middle of laying them out, so that waits for an idle turn. wide_ is stored at once, so further
  // allocations in the same layout queue nothing more.
  const bool wide = allocation.get_width() >= 700;
  if (!built_ || wide != wide_) {
    wide_ = wide;
    built_ = true;
    const auto alive = lifetime_.observer();
    Glib::signal_idle().connect_once([this, alive] {
      if (alive) rebuild();
    });
  }
}

// Builds the layout that wide_ names when it runs, so if the width crosses the limit twice before
// the idle turn, each queued rebuild gives the latest layout. visible_ and running_ live in the
// screen, not in the widgets, so a running action is still shown as running after the switch.
void ImageExportScreen::rebuild() {
  for (auto* child : get_children()) {
    remove(*child);
    delete child;
  }
  // The old box went with its parent; while this is null, refreshActions() returns early instead
  // of touching it.
  actionsBox_ = nullptr;
  auto* page = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 0);
  const bool wide = wide_;
  // Kept as an image: the preview and the pickers redraw over it.
  auto backdrop = std::make_shared<BackdropImage>();
  page->setPainter([wide, backdrop](cairo_t* cr, double pw, double ph) {
    backdrop->paint(
        cr, static_cast<int>(pw), static_cast<int>(ph), wide ? 1 : 0,
        [wide](cairo_t* c, double w, double h) {
          canvas::setColour(c, kIePage);
          cairo_paint(c);
          if (!wide) return;
          // In a 1000 x 800 window the glow is centred at (325, 320), left of and above the
          // middle, with a radius of 550. It reaches its flat outer colour at 0.85 of that, 467.5
          // from its centre.
          const double cx = w / 2 + (-0.35) * w / 2, cy = h / 2 + (-0.2) * h / 2;
          const double r = 1.1 * std::max(w, h) / 2;
          cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
          cairo_pattern_add_color_stop_rgb(g, 0, 0x34 / 255.0, 0x12 / 255.0, 0x4A / 255.0);
          cairo_pattern_add_color_stop_rgb(g, 0.85, 0x1A / 255.0, 0x1A / 255.0, 0x1A / 255.0);
          cairo_pattern_add_color_stop_rgb(g, 1, 0x1A / 255.0, 0x1A / 255.0, 0x1A / 255.0);
          cairo_set_source(c, g);
          cairo_paint(c);
          cairo_pattern_destroy(g);
        });
  });
  pack_start(*page, Gtk::PACK_EXPAND_WIDGET);
  auto closeButton = [this](const char* tip) {
    auto* close = Gtk::make_managed<Surface>();
    close->set_name("image-export-close");
    close->setPadding(EdgeInsets::all(8));
    close->box().pack_start(*Gtk::make_managed<GlyphIcon>(0xE1B2, 20, palette::kWhite),
                            Gtk::PACK_SHRINK);
    close->setOnTap([this] { this->close(); });
    if (tip) OverlayHost::attachTooltip(*close, tip);
    return close;
  };
  actionsBox_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
  actionsBox_->set_name("image-export-actions");
  if (wide_) {
    auto* top = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
    auto* close = closeButton("Fechar (Esc)");
    close->set_margin_top(8);
    close->set_margin_end(8);
    top->pack_end(*close, Gtk::PACK_SHRINK);
    page->box().pack_start(*top, Gtk::PACK_SHRINK);
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 40);
    row->set_margin_start(40);
    row->set_margin_end(40);
    row->set_margin_bottom(32);
    row->set_size_request(-1, -1);
    row->set_halign(Gtk::ALIGN_FILL);
    row->pack_start(*Gtk::make_managed<IeCardArea>(config_), Gtk::PACK_EXPAND_WIDGET);
    auto* panel = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    panel->set_size_request(340, -1);
    panel->set_valign(Gtk::ALIGN_CENTER);
    auto* title = styledLabel(config_.title, {26, 800, palette::kWhite, 0, 0, true});
    title->set_name("image-export-title");
    panel->pack_start(*title, Gtk::PACK_SHRINK);
    auto* sub = styledLabel(config_.subtitle, {14, 400, kIeMuted, 0, 0, true});
    sub->set_margin_top(6);
    sub->set_margin_bottom(22);
    panel->pack_start(*sub, Gtk::PACK_SHRINK);
    panel->pack_start(*actionsBox_, Gtk::PACK_SHRINK);
    auto* divider = Gtk::make_managed<Surface>();
    divider->setPainter([](cairo_t* c, double w, double) {
      canvas::setColour(c, palette::kRaisedSurface);
      cairo_rectangle(c, 0, 0, w, 1);
      cairo_fill(c);
    });
    divider->set_size_request(-1, 1);
    divider->set_margin_top(16);
    divider->set_margin_bottom(12);
    panel->pack_start(*divider, Gtk::PACK_SHRINK);
    auto* note = styledLabel(sizeNote(), {12, 400, palette::kGrey8A});
    note->set_name("image-export-size");
    panel->pack_start(*note, Gtk::PACK_SHRINK);
    row->pack_start(*panel, Gtk::PACK_SHRINK);
    page->box().pack_start(*row, Gtk::PACK_EXPAND_WIDGET);
  } else {
    auto* bar = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    bar->set_margin_start(6);
    bar->set_margin_top(6);
    bar->pack_start(*closeButton(nullptr), Gtk::PACK_SHRINK);
    auto* titles = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    titles->set_valign(Gtk::ALIGN_CENTER);
    auto* title = styledLabel(config_.title, {16, 700, palette::kWhite});
    title->set_name("image-export-title");
    titles->pack_start(*title, Gtk::PACK_SHRINK);
    titles->pack_start(*styledLabel(config_.subtitle, {12, 400, kIeMuted, 0, 0, false, true}),
                       Gtk::PACK_SHRINK);
    bar->pack_start(*titles, Gtk::PACK_EXPAND_WIDGET);
    page->box().pack_start(*bar, Gtk::PACK_SHRINK);
    auto* area = Gtk::make_managed<IeCardArea>(config_);
    area->set_margin_start(16);
    area->set_margin_end(16);
    area->set_margin_top(16);
    area->set_margin_bottom(16);
    page->box().pack_start(*area, Gtk::PACK_EXPAND_WIDGET);
    auto* bottom = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 0);
    bottom->setPainter([](cairo_t* c, double w, double h) {
      canvas::setColour(c, kIeTile);
      cairo_rectangle(c, 0, 0, w, h);
      cairo_fill(c);
      canvas::setColour(c, palette::kRaisedSurface);
      cairo_rectangle(c, 0, 0, w, 1);
      cairo_fill(c);
    });
    bottom->setPadding(EdgeInsets{12, 14, 12, 14});
    actionsBox_->set_orientation(Gtk::ORIENTATION_HORIZONTAL);
    actionsBox_->set_homogeneous(true);
    actionsBox_->set_halign(Gtk::ALIGN_CENTER);
    // Asks for the window's width less 24, held between 200 and 560: a window 500 wide gives 476,
    // one 690 wide gives 560.
    actionsBox_->set_size_request(std::min(560, std::max(200, get_allocated_width() - 24)), -1);
    bottom->box().pack_start(*actionsBox_, Gtk::PACK_SHRINK);
    page->box().pack_start(*bottom, Gtk::PACK_SHRINK);
  }
  // refreshActions() shows the tiles it adds, so it can follow show_all(). Focus is taken last, as
  // the widget that held it may just have been deleted and the shortcuts arrive through
  // on_key_press_event().
  page->show_all();
  refreshActions();
  grab_focus();
}

// Builds the tiles afresh from visible_ and running_ rather than updating them, so a tile's look
// and tap handler are fixed when it is made. It deletes the old tiles and so must not run inside a
// tile's own tap handler. Until resolve() has its answer, the box stays empty.
void ImageExportScreen::refreshActions() {
  if (!actionsBox_) return;
  for (auto* child : actionsBox_->get_children()) {
    actionsBox_->remove(*child);
    delete child;
  }
  if (!visible_) return;
  const bool busy = running_.has_value();
  for (const auto& action : *visible_) {
    // The label serves as the identity of the running action, so actions on one screen need
    // distinct labels.
    const bool running = busy && *running_ == action->label();
    // The tap handler holds the action weakly and doesn't prolong its life; run() receives a
    // strong pointer, which keeps the action through its waits.
    std::weak_ptr<CardShareAction> weak = action;
    auto* tile = Gtk::make_managed<Surface>(
        wide_ ? Gtk::ORIENTATION_HORIZONTAL : Gtk::ORIENTATION_VERTICAL, wide_ ? 14 : 6);
    tile->set_name("image-export-action");
    Gtk::Widget* icon =
        running ? static_cast<Gtk::Widget*>(Gtk::make_managed<ArcSpinner>(20, 2, kIeGold))
                : action->buildIcon(kIeGold, 20);
    // Spinner and icon get the same slot, so the text beside or below doesn't shift when one
    // replaces the other.
    icon->set_size_request(22, 22);
    icon->set_valign(Gtk::ALIGN_CENTER);
    icon->set_halign(Gtk::ALIGN_CENTER);
    tile->box().pack_start(*icon, Gtk::PACK_SHRINK);
    if (wide_) {
      tile->setPadding(EdgeInsets{14, 12, 14, 12});
      // Highlighted while hovered and the screen is idle, easing in and out.
      const bool idle = !busy;
      LookMotion& hover = LookMotion::attach(*tile, "hover", kIeTileHoverTime, curves::linear, 0);
      // `idle` is copied into the painter, which works because a change of busy state rebuilds the
      // tiles. At t = 0 the tile is plain, at 0.5 its colours are halfway, at 1 it is fully
      // highlighted.
      tile->setPainter([&hover, idle](cairo_t* c, double w, double h) {
        const double t = idle ? hover.value() : 0;
        canvas::borderedRect(c, w, h, 12, Color::lerp(kIeTile, kIeTileHover, t),
                             Color::lerp(palette::kRaisedSurface, kIeGold.withOpacity(0.27), t));
      });
      tile->setHoverable(true);
      tile->signalHover().connect([&hover](bool on) { hover.setTarget(on ? 1 : 0); });
      auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
      texts->pack_start(*styledLabel(action->label(), {14, 600, palette::kWhite}),
                        Gtk::PACK_SHRINK);
      texts->pack_start(*styledLabel(action->description(), {12, 400, kIeMuted, 0, 0, true}),
                        Gtk::PACK_SHRINK);
      tile->box().pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
      // A key of 0 means no shortcut and no chip; 'S' gives a chip reading "Ctrl S".
      if (char key = action->shortcutKey()) {
        auto* chip = Gtk::make_managed<Surface>();
        chip->setPadding(EdgeInsets::symmetric(8, 3));
        chip->setPainter([](cairo_t* c, double w, double h) {
          canvas::borderedRect(c, w, h, 6, palette::kPageBackground, palette::kDivider);
        });
        chip->box().pack_start(*styledLabel(std::string("Ctrl ") + key, {11, 600, kIeMuted}),
                               Gtk::PACK_SHRINK);
        chip->set_valign(Gtk::ALIGN_CENTER);
        tile->box().pack_end(*chip, Gtk::PACK_SHRINK);
      }
    } else {
      tile->setPadding(EdgeInsets::symmetric(6, 4));
      auto* l = styledLabel(action->label(), {12, 600, palette::kWhite, 0, 0, true});
      l->set_justify(Gtk::JUSTIFY_CENTER);
      l->set_xalign(0.5);
      l->set_lines(2);
      l->set_ellipsize(Pango::ELLIPSIZE_END);
      tile->box().pack_start(*l, Gtk::PACK_SHRINK);
    }
    // While an action runs, no tile gets a tap handler; the running one keeps full opacity and the
    // others drop to 0.4.
    if (!busy) {
      tile->setOnTap([this, weak] {
        if (auto a = weak.lock()) spawn(run(a));
      });
      tile->setCursorName("pointer");
    }
    tile->set_opacity(busy && !running ? 0.4 : 1.0);
    actionsBox_->pack_start(*tile, wide_ ? Gtk::PACK_SHRINK : Gtk::PACK_EXPAND_WIDGET);
  }
  actionsBox_->show_all();
}

// Asks the actions one after another, so the tiles keep the order of actions_ however long an
// answer takes. An action that throws is logged and counts as unavailable without stopping the
// rest. visible_ is set only after the last answer; until then it has no value, which differs from
// an empty list.
Task<void> ImageExportScreen::resolve() {
  const auto alive = lifetime_.observer();
  Actions found;
  for (auto action : actions_) {
    bool ok = false;
    try {
      ok = co_await action->isAvailable();
    } catch (const std::exception& e) {
      debugLog("⚠️ ImageExportScreen: {} indisponível: {}", action->label(), e.what());
    }
    // Must come before the loop goes on, since the next step reads actions_, a member of the
    // screen.
    if (!alive) co_return;
    if (ok) found.push_back(std::move(action));
  }
  visible_ = std::move(found);
  // On the next turn: never inside the handler of a tile being replaced.
  Glib::signal_idle().connect_once([this, alive] {
    if (alive) refreshActions();
  });
}

// True means an action was found and handed to run(), which still drops it if another is running.
// The letter has to be in the case shortcutKey() uses.
bool ImageExportScreen::runShortcut(char key) {
  if (!visible_) return false;
  for (const auto& a : *visible_)
    if (a->shortcutKey() == key) {
      spawn(run(a));
      return true;
    }
  return false;
}

bool ImageExportScreen::on_key_press_event(GdkEventKey* event) {
  if (wide_) {
    if (event->keyval == GDK_KEY_Escape) {
      close();
      return true;
    }
    if (event->state & GDK_CONTROL_MASK) {
      // Both cases are tested because Shift and Caps Lock change the keyval. The `|| true` reports
      // the key as handled even when no visible action has that letter, so it goes no further.
      if (event->keyval == GDK_KEY_s || event->keyval == GDK_KEY_S) return runShortcut('S') || true;
      if (event->keyval == GDK_KEY_c || event->keyval == GDK_KEY_C) return runShortcut('C') || true;
    }
  }
  return ExportPage::on_key_press_event(event);
}

// One action runs at a time: running_ is set before the first wait, so a second tap or key press
// returns at once. The pointer is taken by value, so the action outlives the tile that started it.
Task<void> ImageExportScreen::run(std::shared_ptr<CardShareAction> action) {
  if (running_ || !action || !config_.card) co_return;
  const auto alive = lifetime_.observer();
  running_ = action->label();
  // This part may still be inside the tap handler of a tile that refreshActions() would delete,
  // hence the idle turn.
  Glib::signal_idle().connect_once([this, alive] {
    if (alive) refreshActions();
  });
  // Long enough for the busy state to be drawn before the capture starts.
  co_await delay(std::chrono::milliseconds(120));
  if (!alive) co_return;
  // Uses `this`, so it may be called only after an alive check. A notifier, when set, receives the
  // notice in place of the on-screen message.
  auto tell = [this](bool error, std::string text, std::optional<AppMessageAction> a = {}) {
    if (notifier_) return notifier_(Notice{error, std::move(text), std::move(a)});
    if (error) return AppMessage::error(*this, text);
    AppMessageOptions o;
    o.action = std::move(a);
    AppMessage::success(*this, text, o);
  };
  std::optional<std::string> png;
  bool threw = false;
  CardShareResult outcome;
  try {
    // An empty result means no image was made and leaves `outcome` at its defaults; `threw` tells
    // that case from an exception. The check between the two waits keeps a closed screen from
    // starting the action.
    png = co_await StoryCaptureService::captureBytes(config_.card.get(), config_.pixelRatio);
    if (!alive) co_return;
    if (png) outcome = co_await action->execute(std::move(*png));
  } catch (const std::exception& e) {
    // A broken capture or action ends in a message, never out of the key handler.
    debugLog("⚠️ ImageExportScreen: {} falhou: {}", action->label(), e.what());
    threw = true;
  }
  if (!alive) co_return;
  // The order matters, since a throw can also leave `png` empty. A cancelled action ends without a
  // message, a success with no text of its own shows "Pronto!", and only a success passes on its
  // follow-up action.
  if (threw)
    tell(true, "Algo deu errado.");
  else if (!png)
    tell(true, "Não foi possível gerar a imagem.");
  else if (!outcome.cancelled)
    tell(!outcome.ok,
         outcome.ok ? outcome.message.value_or("Pronto!")
                    : outcome.error.value_or("Algo deu errado."),
         outcome.ok ? outcome.action : std::nullopt);
  // Cleared before the refresh, because the tiles read running_ to choose spinner, opacity and tap
  // handler.
  running_.reset();
  refreshActions();
}

}  // namespace pexaro
