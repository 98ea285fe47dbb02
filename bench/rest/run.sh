#!/usr/bin/env bash
# Each main screen at rest beside a bare GTK window: CPU of the app and of the X server, and the
# app's wakeups, in view and minimised. Needs a tree with the tests (the walks' driver) and the
# benchmarks on; its figures are read on a release one (docs/measurements.md, "Screens at rest").
#   bash bench/rest/run.sh [build-dir]   (default build/test; PEXARO_REST_SECONDS per spell)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
tree="${1:-$root/build/test}"
cmake --build "$tree" -j"${PEXARO_JOBS:-3}" --target rest_benchmark
export LANG=pt_BR.UTF-8 LC_ALL=pt_BR.UTF-8 ASAN_OPTIONS=detect_leaks=0
exec "$root/tests/support/own_display.sh" "$tree/bench/rest_benchmark" "${@:2}"
