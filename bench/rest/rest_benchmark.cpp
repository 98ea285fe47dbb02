// What each main screen costs while nobody touches it: the real app against pexaro-devbackend
// on a display of its own, each screen held still for a spell in view and a spell minimised,
// beside a bare GTK window (the anchor). For each spell: the app's CPU (every thread's time on
// a core), its wakeups (context switches of every thread) and the X server's CPU.
//   bash bench/rest/run.sh [build-dir]      (PEXARO_REST_SECONDS: the spell, 20 s unless set;
//                                            PEXARO_REST_ONLY: the screens whose name holds it,
//                                            or one of several parts split by "|")
// Writes the table to <build>/bench-output/rest.md. A second test walks six rounds of the main
// screens and reads the app's memory after each (<build>/bench-output/rounds.md):
//   PEXARO_REST_ONLY=rounds bash bench/rest/run.sh build/release-tests
#include <gtest/gtest.h>
#include <gtkmm.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "backend/devbackend_process.h"
#include "core/app/app_lifecycle.h"
#include "core/utils/app_message.h"
#include "core/widgets/overlay_host.h"
#include "e2e/app_run.h"
#include "e2e/e2e_checks.h"
#include "features/screens/ai/widgets/ai_unlock_dialog.h"
#include "features/screens/timer/controllers/timer_controller.h"
#include "features/screens/timer/widgets/timer_screen.h"
#include "pexaro_tree_paths.h"
#include "support/gtk_helpers.h"
#include "support/idle_loop.h"
#include "uikit/x_window_ops.h"

