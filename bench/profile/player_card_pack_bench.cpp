// The player card's pack entry drawn frame by frame at 60 frames a second through its 1.1 s turn,
// as the export screen shows it on a wide window (the card at its own 400 x 640 in a 600 x 860
// area, device scale 1), the card's own entrance included.
//   turn:   the card's picture painted at its shown size, then warped into the turn's perspective
//           in 2-pixel strips;
//   strips: the warp alone, over a picture of the card at rest painted once;
//   anchor: the same frames drawn flat, as an affine scale by |cos| of the turn (a group pushed,
//           the card painted scaled, the group painted faded).
// Counters: frames per pass and the frame times' median, 99th percentile and maximum (ms).
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>

#include "bench_once.h"
#include "core/widgets/canvas.h"
#include "features/user/profile/card/widgets/player_card_rules.h"
#include "features/user/profile/card/widgets/player_card_widget.h"
#include "gtk_bench_main.h"
#include "scroll_stage.h"

namespace pexaro {
namespace {

namespace pc = player_card;

constexpr int kAreaW = 600, kAreaH = 860;

PlayerCardData card() {
  PlayerCardData d;
  d.userId = "u-ouro";
  d.name = "Maria Eduarda dos Santos";
  d.username = "duda_olimpica";
  d.level = 12;
  d.xp = 48230;
  d.accuracy = 87.5;
  d.totalAnswered = 3456;
  d.currentStreak = 23;
  d.nationalXpRank = 7;
  d.stateXpRank = 2;
  d.stateCode = "SP";
  d.stateName = "São Paulo";
  d.achievementsUnlocked = 12;
  d.achievementsTotal = 40;
  d.tier = LeagueTier::ouro;
  return d;
}

int frames() {
  return bench::sized(66, 4);
}

template <typename Paint>
void run(benchmark::State& state, Paint&& paint) {
  PlayerCardWidget widget(card());
  cairo_surface_t* area = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kAreaW, kAreaH);
  const int n = frames();
  bench::FrameStats stats;
  int passes = 0;
  for (auto _ : state) {
    for (int f = 0; f < n; ++f) {
      const double ms = pc::kPackMs * f / std::max(1, n - 1);
      bench::timed(&stats, [&] {
        cairo_t* cr = cairo_create(area);
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
        cairo_paint(cr);
        paint(cr, widget, pc::packFrame(ms), ms);
        cairo_destroy(cr);
        cairo_surface_flush(area);
      });
    }
    ++passes;
  }
  stats.report(state, passes);
  cairo_surface_destroy(area);
}

void BM_Turn(benchmark::State& state) {
  cairo_surface_t* picture = nullptr;
  run(state, [&](cairo_t* cr, PlayerCardWidget& w, const pc::PackFrame& f, double ms) {
    const int iw = static_cast<int>(std::ceil(pc::kWidth * f.scale));
    const int ih = static_cast<int>(std::ceil(pc::kHeight * f.scale));
    if (!picture || cairo_image_surface_get_width(picture) != iw ||
        cairo_image_surface_get_height(picture) != ih) {
      if (picture) cairo_surface_destroy(picture);
      picture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, iw, ih);
    }
    cairo_t* ic = cairo_create(picture);
    cairo_set_operator(ic, CAIRO_OPERATOR_CLEAR);
    cairo_paint(ic);
    cairo_set_operator(ic, CAIRO_OPERATOR_OVER);
    cairo_scale(ic, f.scale, f.scale);
    w.paintOnScreen(ic, ms);
    cairo_destroy(ic);
    cairo_surface_flush(picture);
    canvas::paintTurned(cr, picture, f.scale, pc::kWidth, pc::kHeight, kAreaW / 2.0, kAreaH / 2.0,
                        1, {f.angle, pc::kPackPerspective, f.scale}, f.opacity);
  });
  if (picture) cairo_surface_destroy(picture);
}

// The strips alone: the card's picture painted once at rest, each frame only warped.
void BM_Strips(benchmark::State& state) {
  PlayerCardWidget widget(card());
  cairo_surface_t* picture = cairo_image_surface_create(
      CAIRO_FORMAT_ARGB32, static_cast<int>(pc::kWidth), static_cast<int>(pc::kHeight));
  cairo_t* ic = cairo_create(picture);
  widget.paintCapture(ic);
  cairo_destroy(ic);
  cairo_surface_flush(picture);
  run(state, [&](cairo_t* cr, PlayerCardWidget&, const pc::PackFrame& f, double) {
    canvas::paintTurned(cr, picture, 1, pc::kWidth, pc::kHeight, kAreaW / 2.0, kAreaH / 2.0, 1,
                        {f.angle, pc::kPackPerspective, f.scale}, f.opacity);
  });
  cairo_surface_destroy(picture);
}

void BM_Anchor(benchmark::State& state) {
  run(state, [](cairo_t* cr, PlayerCardWidget& w, const pc::PackFrame& f, double ms) {
    cairo_save(cr);
    cairo_translate(cr, kAreaW / 2.0, kAreaH / 2.0);
    cairo_scale(cr, std::max(1e-3, std::abs(std::cos(f.angle))) * f.scale, f.scale);
    cairo_translate(cr, -kAreaW / 2.0, -kAreaH / 2.0);
    cairo_push_group(cr);
    cairo_translate(cr, (kAreaW - pc::kWidth) / 2, (kAreaH - pc::kHeight) / 2);
    w.paintOnScreen(cr, ms);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, f.opacity);
    cairo_restore(cr);
  });
}

}  // namespace
}  // namespace pexaro

BENCHMARK(pexaro::BM_Turn)
    ->Name("turn")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(pexaro::bench::iterations(3));
BENCHMARK(pexaro::BM_Strips)
    ->Name("strips")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(pexaro::bench::iterations(3));
BENCHMARK(pexaro::BM_Anchor)
    ->Name("anchor")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(pexaro::bench::iterations(3));

int main(int argc, char** argv) {
  return pexaro::bench::runGtkBench(argc, argv, "player_card_pack_bench");
}
