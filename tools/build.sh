#!/usr/bin/env bash
# Configures and builds the release tree (build/release) that tools/run.sh starts: the app, its
# plugins and the development backend. `--all` (or PEXARO_BUILD_ALL=1) adds the UI kit gallery
# (pexaro-gallery) and the benchmarks, which running does not need.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
extras=OFF
case "${1:-}" in
  --all) extras=ON ;;
  "") [ "${PEXARO_BUILD_ALL:-0}" = 1 ] && extras=ON ;;
  *)
    echo "uso: bash tools/build.sh [--all]" >&2
    exit 2
    ;;
esac
cmake -S "$here" -B "$here/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DPEXARO_BUILD_TESTS=OFF -DPEXARO_BUILD_BENCH="$extras" -DPEXARO_BUILD_GALLERY="$extras"
cmake --build "$here/build/release"
