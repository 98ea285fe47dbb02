// An olympiad card with 20 inline and 2 display formulas and two figures: built and laid out
// with warm caches (formula layouts, parsed segments, figures already decoded), and laid out
// again at a new width. The anchor is a wrapping label holding the same statement as plain
// text, built and laid out the same way.
// The answer panels' motion: one frame (layout and draw at 800) while the confirm button fades
// between its looks and the official solution (the same statement) turns its chevron and fades
// in, against the same panels drawn at rest; both within the 16.7 ms frame budget.
// The answer tiles' motion: one frame of the whole card (layout and draw at 800) while a new
// pick's tiles and letters ease from their old looks, against the same card drawn at rest.
// Needs a display (Xvfb).
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <gtkmm.h>

#include <clocale>
#include <cstdio>
#include <memory>
#include <string>

#include "core/motion/frame_ticker.h"
#include "core/theme/app_fonts.h"
#include "core/widgets/block_math.h"
#include "core/widgets/zoomable_image.h"
#include "features/screens/questions/models/questions_display_settings.h"
#include "features/screens/questions/widgets/question/question_answer_panels.h"
#include "features/screens/questions/widgets/question/question_card.h"
#include "features/screens/questions/widgets/shared/question_card_kit.h"

namespace {

using namespace pexaro;

// Decoded figures kept in memory, as the figure cache holds them once warm.
class BenchFigures : public FigureSource {
 public:
  std::optional<double> knownAspect(const std::string&) override { return 4.0 / 3; }
  Task<std::optional<double>> aspectOf(std::string) override { co_return 4.0 / 3; }
  Task<Glib::RefPtr<Gdk::Pixbuf>> image(std::string, int width) override {
    if (!picture_ || picture_->get_width() != width) {
      picture_ = Gdk::Pixbuf::create(Gdk::COLORSPACE_RGB, false, 8, std::max(width, 16),
                                     std::max(width * 3 / 4, 12));
      picture_->fill(0xDDE6F5FF);
    }
    co_return picture_;
  }

