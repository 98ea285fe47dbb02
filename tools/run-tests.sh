#!/usr/bin/env bash
# Builds the test tree (sanitizers on), runs the fuzz targets briefly, then every CTest test.
# With clang the one tree also builds the fuzz targets, so the engines compile once for both.
# Widget tests need a display: the whole suite runs under xvfb-run when none is set.
# Fuzzers and tests run under pt_BR.UTF-8, as the students run the app (tools/setup.sh makes it).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
build="$here/build/test"
compiler=()
if command -v clang++ >/dev/null 2>&1; then
  compiler=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DPEXARO_FUZZ=ON)
fi
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPEXARO_SANITIZE=ON \
  -DPEXARO_BUILD_TESTS=ON "${compiler[@]}"
cmake --build "$build" -j "$jobs"

if ! locale -a 2>/dev/null | grep -qix 'pt_BR\.utf-\?8'; then
  echo "run-tests.sh: the pt_BR.UTF-8 locale is missing; run tools/setup.sh first" >&2
  exit 1
fi

if [ -d "$build/fuzz" ]; then
  LANG=pt_BR.UTF-8 LC_ALL=pt_BR.UTF-8 "$here/fuzz/run-all.sh" "$build/fuzz" "${PEXARO_FUZZ_SECONDS:-10}"
fi

# One test per core: the widget and whole-app tests time their screens, and with twice as many
# tests as cores they missed their frames on a loaded machine (PEXARO_TEST_JOBS overrides).
test_jobs=${PEXARO_TEST_JOBS:-$jobs}
export LANG=pt_BR.UTF-8 LC_ALL=pt_BR.UTF-8
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
  exec xvfb-run -a -s "-screen 0 1920x1080x24" ctest --test-dir "$build" --output-on-failure -j "$test_jobs"
fi
exec ctest --test-dir "$build" --output-on-failure -j "$test_jobs"
