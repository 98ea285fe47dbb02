#!/usr/bin/env bash
# Builds the test tree (sanitizers on), runs the fuzz targets briefly, then every CTest test.
# With clang the one tree also builds the fuzz targets, so the engines compile once for both.
# Widget tests need a display: the whole suite runs under xvfb-run when none is set.
# Fuzzers and tests run under pt_BR.UTF-8, as the students run the app (tools/setup.sh makes it).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
build="$here/build/test"
# Each phase reports its wall time and the CPU time of its processes, so a CI log shows where
# the run goes (on a shared or throttled machine the CPU time is the steadier figure).
phase_start=$SECONDS
phase_cpu=0
times_file=$(mktemp)
trap 'rm -f "$times_file"' EXIT
phase_done() {
  # `times` must run in this shell, not in a $(...) subshell, to count its children; its last
  # line is "XmY.YYYs XmY.YYYs", the user and system time of every finished child (with a
  # decimal comma under pt_BR, which awk would then misread: both are read in the C locale).
  times >"$times_file"
  local now
  now=$(tail -n 1 "$times_file" | tr -d 's' | tr ',' '.' |
    LC_ALL=C awk '{split($1, u, "m"); split($2, k, "m"); printf "%d\n", (u[1] * 60 + u[2] + k[1] * 60 + k[2]) * 100}')
  echo "run-tests.sh: $1 took $((SECONDS - phase_start)) s, $(((now - phase_cpu) / 100)) s CPU"
  phase_start=$SECONDS
  phase_cpu=$now
}
if [ -z "${DISPLAY:-}" ] && ! command -v Xvfb >/dev/null 2>&1; then
  echo "run-tests.sh: no display (DISPLAY is unset) and no Xvfb to start one: the widget tests" >&2
  echo "and the whole-app walks need an X server. Install Xvfb with 'bash tools/setup.sh'" >&2
  echo "(or 'sudo apt-get install xvfb'), or set DISPLAY to a running X server." >&2
  exit 1
fi
# Every tracked C and C++ file in the repository's format: checked first, reported at the end.
format_rc=0
bash "$here/tools/check-format.sh" || format_rc=1
phase_done "format check"
compiler=()
if command -v clang++ >/dev/null 2>&1; then
  compiler=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DPEXARO_FUZZ=ON)
fi
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPEXARO_SANITIZE=ON \
  -DPEXARO_BUILD_TESTS=ON "${compiler[@]}"
# The tree builds without a compiler warning (-Wall -Wextra). One that comes back fails the run at
# the end, listed there, but does not stop the tests: its fix is seen beside their results. Read
# from the build's own output (ccache repeats a cached compile's warnings), so the flags, and with
# them every cached object, stay as they are.
build_log="$build/Testing/Temporary/LastBuild.log"
mkdir -p "$(dirname "$build_log")"
cmake --build "$build" -j "$jobs" 2>&1 | tee "$build_log"
phase_done "configure and build"
warnings=$(grep -E '^[^ ]+:[0-9]+:[0-9]+: warning: ' "$build_log" | LC_ALL=C sort -u || true)

if ! locale -a 2>/dev/null | grep -qix 'pt_BR\.utf-\?8'; then
  echo "run-tests.sh: the pt_BR.UTF-8 locale is missing; run tools/setup.sh first" >&2
  exit 1
fi

# The fuzz phase has a total budget (PEXARO_FUZZ_BUDGET seconds of wall time, default 40) shared
# by every target, so it stays bounded as targets are added; each target still runs at least
# PEXARO_FUZZ_MIN_SECONDS (default 1). PEXARO_FUZZ_SECONDS fixes the time of each target instead.
if [ -d "$build/fuzz" ]; then
  targets=$(find "$build/fuzz" -maxdepth 1 -type f -perm -u+x | wc -l)
  if [ -n "${PEXARO_FUZZ_SECONDS:-}" ]; then
    per_target=$PEXARO_FUZZ_SECONDS
  else
    per_target=$(( ${PEXARO_FUZZ_BUDGET:-40} * jobs / (targets > 0 ? targets : 1) ))
    min=${PEXARO_FUZZ_MIN_SECONDS:-1}
    [ "$per_target" -ge "$min" ] || per_target=$min
  fi
  LANG=pt_BR.UTF-8 LC_ALL=pt_BR.UTF-8 "$here/fuzz/run-all.sh" "$build/fuzz" "$per_target" "$jobs"
  phase_done "fuzzing ($targets targets, ${per_target} s each)"
fi

# Half again as many tests as cores, at least two and at most four more: a whole-app walk spends
# about a third of its time waiting on the dev backend, its timers and the X server, and with one
# test per core two pinned cores sat 27-46 % idle through the walks (the 2-core test phase took
# 2 212 s, against 1 468 s with three at a time, every test green); with three they still sat
# 13 % idle. The walks wait on conditions, so the extra tests only fill the idle time.
# PEXARO_TEST_JOBS overrides.
extra=$(( (jobs + 1) / 2 ))
[ "$extra" -ge 2 ] || extra=2
[ "$extra" -le 4 ] || extra=4
test_jobs=${PEXARO_TEST_JOBS:-$(( jobs + extra ))}
# CTest reads the suites' processor shares when it starts (cmake/PexaroGTestSuites.cmake): on a
# small machine a suite that asks for several slots gets its share, not the whole machine.
export PEXARO_TEST_JOBS=$test_jobs
export LANG=pt_BR.UTF-8 LC_ALL=pt_BR.UTF-8
# A wait gives up after its stated time times this (tests/support/main_loop.h): under the
# sanitizers, with every suite on one display and the machine possibly busy with other work, a
# step that a quiet machine does in a second has taken twenty.
export PEXARO_TEST_WAIT_SCALE=${PEXARO_TEST_WAIT_SCALE:-3}
# Leaks are checked as when a test binary runs by hand: each carries the suppressions of the
# system libraries' own caches (tests/support/lsan.supp), so what LeakSanitizer reports is ours.
export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
# A widget test or walk that finds no display fails rather than skips under this script
# (tests/support/gtk_helpers.cpp, own_display.sh): a suite that never ran is no pass.
export PEXARO_REQUIRE_DISPLAY=1
run=()
if [ -z "${DISPLAY:-}" ]; then
  run=("$here/tests/support/own_display.sh")
