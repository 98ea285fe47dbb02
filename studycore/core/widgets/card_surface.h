#pragma once
// A windowless card: it paints its background, border, shadow, hover and press from one painter
// and takes the pointer by hit-testing, without a GdkWindow of its own. The nearest ancestor that
// owns a window routes its pointer events to the cards under the pointer, deepest first, as if
// each card had its own input window: the card's button, motion and crossing signals (and the
// gestures attached to it) see them with coordinates relative to the card.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtkmm/bin.h>

namespace pexaro {

class CardRaster;

class CardSurface : public Gtk::Bin {
 public:
  using Painter = std::function<void(cairo_t*, double w, double h)>;

  CardSurface();
  ~CardSurface() override;

  void setPainter(Painter painter);
  void setOnTap(std::function<void()> onTap);
  void setHoverable(bool hoverable);
  void setEnabled(bool enabled);
  bool hovered() const { return hovered_; }
  bool pressed() const { return pressed_; }
  bool tappable() const { return static_cast<bool>(onTap_) && enabled_; }
  // The cursor shown while the pointer is over the card; by default "pointer" when tappable.
  void setCursorName(std::string name);
  std::string cursorName() const;
  // Drawn scaled about the centre (press feedback), and moved up by `lift` pixels.
  void setDrawTransform(double scale, double lift = 0);
  // Drawn at `opacity`, moved by (dx, dy) (an entrance's frames): a kept image stays good and
  // is blended as it is; nothing is painted at no opacity.
  void setDrawFade(double opacity, double dx = 0, double dy = 0);
  double drawOpacity() const { return opacity_; }
  sigc::signal<void(bool)>& signalHover() { return hoverChanged_; }
  sigc::signal<void(bool)>& signalPress() { return pressChanged_; }
  // Test hook: what a click would do.
  void tap();
  // A tappable card holding controls of its own (a row with its menu button) takes the keys
  // itself first and then hands Tab on to them, so Enter can open the row; by default it leaves
  // the keys to its controls only.
  void setFocusBeforeChildren(bool on) { focusFirst_ = on; }
  // A card that answers the pointer but is no Tab stop (a greyed button whose tap says what is
  // missing): it takes no keys and gives up those it holds.
  void setTakesKeys(bool on);
  bool takesKeys() const { return takesKeys_; }
  // Measured height-for-width whatever its child's mode: for a card whose rows are made anew
  // (GTK keeps a widget's mode once asked, and one asked while the card had no rows yet stays
  // constant size when wrapping rows come, so the card gets the height of another width).
  void setHeightForWidth(bool on) {
    heightForWidth_ = on;
    queue_resize();
  }
  // Lets the painter draw this far outside the allocation (shadows, glows).
  void setShadowClip(int extent) { shadowClip_ = extent; }
  int shadowClipExtent() const { return shadowClip_; }

  // Test hook: the cards the pointer events of `owner`'s windows are routed to now.
  static int routedCount(Gtk::Widget& owner);

  // Keeps the painted card (painter and children) as an image and blits it while nothing in
  // it changed: a change of size, device scale, theme, hover or press, and any redraw queued
  // inside the card, paint it again. Only for a card drawn on a window the list owns (not a
  // viewport's) and holding no child with a window of its own; otherwise it paints as usual.
  // Meant for the outermost card of a long list's row.
  void setRasterCached(bool on);
  bool rasterCached() const { return rasterOn_; }
  // Whether a widget inside draws on a window of its own (a drawing area, a scrolled list): such a
  // widget is painted in its window's own pass, outside the card's image and its draw fade.
  bool holdsOwnWindows();
  // The card's content changed in a way no redraw announced (a recycled row bound again).
  void invalidatePaint();
  // A small piece inside that moves on its own (a pulsing dot): left out of the kept image and
  // painted over it at each draw, so its frames blit the image instead of painting the card
  // again. The piece (no window of its own) joins while mapped (`paintOver` from its on_map,
  // `stopPaintingOver` from its on_unmap) and skips its own draw while `leftOutOfImage` says so.
  // Where a card between them moves or fades the piece, it is painted into the image as usual.
  void paintOver(Gtk::Widget& piece);
  void stopPaintingOver(Gtk::Widget& piece);
  static bool leftOutOfImage(const Gtk::Widget& piece);
  // paintOver on every raster-cached card around `piece`; stopPaintingOver on all of them.
  static void paintOverAround(Gtk::Widget& piece);
  static void stopPaintingOverAround(Gtk::Widget& piece);
  // Test hooks: whether an image is kept now, and how many times the card was painted into one.
  bool rasterKept() const;
  int rasterRecords() const { return records_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  void on_size_allocate(Gtk::Allocation& allocation) override;
  void on_map() override;
  void on_unmap() override;
  bool on_button_press_event(GdkEventButton* event) override;
  bool on_button_release_event(GdkEventButton* event) override;
  bool on_enter_notify_event(GdkEventCrossing* event) override;
  bool on_leave_notify_event(GdkEventCrossing* event) override;
  bool on_key_press_event(GdkEventKey* event) override;
  void on_style_updated() override;
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;
  void get_preferred_width_for_height_vfunc(int height, int& minimum, int& natural) const override;
  void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const override;
  Gtk::SizeRequestMode get_request_mode_vfunc() const override;

 private:
  friend struct CardRouter;
  friend struct DamageWatch;
  void drawBody(cairo_t* c, const Cairo::RefPtr<Cairo::Context>& cr, double w, double h);
  bool drawCached(cairo_t* c, double w, double h, double alpha);
  // Whether the pieces can be painted over the image: no card between moves or fades them.
  bool piecesPaintable() const;
  void paintPieces(cairo_t* c, double alpha);
  // Whether `region` (window coordinates) touches the card outside its painted-over pieces.
  bool damagedOutsidePieces(const cairo_region_t* region, const cairo_rectangle_int_t& card) const;
  void watchDamage();
  void unwatchDamage();
  void damaged();
  // Queues a redraw that leaves the kept image as it is (only how it is drawn changed).
  void redrawKeepingImage();
  void setHover(bool on);
  bool crossingIsOwn(GdkEventCrossing* event) const;
  void releasePress();
  void updateFocusable();
  bool focusSelfThenChildren(Gtk::DirectionType direction);
  Painter painter_;
  std::function<void()> onTap_;
  std::string cursorName_;
  bool hoverable_ = false, enabled_ = true, takesKeys_ = true, heightForWidth_ = false,
       hovered_ = false, pressed_ = false;
  bool focusFirst_ = false;
  // Inside the routed area (crossing signals sent), whether or not it shows hover.
  bool inside_ = false;
  double scale_ = 1, lift_ = 0, opacity_ = 1, shiftX_ = 0, shiftY_ = 0;
  int shadowClip_ = 0;
  GtkWidget* owner_ = nullptr;  // the ancestor whose window routes to this card
  // The kept image and what it takes to trust it.
  std::unique_ptr<CardRaster> raster_;
  GdkWindow* damageWindow_ = nullptr;  // whose redraws are watched for this card
  bool rasterOn_ = false, recording_ = false, damagedWhileRecording_ = false, keepImage_ = false;
  std::vector<Gtk::Widget*> pieces_;
  bool piecesLeftOut_ = false;  // the kept image was painted without the pieces
  int records_ = 0, recordsInWindow_ = 0;
  std::int64_t recordWindowStart_ = 0;  // steady ms
  static constexpr int kRecordsPerWindow = 4;
  sigc::signal<void(bool)> hoverChanged_, pressChanged_;
};

}  // namespace pexaro
