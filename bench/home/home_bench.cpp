// The home shell's first frame at 1280 x 800 with the Today tab, its data already in memory
// (warm caches: the loaders answer at once): building the shell and the page, laying them out
// and drawing one frame. Needs a display (xvfb-run).
//   cold:   the first such frame of the process (fonts, glyph and style caches still empty);
//   warm:   every later one;
//   anchor: the same shell and the same texts on a page of plain labels in boxes.
#include <benchmark/benchmark.h>
#include <gtkmm.h>

#include <clocale>
#include <cstdio>
#include <string>

#include "bench_once.h"
#include "core/theme/app_fonts.h"
#include "core/widgets/overlay_host.h"
#include "features/pages/home/main_navigation_screen.h"
#include "features/pages/today/models/today_snapshot.h"
#include "features/pages/today/widgets/today_actions.h"
#include "features/pages/today/widgets/today_layouts.h"

namespace {

using namespace pexaro;

void homeBenchPending() {
  while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
}

TodayStep benchStep(TodayStepKind kind, std::string eyebrow, std::string title, bool optional,
                    bool qod) {
  TodayStep s;
  s.kind = kind;
  s.eyebrow = std::move(eyebrow);
  s.title = std::move(title);
  s.body = "+20 XP se acertar, +10 se errar. Salva a ofensiva.";
  s.cta = "Responder";
  s.icon = 0xE3C6;
  s.color = 0xAB68C4;
  s.optional = optional;
  s.route = "/questions/q1";
  if (qod)
    s.qod = TodayQod{
        "Uma caixa contém 12 bolas vermelhas e 8 azuis. Retirando duas bolas ao "
        "acaso, sem reposição, qual a probabilidade de ambas serem azuis?",
        {"OBMEP", "2023", "Médio"},
        std::nullopt};
  return s;
}

TodaySnapshot benchSnapshot() {
  TodaySnapshot s;
  s.firstName = "Ana";
  s.userId = "u1";
  s.now = CivilDateTime{2026, 12, 16, 10, 30, 0, 0, 3};
  s.streakDays = 6;
  s.streakState = TodayStreakState::safe;
  s.todayXp = 30;
  s.weekXp = {40, 25, 30, 0, 0, 0, 0};
  s.level = 3;
  s.xpInLevel = 40;
  s.xpForLevel = 125;
  s.steps = {
      benchStep(TodayStepKind::qod, "Questão do Dia", "Uma questão, XP em dobro", false, true),
      benchStep(TodayStepKind::focus, "Modo Foco", "25 minutos de foco", false, false),
      benchStep(TodayStepKind::weakSubject, "Sugestão", "5 questões de Geometria", true, false)};
  for (const char* title : {"Inscrições OBMEP", "Prova OBA", "Fase 2 OBF"}) {
    TodayEvent e;
    e.title = title;
    e.olympiad = "OBMEP";
    e.when = "começa em 5 dias";
    e.slug = "obmep";
    s.events.push_back(e);
  }
  s.newsCount = 1;
  s.newsTitle = "Novo simulado semanal no ar";
  return s;
}

struct BenchPage {
  Gtk::OffscreenWindow window;
  OverlayHost* host = nullptr;
};

// Builds the shell with its first tab, shows it and draws one frame.
void homeBenchFrame(bool today, cairo_surface_t* surface) {
  static const TodaySnapshot snapshot = benchSnapshot();
  static TodayActions actions = [] {
    TodayActions a;
    a.canOpen = [](const std::string&) { return true; };
    a.openStep = [](const TodayStep&) {};
    a.practice = [] {};
    a.openSearch = [] {};
    a.openNews = [] {};
    a.openEvent = [](const TodayEvent&) {};
    a.openCalendar = [] {};
    a.openStreak = [] {};
    return a;
  }();
  ShellConfig config;
  config.tabs[0] = [today]() -> ShellTab {
    if (today) {
      auto* layout = new TodayLayout(true, actions, {});
      layout->update(snapshot);
      return ShellTab{layout, {}};
    }
    // The same texts on plain labels.
    auto* box = new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 8);
    for (const std::string& t :
         {snapshot.dateLabel(), snapshot.greeting(), snapshot.headline(), std::string("Buscar"),
          std::string("Meta do dia"), std::string("Esta semana"), std::string("Seu dia")}) {
      box->pack_start(*Gtk::make_managed<Gtk::Label>(t), Gtk::PACK_SHRINK);
    }
    for (const auto& step : snapshot.steps)
      for (const std::string& t : {step.eyebrow, step.title, step.body, step.cta})
        box->pack_start(*Gtk::make_managed<Gtk::Label>(t), Gtk::PACK_SHRINK);
    for (const auto& e : snapshot.events)
      box->pack_start(*Gtk::make_managed<Gtk::Label>(e.title + " " + e.when), Gtk::PACK_SHRINK);
    return ShellTab{box, {}};
  };
  BenchPage page;
  page.host = Gtk::manage(new OverlayHost());
  auto* shell = Gtk::manage(new MainNavigationScreen(0, config));
  page.host->setContent(*shell);
  page.host->set_size_request(1280, 800);
  page.window.add(*page.host);
  page.window.show_all();
  homeBenchPending();
  GtkAllocation alloc{0, 0, 1280, 800};
  gtk_widget_size_allocate(GTK_WIDGET(page.host->gobj()), &alloc);
  cairo_t* cr = cairo_create(surface);
  gtk_widget_draw(GTK_WIDGET(page.host->gobj()), cr);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  page.window.remove();
}

void BM_TodayFirstFrameCold(benchmark::State& state) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1280, 800);
  for (auto _ : state) homeBenchFrame(true, surface);
  cairo_surface_destroy(surface);
}
// First in the process, once: nothing is cached yet.
BENCHMARK(BM_TodayFirstFrameCold)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_TodayFirstFrameWarm(benchmark::State& state) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1280, 800);
  homeBenchFrame(true, surface);
  for (auto _ : state) homeBenchFrame(true, surface);
  cairo_surface_destroy(surface);
}
BENCHMARK(BM_TodayFirstFrameWarm)
    ->Iterations(pexaro::bench::iterations(20))
    ->Unit(benchmark::kMillisecond);

void BM_ShellFirstFrameAnchor(benchmark::State& state) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1280, 800);
  homeBenchFrame(false, surface);
  for (auto _ : state) homeBenchFrame(false, surface);
  cairo_surface_destroy(surface);
}
BENCHMARK(BM_ShellFirstFrameAnchor)
    ->Iterations(pexaro::bench::iterations(20))
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  registerAppFonts(defaultFontsDir());
  if (!gtk_init_check(&argc, &argv)) {
    std::fprintf(stderr, "home_bench needs a display (xvfb-run)\n");
    return 1;
  }
  // The reports are written with printf and keep a decimal point under pt_BR.
  std::setlocale(LC_NUMERIC, "C");
  Gtk::Main::init_gtkmm_internals();
  installAppTheme();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
