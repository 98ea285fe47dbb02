// The twelve profile covers painted frame by frame at the hero's widest (1280 x 220, device
// scale 1) through their 1.4 s intro at 60 frames a second (85 frames, the last one at rest), the
// avatar's shadow included, as the cover view paints them. An untimed warm-up frame paints the
// backdrop and finish a look keeps; what fades in is kept by the first measured frame that shows
// it (the view pays each once per look and size, so it shows in max_ms, not in the percentiles).
//   intro/<n>: cover n of the catalogue (its key is the label);
//   anchor:    the same frames of plain drawing: the backdrop's gradient filled over the whole
//              frame and a few discs, no cover.
// Counters: frames per pass and the frame times' mean, median, 99th percentile and maximum (ms);
// the goal is a 99th percentile under 8 ms for every cover.

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <gtkmm/adjustment.h>

#include <numeric>

#include "features/user/profile/cover/cover_palette.h"
#include "features/user/profile/cover/profile_covers.h"
#include "support/scroll_stage.h"

namespace pexaro {
namespace {

constexpr int kWidth = 1280, kHeight = 220;
constexpr double kAvatarX = 0.12;
const Color kAccent(0xFF8B45A3);

// Intro frames a pass: 60 a second for 1.4 s; the single pass keeps four of them (start, two
// midway, rest) so every stage of every cover is still reached.
int frames() {
  return bench::sized(85, 4);
}
double progressAt(int f, int n) {
  return n > 1 ? static_cast<double>(f) / (n - 1) : 1.0;
}

struct Frame {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
  ~Frame() { cairo_surface_destroy(surface); }
  template <typename Paint>
  void draw(Paint&& paint) {
    cairo_t* cr = cairo_create(surface);
    paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
  }
};

void report(benchmark::State& state, const bench::FrameStats& stats, int passes) {
  stats.report(state, passes);
  state.counters["mean_ms"] =
      stats.ms.empty() ? 0.0
                       : std::accumulate(stats.ms.begin(), stats.ms.end(), 0.0) / stats.ms.size();
}

void BM_CoverIntro(benchmark::State& state) {
  const ProfileCover& cover = ProfileCovers::all().at(static_cast<size_t>(state.range(0)));
  state.SetLabel(cover.key);
  Frame frame;
  auto paintAt = [&](double t) {
    frame.draw([&](cairo_t* cr) {
      ProfileCoverPainter(cover, ProfileCoverSpec(kAccent, t, kAvatarX), kAvatarX)
          .paint(cr, kWidth, kHeight);
    });
  };
  paintAt(0);
  const int n = frames();
  bench::FrameStats stats;
  int passes = 0;
  for (auto _ : state) {
    for (int f = 0; f < n; ++f) bench::timed(&stats, [&] { paintAt(progressAt(f, n)); });
    ++passes;
  }
  report(state, stats, passes);
}
BENCHMARK(BM_CoverIntro)
    ->Name("intro")
    ->DenseRange(0, 11)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::iterations(6));

void BM_PlainFrame(benchmark::State& state) {
  const CoverPalette pal = CoverPalette::of(kAccent);
  Frame frame;
  const int n = frames();
  bench::FrameStats stats;
  int passes = 0;
  auto colour = [](cairo_t* cr, Color c) {
    cairo_set_source_rgba(cr, c.redF(), c.greenF(), c.blueF(), c.opacity());
  };
  for (auto _ : state) {
    for (int f = 0; f < n; ++f)
      bench::timed(&stats, [&] {
        frame.draw([&](cairo_t* cr) {
          cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, kWidth, kHeight);
          cairo_pattern_add_color_stop_rgb(g, 0, pal.mid.redF(), pal.mid.greenF(), pal.mid.blueF());
          cairo_pattern_add_color_stop_rgb(g, 1, pal.deep.redF(), pal.deep.greenF(),
                                           pal.deep.blueF());
          cairo_rectangle(cr, 0, 0, kWidth, kHeight);
          cairo_set_source(cr, g);
          cairo_fill(cr);
          cairo_pattern_destroy(g);
          const double t = progressAt(f, n);
          for (int i = 0; i < 8; ++i) {
            cairo_new_path(cr);
            cairo_arc(cr, (0.3 + 0.08 * i) * kWidth, kHeight / 2.0, 10 + 20 * t, 0, 6.2832);
            colour(cr, pal.light.withOpacity(0.5));
            cairo_fill(cr);
          }
        });
      });
    ++passes;
  }
  report(state, stats, passes);
}
BENCHMARK(BM_PlainFrame)
    ->Name("anchor")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::iterations(6));

}  // namespace
}  // namespace pexaro
