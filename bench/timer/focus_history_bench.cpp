// "Painel do Foco" on a narrow window (600 x 820), frame by frame. Needs a display (xvfb-run).
//   sessions/200: the "Sessões" tab's list of the period "Tudo" with 200 sessions (cards with
//                 tags, notes and Pomodoro badges under day headers), built around the view by
//                 the lazy list, scrolled top to end in steps of 60 px;
//   anchor/200:   the same 200 rows (card, labels, duration chip, tags) painted by one drawing
//                 area with Cairo and Pango, scrolled the same way;
//   intros:       the "Painel" tab's chart cards (focus time over 30 days, hours, weekdays, the
//                 ranking weeks) during their 900 ms growth from the first frame, a frame every
//                 16.7 ms.
// Counters: frames per pass and the frame times' median, 99th percentile and maximum (ms).
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <gtkmm.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "core/utils/date_time.h"
#include "core/widgets/canvas.h"
#include "core/widgets/lazy_list.h"
#include "features/screens/timer/history/widgets/focus_panel_rules.h"
#include "features/screens/timer/history/widgets/focus_panels.h"
#include "features/screens/timer/history/widgets/session_views.h"
#include "gtk_bench_main.h"
#include "scroll_stage.h"

namespace {

using pexaro::bench::FrameStats;
using pexaro::bench::ScrollPass;
using pexaro::bench::ScrollStage;
namespace fp = pexaro::focus_panels;

// Two scrolling benchmarks share one generated session list: one shows it through SessionList's
// row widgets, the other through PlainRows, which paints the rows itself. Both hand their scroller
// to a ScrollStage, whose measure() runs a warm-up pass and then the counted ones. The chart
// benchmark takes its data from dashboard() and does not scroll, so it paces and times its own
// frames on a new stage per iteration. Dates are fixed, so the content does not depend on the
// clock.
constexpr int kWidth = 600, kHeight = 820;

std::vector<pexaro::TimerSessionEntry> sessions(int n) {
  static const char* kActivities[] = {"estudo", "estudo", "treino", "pausa", "estudo"};
  static const char* kTags[] = {"física", "matemática", "enem", "química", "redação", "obmep"};
  std::vector<pexaro::TimerSessionEntry> out;
  // The newest session comes first and each later one is older, so sessions of one day stay next
  // to each other; the day headers rely on that.
  auto t = pexaro::DateTime::local(2026, 12, 17, 21, 0);
  for (int i = 0; i < n; ++i) {
    pexaro::TimerSessionEntry s;
    s.id = fmt::format("s{}", i);
    s.startedAt = t;
    s.durationSeconds = 600 + (i * 437) % 4800;
    s.activityType = kActivities[i % 5];
    if (i % 3 == 0) {
      s.mode = pexaro::TimerMode::pomodoro;
      s.pomodoroSessionNumber = 1 + i % 4;
    }
    // From none to five tags, all different within a session: session 8 gets two, starting at
    // index 2, "enem" and "química".
    for (int k = 0; k < i % 6; ++k) s.tags.push_back(kTags[(i + k) % 6]);
    if (i % 2 == 0) s.notes = "Revisão de cinemática e lista de exercícios da apostila";
    out.push_back(std::move(s));
    // Steps back 3 to 7 hours. The LL matters: even 3 hours is 10.8 thousand million microseconds,
    // too many for a 32-bit int.
    t = t.addUs(-(3LL + i % 5) * 3600 * 1'000'000);
  }
  return out;
}

// The "Sessões" tab as the screen builds it: a lazy list of session cards under day headers.
struct SessionList {
  // The list's callbacks read items and headers through `this`, so this struct must stay where it
  // is and outlive the list's use of them.
  std::vector<pexaro::TimerSessionEntry> items;
  // Runs parallel to items; empty where a row continues the day of the row above.
  std::vector<std::optional<std::string>> headers;
  pexaro::LazyList* list = nullptr;
  explicit SessionList(int n) : items(sessions(n)) {
    const pexaro::FocusDay today = fp::localDayOf(pexaro::DateTime::local(2026, 12, 17, 22));
    for (size_t i = 0; i < items.size(); ++i) {
      const auto day = fp::localDayOf(items[i].startedAt);
      // Compares neighbours only. The first five sessions fall on 17 December (21:00, 18:00,
      // 14:00, 09:00, 03:00) and the sixth at 20:00 the day before, so rows 0 and 5 get a header.
      if (i == 0 || fp::localDayOf(items[i - 1].startedAt) != day)
        headers.push_back(fp::sessionDayLabel(day, today));
      else
        headers.push_back(std::nullopt);
    }
    list = Gtk::make_managed<pexaro::LazyList>(
        pexaro::LazyListModel{[this] { return static_cast<int>(items.size()); },
                              [] { return Gtk::make_managed<pexaro::SessionListItem>(); },
                              [this](Gtk::Widget& row, int i) {
                                auto& item = static_cast<pexaro::SessionListItem&>(row);
                                // Set in both cases, so a row widget filled again for another
                                // index cannot keep an old margin.
                                item.set_margin_top(headers[i] && i > 0 ? 10 : 0);
                                item.show(items[i], headers[i], [] {});
                              }},
        96);
    list->setMaxContentWidth(880);
    // PlainRows repeats these distances by hand (4 above, 24 below, 16 at the sides, 10 between
    // rows); change them together or the two pages stop matching.
    list->setPadding({4, 24, 16});
    list->setLineGap(10);
  }
};

void BM_Sessions(benchmark::State& state) {
  // Declared before the stage, so it is destroyed after it and the callbacks' data lasts as long
  // as the widgets.
  SessionList s(static_cast<int>(state.range(0)));
  ScrollStage stage(*s.list, kWidth, kHeight);
  pexaro::bench::settle(200);
  stage.measure(state, *s.list, ScrollPass{});
}

// The same rows painted by hand: a card, the label, the times, the chip, the tags and notes.
class PlainRows : public Gtk::DrawingArea {
 public:
  explicit PlainRows(int n) : items_(sessions(n)) {
    heights_.reserve(items_.size());
    double y = 4;
    for (const auto& s : items_) {
      // Must agree with the offsets in on_draw. Session 0 has notes but no tags: 92 high at 4.
      // Session 1 has one tag and no notes: 98 high, at 4 + 92 + 10 = 106.
      const double h = 68 + (s.tags.empty() ? 0 : 30) + (s.notes ? 24 : 0);
      tops_.push_back(y);
      heights_.push_back(h);
      y += h + 10;
    }
    // A drawing area has no natural size, so this height is what gives the scroller its range; the
    // width is left to the container.
    set_size_request(-1, static_cast<int>(y + 24));
  }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    double x1, y1, x2, y2;
    cr->get_clip_extents(x1, y1, x2, y2);
    const double w = get_allocated_width() - 32;
    auto layout = create_pango_layout("");
    Pango::FontDescription font("Poppins 10");
    layout->set_font_description(font);
    for (size_t i = 0; i < items_.size(); ++i) {
      const double top = tops_[i], h = heights_[i];
      // Skips rows wholly outside the clip, which the stage narrows to the damaged area, so a
      // frame's cost follows what is visible and not the number of rows.
      if (top + h < y1 || top > y2) continue;
      const auto& s = items_[i];
      cr->save();
      // From here to the restore, coordinates are relative to the card's top left corner.
      cr->translate(16, top);
      pexaro::canvas::roundedRect(cr->cobj(), 0.5, 0.5, w - 1, h - 1, 14);
      pexaro::canvas::setColour(cr->cobj(), pexaro::Color(0xFF2E2E2E));
      cr->fill();
      auto line = [&](const std::string& t, double x, double y, uint32_t c) {
        layout->set_text(t);
        cr->move_to(x, y);
        pexaro::canvas::setColour(cr->cobj(), pexaro::Color(c));
        layout->show_in_cairo_context(cr);
      };
      line(s.activityType, 60, 14, 0xFFFFFFFF);
      line(fp::sessionTimes(s), 60, 36, 0xFFB0B0B0);
      line(fp::sessionRowDuration(s.durationSeconds / 60), w - 70, 24, 0xFF9D6EAD);
      double y = 68;
      if (!s.tags.empty()) {
        line(fp::joinedTags(s.tags), 14, y, 0xFFECC855);
        y += 30;
      }
      if (s.notes) line(*s.notes, 14, y, 0xFFB0B0B0);
      cr->restore();
    }
    return true;
  }

