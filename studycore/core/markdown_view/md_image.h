#pragma once
// Images in answers: fetched over http and https only, with connect and read time-outs and a
// body cap checked while the body streams in; decoded on a worker (SVG by librsvg from memory,
// without a base file, so no external reference loads). Good results are kept per address; a
// failure is remembered only briefly, so a later view tries again.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <gtkmm/drawingarea.h>

#include "core/theme/color.h"

struct _RsvgHandle;

namespace pexaro::mdview {

struct ImageFetchLimits {
  size_t rasterBytes = 8u << 20;
  size_t svgBytes = 2u << 20;
  std::chrono::milliseconds connect{10000};  // until the reply's headers
  std::chrono::milliseconds read{15000};     // for each wait on the body
  std::chrono::milliseconds retryAfter{30000};
};
void setImageFetchLimits(const ImageFetchLimits& limits);
const ImageFetchLimits& imageFetchLimits();

// Bytes of an http or https address, or none (other scheme, status outside 2xx, time-out, body
// over the cap). Calls back on the main loop.
void fetchBytes(const std::string& url, size_t maxBytes,
                std::function<void(std::optional<std::string>)> done);

struct DecodedImage {
  Glib::RefPtr<Gdk::Pixbuf> pixbuf;
  ::_RsvgHandle* svg = nullptr;
  double width = 0, height = 0;
  ~DecodedImage();
};

// One fetch per address however many views ask; done(nullptr) on failure.
void loadImage(const std::string& url,
               std::function<void(std::shared_ptr<const DecodedImage>)> done);
// Drops every kept result (tests).
void clearImageCache();

struct ImageColors {
  Color fill, border, foreground;
};

// The box shown while an image loads (with a 5 px progress bar along its bottom, `progress`
// of its width) or when it failed: fill, hairline outline and a centred glyph.
void paintImagePlaceholder(cairo_t* c, double w, double h, const ImageColors& colors, bool failed,
                           double progress = 1);

// The image of one Markdown image node: a loading box, the picture, or the broken-image box.
class MdImageView : public Gtk::DrawingArea {
 public:
  enum class State { loading, ready, failed };
  MdImageView(const std::string& url, std::optional<double> width, std::optional<double> height,
              ImageColors colors, std::string alt);
  ~MdImageView() override;
  State state() const { return state_; }
  // Share of the loading box's bar, 0 to 1.
  void setProgress(double progress);

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  void applySize();
  std::optional<double> width_, height_;
  ImageColors colors_;
  State state_ = State::loading;
  double progress_ = 1;
  std::shared_ptr<const DecodedImage> image_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// An inline <svg> element, drawn from memory.
class MdSvgView : public Gtk::DrawingArea {
 public:
  MdSvgView(const std::string& document, double width, double height, bool complete,
            ImageColors colors);
  ~MdSvgView() override;
  bool failed() const { return complete_ && !handle_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  ::_RsvgHandle* handle_ = nullptr;
  bool complete_;
  ImageColors colors_;
};

}  // namespace pexaro::mdview
