/*
 * Draws the start-up splash and leaves it when the controller asks for the exit. The constructor
 * wires the controller's listener and navigation callback before starting it; from the first map a
 * ticker advances shown_ and queues redraws of the column. When the controller reports exiting,
 * exitStart_ takes the current shown_, the fade runs from there, and exitComplete() is called once
 * it is over. Drawing derives its motion from these two times through splashFrameAt(), so
 * on_draw() changes no timing state. A page built for a pending deep link paints only the
 * background and has no ticker.
 */
#include "features/screens/splash/splash_screen.h"

#include <glibmm/main.h>
#include <librsvg/rsvg.h>
#include <pangomm/layout.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/motion/frame_ticker.h"
#include "core/motion/ticker.h"
#include "core/router/auth_guard_provider.h"
#include "core/router/navigator.h"
#include "core/utils/app_assets.h"
#include "core/widgets/responsive_widgets.h"
#include "features/screens/splash/splash_controller.h"
#include "features/screens/splash/splash_frame.h"
#include "features/screens/splash/splash_service.h"

namespace pexaro {

namespace {

constexpr const char* kWordmarkAsset = "assets/app_icons/icon_svg/text_gold.svg";
constexpr const char* kVersionLabel = "v5.0.0";

// Splits 0xRRGGBB into channels from 0 to 1: 0xECC855 gives 236/255, 200/255 and 85/255.
void splashRgb(const Cairo::RefPtr<Cairo::Context>& cr, unsigned rgb, double alpha = 1) {
  cr->set_source_rgba(((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                      (rgb & 0xFF) / 255.0, alpha);
}

}  // namespace

SplashScreen::SplashScreen(std::unique_ptr<SplashController> controller)
    : controller_(std::move(controller)), ticks_(std::make_unique<WidgetTickerProvider>(*this)) {
  set_name("splash-screen");
  set_hexpand(true);
  set_vexpand(true);
  if (!controller_->viaLink()) {
    if (auto svg = readAsset(kWordmarkAsset)) {
      // The stream reads svg's bytes in place, so svg has to outlive it. The synchronous load
      // reads it to the end, which is why it can be released right after. A failed load leaves
      // wordmark_ null and the loader is drawn alone.
      GInputStream* stream = g_memory_input_stream_new_from_data(
          svg->data(), static_cast<gssize>(svg->size()), nullptr);
      wordmark_ = rsvg_handle_new_from_stream_sync(stream, nullptr, RSVG_HANDLE_FLAGS_NONE, nullptr,
                                                   nullptr);
      g_object_unref(stream);
    }
  }
  sub_ = controller_->addListener([this] { onControllerChanged(); });
  controller_->onNavigate = [this](const std::string& location) {
    // Later, from the main loop: the page may not be on the navigator yet (a quick start), and
    // the navigation destroys it. Bound to this widget, so a closed splash navigates nowhere.
    Glib::signal_idle().connect_once(
        sigc::bind(sigc::mem_fun(*this, &SplashScreen::navigate), location),
        Glib::PRIORITY_HIGH_IDLE);
  };
  // Last, because the listener and onNavigate have to be in place before the controller can report
  // anything.
  controller_->start();
}

SplashScreen::~SplashScreen() {
  if (ticker_) ticker_->stop();
  if (wordmark_) g_object_unref(static_cast<RsvgHandle*>(wordmark_));
  if (wordmarkImage_) cairo_surface_destroy(wordmarkImage_);
}

void SplashScreen::navigate(std::string location) {
  Navigator* nav = Navigator::of(*this);
  if (!nav) return;
  // A page that went on while the splash was still leaving (a link, a quick tap) keeps the
  // window: the splash sends nobody back.
  const std::string here = nav->router().location();
  // rfind at position 0 is a prefix test: "/" and "/?x=1" still count as the splash, "/auth" does
  // not.
  if (here != "/" && here.rfind("/?", 0) != 0) return;
  nav->router().go(location);
}

void SplashScreen::on_map() {
  Gtk::DrawingArea::on_map();
  if (controller_->viaLink() || ticker_) return;
  ticker_ = ticks_->createTicker();
  ticker_->start([this](std::chrono::milliseconds elapsed) {
    shown_ = elapsed;
    if (exitStart_.count() >= 0) {
      const bool reduced = AppMotion::isReduced(ticks_->motionContext());
      // An exit begun at shown_ = 2000 ms ends on the first tick at 2480 ms or later; with reduced
      // motion it ends on the next tick.
      if (reduced || elapsed - exitStart_ >= SplashTiming::kExit) {
        ticker_->stop();
        queue_draw();
        controller_->exitComplete();
        return;
      }
    }
    queueColumnDraw();
  });
}

void SplashScreen::onControllerChanged() {
  // -1 in exitStart_ means no exit yet, so repeated notifications cannot restart the fade.
  if (controller_->exiting() && exitStart_.count() < 0) {
    exitStart_ = shown_;
    // Without a running ticker nothing else would end the exit; this also serves the deep-link
    // page, which never gets one.
    if (!ticker_ || !ticker_->isActive()) controller_->exitComplete();  // never mapped
  }
}

bool SplashScreen::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const double w = get_allocated_width(), h = get_allocated_height();
  splashRgb(cr, 0x1A1A1A);
  cr->paint();
  if (controller_->viaLink()) return true;

  auto layout = create_pango_layout(kVersionLabel);
  Pango::FontDescription font("Poppins");
  font.set_absolute_size(14 * PANGO_SCALE);
  layout->set_font_description(font);
  int tw = 0, th = 0;
  layout->get_pixel_size(tw, th);
  cr->move_to(w - 16 - tw, h - 12 - th);
  splashRgb(cr, 0xB0B0B0, 0.6);
  layout->show_in_cairo_context(cr);

  paintColumn(cr, w, h);
  return true;
}

SplashScreen::ColumnGeometry SplashScreen::columnGeometry(double h) {
  // At scale 1 without an SVG size the mark is 220 by 88, so the column is 88 + 56 + 24 = 168 high
  // and starts at (800 - 168) / 2 = 316 in a page 800 high. An SVG that states its size replaces
  // the 225:90 ratio with its own.
  const double scale = responsiveFor(*this).scaleFactor();
  ColumnGeometry g;
  g.markW = 220 * scale;
  g.markH = g.markW * 90.0 / 225.0;
  if (wordmark_) {
    gdouble sw = 0, sh = 0;
    if (rsvg_handle_get_intrinsic_size_in_pixels(static_cast<RsvgHandle*>(wordmark_), &sw, &sh) &&
        sw > 0)
      g.markH = g.markW * sh / sw;
  }
  g.gap = 56 * scale;
  g.loaderH = 24;
  g.restTop = (h - (g.markH + g.gap + g.loaderH)) / 2;
  return g;
}

void SplashScreen::queueColumnDraw() {
  const int w = get_allocated_width(), h = get_allocated_height();
  if (w <= 0 || h <= 0) return;
  const ColumnGeometry g = columnGeometry(h);
  // The exit lifts the column, the entrance brings the wordmark up from below its place.
  const double x0 = (w - g.markW) / 2 - 2, x1 = (w + g.markW) / 2 + 2;
  // The box covers the whole travel plus 2 pixels of margin. With restTop 316, markH 88 and gap 56
  // it runs from 316 - 20 - 2 = 294 to 316 + 98.56 + 56 + 24 + 2 = 496.56, widened to 497. Any
  // further movement of the column has to be added here, or pixels outside the box are not
  // repainted.
  const double y0 = g.restTop - SplashTiming::kExitLift - 2;
  const double y1 = g.restTop + g.markH * (1 + SplashTiming::kWordmarkRise) + g.gap + g.loaderH + 2;
  const int left = std::max(0, static_cast<int>(std::floor(x0)));
  const int top = std::max(0, static_cast<int>(std::floor(y0)));
  const int right = std::min(w, static_cast<int>(std::ceil(x1)));
  const int bottom = std::min(h, static_cast<int>(std::ceil(y1)));
  if (right > left && bottom > top) queue_draw_area(left, top, right - left, bottom - top);
}

// The caller borrows the surface: it belongs to this object and is replaced when the pixel size
// changes. wordmark_ has to be set.
cairo_surface_t* SplashScreen::wordmarkImage(double markW, double markH, int scale) {
  const int pw = static_cast<int>(std::ceil(markW * scale));
  const int ph = static_cast<int>(std::ceil(markH * scale));
  if (wordmarkImage_ && cairo_image_surface_get_width(wordmarkImage_) == pw &&
      cairo_image_surface_get_height(wordmarkImage_) == ph)
    return wordmarkImage_;
  if (wordmarkImage_) cairo_surface_destroy(wordmarkImage_);
  wordmarkImage_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
  // With the device scale set, the SVG is rendered in logical units: a 220 by 88 mark at scale 2
  // fills 440 by 176 pixels.
  cairo_surface_set_device_scale(wordmarkImage_, scale, scale);
  cairo_t* c = cairo_create(wordmarkImage_);
  RsvgRectangle viewport{0, 0, markW, markH};
  rsvg_handle_render_document(static_cast<RsvgHandle*>(wordmark_), c, &viewport, nullptr);
  cairo_destroy(c);
  return wordmarkImage_;
}

void SplashScreen::paintColumn(const Cairo::RefPtr<Cairo::Context>& cr, double w, double h) {
  const bool reduced = AppMotion::isReduced(ticks_->motionContext());
  std::optional<std::chrono::milliseconds> exit;
  if (exitStart_.count() >= 0) exit = shown_ - exitStart_;
  const SplashFrame f = splashFrameAt(shown_, exit, reduced);
  const ColumnGeometry g = columnGeometry(h);
  const double top = g.restTop - f.columnLift;
  // The wordmark and the three dots never overlap, so each takes the column's fade in its own
  // alpha: no window-sized group to composite on every frame.
  if (wordmark_) {
    const int scale = std::max(1, get_scale_factor());
    cairo_t* c = cr->cobj();
    cairo_save(c);
    // Whole device pixels: the kept image is blitted, not resampled.
    const double x = std::round((w - g.markW) / 2 * scale) / scale;
    const double y = std::round((top + f.wordmarkRise * g.markH) * scale) / scale;
    cairo_set_source_surface(c, wordmarkImage(g.markW, g.markH, scale), x, y);
    cairo_paint_with_alpha(c, f.wordmarkOpacity * f.columnOpacity);
    cairo_restore(c);
  }
  // Three bouncing dots, 24 high.
  const double dotMax = g.loaderH / 2;
  const double cy = top + g.markH + g.gap + g.loaderH / 2;
  for (int i = 0; i < 3; ++i) {
    const double cx = w / 2 + (i - 1) * (dotMax + 6);
    // The radius runs from 2.1 at dot scale 0 to 6 at dot scale 1, and the centres are 18 apart,
    // so the dots never touch.
    const double r = dotMax / 2 * (0.35 + 0.65 * f.dotScale[i]);
    splashRgb(cr, 0xECC855, f.loaderOpacity * f.columnOpacity);
    cr->arc(cx, cy, r, 0, 2 * M_PI);
    cr->fill();
  }
}

PageBuilder splashPageBuilder(const SplashDeps& deps) {
  return [deps](const RouteState&) -> std::shared_ptr<RoutePage> {
    // Read when the page is built, so the choice is fixed for the life of this splash.
    const bool viaLink = deps.guard && deps.guard->pendingDeepLink().has_value();
    auto controller = std::make_unique<SplashController>(
        viaLink, [deps]() { return SplashService::initialize(deps); });
    return std::make_shared<WidgetPage>(new SplashScreen(std::move(controller)));
  };
}

PageBuilder splashPageBuilder() {
  return [](const RouteState& state) { return splashPageBuilder(SplashDeps::shared())(state); };
}

}  // namespace pexaro