namespace pexaro::test {
namespace {

using std::chrono::milliseconds;

std::chrono::seconds spell() {
  const char* s = std::getenv("PEXARO_REST_SECONDS");
  return std::chrono::seconds(s && std::atoi(s) > 0 ? std::atoi(s) : 20);
}

// One process's time on a core (ns) and context switches, every thread summed.
struct Usage {
  double cpuNs = 0;
  long switches = 0;
};

// This process, threads that ended during the spell included.
Usage ownUsage() {
  rusage r{};
  getrusage(RUSAGE_SELF, &r);
  return {1e3 * ((r.ru_utime.tv_sec + r.ru_stime.tv_sec) * 1e6 + r.ru_utime.tv_usec +
                 r.ru_stime.tv_usec),
          r.ru_nvcsw + r.ru_nivcsw};
}

Usage usageOf(pid_t pid) {
  Usage u;
  const std::filesystem::path tasks = fmt::format("/proc/{}/task", pid);
  std::error_code ec;
  for (const auto& task : std::filesystem::directory_iterator(tasks, ec)) {
    std::ifstream sched(task.path() / "schedstat");
    double onCpu = 0;
    if (sched >> onCpu) u.cpuNs += onCpu;
    std::ifstream status(task.path() / "status");
    std::string line;
    while (std::getline(status, line)) {
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0 ||
          line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
        u.switches += std::atol(line.substr(line.find(':') + 1).c_str());
    }
  }
  return u;
}

pid_t parentOf(pid_t pid) {
  std::ifstream stat(fmt::format("/proc/{}/stat", pid));
  std::string all((std::istreambuf_iterator<char>(stat)), {});
  const auto close = all.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream rest(all.substr(close + 2));
  char state;
  pid_t ppid = 0;
  rest >> state >> ppid;
  return ppid;
}

// The X server of this display: the Xvfb that own_display.sh started beside the benchmark.
pid_t xServer() {
  const pid_t shell = parentOf(parentOf(getpid()));  // the app's parent is the benchmark
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream comm(entry.path() / "comm");
    std::string c;
    std::getline(comm, c);
    if (c == "Xvfb" && parentOf(std::stoi(name)) == shell) return std::stoi(name);
  }
  return 0;
}

struct Figure {
  double appPercent = 0, xPercent = 0, wakeupsPerSecond = 0;
};

Figure hold(pid_t x) {
  idleFor(milliseconds(3000));  // what the last step set off comes to rest first
  const auto start = std::chrono::steady_clock::now();
  const Usage app0 = ownUsage(), x0 = x ? usageOf(x) : Usage{};
  idleFor(spell());
  const Usage app1 = ownUsage(), x1 = x ? usageOf(x) : Usage{};
  const double ns =
      std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
  return {100.0 * (app1.cpuNs - app0.cpuNs) / ns, 100.0 * (x1.cpuNs - x0.cpuNs) / ns,
          (app1.switches - app0.switches) / (ns / 1e9)};
}

struct Row {
  std::string screen;
  Figure seen, minimised;
};

std::string table(const std::vector<Row>& rows) {
  std::string out = fmt::format(
      "| screen | app % of a core | X server % | app + X % | wakeups/s | minimised: app + X % | "
      "minimised: wakeups/s |\n|---|---|---|---|---|---|---|\n");
  for (const auto& r : rows)
    out += fmt::format("| {} | {:.2f} | {:.2f} | {:.2f} | {:.1f} | {:.2f} | {:.1f} |\n", r.screen,
                       r.seen.appPercent, r.seen.xPercent, r.seen.appPercent + r.seen.xPercent,
                       r.seen.wakeupsPerSecond, r.minimised.appPercent + r.minimised.xPercent,
                       r.minimised.wakeupsPerSecond);
  return out;
}

// PEXARO_REST_ONLY=Foco holds only the screens whose name holds it (the others are passed on
// the way, unmeasured); "âncora|Simulados" those that hold either.
bool wanted(const std::string& screen) {
  const char* only = std::getenv("PEXARO_REST_ONLY");
  if (!only) return true;
  const std::string_view all(only);
  for (size_t at = 0; at <= all.size();) {
    const size_t bar = std::min(all.find('|', at), all.size());
    if (bar > at && screen.find(all.substr(at, bar - at)) != std::string::npos) return true;
    at = bar + 1;
  }
  return false;
}

Row measure(AppRun& run, const std::string& screen, pid_t x) {
  Row r{screen, {}, {}};
  if (!wanted(screen)) return r;
  std::string slug;
  for (char c : screen) slug += std::isalnum(static_cast<unsigned char>(c)) ? c : '-';
  AppMessage::dismissAll();  // a toast counting down its time is not rest
  run.shot("rest-" + slug, 1000);
  run.watchToasts(false);
  r.seen = hold(x);
  GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(run.window().gobj()));
  minimiseAsAWindowManager(window);
  EXPECT_TRUE(run.waitFor([&] {
    return gdk_window_get_state(window) & GDK_WINDOW_STATE_ICONIFIED;
  })) << screen
      << ": the window did not hear it was minimised";
  r.minimised = hold(x);
  run.watchToasts(true);
  restoreAsAWindowManager(window);
  EXPECT_TRUE(
      run.waitFor([&] { return !(gdk_window_get_state(window) & GDK_WINDOW_STATE_ICONIFIED); }));
  run.settle(500);
  fmt::print("{}", table({r}));
  return r;
}

// A spell in view with another window over the whole app window (a second program's, as the
// X server sees it), then the cover taken away again; no minimised spell.
Row measureCovered(AppRun& run, const std::string& screen, pid_t x) {
  Row r{screen, {}, {}};
  if (!wanted(screen)) return r;
  AppMessage::dismissAll();
  GdkWindow* app = gtk_widget_get_window(GTK_WIDGET(run.window().gobj()));
  int ax = 0, ay = 0;
  gdk_window_get_origin(app, &ax, &ay);
  Gtk::Window cover(Gtk::WINDOW_POPUP);
  cover.set_default_size(gdk_window_get_width(app) + 40, gdk_window_get_height(app) + 40);
  cover.move(ax - 20, ay - 20);
  cover.show_all();
  EXPECT_TRUE(run.waitFor([] { return AppLifecycle::covered(); }))
      << screen << ": the app did not hear it was covered";
  run.watchToasts(false);
  r.seen = hold(x);
  run.watchToasts(true);
  cover.hide();
  EXPECT_TRUE(run.waitFor([] { return !AppLifecycle::covered(); }));
  run.settle(500);
  fmt::print("{}", table({r}));
  return r;
}

