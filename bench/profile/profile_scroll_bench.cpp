// aluna's own profile (pexaro-devbackend) with every board scrolled frame by frame at 600 x 820
// and 1280 x 820, the cover's intro, the frame's spin and the boards' bars at rest first. Needs a
// display (xvfb-run).
//   profile/600, profile/1280: the Me tab as the shell shows it (hero with the cover and the
//                              framed avatar, records, glory, shelf, achievements, olympics and
//                              the other sections), top to end in 60 px steps;
//   anchor/600, anchor/1280:   the same page drawn plainly: every card as a rounded rectangle and
//                              every text at its place, by one drawing area of the page's size
//                              with Cairo and Pango, scrolled the same.
// Counters: frames per pass and the frame times' median, 99th percentile and maximum (ms); the
// sections shown (a pass that lost a board would measure less).
#include <benchmark/benchmark.h>
#include <gtkmm.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/widgets/canvas.h"
#include "core/widgets/card_surface.h"
#include "features/user/profile/controllers/profile_controller.h"
#include "features/user/profile/screens/profile_screens.h"
#include "features/user/profile/widgets/profile_layout.h"
#include "gtk_bench_main.h"
#include "scroll_stage.h"
#include "signed_in_world.h"

namespace {

using pexaro::bench::ScrollPass;
using pexaro::bench::ScrollStage;

constexpr int kHeight = 820;

// Signed in as aluna once, with the caches in a folder of the run's own.
void signIn() {
  static pexaro::bench::SignedInWorld world("profile-scroll", "aluna@pexaro.dev");
  (void)world;
}

// Runs the main loop until `ready` holds or `ms` pass.
bool until(const std::function<bool()>& ready, int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!ready()) {
    if (std::chrono::steady_clock::now() > end) return false;
    pexaro::bench::settle(10);
  }
  return true;
}

struct PlainText {
  double x, y, width;
  std::string text;
};
struct PlainCard {
  double x, y, w, h;
};
// What the page shows, where: its cards and its texts, in the page's coordinates.
struct PlainPage {
  double height = 0;
  std::vector<PlainCard> cards;
  std::vector<PlainText> texts;
};
std::map<int, PlainPage>& pages() {
  static std::map<int, PlainPage> p;
  return p;
}

void record(Gtk::Widget& page, PlainPage& out) {
  out.height = page.get_allocated_height();
  std::function<void(Gtk::Widget&)> walk = [&](Gtk::Widget& w) {
    if (!w.get_visible()) return;
    int x = 0, y = 0;
    if (!w.translate_coordinates(page, 0, 0, x, y)) return;
    if (dynamic_cast<pexaro::CardSurface*>(&w))
      out.cards.push_back({double(x), double(y), double(w.get_allocated_width()),
                           double(w.get_allocated_height())});
    if (auto* l = dynamic_cast<Gtk::Label*>(&w); l && !l->get_text().empty())
      out.texts.push_back({double(x), double(y), double(w.get_allocated_width()), l->get_text()});
    if (auto* box = dynamic_cast<Gtk::Container*>(&w))
      box->forall([&](Gtk::Widget& child) { walk(child); });
  };
  walk(page);
}

int sectionsShown(const pexaro::ProfileController& c) {
  const auto p = pexaro::ProfileLayout::presenceOf(c);
  return p.records + p.glory + p.shelf + p.achievements + p.olympics + p.missions + p.performance +
         p.activity + p.weekPulse + p.playerCard + p.memberSince;
}

void BM_Profile(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  signIn();
  auto* screen = Gtk::make_managed<pexaro::ProfileScreen>(nullptr);
  screen->setActive(true);
  ScrollStage stage(*screen, width, kHeight);
  const auto& c = screen->controller();
  const bool loaded = until(
      [&] {
        stage.frame();
        return !c.loading && c.showcase && c.breakdown && c.xpComparison && screen->layout() &&
               screen->layout()->wide() == (width >= 700);
      },
      30000);
  if (!loaded) {
    state.SkipWithError("the own profile never showed its document");
    return;
  }
  const auto& p = pexaro::ProfileLayout::presenceOf(c);
  if (!p.records || !p.glory || !p.shelf || !p.achievements || !p.olympics) {
    state.SkipWithError("a board is missing from the own profile");
    return;
  }
  // The intros (cover 1.4 s, frame 2.2 s, bars 0.9 s) end before the scrolling starts.
  for (int i = 0; i < 150; ++i) {
    stage.frame();
    pexaro::bench::settle(16);
  }
  Gtk::ScrolledWindow& scroller = screen->layout()->scroller();
  Gtk::Widget* page = scroller.get_child();
  if (auto* viewport = dynamic_cast<Gtk::Viewport*>(page)) page = viewport->get_child();
  record(*page, pages()[width]);
  stage.measure(state, scroller, ScrollPass{});
  state.counters["sections"] = sectionsShown(c);
  state.counters["page_px"] = pages()[width].height;
}

// The page's cards and texts painted by hand, those in the clip only.
class PlainProfile : public Gtk::DrawingArea {
 public:
  explicit PlainProfile(const PlainPage& page) : page_(page) {
    set_size_request(-1, static_cast<int>(page.height));
  }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    double x1, y1, x2, y2;
    cr->get_clip_extents(x1, y1, x2, y2);
    pexaro::canvas::setColour(cr->cobj(), pexaro::Color(0xFF1A1A1A));
    cr->paint();
    for (const auto& c : page_.cards) {
      if (c.y + c.h < y1 || c.y > y2) continue;
      cr->save();
      cr->translate(c.x, c.y);
      pexaro::canvas::borderedRect(cr->cobj(), c.w, c.h, 20, pexaro::Color(0xFF242424),
                                   pexaro::Color(0xFF2E2E2E));
      cr->restore();
    }
    auto layout = create_pango_layout("");
    layout->set_font_description(Pango::FontDescription("Poppins 10"));
    layout->set_ellipsize(Pango::ELLIPSIZE_END);
    pexaro::canvas::setColour(cr->cobj(), pexaro::Color(0xFFFFFFFF));
    for (const auto& t : page_.texts) {
      if (t.y + 40 < y1 || t.y > y2) continue;
      layout->set_width(static_cast<int>(std::max(1.0, t.width) * PANGO_SCALE));
      layout->set_text(t.text);
      cr->move_to(t.x, t.y);
      layout->show_in_cairo_context(cr);
    }
    return true;
  }

 private:
  const PlainPage& page_;
};

void BM_Anchor(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  auto found = pages().find(width);
  if (found == pages().end() || found->second.height <= 0) {
    state.SkipWithError("no page recorded at this width (run profile/N first)");
    return;
  }
  pexaro::bench::measurePlain(state, *Gtk::make_managed<PlainProfile>(found->second), width,
                              kHeight);
  state.counters["page_px"] = found->second.height;
}

}  // namespace

BENCHMARK(BM_Profile)
    ->Name("profile")
    ->Arg(600)
    ->Arg(1280)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(pexaro::bench::iterations(5));
BENCHMARK(BM_Anchor)
    ->Name("anchor")
    ->Arg(600)
    ->Arg(1280)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(pexaro::bench::iterations(5));

int main(int argc, char** argv) {
  return pexaro::bench::runGtkBench(argc, argv, "profile_scroll_bench");
}
