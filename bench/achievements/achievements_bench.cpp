// Scrolling "/achievements" at 1280 x 800, frame by frame: the screen with the demo student's
// whole catalogue as pexaro-devbackend sends it (her unlocks, her progress), and the same
// catalogue four times over for a longer pass. Needs a display (xvfb-run).
//
// A frame is one scroll step of 40 px: the vertical adjustment moves, pending main-loop work
// runs, the page is laid out and its damage is drawn into an image surface. A warm-up pass
// goes down the list once; each measured iteration is one pass from the top to the end.
//   screen/N: the achievements screen (the lazily built grid of cards, four to a line);
//   anchor/N: the same cards painted directly (background, medallion, texts) on one canvas in a
//             scrolled window, every card in view painted afresh each frame.
// Counters: frames per pass and the frame times' median, 99th percentile and maximum (ms); for
// the screen, how many mapped cards keep a painted image (cards_blitted of cards_cached).
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <gtkmm.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench_once.h"
#include "core/net/soup_http_client.h"
#include "core/supabase/session_storage.h"
#include "core/widgets/canvas.h"
#include "core/widgets/lazy_list.h"
#include "devbackend_bench.h"
#include "features/user/achievements/models/achievement_format.h"
#include "features/user/achievements/screens/achievements_screen.h"
#include "features/user/achievements/widgets/achievement_card.h"
#include "features/user/achievements/widgets/emblem_medallion.h"
#include "gtk_bench_main.h"
#include "scroll_stage.h"

