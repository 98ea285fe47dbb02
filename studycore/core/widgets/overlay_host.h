#pragma once

#include <any>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtkmm/gesturemultipress.h>
#include <gtkmm/overlay.h>

#include "core/async/lifetime.h"
#include "core/router/router.h"
#include "core/theme/color.h"

namespace pexaro {

class WidgetTickerProvider;

struct DialogOptions {
  Color barrier{0xB3000000};
  bool dismissible = true;  // backdrop tap and Esc close it with no result
  // With dismissible, whether a backdrop tap also closes it (Esc still does).
  bool barrierCloses = true;
  // On a dialog that is not dismissible, called for each refused backdrop tap or Esc (a page
  // that runs its own closing step).
  std::function<void()> onBlockedDismiss;
  int maxWidth = 560;
  int maxHeight = 0;  // 0: only the window cap
  double maxHeightFraction = 0.88;
  int insetH = 32, insetV = 24;
  // 0 centres the dialog; towards 1 it moves up through the free space, down to insetV.
  double topBias = 0;
  // What assistive technologies read for the barrier.
  std::string barrierLabel;
  std::chrono::milliseconds duration{200};
};

struct SheetOptions {
  Color barrier{0x59000000};
  bool dismissible = true;  // backdrop tap, Esc and dragging down close it
  bool draggable = true;
  // Fractions of the height cap, increasing; empty: a fixed sheet as tall as its content.
  std::vector<double> snapPoints;
  int initialSnap = -1;  // -1: the first
  double maxHeightFraction = 0.88;
  int maxWidth = 0;  // 0: the window's width
  std::chrono::milliseconds duration{380};
  // On a sheet that is not dismissible, called for each refused backdrop tap or Esc.
  std::function<void()> onBlockedDismiss;
};

struct MenuOptions {
  int maxHeight = 0;  // 0: as tall as the items; otherwise the list scrolls
  bool matchAnchorWidth = false;
  int rowHeight = 0;  // 0: each row as tall as its content; otherwise at least this tall
};

// A layer placed by its caller (an anchored menu): no frame style of its own, a barrier (clear by
// default) whose tap closes it with no result, Esc too.
struct AnchoredOptions {
  Color barrier{0x00000000};
  std::string barrierLabel;
  std::chrono::milliseconds duration{150};
  std::chrono::milliseconds reverseDuration{110};
  // The content's box in the host, asked at each allocation with the host's size.
  std::function<Gdk::Rectangle(int hostWidth, int hostHeight)> place;
  // The eased appearance, 0 hidden to 1 shown, at each step of the entrance and the exit.
  std::function<void(double)> onAppearance;
};

struct ToastOptions {
  std::chrono::milliseconds duration{4000};
  std::chrono::milliseconds animation{360};
  int marginH = 12;
  int top = 4;
};

// The window's layer for everything that floats over the pages: modal barriers with dialogs and
// bottom sheets, toasts, pop-up menus and tooltips. Put one at the root (around the navigator).
class OverlayHost : public Gtk::Overlay {
 public:
  OverlayHost();
  ~OverlayHost() override;

  static OverlayHost* of(Gtk::Widget& widget);

  void setContent(Gtk::Widget& content);

  // `content` is taken over (a managed widget). The result is what closeModal() passes.
  PushResult showDialog(Gtk::Widget& content, DialogOptions options = {});
  PushResult showSheet(Gtk::Widget& content, SheetOptions options = {});
  PushResult showAnchored(Gtk::Widget& content, AnchoredOptions options);
  // Closes the modal that holds `inside` (any widget in its content).
  static bool closeModalOf(Gtk::Widget& inside, std::any result = {});
  // Whether `inside` is in a modal that was closed and still fades out.
  static bool fadingOut(Gtk::Widget& inside);
  bool closeTopModal(std::any result = {});
  int modalCount() const;
  // Index of the snap point a sheet rests at (-1 when none is open).
  int topSheetSnap() const;
  void snapTopSheet(int index);

  class Toast;
  // The content is taken over; dismissed() fires once, by timer, swipe or dismiss().
  std::shared_ptr<Toast> showToast(Gtk::Widget& content, ToastOptions options = {},
                                   std::function<void()> dismissed = {});

  struct MenuItem {
    std::string label;
    std::function<void()> onActivate;
    char32_t icon = 0;
    bool selected = false;   // the value a dropdown holds: marked, scrolled to and focused
    std::string subtitle{};  // a grey second line under the label; empty: none
    bool enabled = true;     // a disabled row is greyed and takes no click
    // The label's and icon's colour (a destructive row in red, say); none: the menu's text colour.
    std::optional<Color> color{};
  };
  // An anchored pop-up menu in the app's colours; a dropdown is a menu whose items set a value.
  static Gtk::Widget* showMenu(Gtk::Widget& anchor, std::vector<MenuItem> items,
                               MenuOptions options = {});