 private:
  Glib::RefPtr<Gdk::Pixbuf> picture_;
};

std::string benchStatement() {
  std::string s = "Considere a função $f(x) = ax^2 + bx + c$ com $a \\neq 0$. ";
  const char* pieces[] = {"$x_1$",
                          "$x_2$",
                          "$\\Delta = b^2 - 4ac$",
                          "$a > 0$",
                          "$f(0) = c$",
                          "$\\frac{-b}{2a}$",
                          "$y_v$",
                          "$x \\in \\mathbb{R}$",
                          "$b = 3$",
                          "$c = -4$",
                          "$\\sqrt{\\Delta}$",
                          "$x_1 + x_2$",
                          "$x_1 x_2$",
                          "$f(1)$",
                          "$f(-1)$",
                          "$2a$",
                          "$\\sum_{k=1}^{n} k$",
                          "$n = 10$"};
  int k = 0;
  for (const char* p : pieces) s += (k++ % 2 ? " e " : " Sabendo que ") + std::string(p);
  s += ".\n\n$$x = \\frac{-b \\pm \\sqrt{b^2 - 4ac}}{2a}$$\n\nAs raízes satisfazem\n\n"
       "$$x_1 + x_2 = -\\frac{b}{a}, \\quad x_1 x_2 = \\frac{c}{a}$$\n\nQual é o valor de $f(2)$?";
  return s;
}

QuestionPtr benchQuestion() {
  QuestionModel q;
  q.id = "bench-question";
  q.olympiad_short_name = "OBMEP";
  q.level = "2";
  q.year = 2024;
  q.exam_name = "OBMEP 2024 – 1ª fase – Nível 2";
  q.subject_name = "Matemática";
  q.statement = benchStatement();
  q.question_number = 7;
  for (int i = 0; i < 5; ++i) {
    AlternativeModel a;
    a.id = "alt-" + std::to_string(i);
    a.text = fmt::format("${}$", 2 * i + 6);
    a.order_index = i;
    q.alternatives.push_back(a);
  }
  for (int i = 0; i < 2; ++i)
    q.question_assets.push_back({"asset-" + std::to_string(i), q.id,
                                 "https://bench.invalid/figura_" + std::to_string(i) + ".png", i});
  return std::make_shared<const QuestionModel>(std::move(q));
}

void benchPump() {
  while (Gtk::Main::events_pending()) Gtk::Main::iteration(false);
}

int benchLayOut(Gtk::Widget& w, int width) {
  int m = 0, n = 0;
  w.get_preferred_height_for_width(width, m, n);
  Gtk::Allocation a(0, 0, width, n);
  w.size_allocate(a);
  return n;
}

struct BenchHost {
  Gtk::OffscreenWindow window;
  Gtk::Box box{Gtk::ORIENTATION_VERTICAL, 0};
  BenchHost() {
    window.add(box);
    window.set_default_size(800, 600);
    window.show_all();
    benchPump();
  }
};

void BM_CardBuildAndLayoutWarm(benchmark::State& state) {
  QuestionsDisplayNotifier display;
  auto figures = std::make_shared<BenchFigures>();
  const QuestionPtr q = benchQuestion();
  BenchHost host;
  QuestionCardOptions options;
  options.figures = figures;
  options.hideMenu = true;
  {  // warm every cache once
    QuestionCard warm(q, display, {}, options);
    host.box.pack_start(warm);
    warm.show_all();
    benchLayOut(warm, 800);
    benchPump();
    host.box.remove(warm);
  }
  for (auto _ : state) {
    auto* card = new QuestionCard(q, display, {}, options);
    host.box.pack_start(*card);
    card->show_all();
    benchmark::DoNotOptimize(benchLayOut(*card, 800));
    state.PauseTiming();
    host.box.remove(*card);
    delete card;
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CardBuildAndLayoutWarm)->Unit(benchmark::kMillisecond);

void BM_CardRelayoutAtNewWidth(benchmark::State& state) {
  QuestionsDisplayNotifier display;
  QuestionCardOptions options;
  options.figures = std::make_shared<BenchFigures>();
  options.hideMenu = true;
  BenchHost host;
  QuestionCard card(benchQuestion(), display, {}, options);
  host.box.pack_start(card);
  card.show_all();
  benchLayOut(card, 800);
  benchPump();
  int width = 800;
  for (auto _ : state) {
    width = width == 800 ? 640 : 800;
    card.queue_resize();
    benchmark::DoNotOptimize(benchLayOut(card, width));
  }
  host.box.remove(card);
}
BENCHMARK(BM_CardRelayoutAtNewWidth)->Unit(benchmark::kMillisecond);

// The answer area as a card shows it: the confirm button over the official solution.
struct AnswerPanels {
  BenchHost host;
  QuestionsDisplayNotifier display;
  ConfirmButtonMemory memory;
  const int question = 1;
  QuestionSolutionPanel* solution = nullptr;
  bool selected = false;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 800, 1400);
  AnswerPanels() {
    solution = Gtk::make_managed<QuestionSolutionPanel>(
        benchStatement(), true, display, [] {}, std::make_shared<BenchFigures>());
    host.box.pack_end(*solution, Gtk::PACK_SHRINK);
    placeButton();
    benchLayOut(host.box, 800);
    benchPump();
  }
  ~AnswerPanels() { cairo_surface_destroy(surface); }
  void placeButton() {
    for (Gtk::Widget* child : host.box.get_children())
      if (child != solution) host.box.remove(*child);
    auto* b = Gtk::make_managed<QuestionConfirmButton>(
        selected, false, []() -> Task<void> { co_return; }, &memory, &question);
    host.box.pack_start(*b, Gtk::PACK_SHRINK);
    b->show_all();
  }
  // What the frame clock does each frame: lay out and paint.
  void frame() {
    benchLayOut(host.box, 800);
    cairo_t* cr = cairo_create(surface);
    gtk_widget_draw(GTK_WIDGET(host.box.gobj()), cr);
    cairo_destroy(cr);
  }
};

void BM_AnswerPanelsMotionFrame(benchmark::State& state) {
  MotionPreferences::setAppReduced(false);
  AnswerPanels p;
  double opacity = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Every frame stands mid-move: a new look for the button, the solution opened again.
    p.selected = !p.selected;
    p.placeButton();
    p.solution->toggle();
    if (!p.solution->expanded()) p.solution->toggle();
    // Let the frame clock carry the fade a little way, so the frame paints it half see-through.
    const gint64 until = g_get_monotonic_time() + 200'000;
    while (p.solution->bodyOpacity() < 0.25 && g_get_monotonic_time() < until) {
      benchPump();
      g_usleep(2000);
    }
    state.ResumeTiming();
    p.frame();
    opacity += p.solution->bodyOpacity();
  }
  state.counters["solution_opacity"] = opacity / static_cast<double>(state.iterations());
}
BENCHMARK(BM_AnswerPanelsMotionFrame)->Iterations(120)->Unit(benchmark::kMillisecond);

