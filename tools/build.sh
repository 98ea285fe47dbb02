#!/usr/bin/env bash
# Configures and builds the release tree (build/release) that tools/run.sh starts.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cmake -S "$here" -B "$here/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPEXARO_BUILD_TESTS=OFF
cmake --build "$here/build/release"
