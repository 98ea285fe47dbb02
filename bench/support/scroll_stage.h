#pragma once
// Scroll frames for the benchmarks that scroll a screen: a window of a fixed size drawn frame by
// frame while a scrolled window's vertical adjustment moves, and the frame times' counters.
// A frame: the adjustment moves, pending main-loop work runs, the content is laid out (GTK redoes
// only what changed) and what GTK marked for redrawing (the damage) is drawn, once, into an image
// surface, as the app's frame draws it. The window's own painting is held for that: it would draw
// the damage a second time. Drawing the whole window instead would hide a redraw wider than
// needed; counter damage_pct shows how much of the window a frame marks. A frame that scrolls
// marks the whole view whatever its content: GTK 3 moves the view's window, and GDK marks all it
// showed before and after the move (the plain-label anchors read 100 % too). A redraw wider than
// needed shows on the frames that do not scroll (the frames waiting at the end for a page).

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <gdk/gdk.h>
#include <gtkmm/box.h>
#include <gtkmm/container.h>
#include <gtkmm/label.h>
#include <gtkmm/offscreenwindow.h>
#include <gtkmm/scrolledwindow.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "bench_once.h"

namespace pexaro::bench {

inline void runPending() {
  while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
}

// Runs the main loop for `ms`, so replies, decodes and animations land.
inline void settle(int ms) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < until) {
    runPending();
    g_usleep(2000);
  }
}

// The process's resident memory (MB, from /proc/self/statm).
inline double residentMb() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1e6;
}

// Of the cards under `root` that keep their painted image, how many hold one now (counters
// "cards_blitted" of "cards_cached").
template <typename Card>
void reportKeptImages(benchmark::State& state, Gtk::Widget& root) {
  int cached = 0, kept = 0, records = 0;
  std::function<void(Gtk::Widget&)> walk = [&](Gtk::Widget& w) {
    if (auto* c = dynamic_cast<Card*>(&w); c && c->rasterCached() && c->get_mapped()) {
      ++cached;
      records += c->rasterRecords();
      if (c->rasterKept()) ++kept;
    }
    if (auto* box = dynamic_cast<Gtk::Container*>(&w))
      box->forall([&](Gtk::Widget& child) { walk(child); });
  };
  walk(root);
  state.counters["cards_cached"] = cached;
  state.counters["cards_blitted"] = kept;
  state.counters["card_paints"] = records;
}

struct FrameStats {
  std::vector<double> ms;
  // Counters: frames per pass and the frame times' median, 99th percentile and maximum (ms).
  void report(benchmark::State& state, int passes) const {
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    auto at = [&](double q) {
      if (sorted.empty()) return 0.0;
      const size_t i = std::min(sorted.size() - 1, static_cast<size_t>(q * sorted.size()));
      return sorted[i];
    };
    state.counters["frames"] =
        benchmark::Counter(static_cast<double>(sorted.size()) / std::max(passes, 1));
    state.counters["p50_ms"] = at(0.50);
    state.counters["p99_ms"] = at(0.99);
    state.counters["max_ms"] = sorted.empty() ? 0.0 : sorted.back();
  }
};

// Times `work` into `stats` (none: a warm-up, untimed).
template <typename F>
void timed(FrameStats* stats, F&& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  const auto stop = std::chrono::steady_clock::now();
  if (stats) stats->ms.push_back(std::chrono::duration<double, std::milli>(stop - start).count());
}