fi
# A fresh tree has no timings of its own: the committed ones (tests/ctest_costs.txt, written by
# tools/update-test-costs.sh from a full run) let CTest start the longest suites first, so no
# long walk is left to finish alone at the end. Suites missing there fall back to their COST.
costs="$build/Testing/Temporary/CTestCostData.txt"
if [ ! -s "$costs" ] && [ -s "$here/tests/ctest_costs.txt" ]; then
  mkdir -p "$(dirname "$costs")"
  { cat "$here/tests/ctest_costs.txt"; echo "---"; } >"$costs"
fi
# Each suite appends its CPU and wall seconds here (tests/support/cpu_time.sh), ranked below.
cpu_log="$build/Testing/Temporary/SuiteCpu.txt"
mkdir -p "$(dirname "$cpu_log")"
: >"$cpu_log"
export PEXARO_TEST_CPU_LOG="$cpu_log"
# And its GoogleTest report here, summed after the run: cases run, failed and skipped.
report_dir="$build/Testing/Temporary/reports"
rm -rf "$report_dir"
mkdir -p "$report_dir"
export PEXARO_TEST_REPORT_DIR="$report_dir"
# The suites get a temp folder of their own, which must be empty when they end: a test that
# leaves files behind (or a store that writes into a folder its test removed) fails the run.
test_tmp="$build/Testing/tmp"
rm -rf "$test_tmp"
mkdir -p "$test_tmp"
rc=0
TMPDIR="$test_tmp" "${run[@]}" ctest --test-dir "$build" --output-on-failure -j "$test_jobs" || rc=$?
phase_done "tests"
# The cases behind CTest's suites: how many ran, passed, failed and were skipped, each skip with
# its reason; one skipped for want of a display fails the run, as no widget test may pass unrun.
if ! python3 "$here/tools/test_report_summary.py" "$report_dir" "$(grep -c . "$cpu_log" || true)"; then
  rc=1
fi
# PulseAudio's client keeps its runtime folder there when XDG_RUNTIME_DIR is unset: not ours.
left=$(find "$test_tmp" -mindepth 1 -maxdepth 1 ! -name 'pulse-*' -printf '%f\n' | sort)
if [ -n "$left" ]; then
  echo "run-tests.sh: the suites left these in their temp folder ($test_tmp):" >&2
  echo "$left" | head -n 40 >&2
  rc=1
fi
# The dev backend's shared seeds (tests/backend/devbackend_process.cpp) sit in /dev/shm, memory
# that outlives the run: this tree's, and those of trees that are gone, are removed.
for seeds in /dev/shm/pexaro-devbackend-seeds-* "${TMPDIR:-/tmp}"/pexaro-devbackend-seeds-*; do
  [ -f "$seeds/tree" ] || continue
  tree=$(cat "$seeds/tree")
  if [ "$tree" = "$build" ] || [ ! -d "$tree" ]; then rm -rf "$seeds"; fi
done

# The slowest suites of this run, beside the phase times above (from CTest's own log).
slowest=${PEXARO_SLOWEST:-15}
log="$build/Testing/Temporary/LastTest.log"
if [ -s "$log" ] && [ "$slowest" -gt 0 ]; then
  echo "run-tests.sh: the $slowest slowest suites:"
  LC_ALL=C awk '/^[0-9]+\/[0-9]+ Test: / { sub(/^[0-9]+\/[0-9]+ Test: /, ""); name = $0 }
    /^Test time = / && name != "" { printf "%10.1f s  %s\n", $4, name; name = "" }' "$log" |
    sort -rn | awk -v n="$slowest" 'NR <= n'
fi
# And the costliest by CPU time (every process a suite waited for), the figure that decides a
# run on a small or shared machine.
if [ -s "$cpu_log" ] && [ "$slowest" -gt 0 ]; then
  LC_ALL=C awk '{ t += $2 } END { printf "run-tests.sh: %d suites took %.0f s CPU; the %s costliest:\n", NR, t, n }' \
    n="$slowest" "$cpu_log"
  LC_ALL=C sort -k2,2 -rn "$cpu_log" | LC_ALL=C awk -v n="$slowest" 'NR <= n { printf "%10.1f s CPU %8.1f s  %s\n", $2, $3, $1 }'
fi
if [ -n "$warnings" ]; then
  echo "run-tests.sh: the build gave $(echo "$warnings" | wc -l) compiler warning(s); the tree builds without any:" >&2
  echo "$warnings" | head -n 40 >&2
  rc=1
fi
if [ "$format_rc" != 0 ]; then
  echo "run-tests.sh: some files are not in the repository's format (listed at the start)" >&2
  rc=1
fi
exit "$rc"