void save(const std::vector<Row>& rows) {
  const auto dir = std::filesystem::path(PEXARO_BINARY_DIR) / "bench-output";
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "rest.md") << fmt::format("At rest for {} s a spell (1280×820):\n\n",
                                                spell().count())
                                 << table(rows);
  fmt::print("\n{}", table(rows));
}

// The anchor: a bare GTK window with a line of text, in a process of its own as the app is.
Row anchor() {
  AppHome home;
  const auto file = std::filesystem::path(home.root()) / "anchor";
  const pid_t child = fork();
  if (child == 0) {
    gtk_init(nullptr, nullptr);
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_container_add(GTK_CONTAINER(window), gtk_label_new("Pexaro"));
    gtk_window_set_default_size(GTK_WINDOW(window), 1280, 820);
    gtk_widget_show_all(window);
    Row r{"janela GTK vazia (âncora)", hold(xServer()), {}};
    GdkWindow* w = gtk_widget_get_window(window);
    minimiseAsAWindowManager(w);
    while (!(gdk_window_get_state(w) & GDK_WINDOW_STATE_ICONIFIED))
      g_main_context_iteration(nullptr, TRUE);
    r.minimised = hold(xServer());
    std::ofstream(file) << r.seen.appPercent << ' ' << r.seen.xPercent << ' '
                        << r.seen.wakeupsPerSecond << ' ' << r.minimised.appPercent << ' '
                        << r.minimised.xPercent << ' ' << r.minimised.wakeupsPerSecond;
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  Row r{"janela GTK vazia (âncora)", {}, {}};
  std::ifstream in(file);
  EXPECT_TRUE(in >> r.seen.appPercent >> r.seen.xPercent >> r.seen.wakeupsPerSecond >>
              r.minimised.appPercent >> r.minimised.xPercent >> r.minimised.wakeupsPerSecond)
      << "the anchor's process left no figures";
  fmt::print("{}", table({r}));
  return r;
}

TEST(RestBenchmark, EveryMainScreenAtRest) {
  // A desktop has a window manager: the screens are read as they run there.
  announceWindowManager();
  std::vector<Row> rows;
  if (wanted("janela GTK vazia (âncora)")) rows.push_back(anchor());
  DevBackendProcess backend;
  AppHome home;
  AppRunOptions options;
  options.limit = std::chrono::seconds(1800);
  const auto out = std::filesystem::path(home.root()) / "rows";
  runApp(home, backend, "rest-screens", options, [&](AppRun& run) {
    const pid_t x = xServer();
    ASSERT_NE(x, 0) << "no Xvfb beside the benchmark: run it under tests/support/own_display.sh";
    std::ofstream rowsOut(out);
    auto put = [&](const Row& r) {
      if (!wanted(r.screen)) return;
      rowsOut << r.screen << '\t' << r.seen.appPercent << '\t' << r.seen.xPercent << '\t'
              << r.seen.wakeupsPerSecond << '\t' << r.minimised.appPercent << '\t'
              << r.minimised.xPercent << '\t' << r.minimised.wakeupsPerSecond << '\n';
      rowsOut.flush();
    };
    ASSERT_TRUE(run.waitForLocation("/auth"));
    put(measure(run, "Entrar (fundo animado)", x));
    signInAs(run, "aluna@pexaro.dev");
    ASSERT_TRUE(run.waitForLocation("/hoje"));
    putAwayEntryDialogs(run);
    put(measure(run, "Hoje", x));
    // The level-5 celebration over Today, its emblem pulsing, until Esc closes it.
    if (wanted("Pexaro AI liberado")) {
      auto* host = dynamic_cast<OverlayHost*>(findWidget(
          run.window(), [](Gtk::Widget& w) { return dynamic_cast<OverlayHost*>(&w) != nullptr; }));
      ASSERT_TRUE(host && host->get_child());
      PushResult shown = AiUnlockDialog::show(*host->get_child(), run.router());
      ASSERT_TRUE(run.showsSoon("Nível 5 alcançado"));
      put(measure(run, "Pexaro AI liberado (diálogo)", x));
      ASSERT_TRUE(run.pressKey(GDK_KEY_Escape));
      ASSERT_TRUE(run.waitFor([&] { return shown.done(); }));
    }
    ASSERT_TRUE(tapShellTab(run, "Praticar"));
    ASSERT_TRUE(run.waitForLocation("/praticar"));
    put(measure(run, "Praticar", x));
    run.router().push("/simulations");
    ASSERT_TRUE(run.waitForLocation("/simulations"));
    put(measure(run, "Simulados", x));
    // The same hub scrolled to the running exam's tag, its pulse dot in view.
    if (wanted("Simulados (ponto pulsando à vista)")) {
      Gtk::Widget* dot = nullptr;
      ASSERT_TRUE(run.waitFor([&] { return (dot = run.named("sim-pulse-dot")) != nullptr; }))
          << "the demo student has no exam running on the hub";
      run.reveal(*dot);
      put(measure(run, "Simulados (ponto pulsando à vista)", x));
    }
    run.router().go("/hoje");
    ASSERT_TRUE(run.waitForLocation("/hoje"));
    run.router().push("/ciclo-de-estudos");
    ASSERT_TRUE(run.waitForLocation("/ciclo-de-estudos"));
    put(measure(run, "Ciclo", x));
    run.router().go("/hoje");
    ASSERT_TRUE(run.waitForLocation("/hoje"));
    putAwayEntryDialogs(run);
    ASSERT_TRUE(tapShellTab(run, "Liga"));
    ASSERT_TRUE(run.waitForLocation("/liga"));
    put(measure(run, "Liga", x));
    ASSERT_TRUE(tapShellTab(run, "Você"));
    ASSERT_TRUE(run.waitForLocation("/eu"));
    put(measure(run, "Você", x));
    run.router().go("/hoje");
    ASSERT_TRUE(run.waitForLocation("/hoje"));
    run.router().push("/ai-chat");
    ASSERT_TRUE(run.waitForLocation("/ai-chat"));
    put(measure(run, "Pexaro AI (chat)", x));
    run.router().go("/hoje");
    ASSERT_TRUE(run.waitForLocation("/hoje"));
    run.router().push("/timer");
    ASSERT_TRUE(run.waitForLocation("/timer"));
    TimerScreen* timer = nullptr;
    ASSERT_TRUE(run.waitFor([&] {
      timer = dynamic_cast<TimerScreen*>(findWidget(run.window(), [](Gtk::Widget& w) {
        return w.get_mapped() && dynamic_cast<TimerScreen*>(&w);
      }));
      return timer && timer->controller().isInitialized();
    }));
    put(measure(run, "Foco parado", x));
    ASSERT_TRUE(run.tap("primary-start"));
    // Wide, the start asks for the session's length first: the one it marks.
    if (run.showsSoon("Quanto tempo hoje?")) ASSERT_TRUE(run.tap("target-start"));
    ASSERT_TRUE(run.waitFor([&] { return timer->controller().state() == TimerState::running; }));
    put(measure(run, "Foco rodando", x));
    put(measureCovered(run, "Foco rodando (coberto)", x));
  });
  std::ifstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream f(line);
    Row r;
    std::getline(f, r.screen, '\t');
    f >> r.seen.appPercent >> r.seen.xPercent >> r.seen.wakeupsPerSecond >>
        r.minimised.appPercent >> r.minimised.xPercent >> r.minimised.wakeupsPerSecond;
    rows.push_back(r);
  }
  save(rows);
}

