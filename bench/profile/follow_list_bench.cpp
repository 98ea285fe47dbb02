// A follow list of 200 students scrolled frame by frame at 600 x 820 and 1280 x 820. Needs a
// display (xvfb-run).
//   list/600, list/1280:     the followers screen as the route builds it (avatars with rings,
//                            names, handles, level chips and follow pills on the lazy list), top
//                            to end in 60 px steps;
//   anchor/600, anchor/1280: the same 200 rows (avatar circle, name, handle, chip, pill) painted
//                            by one drawing area with Cairo and Pango, scrolled the same.
// Counters: frames per pass and the frame times' median, 99th percentile and maximum (ms).
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <gtkmm.h>

#include <string>
#include <vector>

#include "core/widgets/canvas.h"
#include "core/widgets/lazy_list.h"
#include "features/user/profile/screens/follow_list_screen.h"
#include "gtk_bench_main.h"
#include "scroll_stage.h"

namespace {

using pexaro::bench::ScrollPass;
using pexaro::bench::ScrollStage;

constexpr int kHeight = 820, kRows = 200;

const char* kNames[] = {"Ana Beatriz Souza",  "João Pedro Lima",    "Maria Eduarda Costa",
                        "Lucas Oliveira",     "Gabriela Martins",   "Rafael Almeida",
                        "Júlia Ferreira",     "Enzo Gabriel Rocha", "Larissa Carvalho",
                        "Pedro Henrique Dias"};

std::vector<pexaro::FollowUserModel> people() {
  std::vector<pexaro::FollowUserModel> out;
  for (int i = 0; i < kRows; ++i) {
    pexaro::FollowUserModel m;
    m.userId = fmt::format("u{}", i);
    m.name = kNames[i % 10];
    m.username = "aluno" + std::to_string(i);
    m.level = 1 + (i * 7) % 40;
    m.isFollowing = i % 3 != 0;
    out.push_back(m);
  }
  return out;
}

pexaro::Task<std::vector<pexaro::FollowUserModel>> rows(std::string, std::string) {
  co_return people();
}

void BM_List(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  auto* screen =
      Gtk::make_managed<pexaro::FollowListScreen>("marina.costa", "seguidores", nullptr, rows);
  ScrollStage stage(*screen, width, kHeight);
  pexaro::bench::settle(300);
  stage.measure(state, screen->list(), ScrollPass{});
}

// The same rows painted by hand.
class PlainList : public Gtk::DrawingArea {
 public:
  PlainList() : people_(people()) { set_size_request(-1, kRows * 68); }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    double x1, y1, x2, y2;
    cr->get_clip_extents(x1, y1, x2, y2);
    const double w = std::min(760, get_allocated_width());
    const double left = (get_allocated_width() - w) / 2;
    auto layout = create_pango_layout("");
    Pango::FontDescription font("Poppins 10");
    layout->set_font_description(font);
    auto line = [&](const std::string& t, double x, double y, uint32_t c) {
      layout->set_text(t);
      cr->move_to(x, y);
      pexaro::canvas::setColour(cr->cobj(), pexaro::Color(c));
      layout->show_in_cairo_context(cr);
    };
    for (int i = 0; i < kRows; ++i) {
      const double top = i * 68;
      if (top + 68 < y1 || top > y2) continue;
      const auto& p = people_[i];
      cr->save();
      cr->translate(left, top);
      cr->arc(16 + 24, 34, 24, 0, 2 * M_PI);
      pexaro::canvas::setColour(cr->cobj(), pexaro::Color(0xFF8B45A3));
      cr->fill();
      line(p.name, 80, 14, 0xFFFFFFFF);
      line("@" + p.username, 80, 36, 0xFF808080);
      pexaro::canvas::borderedRect(cr->cobj(), 48, 22, 11, pexaro::Color(0xFF2E2E2E),
                                   pexaro::Color(0xFF3D3D3D));
      line("Nv. " + std::to_string(p.level), w - 160, 24, 0xFFB0B0B0);
      cr->save();
      cr->translate(w - 110, 18);
      pexaro::canvas::borderedRect(cr->cobj(), 94, 32, 16, pexaro::Color(0xFF8B45A3),
                                   pexaro::Color(0xFF8B45A3));
      cr->restore();
      line(p.isFollowing ? "Seguindo" : "Seguir", w - 90, 24, 0xFFFFFFFF);
      cr->rectangle(16, 67, w - 32, 1);
      pexaro::canvas::setColour(cr->cobj(), pexaro::Color(0xFF2E2E2E));
      cr->fill();
      cr->restore();
    }
    return true;
  }

 private:
  std::vector<pexaro::FollowUserModel> people_;
};

void BM_Anchor(benchmark::State& state) {
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller->add(*Gtk::make_managed<PlainList>());
  ScrollStage stage(*scroller, static_cast<int>(state.range(0)), kHeight);
  stage.measure(state, *scroller, ScrollPass{});
}

}  // namespace

BENCHMARK(BM_List)->Name("list")->Arg(600)->Arg(1280)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Anchor)
    ->Name("anchor")
    ->Arg(600)
    ->Arg(1280)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

int main(int argc, char** argv) {
  return pexaro::bench::runGtkBench(argc, argv, "follow_list_bench");
}