// `frames` frames at a display's pace: frame f's work (`frame(f)`) is timed into `stats`, the
// rest of its 16.7 ms passes untimed.
template <typename F>
void pacedFrames(FrameStats* stats, int frames, F&& frame) {
  for (int f = 0; f < frames; ++f) {
    const auto next = std::chrono::steady_clock::now() + std::chrono::microseconds(16'667);
    timed(stats, [&] { frame(f); });
    while (std::chrono::steady_clock::now() < next) g_usleep(500);
  }
}

// `pass(stats)` once per iteration, after an untimed one for fonts and glyphs (except in the
// test tree's single run), and the frames reported.
template <typename F>
void framePasses(benchmark::State& state, F&& pass) {
  if (!runOnce()) pass(nullptr);
  FrameStats stats;
  int passes = 0;
  for (auto _ : state) {
    pass(&stats);
    ++passes;
  }
  stats.report(state, passes);
}

// A fresh screen scrolled once per iteration: `scrollOnce(stats)` opens one, scrolls it (its
// frames into `stats`, none for the warm-up) and closes it, false when the pass could not end.
// A warm-up pass on a screen of its own goes first (fonts, glyphs, badges), except in the test
// tree's single run. The passes measured, or -1 once the benchmark is skipped with `failure`.
inline int freshScreenPasses(benchmark::State& state, FrameStats& stats,
                             const std::function<bool(FrameStats*)>& scrollOnce,
                             const char* failure) {
  if (!runOnce() && !scrollOnce(nullptr)) {
    state.SkipWithError(failure);
    return -1;
  }
  int passes = 0;
  for (auto _ : state) {
    if (!scrollOnce(&stats)) {
      state.SkipWithError(failure);
      return -1;
    }
    ++passes;
  }
  return passes;
}

struct ScrollPass {
  FrameStats* stats = nullptr;  // where the frame times go (none: a warm-up)
  int step = 60;                // pixels per frame
  int limit = 0;                // frames at most (0: to the end)
  int settleMs = 0;             // main loop run after each frame, untimed
  // Asked at the end of the content: whether more is on its way (a next page). The stage then
  // keeps drawing frames at the bottom, at a display's pace and timed like the others, until the
  // content grows, `more` says no or `waitMs` passes.
  std::function<bool()> more = {};
  int waitMs = 5000;
};

// Draws into `surface` what GTK marked for redrawing in `window` (all of it when `whole`) and
// takes that mark away, so the window's own paint (held by gdk_window_freeze_updates) has none
// left. `host` fills the window from its top left. The share of the window drawn (0..1).
inline double drawDamage(Gtk::Window& window, Gtk::Widget& host, cairo_surface_t* surface,
                         bool whole = false) {
  cairo_region_t* damage = gdk_window_get_update_area(window.get_window()->gobj());
  double area = 0;
  if (damage) {
    cairo_rectangle_int_t r;
    for (int i = 0; i < cairo_region_num_rectangles(damage); ++i) {
      cairo_region_get_rectangle(damage, i, &r);
      area += static_cast<double>(r.width) * r.height;
    }
  }
  if (damage || whole) {
    cairo_t* cr = cairo_create(surface);
    if (!whole) {
      gdk_cairo_region(cr, damage);
      cairo_clip(cr);
    }
    gtk_widget_draw(GTK_WIDGET(host.gobj()), cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
  }
  if (damage) cairo_region_destroy(damage);
  const double size = static_cast<double>(cairo_image_surface_get_width(surface)) *
                      cairo_image_surface_get_height(surface);
  return whole ? 1.0 : std::min(1.0, area / std::max(size, 1.0));
}

// A window of `width` x `height` holding `content`.
class ScrollStage {
 public:
  ScrollStage(Gtk::Widget& content, int width, int height) : width_(width), height_(height) {
    host_.pack_start(content, Gtk::PACK_EXPAND_WIDGET);
    host_.set_size_request(width, height);
    window_.add(host_);
    window_.show_all();
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    gdk_window_freeze_updates(window_.get_window()->gobj());
    settle(100);
    frame(true);
  }
  ~ScrollStage() {
    cairo_surface_destroy(surface_);
    gdk_window_thaw_updates(window_.get_window()->gobj());
    window_.remove();
  }
  ScrollStage(const ScrollStage&) = delete;
  ScrollStage& operator=(const ScrollStage&) = delete;

  static double end(Gtk::ScrolledWindow& scroller) {
    auto adj = scroller.get_vadjustment();
    return adj->get_upper() - adj->get_page_size();
  }

  // One frame: lay out what changed and draw the damage (`whole`: the whole window).
  void frame(bool whole = false) {
    GtkAllocation alloc{0, 0, width_, height_};
    gtk_widget_size_allocate(GTK_WIDGET(host_.gobj()), &alloc);
    ++frames_;
    damagedShare_ += drawDamage(window_, host_, surface_, whole);
  }

  // The mean share of the window drawn per frame so far (0..1).
  double damagedShare() const { return frames_ > 0 ? damagedShare_ / frames_ : 0; }

  // Top to end in steps, each a measured frame. False when a page awaited at the end never came.
  bool pass(Gtk::ScrolledWindow& scroller, const ScrollPass& p) {
    auto adj = scroller.get_vadjustment();
    adj->set_value(0);
    runPending();
    frame();
    int frames = 0;
    for (double y = p.step;; y += p.step) {
      const double target = std::min(y, end(scroller));
      timed(p.stats, [&] {
        adj->set_value(target);
        runPending();
        frame();
      });
      if (p.settleMs > 0) settle(p.settleMs);
      if (p.limit > 0 && ++frames >= p.limit) return true;
      if (target < end(scroller)) continue;
      if (!p.more || !p.more()) return true;
      if (!waitAtEnd(scroller, target, p)) return false;
      y = target;
    }
  }

 private:
  // Frames at the bottom, one every 16 ms, while the next page comes in.
  bool waitAtEnd(Gtk::ScrolledWindow& scroller, double bottom, const ScrollPass& p) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(p.waitMs);
    while (std::chrono::steady_clock::now() < deadline) {
      const auto next = std::chrono::steady_clock::now() + std::chrono::microseconds(16'667);
      timed(p.stats, [&] {
        runPending();
        frame();
      });
      if (end(scroller) > bottom) return true;
      if (!p.more()) return true;
      while (std::chrono::steady_clock::now() < next) g_usleep(500);
    }
    return false;
  }

  // A warm-up pass, then one measured pass per benchmark iteration; reports the frame counters.
 public:
  void measure(benchmark::State& state, Gtk::ScrolledWindow& scroller, ScrollPass p) {
    p.stats = nullptr;
    pass(scroller, p);
    FrameStats stats;
    int passes = 0;
    p.stats = &stats;
    for (auto _ : state) {
      pass(scroller, p);
      ++passes;
    }
    stats.report(state, passes);
    state.counters["damage_pct"] = 100 * damagedShare();
  }

 private:
  int width_, height_;
  long frames_ = 0;
  double damagedShare_ = 0;
  Gtk::OffscreenWindow window_;
  Gtk::Box host_{Gtk::ORIENTATION_VERTICAL, 0};
  cairo_surface_t* surface_ = nullptr;
};

// An anchor's content (plain labels, or one drawing area painting the same page) in a scrolled
// window of `width` x `height`, scrolled and measured as the screen it stands for; `settleMs` of
// main loop first, as the screen gets.
inline void measurePlain(benchmark::State& state, Gtk::Widget& content, int width, int height,
                         const ScrollPass& pass = {}, int settleMs = 0) {
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller->add(content);
  ScrollStage stage(*scroller, width, height);
  if (settleMs > 0) settle(settleMs);
  stage.measure(state, *scroller, pass);
}

// A row of an anchor: the text as a plain label, at the start.
inline Gtk::Label* plainRow(const std::string& text) {
  auto* l = Gtk::make_managed<Gtk::Label>(text);
  l->set_xalign(0);
  return l;
}

// The whole content frame by frame; the test tree's single pass only checks the path, over
// its first `onceFrames` frames.
inline ScrollPass wholePass(int onceFrames = 30) {
  ScrollPass p;
  if (runOnce()) p.limit = onceFrames;
  return p;
}

}  // namespace pexaro::bench