// Live instances of every GObject type (GOBJECT_DEBUG=instance-count), by type name.
void countTypes(GType type, std::map<std::string, int>& out) {
  if (const int n = g_type_get_instance_count(type); n > 0) out[g_type_name(type)] = n;
  guint count = 0;
  GType* children = g_type_children(type, &count);
  for (guint i = 0; i < count; ++i) countTypes(children[i], out);
  g_free(children);
}

// Six rounds of every main screen (Hoje, Praticar, Simulados, Ciclo, Liga, Você, the chat, Foco),
// the app's resident size and live heap read after each, once what the round set off is at rest.
TEST(RestBenchmark, SixRoundsOfTheMainScreens) {
  if (!wanted("rounds")) GTEST_SKIP() << "PEXARO_REST_ONLY leaves the rounds out";
  DevBackendProcess backend;
  AppHome home;
  AppRunOptions options;
  options.limit = std::chrono::seconds(1800);
  const auto out = std::filesystem::path(home.root()) / "rounds";
  runApp(home, backend, "rest-rounds", options, [&](AppRun& run) {
    std::ofstream rows(out);
    auto read = [&](int round) {
      run.settle(2000);
      double rss = 0;
      std::ifstream status("/proc/self/status");
      for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) rss = std::atof(line.substr(6).c_str()) / 1024.0;
      const struct mallinfo2 m = mallinfo2();
      rows << round << '\t' << rss << '\t'
           << static_cast<double>(m.uordblks + m.hblkhd) / (1024.0 * 1024.0) << '\n';
      rows.flush();
      // Which types grew in the round (PEXARO_ROUNDS_TYPES=1 GOBJECT_DEBUG=instance-count, on a
      // GLib built to count instances: Debian's prints nothing).
      if (std::getenv("PEXARO_ROUNDS_TYPES")) {
        static std::map<std::string, int> last;
        std::map<std::string, int> now;
        countTypes(G_TYPE_OBJECT, now);
        for (const auto& [name, n] : now)
          if (n > last[name]) fmt::print("round {} {} {} (+{})\n", round, name, n, n - last[name]);
        last = now;
      }
    };
    ASSERT_TRUE(run.waitForLocation("/auth"));
    signInAs(run, "aluna@pexaro.dev");
    ASSERT_TRUE(run.waitForLocation("/hoje"));
    putAwayEntryDialogs(run);
    read(0);
    for (int round = 1; round <= 6; ++round) {
      ASSERT_TRUE(tapShellTab(run, "Praticar"));
      ASSERT_TRUE(run.waitForLocation("/praticar"));
      run.settle(500);
      for (const char* pushed : {"/simulations", "/ciclo-de-estudos", "/ai-chat", "/timer"}) {
        run.router().go("/hoje");
        ASSERT_TRUE(run.waitForLocation("/hoje"));
        run.router().push(pushed);
        ASSERT_TRUE(run.waitForLocation(pushed));
        run.settle(500);
      }
      run.router().go("/hoje");
      ASSERT_TRUE(run.waitForLocation("/hoje"));
      putAwayEntryDialogs(run);
      ASSERT_TRUE(tapShellTab(run, "Liga"));
      ASSERT_TRUE(run.waitForLocation("/liga"));
      run.settle(500);
      ASSERT_TRUE(tapShellTab(run, "Você"));
      ASSERT_TRUE(run.waitForLocation("/eu"));
      run.settle(500);
      ASSERT_TRUE(tapShellTab(run, "Hoje"));
      ASSERT_TRUE(run.waitForLocation("/hoje"));
      read(round);
    }
  });
  std::string table = "| after round | resident MB | live heap MB |\n|---|---|---|\n";
  std::ifstream in(out);
  for (std::string line; std::getline(in, line);) {
    std::istringstream f(line);
    int round = 0;
    double rss = 0, heap = 0;
    f >> round >> rss >> heap;
    table += fmt::format("| {} | {:.1f} | {:.1f} |\n", round, rss, heap);
  }
  const auto dir = std::filesystem::path(PEXARO_BINARY_DIR) / "bench-output";
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "rounds.md") << table;
  fmt::print("\n{}", table);
}

}  // namespace
}  // namespace pexaro::test
