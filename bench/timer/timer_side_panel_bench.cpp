// The desktop timer at 1280: a running dial beside the side panel with today's timeline and the
// weekly race of 12, drawn frame by frame as a display would (what each frame marked for
// redrawing, scroll_stage.h). Each frame repaints the dial; once a second the rails take the
// running seconds in place, as the screen does. The anchor
// draws the same rows and the same arc with plain Cairo calls into one drawing area.

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <gtkmm.h>

#include <chrono>
#include <cmath>
#include <string>

#include "core/utils/date_time.h"
#include "features/screens/timer/models/focus_cockpit.h"
#include "features/screens/timer/widgets/focus_rail.h"
#include "features/screens/timer/widgets/timer_ring_paint.h"
#include "gtk_bench_main.h"
#include "support/scroll_stage.h"

namespace pexaro {
namespace {

constexpr int kWidth = 1280, kHeight = 860, kDial = 460, kFrames = 240;

FocusCockpit raceOfTwelve() {
  FocusCockpit c;
  auto at = [](int h, int m) {
    auto f = DateTime::now().toLocal().fields();
    return DateTime::local(f.year, f.month, f.day, h, m);
  };
  c.today.items = {{"a", at(8, 0), 3000, "estudo"},   {"b", at(8, 55), 300, "pausa"},
                   {"c", at(9, 5), 1500, "estudo"},   {"d", at(14, 30), 3000, "estudo"},
                   {"e", at(16, 0), 900, "descanso"}, {"f", at(19, 40), 2400, "estudo"},
                   {"g", at(21, 15), 1800, "treino"}};
  c.today.sessions = 5;
  c.today.focusSeconds = 3000 + 1500 + 3000 + 2400 + 1800;
  c.today.xpCreditedSeconds = c.today.focusSeconds;
  c.today.breakSeconds = 1200;
  c.week.goalMinutes = 600;
  c.week.focusSeconds = 7 * 3600;
  c.race.participants = 12;
  c.race.position = 4;
  c.race.seconds = 7 * 3600;
  const char* names[] = {"Beatriz Lima", "Rafael Souza", "Thiago Nunes"};
  for (int i = 0; i < 3; ++i) {
    FocusRival r;
    r.position = i + 1;
    r.name = names[i];
    r.username = "rival" + std::to_string(i + 1);
    r.seconds = (10 - i) * 3600;
    c.race.podium.push_back(r);
  }
  FocusRival ahead = c.race.podium[2];
  ahead.seconds = 7 * 3600 + 480;
  c.race.ahead = ahead;
  FocusRival behind;
  behind.position = 5;
  behind.username = "joao.pedro";
  behind.seconds = 6 * 3600;
  c.race.behind = behind;
  FocusLastWeek last;
  last.seconds = 9 * 3600;
  last.position = 2;
  last.participants = 11;
  c.lastWeek = last;
  return c;
}

// The dial: the ring painted as the screen paints it, its value moving each frame.
class Dial : public Gtk::DrawingArea {
 public:
  Dial() { set_size_request(kDial, kDial); }
  double value = 0.3;

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    RingPaint p;
    p.size = kDial;
    p.value = value;
    p.trackGlow = true;
    p.colour = Color(0xFFECC855);
    paintRing(cr->cobj(), p, cache_);
    return true;
  }

 private:
  RingCache cache_;
};

// The frames of one pass: the dial moves every frame, the rails follow every 60th.
template <typename Step>
void framesOf(benchmark::State& state, Gtk::Widget& content, Step step) {
  bench::FrameStats stats;
  bench::ScrollStage stage(content, kWidth, kHeight);
  // A frame: the step, pending work, and what it marked for redrawing drawn once.
  auto frame = [&](int i) {
    step(i);
    bench::runPending();
    stage.frame();
  };
  for (int i = 0; i < kFrames; ++i) frame(i);  // warm-up
  int passes = 0;
  for (auto _ : state) {
    for (int i = 0; i < kFrames; ++i) bench::timed(&stats, [&] { frame(i); });
    ++passes;
  }
  stats.report(state, passes);
  state.counters["damage_pct"] = 100 * stage.damagedShare();
}

void BM_SidePanelBesideARunningDial(benchmark::State& state) {
  const FocusCockpit c = raceOfTwelve();
  Gtk::Box row(Gtk::ORIENTATION_HORIZONTAL, 18);
  row.override_background_color(Gdk::RGBA("#1A1A1A"));
  Dial dial;
  dial.set_hexpand(true);
  row.pack_start(dial, true, true);
  Gtk::ScrolledWindow side;
  side.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_EXTERNAL);
  side.set_size_request(346, -1);
  Gtk::Box column(Gtk::ORIENTATION_VERTICAL, 18);
  side.add(column);
  row.pack_start(side, false, false);
  int64_t live = 1200;
  auto* today = Gtk::make_managed<FocusTodayRail>(c.today, live);
  auto* race = Gtk::make_managed<FocusRaceRail>(c.race, c.lastWeek, live);
  column.pack_start(*today, false, false);
  column.pack_start(*race, false, false);
  column.show_all();
  framesOf(state, row, [&](int i) {
    dial.value = 0.3 + i * 0.0005;
    dial.queue_draw();
    if (i % 60 == 0) {
      ++live;
      today->update(c.today, live);
      race->update(c.race, c.lastWeek, live);
    }
  });
}
BENCHMARK(BM_SidePanelBesideARunningDial)->Unit(benchmark::kMillisecond);

