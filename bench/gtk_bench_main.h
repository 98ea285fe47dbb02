#pragma once
// main() of a benchmark that draws the app's screens: caches, figures and settings in a folder of
// the run's own, GTK on the display (xvfb-run), the UI kit's fonts and styles ready.

#include <benchmark/benchmark.h>
#include <gtkmm.h>

#include <unistd.h>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "core/theme/app_fonts.h"

namespace pexaro::bench {

// `prepare` runs once GTK and the UI kit are up, before the benchmarks.
inline int runGtkBench(int argc, char** argv, const char* name,
                       const std::function<void()>& prepare = {}) {
  namespace fs = std::filesystem;
  const fs::path home =
      fs::temp_directory_path() / (std::string(name) + "-home-" + std::to_string(getpid()));
  fs::create_directories(home);
  setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
  setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
  if (!gtk_init_check(&argc, &argv)) {
    std::fprintf(stderr, "%s needs a display (xvfb-run)\n", name);
    return 1;
  }
  // The reports are written with printf and keep a decimal point under pt_BR.
  std::setlocale(LC_NUMERIC, "C");
  Gtk::Main::init_gtkmm_internals();
  prepareUiKit();
  if (prepare) prepare();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ignored;
  fs::remove_all(home, ignored);
  return 0;
}

}  // namespace pexaro::bench
