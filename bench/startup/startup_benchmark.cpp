// Process start of the real program (pexaro with the nine plugins and the real libstudycore.so)
// to two moments, on the display in $DISPLAY: the engine's "first-frame" (the root's first draw,
// the start-up backdrop while the start-up steps run) and the first draw of the splash page.
// Run it from a release tree, inside a desktop session or `dbus-run-session` (without a session
// bus GLib and GTK spend most of the start trying to reach one): bench/startup/run.sh.
//
// Warm: one untimed start first, then every start finds the program, its libraries, fonts and
// caches in memory. Cold: before every start the page cache is emptied of every file the process
// maps (listed by the probe on an untimed start: the program, its libraries and the system
// libraries, fonts, font caches) and of the program tree, and the user caches
// ($XDG_CACHE_HOME: fontconfig, GPU shaders) start empty. That is the first start after a
// reboot for the app's own files, without emptying the whole machine's page cache.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <glib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_once.h"
#include "startup_benchmark_paths.h"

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

// Drops the clean cached pages of one file (pages other processes have mapped stay).
void evict(const fs::path& file) {
  int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  fdatasync(fd);
  posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
  close(fd);
}

void evictTree(const fs::path& dir) {
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(
           dir, fs::directory_options::follow_directory_symlink, ec);
       it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (ec) break;
    if (it->is_regular_file(ec)) evict(it->path());
  }
}

struct Run {
  fs::path dir;
  std::string exe, out, maps;
  char** env = nullptr;

  Run(const char* mark, const fs::path& cache) : dir(makeTree()) {
    exe = (dir / "pexaro").string();
    out = (dir / "mark.txt").string();
    maps = (dir / "maps.txt").string();
    env = g_get_environ();
    env = g_environ_setenv(env, "PEXARO_BENCH_OUT", out.c_str(), TRUE);
    env = g_environ_setenv(env, "PEXARO_BENCH_MARK", mark, TRUE);
    // A profile of its own: no account, nothing of the developer's data read or written.
    fs::create_directories(dir / "home");
    env = g_environ_setenv(env, "HOME", (dir / "home").c_str(), TRUE);
    env = g_environ_setenv(env, "XDG_DATA_HOME", (dir / "home/.local/share").c_str(), TRUE);
    env = g_environ_setenv(env, "XDG_CONFIG_HOME", (dir / "home/.config").c_str(), TRUE);
    setCache(cache.empty() ? dir / "home/.cache" : cache);
  }
  ~Run() {
    g_strfreev(env);
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  void setCache(const fs::path& cache) {
    env = g_environ_setenv(env, "XDG_CACHE_HOME", cache.c_str(), TRUE);
  }
  // Nanoseconds from the spawn to the mark; 0 when the program gave none.
  long long once(bool listMaps = false) {
    fs::remove(out);
    char** e = listMaps ? g_environ_setenv(g_strdupv(env), "PEXARO_BENCH_MAPS", maps.c_str(), TRUE)
                        : g_strdupv(env);
    char* argv[] = {exe.data(), nullptr};
    long long start = monotonicNs();
    GPid pid = 0;
    bool spawned =
        g_spawn_async(nullptr, argv, e,
                      GSpawnFlags(G_SPAWN_DO_NOT_REAP_CHILD | G_SPAWN_STDOUT_TO_DEV_NULL |
                                  G_SPAWN_STDERR_TO_DEV_NULL),
                      nullptr, nullptr, &pid, nullptr);
    g_strfreev(e);
    if (!spawned) return 0;
    // A start that never reaches the mark is ended, so the run reports it instead of hanging.
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
      if (monotonicNs() - start > 30'000'000'000LL) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return 0;
      }
      g_usleep(2000);
    }
    g_spawn_close_pid(pid);
    long long moment = 0;
    std::ifstream(out) >> moment;
    return moment ? moment - start : 0;
  }
  void evictMapped() {
    std::ifstream list(maps);
    for (std::string line; std::getline(list, line);)
      if (!line.empty()) evict(line);
    evictTree(dir);
  }
};

void processStart(benchmark::State& state, const char* mark, bool cold) {
  if (!g_getenv("DISPLAY") && !g_getenv("WAYLAND_DISPLAY")) {
    state.SkipWithError("no display (run under xvfb-run)");
    return;
  }
  Run run(mark, {});
  if (run.once(cold) == 0) {  // the untimed start: warms, or lists what to evict
    state.SkipWithError("no mark (the program did not reach it)");
    return;
  }
  int coldIndex = 0;
  for (auto _ : state) {
    if (cold) {
      run.setCache(run.dir / ("cold-cache-" + std::to_string(coldIndex++)));
      run.evictMapped();
    }
    long long ns = run.once();
    if (ns == 0) {
      state.SkipWithError("no mark");
      break;
    }
    state.SetIterationTime(static_cast<double>(ns) / 1e9);
  }
}

void BM_ProcessStartToFirstFrame(benchmark::State& state) {
  processStart(state, "first-frame", false);
}
void BM_ProcessStartToSplashFrame(benchmark::State& state) {
  processStart(state, "splash", false);
}
void BM_ProcessStartToSplashFrameCold(benchmark::State& state) {
  processStart(state, "splash", true);
}

BENCHMARK(BM_ProcessStartToFirstFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(pexaro::bench::iterations(PEXARO_STARTS));
BENCHMARK(BM_ProcessStartToSplashFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(pexaro::bench::iterations(PEXARO_STARTS));
BENCHMARK(BM_ProcessStartToSplashFrameCold)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(pexaro::bench::iterations(PEXARO_STARTS));

}  // namespace