// The anchor: the same rows as plain rectangles and text lines, the same arc without glows.
class PlainPanel : public Gtk::DrawingArea {
 public:
  double value = 0.3;
  int64_t live = 1200;

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    cairo_t* c = cr->cobj();
    cairo_set_source_rgb(c, 0.1, 0.1, 0.1);
    cairo_paint(c);
    const double w = get_allocated_width();
    const double dialX = (w - 364) / 2, dialY = (kHeight - kDial) / 2.0;
    const double s = timer_ui::ringStroke(kDial), r = timer_ui::ringRadius(kDial);
    cairo_set_line_width(c, s);
    cairo_set_source_rgb(c, 0.18, 0.18, 0.18);
    cairo_arc(c, dialX, dialY + kDial / 2.0, r, 0, 2 * M_PI);
    cairo_stroke(c);
    cairo_set_source_rgb(c, 0.925, 0.784, 0.333);
    cairo_arc(c, dialX, dialY + kDial / 2.0, r, -M_PI / 2, -M_PI / 2 + value * 2 * M_PI);
    cairo_stroke(c);
    auto layout = create_pango_layout("");
    Pango::FontDescription font("Poppins 10");
    layout->set_font_description(font);
    const double x = w - 346;
    auto line = [&](double y, const std::string& text) {
      layout->set_text(text);
      cairo_move_to(c, x + 16, y);
      cairo_set_source_rgb(c, 1, 1, 1);
      pango_cairo_show_layout(c, layout->gobj());
    };
    // Today's card: a title, the total, the timeline of 24 hours with its blocks.
    cairo_set_source_rgb(c, 0.14, 0.14, 0.14);
    cairo_rectangle(c, x, 0, 346, 260);
    cairo_fill(c);
    line(14, "Hoje");
    line(36, std::to_string((11700 + live) / 60) + " min de foco hoje");
    cairo_set_source_rgb(c, 0.18, 0.18, 0.18);
    cairo_rectangle(c, x + 16, 90, 314, 28);
    cairo_fill(c);
    cairo_set_source_rgb(c, 0.545, 0.271, 0.639);
    for (int i = 0; i < 7; ++i) {
      cairo_rectangle(c, x + 16 + 40 * i + 20, 90, 8 + i, 28);
      cairo_fill(c);
    }
    for (int i = 0; i < 4; ++i) line(140 + 24 * i, "Sessão " + std::to_string(i + 1));
    // The race: headline, podium, the rows around her and last week.
    cairo_set_source_rgb(c, 0.14, 0.14, 0.14);
    cairo_rectangle(c, x, 278, 346, 420);
    cairo_fill(c);
    line(292, "Corrida da semana");
    for (int i = 0; i < 8; ++i) {
      cairo_set_source_rgb(c, 0.2, 0.2, 0.2);
      cairo_rectangle(c, x + 16, 330 + 40 * i, 314, 32);
      cairo_fill(c);
      line(336 + 40 * i, std::to_string(i + 1) + "º  Estudante " + std::to_string(i + 1));
    }
    line(660, "Semana passada: 2º de 11");
    return true;
  }
};

void BM_AnchorPlainDrawing(benchmark::State& state) {
  PlainPanel panel;
  framesOf(state, panel, [&](int i) {
    panel.value = 0.3 + i * 0.0005;
    if (i % 60 == 0) ++panel.live;
    panel.queue_draw();
  });
}
BENCHMARK(BM_AnchorPlainDrawing)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pexaro

int main(int argc, char** argv) {
  return pexaro::bench::runGtkBench(argc, argv, "timer_side_panel_bench");
}
