#pragma once
// An inline figure in a frame whose height is fixed before the picture arrives, with loading and
// error views, a zoom badge and a tap that opens it (or retries after a failure).

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <gdkmm/pixbuf.h>
#include <gtkmm/bin.h>

#include "core/async/task.h"

namespace pexaro {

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
};

}  // namespace pexaro