namespace {

using pexaro::Achievement;
using pexaro::bench::FrameStats;
using pexaro::bench::ScrollStage;

constexpr int kWidth = 1280;
constexpr int kHeight = 800;
constexpr int kStep = 40;

// The demo student's catalogue, read once from the dev backend.
const std::vector<Achievement>& catalogue() {
  static const std::vector<Achievement> list = [] {
    auto& server = pexaro::bench::server();
    pexaro::SupabaseOptions options{server.url(), pexaro::test::DevBackendProcess::kKey,
                                    std::make_shared<pexaro::SoupHttpClient>(),
                                    std::make_shared<pexaro::MemorySessionStorage>(), nullptr};
    pexaro::bench::runOnLoop(pexaro::SupabaseClient::initialize(options));
    auto& c = pexaro::SupabaseClient::instance();
    pexaro::bench::runOnLoop(c.auth().signInWithPassword("aluna@pexaro.dev", "pexaro123"));
    nlohmann::json rows =
        pexaro::bench::runOnLoop(c.rpc("get_achievements_with_progress", nlohmann::json::object()));
    std::vector<Achievement> out;
    for (const auto& r : rows) out.push_back(Achievement::fromJson(pexaro::Json(r)));
    pexaro::sortAchievementsForScreen(out);
    return out;
  }();
  return list;
}

std::vector<Achievement> times(int copies) {
  std::vector<Achievement> out;
  for (int k = 0; k < copies; ++k)
    for (Achievement a : catalogue()) {
      a.id += fmt::format("-{}", k);
      out.push_back(std::move(a));
    }
  return out;
}

void BM_AchievementsScreenScroll(benchmark::State& state) {
  const std::vector<Achievement> list = times(static_cast<int>(state.range(0)));
  if (list.empty()) {
    state.SkipWithError("no catalogue");
    return;
  }
  pexaro::AchievementsScreen::Deps deps;
  deps.fetch = [list](bool) -> pexaro::Task<std::vector<Achievement>> { co_return list; };
  auto* screen = Gtk::make_managed<pexaro::AchievementsScreen>(deps);
  {
    ScrollStage stage(*screen, kWidth, kHeight);
    pexaro::bench::settle(200);
    stage.frame();
    auto& scroller = screen->cards()->list();
    stage.pass(scroller, {.stats = nullptr, .step = kStep, .settleMs = 4});
    FrameStats stats;
    int passes = 0;
    for (auto _ : state) {
      stage.pass(scroller, {.stats = &stats, .step = kStep});
      ++passes;
    }
    stats.report(state, passes);
    state.counters["cards"] = static_cast<double>(list.size());
    state.counters["columns"] = screen->cards()->columns();
    state.counters["rows_built"] = screen->cards()->list().builtRowCount();
    pexaro::bench::reportKeptImages<pexaro::AchievementCard>(state, *screen);
  }
}
BENCHMARK(BM_AchievementsScreenScroll)
    ->Arg(1)
    ->Arg(4)
    ->Iterations(pexaro::bench::iterations(20))
    ->Unit(benchmark::kMillisecond);

// The anchor: the same cards, four to a line, 110 high and 12 apart, painted straight onto one
// canvas (each card's background, medallion, name, tier, rarity and XP).
class CardCanvas : public Gtk::DrawingArea {
 public:
  explicit CardCanvas(std::vector<Achievement> list) : list_(std::move(list)) {
    const int lines = (static_cast<int>(list_.size()) + 3) / 4;
    set_size_request(kWidth - 20, 40 + lines * 122 + 40);
  }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    cairo_t* c = cr->cobj();
    pexaro::canvas::setColour(c, pexaro::Color(0xFF1A1A1A));
    cairo_paint(c);
    double x1, y1, x2, y2;
    cairo_clip_extents(c, &x1, &y1, &x2, &y2);
    const double tileW = (get_allocated_width() - 80 - 36) / 4.0;
    auto layout = create_pango_layout("");
    for (size_t i = 0; i < list_.size(); ++i) {
      const double x = 40 + static_cast<double>(i % 4) * (tileW + 12);
      const double y = static_cast<double>(i / 4) * 122;
      if (y + 110 < y1 || y > y2) continue;
      const Achievement& a = list_[i];
      const bool locked = !a.isUnlocked;
      cairo_save(c);
      cairo_translate(c, x, y);
      pexaro::canvas::roundedRect(c, 0.5, 0.5, tileW - 1, 109, 12);
      pexaro::canvas::setColour(c, pexaro::Color(0xFF242424));
      cairo_fill_preserve(c);
      pexaro::canvas::setColour(
          c, pexaro::Color(pexaro::emblemTierInfo(a.tier).color).withOpacity(0.45));
      cairo_stroke(c);
      cairo_save(c);
      cairo_translate(c, 14, 14);
      pexaro::EmblemMedallion::paint(c, 48, pexaro::EmblemHexInput::of(a, locked),
                                     pexaro::achievementGlyph(a.icon),
                                     pexaro::EmblemMedallion::iconColour(a.color, locked));
      cairo_restore(c);
      pexaro::canvas::setColour(c, pexaro::Color(0xFFFFFFFF));
      for (auto [text, ty] :
           {std::pair{a.name, 14.0}, std::pair{pexaro::rarityPhrase(a.rarity), 40.0},
            std::pair{fmt::format("+{} XP", a.xpReward), 64.0}}) {
        layout->set_text(text);
        cairo_move_to(c, 74, ty);
        pango_cairo_show_layout(c, layout->gobj());
      }
      cairo_restore(c);
    }
    return true;
  }

 private:
  std::vector<Achievement> list_;
};

void BM_AnchorCardCanvasScroll(benchmark::State& state) {
  const std::vector<Achievement> list = times(static_cast<int>(state.range(0)));
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller->set_vexpand(true);
  scroller->add(*Gtk::make_managed<CardCanvas>(list));
  auto* content = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0));
  content->pack_start(*scroller, Gtk::PACK_EXPAND_WIDGET);
  {
    ScrollStage stage(*content, kWidth, kHeight);
    stage.pass(*scroller, {.stats = nullptr, .step = kStep});
    FrameStats stats;
    int passes = 0;
    for (auto _ : state) {
      stage.pass(*scroller, {.stats = &stats, .step = kStep});
      ++passes;
    }
    stats.report(state, passes);
    state.counters["cards"] = static_cast<double>(list.size());
  }
}
BENCHMARK(BM_AnchorCardCanvasScroll)
    ->Arg(1)
    ->Arg(4)
    ->Iterations(pexaro::bench::iterations(20))
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return pexaro::bench::runGtkBench(argc, argv, "achievements_bench");
}
