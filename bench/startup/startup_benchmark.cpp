// Process start to the engine's "first-frame" of the real program (pexaro with the nine plugins
// and the real libstudycore.so), on the display in $DISPLAY. Run it from a release tree, inside
// a desktop session (or `dbus-run-session`): without a session bus, GLib and GTK spend most of
// the start trying to reach one.
#include <benchmark/benchmark.h>
#include <glib.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_once.h"

namespace fs = std::filesystem;

namespace {

long long monotonicNs() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// A copy of the program tree with the probe in front of the real library.
fs::path makeTree() {
  g_autofree char* tmp = g_dir_make_tmp("pexaro-bench-XXXXXX", nullptr);
  fs::path dir = tmp, bin = fs::path(PEXARO_BIN_DIR);
  fs::copy_file(bin / "pexaro", dir / "pexaro");
  if (fs::exists(bin / "icon.png")) fs::copy_file(bin / "icon.png", dir / "icon.png");
  fs::create_directory(dir / "lib");
  for (const auto& e : fs::directory_iterator(bin / "lib")) {
    auto name = e.path().filename();
    fs::copy_file(e.path(),
                  dir / "lib" / (name == "libstudycore.so" ? "libstudycore_real.so" : name));
  }
  fs::copy_file(PROBE_LIBRARY, dir / "lib" / "libstudycore.so");
  if (fs::exists(bin / "data")) fs::create_directory_symlink(bin / "data", dir / "data");
  return dir;
}

void BM_ProcessStartToFirstFrame(benchmark::State& state) {
  if (!g_getenv("DISPLAY") && !g_getenv("WAYLAND_DISPLAY")) {
    state.SkipWithError("no display (run under xvfb-run)");
    return;
  }
  fs::path dir = makeTree();
  std::string exe = (dir / "pexaro").string(), out = (dir / "first-frame.txt").string();
  char** env = g_environ_setenv(g_get_environ(), "PEXARO_BENCH_OUT", out.c_str(), TRUE);
  for (auto _ : state) {
    fs::remove(out);
    char* argv[] = {exe.data(), nullptr};
    long long start = monotonicNs();
    int wait = 0;
    if (!g_spawn_sync(nullptr, argv, env, G_SPAWN_STDOUT_TO_DEV_NULL, nullptr, nullptr, nullptr,
                      nullptr, &wait, nullptr)) {
      state.SkipWithError("cannot start pexaro");
      break;
    }
    long long firstFrame = 0;
    std::ifstream(out) >> firstFrame;
    if (firstFrame == 0) {
      state.SkipWithError("no first frame");
      break;
    }
    state.SetIterationTime(static_cast<double>(firstFrame - start) / 1e9);
  }
  g_strfreev(env);
  fs::remove_all(dir);
}

BENCHMARK(BM_ProcessStartToFirstFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(pexaro::bench::iterations(20));

}  // namespace