  // Toasts keep inside `lane` while it is mapped: its width, from 4 below its top (a screen
  // whose top holds controls a toast must not hide passes the part of it that is free). Null:
  // the whole window, the usual place.
  void setToastLane(Gtk::Widget* lane);
  Gtk::Widget* toastLane() const;
  // Toasts on screen or leaving it.
  int toastCount() const { return static_cast<int>(toasts_.size()); }

  // A themed tooltip shown after `delay` of hovering, below the target (above where it does not
  // fit), or above it (below where it does not fit).
  enum class TooltipSide { below, above };
  static void attachTooltip(Gtk::Widget& target, const std::string& text,
                            std::chrono::milliseconds delay = std::chrono::milliseconds(400),
                            TooltipSide side = TooltipSide::below);

  // A tooltip of `content` (the caller's look; the host takes it) over `area` of `target`, in the
  // target's coordinates: above the area where it fits, else below. It takes no pointer and goes
  // with the next tooltip, hideTooltip(), the target's unmapping or after `duration`.
  void showTooltipOver(Gtk::Widget& target, Gdk::Rectangle area, Gtk::Widget& content,
                       std::chrono::milliseconds duration);
  void hideTooltip();
  // Hides every tooltip over `from`'s window, the host's and GTK's own: what a menu, dialog or
  // sheet opening does, so no tooltip stays drawn over what its control opened.
  static void dismissTooltips(Gtk::Widget& from);
  // The tooltip shown now (null when none) and the widget it belongs to.
  Gtk::Widget* tooltip() const { return tooltip_; }
  Gtk::Widget* tooltipTarget() const { return tooltipTarget_; }

  // Finishes every running animation at once (tests and reduced-motion hosts).
  void settleAnimations();

 private:
  struct Layer;
  // The parts a dialog and a sheet share: result slot, barrier, the frame around the content and
  // the appearance animation (with `scrolls`, content taller than the cap scrolls inside the
  // frame); presentLayer then shows it and moves the focus into it.
  std::unique_ptr<Layer> makeLayer(
      Gtk::Widget& content, Color barrier, const char* frameClass,
      std::chrono::milliseconds duration,
      std::optional<std::chrono::milliseconds> reverseDuration = std::nullopt,
      bool scrolls = false);
  PushResult presentLayer(std::unique_ptr<Layer> layer, Gtk::Widget& content);
  // Whether a press over `layer` counts, or belongs to a click that was on its way when it opened.
  bool layerTakesPress(Layer& layer, const GdkEvent* event);
  bool takesPress(const GdkEvent* event);
  bool onChildPosition(Gtk::Widget* widget, Gdk::Rectangle& rect);
  bool onKey(GdkEventKey* event);
  void closeLayer(Layer& layer, std::any result, bool animate = true);
  // The keys back to what opened `layer` (else to where they were before it); false: nowhere.
  bool giveBackKeys(Layer& layer);
  void removeLayer(Layer* layer);
  void hookWindow();
  Layer* layerFor(Gtk::Widget& inside);
  void showTooltip(Gtk::Widget& target, const std::string& text, TooltipSide side);

  // The control the student acted on last: the one a press landed on (null: none) and the focus
  // then, or the keys' holder when the last act was a key. What opens a layer is given the keys
  // back when it closes.
  GtkWidget* opener() const;
  void notePress(const GdkEvent* event);

  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::vector<std::unique_ptr<Layer>> layers_;
  GtkWidget* pressed_ = nullptr;       // weak
  GtkWidget* focusAtPress_ = nullptr;  // weak
  bool pressedOn_ = false;             // whether the last act was a press (else a key)
  gint64 pressedAt_ = 0;
  std::vector<std::shared_ptr<Toast>> toasts_;
  Gtk::Widget* toastLane_ = nullptr;
  LifetimeObserver toastLaneAlive_;
  Gtk::Widget* tooltip_ = nullptr;
  Gtk::Widget* tooltipTarget_ = nullptr;
  std::optional<Gdk::Rectangle> tooltipArea_;
  TooltipSide tooltipSide_ = TooltipSide::below;
  sigc::connection tooltipTimer_, tooltipUnmap_;
  sigc::connection keyConnection_, scrollKeyConnection_, setFocusConnection_;
  int shownWidth_ = 0, shownHeight_ = 0;  // the size last allocated
  Glib::RefPtr<Gtk::GestureMultiPress> pressGuard_;
  friend class Toast;
};

class OverlayHost::Toast {
 public:
  void dismiss();
  bool dismissed() const { return dismissed_; }

 private:
  friend class OverlayHost;
  OverlayHost* host_ = nullptr;
  Gtk::Widget* frame_ = nullptr;
  std::shared_ptr<class AnimationController> anim_;
  ToastOptions options_;
  std::function<void()> onDismissed_;
  sigc::connection timer_;
  double swipe_ = 0;
  bool dismissed_ = false;
  bool leaving_ = false;
};

}  // namespace pexaro
