#pragma once
// An inline figure in a frame whose height is fixed before the picture arrives, with loading and
// error views, a zoom badge and a tap that opens it (or retries after a failure).

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <gdkmm/pixbuf.h>
#include <gtkmm/bin.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/gesturedrag.h>
#include <gtkmm/gesturezoom.h>
#include <gtkmm/overlay.h>

#include "core/async/task.h"
#include "core/async/timer.h"
#include "core/widgets/zoom_view_rules.h"

namespace pexaro {

class AnimationController;
class WidgetTickerProvider;

// Where figures come from (the figure services; fakes in tests).
class FigureSource {
 public:
  virtual ~FigureSource() = default;
  virtual std::optional<double> knownAspect(const std::string& url) = 0;
  virtual Task<std::optional<double>> aspectOf(std::string url) = 0;
  // Decoded at `width` physical pixels; fails when it cannot be loaded.
  virtual Task<Glib::RefPtr<Gdk::Pixbuf>> image(std::string url, int width) = 0;
};

class ZoomableImage : public Gtk::Bin {
 public:
  ZoomableImage(std::shared_ptr<FigureSource> source, std::string url,
                std::optional<double> maxHeight, bool zoomable,
                std::function<void(const std::string& url)> onOpen = {});
  ~ZoomableImage() override;
  void setUrl(std::string url);
  std::optional<double> aspect() const { return aspect_; }
  bool failed() const { return failed_; }
  bool hovered() const { return hovered_; }
  bool showsBadge() const { return !failed_ && zoomable_; }
  void tap();
  void setHovered(bool hovered);
  // Opens the figure full screen over the window's overlay host; views that show a figure
  // passively call it from their own tap handler.
  static void openFullScreen(Gtk::Widget& from, std::shared_ptr<FigureSource> source,
                             const std::string& url);
  const std::string& heroTag();
  // Where the picture sits, in `target`'s coordinates, while it is on screen: the start and end
  // of the fly-over to and from the full-screen page with the same hero tag.
  std::optional<ZoomRect> heroRectIn(Gtk::Widget& target) const;
  Glib::RefPtr<Gdk::Pixbuf> heroPicture() const { return picture_; }
  // The inline view shown under `tag`, if one is alive.
  static ZoomableImage* heroSource(const std::string& tag);

 protected:
  Gtk::SizeRequestMode get_request_mode_vfunc() const override;
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const override;
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  void findAspect();
  Task<void> askAspect(std::string url);
  Task<void> loadPicture(std::string url, int width);
  std::shared_ptr<FigureSource> source_;
  std::string url_;
  std::optional<double> maxHeight_;
  bool zoomable_;
  std::function<void(const std::string&)> onOpen_;
  std::optional<double> aspect_;
  bool failed_ = false, hovered_ = false, pictureFailed_ = false;
  Glib::RefPtr<Gdk::Pixbuf> picture_;
  int requestedWidth_ = 0;
  class Gtk::Widget* spinner_ = nullptr;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::string heroTag_;
};

// The full-screen page of a figure: black backdrop, close button, the picture fitted whole and
// centred, drag to pan and pinch or wheel to zoom (0.5x to 4x). A back request (Esc, Alt+Left)
// runs the same closing step as the close button. When the inline view with the same hero tag is
// on screen, the picture flies from its place on opening and back to it on closing.
class FullScreenZoomPage : public Gtk::EventBox {
 public:
  ~FullScreenZoomPage() override;
  const std::string& heroTag() const { return heroTag_; }
  ZoomView view() const { return view_; }
  bool hasPicture() const { return static_cast<bool>(picture_); }
  // The scaled picture's rectangle in page coordinates.
  ZoomRect pictureRect() const;
  void zoomBy(double factor, double focalX, double focalY);
  void panBy(double byX, double byY);
  void requestClose();
  // 0 at the inline place, 1 fitted on the page; 1 without a fly-over.
  double flight() const;
  bool flying() const { return heroFrom_.has_value(); }
  // Where the fly-over started, in page coordinates.
  const std::optional<ZoomRect>& heroStart() const { return heroFrom_; }
  // Puts the page over the overlay host of `from`; it closes itself.
  static void present(Gtk::Widget& from, FullScreenZoomPage& page);

 protected:
  FullScreenZoomPage(std::string heroTag, bool withHint, bool secondFocusRelease);
  void setPicture(Glib::RefPtr<Gdk::Pixbuf> picture);
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  bool drawPicture(const Cairo::RefPtr<Cairo::Context>& cr);
  void startFlight();
  std::string heroTag_;
  bool secondFocusRelease_;
  Gtk::Overlay overlay_;
  Gtk::DrawingArea canvas_;
  Gtk::Widget* spinner_ = nullptr;
  Glib::RefPtr<Gdk::Pixbuf> picture_;
  ZoomView view_, gestureStart_;
  Glib::RefPtr<Gtk::GestureDrag> drag_;
  Glib::RefPtr<Gtk::GestureZoom> pinch_;
  Timer popTimer_, focusTimer_;
  bool closing_ = false, heroLooked_ = false;
  std::optional<ZoomRect> heroFrom_;
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<AnimationController> flight_;
};

// A figure given by address; the spinner stays when it cannot be loaded.
class FullScreenZoomImage : public FullScreenZoomPage {
 public:
  FullScreenZoomImage(std::shared_ptr<FigureSource> source, std::string url, std::string heroTag);
  ~FullScreenZoomImage() override;

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  Task<void> load(std::string url, int pageWidth);
  std::shared_ptr<FigureSource> source_;
  std::string url_;
  bool started_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// A picture already in memory (encoded bytes); no spinner and no hint.
class FullScreenZoomImageBytes : public FullScreenZoomPage {
 public:
  FullScreenZoomImageBytes(const std::string& bytes, std::string heroTag);
};

}  // namespace pexaro