 private:
  std::vector<pexaro::TimerSessionEntry> items_;
  std::vector<double> tops_, heights_;
};

void BM_Anchor(benchmark::State& state) {
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  // Without horizontal scrolling the area is given the view's width, which on_draw uses to size
  // the cards.
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller->add(*Gtk::make_managed<PlainRows>(static_cast<int>(state.range(0))));
  ScrollStage stage(*scroller, kWidth, kHeight);
  stage.measure(state, *scroller, ScrollPass{});
}

pexaro::FocusDashboard dashboard() {
  pexaro::FocusDashboard d;
  d.today = pexaro::focusDayOf(2026, 12, 17);
  d.to = d.today;
  // Both ends count: 29 days back plus today makes the 30 days of the series.
  d.from = d.today - 29;
  d.days = 30;
  d.grain = pexaro::FocusGrain::day;
  d.week.goalMinutes = 600;
  for (int i = 0; i < 30; ++i) d.series.push_back({d.from + i, (i * 1777) % 9000, 1 + i % 4, 1});
  d.hours = std::vector<int64_t>(24, 0);
  for (int h = 7; h < 23; ++h) d.hours[h] = (h * 913) % 7000;
  for (int i = 0; i < 7; ++i) d.weekdays.push_back({i, 10000 + i * 1500, 3, 4});
  // Oldest week first, from 56 days before today down to 7. Entries 0, 3 and 6 carry no value in
  // the optional field.
  for (int i = 0; i < 8; ++i)
    d.ranking.push_back({d.today - 7 * (8 - i), 20000 + i * 3000,
                         i % 3 ? std::optional<int64_t>(i + 2) : std::nullopt, 40});
  return d;
}

