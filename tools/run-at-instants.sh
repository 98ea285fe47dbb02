#!/usr/bin/env bash
# Runs the built test tree's suites under faketime at instants that catch rules bound to the
# date, weekday or hour, each in TZ=UTC and TZ=America/Sao_Paulo (the app and every server a
# test starts run under the same faked clock). A test that reads the machine's clock where it
# should run at a fixed instant fails at some of them.
#
#   tools/run-at-instants.sh [CTEST ARGS...]    e.g. -LE bench, -R 'today_tests:'
#
# The instants, in Brasília time (UTC-3, no summer time): Tuesday of a year's last week at noon;
# 31 December 21:00 (midnight of 1 January in UTC); midnight of 1 January; Sunday 23:59;
# 29 February at noon; and a date a year on (1 January 2028 at noon). PEXARO_INSTANTS replaces
# them ("2027-01-01T00:00 2028-02-29T12:00"); PEXARO_INSTANT_DAYS with PEXARO_INSTANT_HOURS
# gives a grid instead (every day at every hour: "2026-12-28 2027-01-01", "00:30 23:30");
# PEXARO_INSTANT_ZONES narrows the zones ("UTC"); PEXARO_INSTANT_JOBS sets CTest's -j.
# `tools/flake-hunt.sh --instants` builds the tree and runs this.
#
# libfaketime and AddressSanitizer both wrap the clock calls and hang each other at start, so
# this runs a test tree built without sanitizers, build/plain by default (PEXARO_INSTANT_TREE):
#   cmake -S . -B build/plain -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
#     -DCMAKE_C_FLAGS_DEBUG=-g1 -DPEXARO_SHARED_LIBS=ON -DPEXARO_BUILD_TESTS=ON \
#     -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
#   cmake --build build/plain
# (clang, line tables and shared libraries, as the sanitized tree has: with full debug
# information and a static copy of the libraries in each test binary the tree takes about 48 GB
# of disk; GCC 12's unoptimised coroutines crash some walks, which the date has nothing to do
# with)
# Each run's summary goes to <tree>/Testing/instants/<day>T<hour>-<zone>.log; the script ends
# non-zero if any failed.
set -uo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${PEXARO_INSTANT_TREE:-"$here/build/plain"}
lib=$(find /usr/lib -name 'libfaketime.so.1' -path '*faketime*' 2>/dev/null | head -n 1)
if ! command -v faketime >/dev/null 2>&1 || [ -z "$lib" ]; then
  echo "run-at-instants.sh: faketime is missing (apt-get install faketime)" >&2
  exit 2
fi
[ -d "$build" ] || { echo "run-at-instants.sh: build $build first (see above)" >&2; exit 2; }
if grep -qs '^PEXARO_SANITIZE:BOOL=ON' "$build/CMakeCache.txt"; then
  echo "run-at-instants.sh: $build has sanitizers, which hang under faketime" >&2
  exit 2
fi
instants=()
if [ -n "${PEXARO_INSTANT_DAYS:-}" ]; then
  for day in $PEXARO_INSTANT_DAYS; do
    for hour in ${PEXARO_INSTANT_HOURS:-"00:30 02:30 23:30"}; do instants+=("${day}T${hour}"); done
  done
else
  # shellcheck disable=SC2206
  instants=(${PEXARO_INSTANTS:-"2026-12-29T12:00 2026-12-31T21:00 2027-01-01T00:00 2027-01-03T23:59 2028-02-29T12:00 2028-01-01T12:00"})
fi
zones=${PEXARO_INSTANT_ZONES:-"UTC America/Sao_Paulo"}
out="$build/Testing/instants"
mkdir -p "$out"
jobs=${PEXARO_INSTANT_JOBS:-$(nproc)}
display=()
[ -z "${DISPLAY:-}" ] && display=("$here/tests/support/own_display.sh")
failed=0
for instant in "${instants[@]}"; do
  day=${instant%T*}
  hour=${instant#*T}
  # The hour is Brasília's (UTC-3, no summer time): the instant in UTC for faketime.
  if ! start=$(TZ=UTC date -d "$day $hour -0300" '+%Y-%m-%d %H:%M:%S' 2>/dev/null); then
    echo "run-at-instants.sh: '$instant' is not a day and hour (YYYY-MM-DDTHH:MM)" >&2
    exit 2
  fi
  for zone in $zones; do
    log="$out/${day}T${hour/:/}-${zone//\//_}.log"
    # "@" starts the clock at the instant and lets it run; every child process inherits it.
    # File stamps stay the kernel's: faked both when set and when read, they would shift twice.
    TZ="$zone" LD_PRELOAD="$lib" FAKETIME="@$start" FAKETIME_DONT_RESET=1 FAKETIME_DONT_FAKE_MONOTONIC=1 NO_FAKE_STAT=1 \
      LANG=pt_BR.UTF-8 LC_ALL=pt_BR.UTF-8 PEXARO_TEST_WAIT_SCALE=${PEXARO_TEST_WAIT_SCALE:-3} \
      ${display[@]+"${display[@]}"} ctest --test-dir "$build" -j "$jobs" --output-on-failure "$@" \
      >"$log" 2>&1
    rc=$?
    summary=$(grep -E 'tests passed|tests failed' "$log" | tail -n 1)
    echo "$day $hour Brasília, TZ=$zone: ${summary:-no summary} (rc $rc)"
    if [ "$rc" -ne 0 ]; then
      failed=1
      grep -E '^\s+[0-9]+ - ' "$log" | sed 's/^/    /'
    fi
  done
done
exit "$failed"
