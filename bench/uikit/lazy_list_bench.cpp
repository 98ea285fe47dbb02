// The toolkit's lazily built list against a column that builds every card up front, at
// 1280 x 800, scrolled top to bottom in 60 px frames (see scroll_stage.h). Each card is what a
// bank card is made of: a painted windowless surface (shadow, border), a title, a wrapping
// statement of 250 to 600 characters and five tappable alternatives. Needs a display (xvfb-run).
//   lazy/N:   LazyList of N cards (rows built for the view plus a margin, recycled);
//   column/N: today's pattern, N cards packed in a Gtk::Box inside a ScrolledWindow;
//   anchor/N: the same texts as plain wrapping labels in a column (the plain-drawing anchor).
// Counters: frames per pass, frame time median / p99 / max (ms), rows built after the pass and
// the resident memory the list added (MB, from /proc/self/statm).
#include <benchmark/benchmark.h>
#include <gtkmm.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench_once.h"
#include "core/theme/app_theme.h"
#include "core/widgets/canvas.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/lazy_list.h"
#include "gtk_bench_main.h"
#include "support/scroll_stage.h"

namespace {

using namespace pexaro;
using bench::residentMb;
using bench::ScrollStage;

constexpr int kWidth = 1280, kHeight = 800, kStep = 60;

struct Item {
  std::string title, statement;
  std::vector<std::string> alternatives;
};

// The test tree's single pass only looks for a crash: a few screens of cards, bounded by work
// rather than by how fast a busy machine scrolls thousands of them.
int cardCount(const benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  return bench::runOnce() ? std::min(n, 40) : n;
}

std::vector<Item> items(int n) {
  static const char* kPhrases[] = {
      "Um triângulo retângulo tem catetos de medidas inteiras e hipotenusa 25. ",
      "Considere a função f(x) = 2x² − 3x + 1 definida para todo número real x. ",
      "Numa urna há bolas vermelhas e azuis; retiram-se duas ao acaso, sem reposição. ",
      "Qual é o menor número inteiro positivo que deixa resto 1 na divisão por 2, 3, 4, 5 e 6? ",
      "Determine quantos números de quatro algarismos distintos podem ser formados. "};
  std::vector<Item> out;
  for (int i = 0; i < n; ++i) {
    Item it;
    it.title = "OBMEP " + std::to_string(2005 + i % 19) + " · Questão " + std::to_string(i + 1);
    const int parts = 3 + i % 6;
    for (int p = 0; p < parts; ++p) it.statement += kPhrases[(i + p) % 5];
    for (int a = 0; a < 5; ++a)
      it.alternatives.push_back(std::string(1, static_cast<char>('A' + a)) + ") " +
                                std::to_string((i + 3) * (a + 7) % 97) + " maneiras distintas");
    out.push_back(std::move(it));
  }
  return out;
}

// A bank-like card; `show` puts an item in it (again, for a recycled row).
class BenchCard : public Surface {
 public:
  BenchCard() : Surface(Gtk::ORIENTATION_VERTICAL, 10) {
    setPadding(EdgeInsets::all(20));
    set_margin_bottom(16);
    setShadowClip(12);
    setPainter([](cairo_t* c, double w, double h) {
      canvas::roundedRect(c, 0.5, 0.5, w - 1, h - 1, 16);
      canvas::setColour(c, palette::kSurface);
      cairo_fill_preserve(c);
      canvas::setColour(c, palette::kOutline);
      cairo_set_line_width(c, 1);
      cairo_stroke(c);
    });
    title_ = styledLabel("", {13, 600, palette::kAccentGold});
    statement_ = styledLabel("", {15, 400, palette::kWhite, 0, 0, true});
    box().pack_start(*title_, Gtk::PACK_SHRINK);
    box().pack_start(*statement_, Gtk::PACK_SHRINK);
    for (int a = 0; a < 5; ++a) {
      auto* alt = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 0);
      alt->setPadding(EdgeInsets::symmetric(14, 10));
      alt->setHoverable(true);
      alt->setOnTap([] {});
      alt->setPainter([alt](cairo_t* c, double w, double h) {
        canvas::roundedRect(c, 0.5, 0.5, w - 1, h - 1, 10);
        canvas::setColour(c, alt->hovered() ? palette::kOutline : palette::kSurface);
        cairo_fill(c);
      });
      auto* l = styledLabel("", {14, 400, palette::kSecondaryText, 0, 0, true});
      alt->box().pack_start(*l, Gtk::PACK_EXPAND_WIDGET);
      alts_.push_back(l);
      box().pack_start(*alt, Gtk::PACK_SHRINK);
    }
  }
  void show(const Item& it) {
    title_->set_text(it.title);
    statement_->set_text(it.statement);
    for (size_t a = 0; a < alts_.size(); ++a) alts_[a]->set_text(it.alternatives[a]);
  }

