#include "features/screens/splash/splash_screen.h"

#include <glibmm/main.h>
#include <librsvg/rsvg.h>
#include <pangomm/layout.h>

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
        sigc::bind(sigc::mem_fun(*this, &SplashScreen::navigate), location), Glib::PRIORITY_HIGH_IDLE);
  };
  controller_->start();
}

SplashScreen::~SplashScreen() {
  if (ticker_) ticker_->stop();
  if (wordmark_) g_object_unref(static_cast<RsvgHandle*>(wordmark_));
}

void SplashScreen::navigate(std::string location) {
  if (Navigator* nav = Navigator::of(*this)) nav->router().go(location);
}

void SplashScreen::on_map() {
  Gtk::DrawingArea::on_map();
  if (controller_->viaLink() || ticker_) return;
  ticker_ = ticks_->createTicker();
  ticker_->start([this](std::chrono::milliseconds elapsed) {
    shown_ = elapsed;
    if (exitStart_.count() >= 0) {
      const bool reduced = AppMotion::isReduced(ticks_->motionContext());
      if (reduced || elapsed - exitStart_ >= SplashTiming::kExit) {
        ticker_->stop();
        queue_draw();
        controller_->exitComplete();
        return;
      }
    }
    queue_draw();
  });
}

void SplashScreen::onControllerChanged() {
  if (controller_->exiting() && exitStart_.count() < 0) {
    exitStart_ = shown_;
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

void SplashScreen::paintColumn(const Cairo::RefPtr<Cairo::Context>& cr, double w, double h) {
  const bool reduced = AppMotion::isReduced(ticks_->motionContext());
  std::optional<std::chrono::milliseconds> exit;
  if (exitStart_.count() >= 0) exit = shown_ - exitStart_;
  const SplashFrame f = splashFrameAt(shown_, exit, reduced);
  const double scale = responsiveFor(*this).scaleFactor();

  const double markW = 220 * scale;
  double markH = markW * 90.0 / 225.0;
  if (wordmark_) {
    gdouble sw = 0, sh = 0;
    if (rsvg_handle_get_intrinsic_size_in_pixels(static_cast<RsvgHandle*>(wordmark_), &sw, &sh) &&
        sw > 0)
      markH = markW * sh / sw;
  }
  const double gap = 56 * scale;
  const double loaderH = 24;
  const double columnH = markH + gap + loaderH;
  const double top = (h - columnH) / 2 - f.columnLift;

  cr->push_group();
  // Wordmark.
  if (wordmark_) {
    cr->save();
    cr->push_group();
    RsvgRectangle viewport{(w - markW) / 2, top + f.wordmarkRise * markH, markW, markH};
    rsvg_handle_render_document(static_cast<RsvgHandle*>(wordmark_), cr->cobj(), &viewport,
                                nullptr);
    cr->pop_group_to_source();
    cr->paint_with_alpha(f.wordmarkOpacity);
    cr->restore();
  }
  // Three bouncing dots, 24 high.
  const double dotMax = loaderH / 2;
  const double cy = top + markH + gap + loaderH / 2;
  for (int i = 0; i < 3; ++i) {
    const double cx = w / 2 + (i - 1) * (dotMax + 6);
    const double r = dotMax / 2 * (0.35 + 0.65 * f.dotScale[i]);
    splashRgb(cr, 0xECC855, f.loaderOpacity);
    cr->arc(cx, cy, r, 0, 2 * M_PI);
    cr->fill();
  }
  cr->pop_group_to_source();
  cr->paint_with_alpha(f.columnOpacity);
}

PageBuilder splashPageBuilder(const SplashDeps& deps) {
  return [deps](const RouteState&) -> std::shared_ptr<RoutePage> {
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