// The anchor: the same panels at rest.
void BM_AnswerPanelsStillFrame(benchmark::State& state) {
  MotionPreferences::setAppReduced(false);
  AnswerPanels p;
  for (auto _ : state) p.frame();
}
BENCHMARK(BM_AnswerPanelsStillFrame)->Unit(benchmark::kMillisecond);

// A whole card as a list shows it, answered through its state.
struct PickedCard {
  BenchHost host;
  QuestionsDisplayNotifier display;
  QuestionCard* card = nullptr;
  int picked = 0;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 800, 2400);
  PickedCard() {
    QuestionCardOptions options;
    options.figures = std::make_shared<BenchFigures>();
    options.hideMenu = true;
    card =
        Gtk::make_managed<QuestionCard>(benchQuestion(), display, QuestionCardActions{}, options);
    host.box.pack_start(*card, Gtk::PACK_SHRINK);
    card->show_all();
    benchLayOut(host.box, 800);
    benchPump();
  }
  ~PickedCard() { cairo_surface_destroy(surface); }
  void pick(int i) {
    QuestionAnswerState s;
    s.selectedAlternativeId = "alt-" + std::to_string(i);
    card->setAnswerState(s);
    picked = i;
  }
  qcard::LetterBadge* badge(char letter) {
    Gtk::Widget* found = nullptr;
    std::function<void(Gtk::Widget&)> walk = [&](Gtk::Widget& w) {
      auto* b = dynamic_cast<qcard::LetterBadge*>(&w);
      if (b && b->letter() == std::string(1, letter)) found = b;
      if (auto* c = dynamic_cast<Gtk::Container*>(&w))
        for (Gtk::Widget* child : c->get_children()) walk(*child);
    };
    walk(*card);
    return static_cast<qcard::LetterBadge*>(found);
  }
  void frame() {
    benchLayOut(host.box, 800);
    cairo_t* cr = cairo_create(surface);
    gtk_widget_draw(GTK_WIDGET(host.box.gobj()), cr);
    cairo_destroy(cr);
  }
};

void BM_TileLooksMotionFrame(benchmark::State& state) {
  MotionPreferences::setAppReduced(false);
  PickedCard p;
  double midway = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Every frame stands mid-move: the pick goes to the next alternative.
    p.pick((p.picked + 1) % 5);
    auto* b = p.badge(static_cast<char>('A' + p.picked));
    const qcard::BoxLook start = b->shownLook();
    const gint64 until = g_get_monotonic_time() + 200'000;
    while (b->shownLook() == start && g_get_monotonic_time() < until) {
      benchPump();
      g_usleep(2000);
    }
    const bool moving = b->shownLook().borderWidth > 0 && b->shownLook().borderWidth < 1.5;
    state.ResumeTiming();
    p.frame();
    midway += moving ? 1 : 0;
  }
  state.counters["frames_mid_move"] = midway / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TileLooksMotionFrame)->Iterations(120)->Unit(benchmark::kMillisecond);

// The anchor: the same card drawn at rest.
void BM_TileLooksStillFrame(benchmark::State& state) {
  MotionPreferences::setAppReduced(false);
  PickedCard p;
  p.pick(1);
  const gint64 until = g_get_monotonic_time() + 1'000'000;
  while (g_get_monotonic_time() < until) {
    benchPump();
    g_usleep(2000);
  }
  for (auto _ : state) p.frame();
}
BENCHMARK(BM_TileLooksStillFrame)->Unit(benchmark::kMillisecond);

// The anchor: the same statement as one wrapping label, built and laid out.
void BM_AnchorPlainLabel(benchmark::State& state) {
  BenchHost host;
  const std::string text = benchStatement();
  for (auto _ : state) {
    auto* label = new Gtk::Label(text);
    label->set_line_wrap(true);
    label->set_max_width_chars(1);
    host.box.pack_start(*label);
    label->show();
    benchmark::DoNotOptimize(benchLayOut(*label, 800));
    state.PauseTiming();
    host.box.remove(*label);
    delete label;
    state.ResumeTiming();
  }
}
BENCHMARK(BM_AnchorPlainLabel)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  pexaro::registerAppFonts(pexaro::defaultFontsDir());
  if (!gtk_init_check(&argc, &argv)) {
    std::fprintf(stderr, "question_card_bench needs a display (xvfb-run)\n");
    return 1;
  }
  // The reports are written with printf and keep a decimal point under pt_BR.
  std::setlocale(LC_NUMERIC, "C");
  Gtk::Main::init_gtkmm_internals();
  pexaro::BlockMath::setFormulaView(pexaro::typesetFormula);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
