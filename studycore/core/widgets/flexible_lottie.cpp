/*
 * Plays a Lottie animation by fetching finished frames from a plugin channel and painting them in
 * a drawing area. The first map starts the load; its reply starts a ticker, which turns elapsed
 * time into a frame number and requests that frame. One render runs at a time, and its surface
 * becomes the picture that the draw handler shows. If loading fails, the fallback widget appears
 * on top. The coroutines can outlast the widget, so they check a lifetime observer before calling
 * back into it.
 */
#include "core/widgets/flexible_lottie.h"

#include <gtkmm.h>

#include <cstring>

#include "core/motion/frame_ticker.h"
#include "core/utils/app_assets.h"
#include "core/utils/plugin_channel.h"
#include "core/widgets/celebration_rules.h"
#include "core/widgets/interaction.h"
#include "engine/plugin_channels.h"

namespace pexaro {

namespace {
// Reads little-endian: the bytes 50 4B 05 06 give 0x06054b50. The unsigned char casts stop bytes
// above 0x7F from sign-extending. There is no bounds check, so the caller must ensure four bytes
// from at.
std::uint32_t u32(const std::string& b, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
std::uint16_t u16(const std::string& b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                    static_cast<unsigned char>(b[at + 1]) << 8);
}
}  // namespace

// Returns nullopt when the bytes do not parse as a zip directory, which differs from an empty
// list.
std::optional<std::vector<std::string>> zipEntryNames(const std::string& b) {
  // The end-of-central-directory record sits in the last 64 KiB + 22 bytes.
  if (b.size() < 22) return std::nullopt;
  std::size_t eocd = std::string::npos;
  const std::size_t lowest = b.size() > 65557 ? b.size() - 65557 : 0;
  // Searches backwards, so the record nearest the end wins. The decrement in the condition makes
  // the first index size - 22, which is 0 for a 22-byte file.
  for (std::size_t i = b.size() - 22 + 1; i-- > lowest;)
    if (u32(b, i) == 0x06054b50) {
      eocd = i;
      break;
    }
  if (eocd == std::string::npos) return std::nullopt;
  const std::size_t count = u16(b, eocd + 10);
  std::size_t at = u32(b, eocd + 16);
  std::vector<std::string> names;
  // A count above 4096 skips the loop and yields an empty list.
  for (std::size_t i = 0; i < count && count <= 4096; ++i) {
    // The length test comes first so that u32 never reads past the end.
    if (at + 46 > b.size() || u32(b, at) != 0x02014b50) return std::nullopt;
    const std::size_t n = u16(b, at + 28), extra = u16(b, at + 30), comment = u16(b, at + 32);
    if (at + 46 + n > b.size()) return std::nullopt;
    names.push_back(b.substr(at + 46, n));
    // Each entry is 46 fixed bytes plus three variable parts; a 10-byte name with no extra data or
    // comment moves on by 56.
    at += 46 + n + extra + comment;
  }
  return names;
}

struct FlexibleLottie::Load {
  // Stays -1 until a load has succeeded, which tells the destructor that there is nothing to
  // dispose.
  std::int64_t animationId = -1;
};

FlexibleLottie* FlexibleLottie::asset(const std::string& path, Gtk::Widget& fallback, double height,
                                      bool loop, std::optional<double> width) {
  return Gtk::make_managed<FlexibleLottie>(path, fallback, height, loop, width);
}

FlexibleLottie::FlexibleLottie(std::string path, Gtk::Widget& fallback, double height, bool loop,
                               std::optional<double> width)
    : path_(std::move(path)),
      fallback_(fallback),
      loop_(loop),
      width_(static_cast<int>(width.value_or(height))),
      height_(static_cast<int>(height)),
      area_(Gtk::make_managed<Gtk::DrawingArea>()),
      load_(std::make_shared<Load>()),
      ticks_(std::make_unique<WidgetTickerProvider>(*this)) {
  set_name("flexible-lottie");
  set_size_request(width_, height_);
  area_->set_size_request(width_, height_);
  add(*area_);
  area_->signal_draw().connect([this](const Cairo::RefPtr<Cairo::Context>& cr) {
    if (!current_) return true;
    // The scale comes from the frame itself: a 240 px surface in a 120 px widget is drawn at one
    // half. An older frame thus still fits after the display's scale factor changes.
    const double scale = static_cast<double>(current_->get_width()) / std::max(1, width_);
    cr->scale(1.0 / scale, 1.0 / scale);
    cr->set_source(current_, 0, 0);
    cr->paint();
    return true;
  });
  fallback_.set_halign(Gtk::ALIGN_CENTER);
  fallback_.set_valign(Gtk::ALIGN_CENTER);
  // Keeps a show_all on a parent from revealing the fallback early.
  fallback_.set_no_show_all(true);
  fallback_.hide();
  add_overlay(fallback_);
}

FlexibleLottie::~FlexibleLottie() {
  // The request carries its own copy of the id, so it can finish after the widget is gone.
  if (load_->animationId >= 0 && hasPluginInvoker())
    spawn(invokePlugin(std::string(PEXARO_CHANNEL_LOTTIE), std::string("dispose"),
                       nlohmann::json{{"animationId", load_->animationId}}));
}

void FlexibleLottie::on_map() {
  Gtk::Overlay::on_map();
  // A widget can be mapped many times, but loading must start only once.
  if (!started_) {
    started_ = true;
    start();
  }
}

void FlexibleLottie::showFallback() {
  failed_ = true;
  // show_all skips a widget with this flag set, so it has to be cleared first.
  fallback_.set_no_show_all(false);
  fallback_.show_all();
}

namespace {
// The path is taken by value so that the coroutine frame owns it. Each throw here ends as the
// failed callback in loadInto.
Task<nlohmann::json> loadAnimation(std::string path) {
  auto bytes = readAsset(path);
  if (!bytes) throw std::runtime_error("missing asset");
  nlohmann::json args;
  // Compared as written: ".LOTTIE" is not an archive.
  if (isDotLottiePath(path)) {
    auto names = zipEntryNames(*bytes);
    if (!names) throw std::runtime_error("not a zip");
    // The archive is binary, and JSON strings must be valid UTF-8, hence Base64.
    args["data"] = Glib::Base64::encode(*bytes);
    if (auto entry = pickDotLottieAnimation(*names)) args["entry"] = *entry;
  } else {
    args["json"] = *bytes;
  }
  co_return co_await invokePlugin(std::string(PEXARO_CHANNEL_LOTTIE), std::string("load"),
                                  std::move(args));
}

Task<void> loadInto(std::string path, LifetimeObserver alive,
                    std::function<void(nlohmann::json)> done, std::function<void()> failed) {
  // The try also covers done, so a reply with wrongly typed fields leads to the fallback as well.
  try {
    nlohmann::json reply = co_await loadAnimation(path);
    if (alive) done(std::move(reply));
  } catch (const std::exception&) {
    if (alive) failed();
  }
}
}  // namespace

void FlexibleLottie::start() {
  if (!hasPluginInvoker()) return showFallback();
  auto alive = widgetLifetime(*this);
  spawn(loadInto(
      path_, alive,
      [this](nlohmann::json reply) {
        // Only the first load starts playback.
        if (loaded_) return;
        loaded_ = true;
        load_->animationId = reply.value("animationId", -1);
        frameCount_ = reply.value("frameCount", 0);
        frameRate_ = reply.value("frameRate", 60.0);
        if (frameCount_ <= 0) return showFallback();
        ticker_ = ticks_->createTicker();
        ticker_->start([this](std::chrono::milliseconds e) {
          // At 60 frames per second, 500 ms gives frame 30. With 90 frames, 2000 ms gives 120,
          // which a loop wraps to 30.
          int f = static_cast<int>(e.count() * frameRate_ / 1000.0);
          if (loop_) {
            f %= frameCount_;
          } else if (f >= frameCount_ - 1) {
            f = frameCount_ - 1;  // holds the last frame
            ticker_->stop();
          }
          // Reduced motion asks for a single still, the first frame of a loop or the last of a
          // one-shot, and stops the ticker.
          if (AppMotion::isReduced(ticks_->motionContext())) {
            f = loop_ ? 0 : frameCount_ - 1;
            ticker_->stop();
          }
          frame_ = f;
          requestFrame(f);
        });
      },
      [this] { showFallback(); }));
}

namespace {
Task<void> renderInto(std::int64_t id, int frame, int w, int h, LifetimeObserver alive,
                      std::function<void(Cairo::RefPtr<Cairo::ImageSurface>)> done) {
  try {
    nlohmann::json args = {{"animationId", id}, {"frame", frame}, {"width", w}, {"height", h}};
    nlohmann::json reply = co_await invokePlugin(std::string(PEXARO_CHANNEL_LOTTIE),
                                                 std::string("renderFrame"), std::move(args));
    if (!alive) co_return;
    const std::string pixels = Glib::Base64::decode(reply.value("pixels", std::string()));
    const int stride = reply.value("stride", 0);
    auto surface = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, w, h);
    // Copies only rows the reply really holds: 192000 bytes at a stride of 960 give 200 rows even
    // if h is 240. A stride of 0 copies none and avoids the division.
    const int rows = std::min(h, stride > 0 ? static_cast<int>(pixels.size()) / stride : 0);
    surface->flush();
    // Copied row by row because the two strides may differ. Cairo requires the flush before and
    // mark_dirty after direct pixel access.
    for (int y = 0; y < rows; ++y)
      std::memcpy(surface->get_data() + y * surface->get_stride(), pixels.data() + y * stride,
                  static_cast<std::size_t>(std::min(stride, surface->get_stride())));
    surface->mark_dirty();
    done(surface);
  } catch (const std::exception&) {
    // An empty surface still reports back, since rendering_ would otherwise stay true and block
    // later requests.
    if (alive) done({});
  }
}
}  // namespace

void FlexibleLottie::requestFrame(int frame) {
  // A frame that arrives during a render is dropped, not queued, so slow rendering skips frames
  // instead of falling behind.
  if (rendering_ || frame == shown_) return;
  rendering_ = true;
  const int scale = std::max(1, get_scale_factor());
  auto alive = widgetLifetime(*this);
  spawn(renderInto(load_->animationId, frame, width_ * scale, height_ * scale, alive,
                   [this, frame](Cairo::RefPtr<Cairo::ImageSurface> s) {
                     rendering_ = false;
                     // On failure the old picture stays, and shown_ is unchanged so the same frame
                     // may be requested again.
                     if (!s) return;
                     shown_ = frame;
                     current_ = s;
                     area_->queue_draw();
                   }));
}

}  // namespace pexaro
