#pragma once
// Images in answers: fetched over http and https from public hosts only (every redirect hop is
// checked the same way), within one deadline per image and a body cap checked while the body
// streams in; data-URL images decoded from the text. The declared size is read from the header
// and checked against the pixel budget before any decoder sees the bytes; rasters are decoded
// on a worker at the size they are shown at, at most two at once per document (SVG by librsvg
// from memory, without a base file, so no external reference loads). Good results are kept per
// address and size; a failure is remembered only briefly, so a later view tries again.

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtkmm/drawingarea.h>

#include "core/services/image/image_decode.h"
#include "core/theme/color.h"

struct _RsvgHandle;
struct _GdkPixbuf;

namespace pexaro::mdview {

struct ImageFetchLimits {
  size_t rasterBytes = 8u << 20;
  size_t svgBytes = 2u << 20;
  // For the whole fetch of one image: connection, redirects and body together.
  std::chrono::milliseconds deadline{20000};
  std::chrono::milliseconds retryAfter{30000};
  int maxRedirects = 5;
  long long maxPixels = kContentImagePixels;
  // "scheme://host:port" origins reachable although private (loopback servers in tests).
  std::vector<std::string> allowedPrivateOrigins;
};
void setImageFetchLimits(const ImageFetchLimits& limits);
const ImageFetchLimits& imageFetchLimits();

// An http or https address whose host is a public name or address: not loopback, LAN,
// link-local, a single-label or local-only name, nor a number in any form the resolver would
// read as an address; or one of the allowed private origins.
bool isPublicImageUrl(const std::string& url);

// Bytes of a public http or https address, or none (other address, status outside 2xx, a
// redirect to an address that is not public or one too many, deadline passed, body over the
// cap). Calls back on the main loop.
void fetchBytes(const std::string& url, size_t maxBytes,
                std::function<void(std::optional<std::string>)> done);

// The image bytes of a data URL (base64 or percent-encoded, of an image/ type); empty for any
// other type, a malformed URL or bytes over `maxBytes`. Kept for the newest 32 URLs, 32 MiB in
// total.
std::shared_ptr<const std::string> dataUrlBytes(const std::string& url, size_t maxBytes);
size_t dataUrlCacheEntries();
size_t dataUrlCacheBytes();

// Decodes of one document, at most `limit` at once; the rest wait in order.
class DecodeQueue : public std::enable_shared_from_this<DecodeQueue> {
 public:
  explicit DecodeQueue(int limit = 2) : limit_(limit) {}
  // Runs `job` now or once a decode ends; `job` calls the function it is given when it is done.
  void run(std::function<void(std::function<void()> done)> job);
  int active() const { return active_; }
  int maxActive() const { return maxActive_; }

 private:
  void startNext();
  int limit_;
  int active_ = 0;
  int maxActive_ = 0;
  std::deque<std::function<void(std::function<void()>)>> waiting_;
};

// How an image is shown: the sizes the Markdown gives, and the screen's scale.
struct ImageRequest {
  std::optional<double> width, height;
  int scale = 1;
};

struct DecodedImage {
  ::_GdkPixbuf* pixbuf = nullptr;  // decoded at the size shown
  ::_RsvgHandle* svg = nullptr;
  double width = 0, height = 0;  // the size the image declares
  ~DecodedImage();
};

// The size a Markdown image takes for its declared size and the sizes the Markdown gives.
std::pair<double, double> shownImageSize(double naturalWidth, double naturalHeight,
                                         std::optional<double> width, std::optional<double> height);

// One fetch and decode per address and request however many views ask; done(nullptr) on
// failure. Decodes wait their turn in `decodes` (a process-wide queue when none).
void loadImage(const std::string& url,
               std::function<void(std::shared_ptr<const DecodedImage>)> done,
               ImageRequest request = {}, std::shared_ptr<DecodeQueue> decodes = nullptr);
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
              ImageColors colors, std::string alt, std::shared_ptr<DecodeQueue> decodes = nullptr);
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
