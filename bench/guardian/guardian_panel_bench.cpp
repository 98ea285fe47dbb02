// The guardian's supervision panel scrolled frame by frame at 1280 x 820 and 600 x 820, signed
// in as responsavel@pexaro.dev against pexaro-devbackend: Beatriz's detail with its 14 days of
// usage and of control history. Needs a display (xvfb-run).
//   panel/1280, panel/600:   the panel as "/responsavel" builds it (the sidebar and two card
//                            columns wide; the account chips and one column narrow), top to end
//                            in 60 px steps;
//   anchor/1280, anchor/600: every text of that same panel, at the place and width it has there,
//                            drawn by one drawing area with Pango, scrolled the same.
// Counters: frames per pass and the frame times' median, 99th percentile and maximum (ms).
#include <benchmark/benchmark.h>
#include <gtkmm.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/widgets/canvas.h"
#include "features/guardian/screens/guardian_screens.h"
#include "gtk_bench_main.h"
#include "scroll_stage.h"
#include "signed_in_world.h"

namespace {

using pexaro::bench::ScrollPass;
using pexaro::bench::ScrollStage;

constexpr int kHeight = 820;

pexaro::bench::SignedInWorld& world() {
  static pexaro::bench::SignedInWorld w("guardian-bench", "responsavel@pexaro.dev");
  return w;
}

// Pre-order: the first widget under `root` that `pick` accepts.
Gtk::Widget* findWidget(Gtk::Widget& root, const std::function<bool(Gtk::Widget&)>& pick) {
  if (pick(root)) return &root;
  Gtk::Widget* found = nullptr;
  if (auto* box = dynamic_cast<Gtk::Container*>(&root))
    box->forall([&](Gtk::Widget& child) {
      if (!found) found = findWidget(child, pick);
    });
  return found;
}

Gtk::ScrolledWindow* pageScroller(Gtk::Widget& root) {
  return dynamic_cast<Gtk::ScrolledWindow*>(findWidget(root, [](Gtk::Widget& w) {
    auto* s = dynamic_cast<Gtk::ScrolledWindow*>(&w);
    if (!s || !s->get_mapped()) return false;
    Gtk::PolicyType h, v;
    s->get_policy(h, v);
    return h == Gtk::POLICY_NEVER;
  }));
}

// Runs the main loop until the selected account's detail is laid out (its name and its chart).
bool waitForDetail(Gtk::Widget& panel) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  auto shown = [&](const char* name) {
    return findWidget(panel, [name](Gtk::Widget& w) {
             return w.get_name() == name && w.get_mapped();
           }) != nullptr;
  };
  while (std::chrono::steady_clock::now() < deadline) {
    pexaro::bench::settle(20);
    if (shown("guardian-teen-name") && shown("guardian-usage-bars") && pageScroller(panel)) {
      pexaro::bench::settle(300);
      return true;
    }
  }
  return false;
}

// A text of the panel where it sits in the scrolled page.
struct PlainText {
  std::string text;
  int x, y, width;
};

struct PanelFigure {
  std::vector<PlainText> texts;
  int width = 0, height = 0;
};

// The panel's texts and the size of its scrolled page, at `width`.
PanelFigure figureAt(int width) {
  static std::map<int, PanelFigure> figures;
  if (auto it = figures.find(width); it != figures.end()) return it->second;
  PanelFigure figure;
  auto* panel = pexaro::createGuardianPanelView();
  ScrollStage stage(*panel, width, kHeight);
  if (!waitForDetail(*panel)) return figure;
  auto* scroller = pageScroller(*panel);
  Gtk::Widget* page = scroller->get_child();
  figure.width = page->get_allocated_width();
  figure.height = static_cast<int>(scroller->get_vadjustment()->get_upper());
  std::function<void(Gtk::Widget&)> walk = [&](Gtk::Widget& w) {
    if (auto* l = dynamic_cast<Gtk::Label*>(&w); l && l->get_mapped() && !l->get_text().empty()) {
      int x = 0, y = 0;
      if (l->translate_coordinates(*page, 0, 0, x, y))
        figure.texts.push_back({l->get_text(), x, y, l->get_allocated_width()});
    }
    if (auto* box = dynamic_cast<Gtk::Container*>(&w))
      box->forall([&](Gtk::Widget& child) { walk(child); });
  };
  walk(*page);
  figures[width] = figure;
  return figure;
}

void BM_Panel(benchmark::State& state) {
  world();
  const int width = static_cast<int>(state.range(0));
  auto* panel = pexaro::createGuardianPanelView();
  ScrollStage stage(*panel, width, kHeight);
  if (!waitForDetail(*panel)) {
    state.SkipWithError("the panel never showed the account's detail");
    return;
  }
  auto* scroller = pageScroller(*panel);
  state.counters["page_px"] = scroller->get_vadjustment()->get_upper();
  stage.measure(state, *scroller, ScrollPass{});
}

// The same texts painted by hand, each wrapped to its width, with a hairline under each.
class PlainPanel : public Gtk::DrawingArea {
 public:
  explicit PlainPanel(PanelFigure figure) : figure_(std::move(figure)) {
    set_size_request(figure_.width, figure_.height);
  }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    double x1, y1, x2, y2;
    cr->get_clip_extents(x1, y1, x2, y2);
    pexaro::canvas::setColour(cr->cobj(), pexaro::Color(0xFF1A1A1A));
    cr->paint();
    auto layout = create_pango_layout("");
    layout->set_font_description(Pango::FontDescription("Poppins 10"));
    layout->set_wrap(Pango::WRAP_WORD_CHAR);
    for (const auto& t : figure_.texts) {
      if (t.y > y2 || t.y + 80 < y1) continue;
      layout->set_width(std::max(1, t.width) * PANGO_SCALE);
      layout->set_text(t.text);
      cr->move_to(t.x, t.y);
      pexaro::canvas::setColour(cr->cobj(), pexaro::Color(0xFFB0B0B0));
      layout->show_in_cairo_context(cr);
      int lw = 0, lh = 0;
      layout->get_pixel_size(lw, lh);
      cr->rectangle(t.x, t.y + lh + 2, t.width, 1);
      pexaro::canvas::setColour(cr->cobj(), pexaro::Color(0xFF2E2E2E));
      cr->fill();
    }
    return true;
  }

 private:
  PanelFigure figure_;
};

void BM_Anchor(benchmark::State& state) {
  world();
  const int width = static_cast<int>(state.range(0));
  PanelFigure figure = figureAt(width);
  if (figure.texts.empty()) {
    state.SkipWithError("the panel never showed the account's detail");
    return;
  }
  state.counters["page_px"] = figure.height;
  state.counters["texts"] = static_cast<double>(figure.texts.size());
  pexaro::bench::measurePlain(state, *Gtk::make_managed<PlainPanel>(std::move(figure)), width,
                              kHeight);
}

}  // namespace

BENCHMARK(BM_Panel)
    ->Name("panel")
    ->Arg(1280)
    ->Arg(600)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(pexaro::bench::iterations(20));
BENCHMARK(BM_Anchor)
    ->Name("anchor")
    ->Arg(1280)
    ->Arg(600)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(pexaro::bench::iterations(20));

int main(int argc, char** argv) {
  return pexaro::bench::runGtkBench(argc, argv, "guardian_panel_bench");
}