 private:
  Gtk::Label* title_;
  Gtk::Label* statement_;
  std::vector<Gtk::Label*> alts_;
};

void scrollWith(benchmark::State& state, Gtk::ScrolledWindow& scroller, Gtk::Widget& content,
                double rssBefore, const std::function<int()>& built) {
  ScrollStage stage(content, kWidth, kHeight);
  stage.measure(state, scroller, {.step = kStep, .limit = bench::runOnce() ? 20 : 0});
  state.counters["rows_built"] = built();
  state.counters["rss_added_mb"] = residentMb() - rssBefore;
}

void BM_LazyCardList(benchmark::State& state) {
  const double rss = residentMb();
  const auto data = items(cardCount(state));
  auto* list = Gtk::make_managed<LazyList>(
      LazyListModel{[&data] { return static_cast<int>(data.size()); },
                    [] { return Gtk::make_managed<BenchCard>(); },
                    [&data](Gtk::Widget& row, int i) {
                      static_cast<BenchCard&>(row).show(data[static_cast<size_t>(i)]);
                    }},
      420);
  list->setPadding({12, 40, 24});
  list->setMaxContentWidth(960);
  list->set_vexpand(true);
  scrollWith(state, *list, *list, rss, [list] { return list->builtRowCount(); });
}
BENCHMARK(BM_LazyCardList)
    ->Arg(100)
    ->Arg(300)
    ->Arg(2000)
    ->Iterations(bench::iterations(3))
    ->Unit(benchmark::kMillisecond);

void BM_ColumnCardList(benchmark::State& state) {
  const double rss = residentMb();
  const auto data = items(cardCount(state));
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller->set_vexpand(true);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  column->set_margin_start(24);
  column->set_margin_end(24);
  for (const auto& it : data) {
    auto* card = Gtk::make_managed<BenchCard>();
    card->show(it);
    column->pack_start(*Gtk::make_managed<MaxWidthBox>(*card, 960), Gtk::PACK_SHRINK);
  }
  scroller->add(*column);
  const int n = static_cast<int>(data.size());
  scrollWith(state, *scroller, *scroller, rss, [n] { return n; });
}
BENCHMARK(BM_ColumnCardList)
    ->Arg(300)
    ->Iterations(bench::iterations(3))
    ->Unit(benchmark::kMillisecond);

void BM_AnchorLabels(benchmark::State& state) {
  const double rss = residentMb();
  const auto data = items(cardCount(state));
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller->set_vexpand(true);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
  column->set_margin_start(24);
  column->set_margin_end(24);
  for (const auto& it : data) {
    std::string text = it.title + "\n\n" + it.statement;
    for (const auto& a : it.alternatives) text += "\n" + a;
    auto* label = Gtk::make_managed<Gtk::Label>(text);
    label->set_line_wrap(true);
    label->set_max_width_chars(1);
    label->set_xalign(0);
    column->pack_start(*label, Gtk::PACK_SHRINK);
  }
  scroller->add(*column);
  const int n = static_cast<int>(data.size());
  scrollWith(state, *scroller, *scroller, rss, [n] { return n; });
}
BENCHMARK(BM_AnchorLabels)
    ->Arg(300)
    ->Arg(2000)
    ->Iterations(bench::iterations(3))
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return pexaro::bench::runGtkBench(argc, argv, "lazy_list_bench");
}