void BM_ChartIntros(benchmark::State& state) {
  const auto d = dashboard();
  FrameStats stats;
  int passes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
    // Staged while the box is still empty: the constructor runs the main loop for 100 ms and draws
    // a frame, which would use up part of the charts' growth.
    ScrollStage stage(*col, kWidth, kHeight);
    const pexaro::WindowMetrics metrics{kWidth, kHeight};
    pexaro::Responsive r(metrics);
    col->pack_start(*Gtk::make_managed<pexaro::FocusTimeChart>(r, d, 210, d.today), false, false);
    col->pack_start(*Gtk::make_managed<pexaro::FocusHoursChart>(r, d.hours, 100, false), false,
                    false);
    col->pack_start(*Gtk::make_managed<pexaro::FocusWeekdayChart>(r, d.weekdays, 100, false), false,
                    false);
    col->pack_start(*Gtk::make_managed<pexaro::FocusRankingHistory>(
                        r, d.ranking, d.records, [] {}, 120, false, 560),
                    false, false);
    // The window was shown before the charts were added, and GTK 3 widgets start hidden, so they
    // need showing here.
    col->show_all();
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    // Runs a little past the 900 ms growth, about 60 frames at full pace. The benchmark's own time
    // is thus close to a second whatever the drawing costs; the frame counters are the figures to
    // read.
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(1000)) {
      const auto next = std::chrono::steady_clock::now() + std::chrono::microseconds(16'667);
      const auto t0 = std::chrono::steady_clock::now();
      // Pending main-loop work runs inside the timed part, ahead of layout and drawing, so its
      // cost counts in the frame; the wait for the next frame does not.
      pexaro::bench::runPending();
      stage.frame();
      stats.ms.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
      while (std::chrono::steady_clock::now() < next) g_usleep(300);
    }
    ++passes;
  }
  stats.report(state, passes);
}

}  // namespace

// The iteration count is fixed, so the library does not choose one from the elapsed time; 200
// arrives as state.range(0).
BENCHMARK(BM_Sessions)->Name("sessions")->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Anchor)->Name("anchor")->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ChartIntros)->Name("intros")->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
  return pexaro::bench::runGtkBench(argc, argv, "focus_history_bench");
}
