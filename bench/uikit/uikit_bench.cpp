// UI kit benchmarks; they need a display (run under xvfb-run).
//   page transition frame: layout and draw of the navigator while a page of 300 widgets enters
//   over another one (the 16.7 ms frame budget);
//   paragraph layout: 10 000 characters with 50 inline views, laid out at a width;
//   snapshot fade frame: a narrow page of 300 widgets drawn with no fade (the anchor), under its
//   fading picture, and in the frame that takes the picture.
#include <benchmark/benchmark.h>
#include <gtkmm.h>

#include <clocale>
#include <cstdio>
#include <string>

#include "core/motion/frame_ticker.h"
#include "core/router/navigator.h"
#include "core/theme/app_fonts.h"
#include "core/widgets/rich_paragraph.h"
#include "core/widgets/snapshot_fade.h"

namespace {

using namespace pexaro;

void pending() {
  while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
}

Gtk::Widget* bigPage(const std::string& title) {
  auto* grid = new Gtk::Grid();
  grid->get_style_context()->add_class("page");
  for (int i = 0; i < 300; ++i) {
    Gtk::Widget* w;
    if (i % 3 == 0)
      w = Gtk::make_managed<Gtk::Button>(title + " " + std::to_string(i));
    else
      w = Gtk::make_managed<Gtk::Label>("Questão " + std::to_string(i));
    grid->attach(*w, i % 10, i / 10);
  }
  return grid;
}

void drawOnce(Gtk::Widget& w, cairo_surface_t* surface) {
  cairo_t* cr = cairo_create(surface);
  gtk_widget_draw(w.gobj(), cr);
  cairo_destroy(cr);
}

void BM_PageTransitionFrame(benchmark::State& state) {
  MotionPreferences::setAppReduced(false);
  RouteDef a, b;
  a.path.assign(1, '/');
  a.builder = [](const RouteState&) { return std::make_shared<WidgetPage>(bigPage("A")); };
  b.path.assign("/b", 2);
  b.builder = [](const RouteState&) { return std::make_shared<WidgetPage>(bigPage("B")); };
  RouterConfig config;
  config.routes = {a, b};
  Router router(config);
  Gtk::OffscreenWindow window;
  Navigator nav(router);
  nav.set_size_request(1280, 720);
  window.add(nav);
  window.show_all();
  pending();
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1280, 720);
  for (auto _ : state) {
    state.PauseTiming();
    if (!nav.transitionRunning()) {
      if (router.canPop()) router.pop();
      nav.settle();
      router.push("/b");
    }
    state.ResumeTiming();
    // One frame as the frame clock runs it: the entering page moves (the navigator is
    // allocated again, its pages keep their sizes) and both pages are drawn.
    nav.queue_allocate();
    GtkAllocation alloc{0, 0, 1280, 720};
    gtk_widget_size_allocate(GTK_WIDGET(nav.gobj()), &alloc);
    drawOnce(nav, surface);
  }
  cairo_surface_destroy(surface);
  window.remove();
}
BENCHMARK(BM_PageTransitionFrame)->Unit(benchmark::kMillisecond);

// 0: the page alone; 1: a frame while its old picture fades out over it; 2: taking the picture
// and drawing the first frame.
void BM_SnapshotFadeFrame(benchmark::State& state) {
  MotionPreferences::setAppReduced(false);
  const int mode = static_cast<int>(state.range(0));
  Gtk::OffscreenWindow window;
  SnapshotFade fade(std::chrono::milliseconds(300), Color(0xFF1A1A1A));
  fade.add(*Gtk::manage(bigPage("A")));
  fade.set_size_request(600, 860);
  window.add(fade);
  window.show_all();
  pending();
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 600, 860);
  for (auto _ : state) {
    if (mode == 1 && !fade.fading()) {
      state.PauseTiming();
      fade.fadeFromNow();
      state.ResumeTiming();
    }
    if (mode == 2) fade.fadeFromNow();
    // One frame as the frame clock runs it: layout, then the draw.
    GtkAllocation alloc{0, 0, 600, 860};
    gtk_widget_size_allocate(GTK_WIDGET(fade.gobj()), &alloc);
    drawOnce(fade, surface);
  }
  cairo_surface_destroy(surface);
  window.remove();
}
BENCHMARK(BM_SnapshotFadeFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_ParagraphLayout(benchmark::State& state) {
  Gtk::OffscreenWindow window;
  auto* p = Gtk::make_managed<RichParagraph>();
  const std::string words =
      "Uma partícula de massa m desliza sem atrito sobre um plano inclinado de ângulo θ. ";
  std::string text;
  int placeholders = 0;
  while (text.size() < 10000) {
    p->addText(words);
    text += words;
    if (placeholders < 50) {
      auto* chip = Gtk::make_managed<Gtk::DrawingArea>();
      chip->set_size_request(28 + placeholders % 5 * 4, 14);
      p->addPlaceholder(*chip);
      ++placeholders;
    }
  }
  // Shown at the measured width: at its minimum width the paragraph is tens of thousands of
  // pixels tall, more than X allows for the offscreen window's pixmap.
  const int width = static_cast<int>(state.range(0));
  p->set_size_request(width, -1);
  window.add(*p);
  window.show_all();
  pending();
  bool bold = false;
  for (auto _ : state) {
    // A style change invalidates the runs, the views' sizes and the layout.
    RunStyle base;
    base.weight = bold ? 600 : 400;
    bold = !bold;
    p->setBaseStyle(base);
    int minimum = 0, natural = 0;
    p->get_preferred_height_for_width(width, minimum, natural);
    benchmark::DoNotOptimize(natural);
  }
  state.counters["chars"] = static_cast<double>(text.size());
  state.counters["views"] = placeholders;
  window.remove();
}
BENCHMARK(BM_ParagraphLayout)->Arg(480)->Arg(900)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  registerAppFonts(defaultFontsDir());
  if (!gtk_init_check(&argc, &argv)) {
    std::fprintf(stderr, "uikit_bench needs a display (xvfb-run)\n");
    return 1;
  }
  // GTK took the user's locale; the reports (console, JSON, CSV) are written with printf and
  // must keep a decimal point under pt_BR.
  std::setlocale(LC_NUMERIC, "C");
  Gtk::Main::init_gtkmm_internals();
  installAppTheme();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
