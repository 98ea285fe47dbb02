#!/usr/bin/env bash
# Start-up figures: process start to the engine's first frame and to the splash page's first
# frame, warm and cold, 20 starts each, from a release tree under Xvfb with a session bus.
#   bash bench/startup/run.sh [build-dir]   (default build/release)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
tree="${1:-$root/build/release}"
if [ ! -f "$tree/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache
fi
cmake --build "$tree" -j"${PEXARO_JOBS:-3}" --target startup_benchmark
export LANG=pt_BR.UTF-8 LC_ALL=pt_BR.UTF-8
exec xvfb-run -a -s "-screen 0 1280x800x24" dbus-run-session -- \
  "$tree/bench/startup_benchmark" --benchmark_repetitions=1 "${@:2}"
