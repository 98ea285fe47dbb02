#!/usr/bin/env bash
# Hunts the cases that fail only now and then: runs every widget suite and whole-app walk (CTest
# label "ui") in several copies at once, each copy on a fresh HOME (so an empty font cache, as a
# machine that never ran the app has) and an X server of its own, on the sanitized test tree and
# on a release build (RelWithDebInfo, clang: the timing a student's build has), then lists each
# case that failed even once, with the log of the suite it failed in.
#
#   tools/flake-hunt.sh [--copies N] [-j JOBS] [--rounds N] [--trees "test release"]
#                       [--no-build] [--beside-app] [-- CTEST ARGS...]
#   tools/flake-hunt.sh --instants [-j JOBS] [--no-build] [-- CTEST ARGS...]
#
# --instants hunts the cases bound to the machine's date or hour instead: it builds the plain
# tree (build/plain, no sanitizers, which hang under libfaketime) and runs the whole suite (or
# the CTEST ARGS' part of it) under faketime at the instants of tools/run-at-instants.sh: a
# year's last week, midnight of 1 January in Brasília and in UTC, a Sunday 23:59 in Brasília,
# a 29 February, a year on; each in TZ=UTC and TZ=America/Sao_Paulo.
#
# Defaults: three copies of the whole set at once with twice the cores of CTest slots between
# them, one round, both trees. --rounds N runs N rounds and lists what each found; --no-build
# runs the trees as they are. CTEST ARGS narrow the set (e.g. -R 'home_widget_test:').
# --beside-app runs every suite but the benchmarks (not only "ui") beside a developer's running
# app, as `bash tools/run.sh` leaves it: the dev backend on the build's address and the app on it,
# signed in (tools/beside-app.sh); the round fails when the app ended, a row of that backend's
# database changed meanwhile or the suites wrote into the HOME they were started with.
# The trees: build/test (PEXARO_FLAKE_TEST_TREE; configured as tools/run-tests.sh does) and
# build/release-tests (PEXARO_FLAKE_RELEASE_TREE), configured here with the tests on. Each round's copies write to
# build/flake-hunt/<time>/round<N>/<tree>/copy<N> (PEXARO_FLAKE_DIR): CTest's output, a report
# per suite, a log per failed suite and the walks' pictures (walks/). Exits 1 when any case failed.
set -uo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cores=$(nproc)
copies=3
jobs=$((2 * cores))
rounds=1
trees="test release"
build=1
instants=0
beside=0
ctest_args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --copies) copies=$2; shift 2 ;;
    -j) jobs=$2; shift 2 ;;
    -j*) jobs=${1#-j}; shift ;;
    --rounds) rounds=$2; shift 2 ;;
    --trees) trees=$2; shift 2 ;;
    --no-build) build=0; shift ;;
    --instants) instants=1; shift ;;
    --beside-app) beside=1; shift ;;
    --) shift; ctest_args=("$@"); break ;;
    *) echo "flake-hunt.sh: unknown argument '$1' (see the head of $0)" >&2; exit 2 ;;
  esac
done
for n in "$copies" "$jobs" "$rounds"; do
  [[ "$n" =~ ^[1-9][0-9]*$ ]] || { echo "flake-hunt.sh: '$n' is not a count" >&2; exit 2; }
done
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "flake-hunt.sh: Xvfb is missing; each copy runs on X servers of its own." >&2
  echo "Install it with 'bash tools/setup.sh' (or 'sudo apt-get install xvfb')." >&2
  exit 1
fi
if ! locale -a 2>/dev/null | grep -qix 'pt_BR\.utf-\?8'; then
  echo "flake-hunt.sh: the pt_BR.UTF-8 locale is missing; run tools/setup.sh first" >&2
  exit 1
fi

if [ "$instants" = 1 ]; then
  plain=${PEXARO_INSTANT_TREE:-$here/build/plain}
  if [ "$build" = 1 ]; then
    # As tools/run-at-instants.sh describes it: clang, line tables only, our libraries shared.
    { cmake -S "$here" -B "$plain" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
        -DCMAKE_C_FLAGS_DEBUG=-g1 -DPEXARO_SHARED_LIBS=ON -DPEXARO_BUILD_TESTS=ON \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ &&
      cmake --build "$plain" -j "$((jobs < cores ? jobs : cores))"; } || {
      echo "flake-hunt.sh: the plain tree ($plain) did not build" >&2
      exit 1
    }
  fi
  PEXARO_INSTANT_TREE="$plain" PEXARO_INSTANT_JOBS="$jobs" \
    exec "$here/tools/run-at-instants.sh" ${ctest_args[@]+"${ctest_args[@]}"}
fi

tree_dir() {
  case "$1" in
    test) echo "${PEXARO_FLAKE_TEST_TREE:-$here/build/test}" ;;
    release) echo "${PEXARO_FLAKE_RELEASE_TREE:-$here/build/release-tests}" ;;
    *) echo "flake-hunt.sh: no tree '$1' (test or release)" >&2; return 1 ;;
  esac
}

configure() {
  local dir
  dir=$(tree_dir "$1") || return 1
  case "$1" in
    test)
      # As tools/run-tests.sh configures it, so the two share one tree.
      local compiler=()
      command -v clang++ >/dev/null 2>&1 &&
        compiler=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DPEXARO_FUZZ=ON)
      cmake -S "$here" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPEXARO_SANITIZE=ON \
        -DPEXARO_BUILD_TESTS=ON "${compiler[@]}"
      ;;
    release)
      # The release build's code (optimised, no sanitizers) with the tests on; our libraries as
      # shared objects, or every test binary would carry a copy of them (tens of GB of disk).
      cmake -S "$here" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DPEXARO_BUILD_TESTS=ON \
        -DPEXARO_BUILD_BENCH=OFF -DPEXARO_SHARED_LIBS=ON
      ;;
  esac
}

for tree in $trees; do
  dir=$(tree_dir "$tree") || exit 2
  if [ "$build" = 1 ]; then
    # Built with no more jobs than the run is given: -j bounds the script on a shared machine.
    { configure "$tree" && cmake --build "$dir" -j "$((jobs < cores ? jobs : cores))"; } || {
      echo "flake-hunt.sh: the $tree tree ($dir) did not build" >&2
      exit 1
    }
  elif [ ! -f "$dir/CTestTestfile.cmake" ]; then
    echo "flake-hunt.sh: $dir is not built; run without --no-build" >&2
    exit 1
  fi
done

labels=(-L ui)
[ "$beside" = 1 ] && labels=(-LE bench)

out=${PEXARO_FLAKE_DIR:-"$here/build/flake-hunt/$(date -u +%Y%m%dT%H%M%SZ)"}
mkdir -p "$out"
per_copy=$((jobs / copies))
[ "$per_copy" -ge 1 ] || per_copy=1
homes=()
cleanup() { [ ${#homes[@]} -gt 0 ] && rm -rf "${homes[@]}"; }
trap cleanup EXIT
found=0
for round in $(seq 1 "$rounds"); do
  for tree in $trees; do
    dir=$(tree_dir "$tree")
    # The copies share the tree's CTest files; its own suite timings are put back afterwards.
    costs="$dir/Testing/Temporary/CTestCostData.txt"
    saved=""
    if [ -f "$costs" ]; then
      saved=$(mktemp)
      cp "$costs" "$saved"
    fi
    echo "flake-hunt.sh: round $round, $tree tree: $copies copies of the suites (${labels[*]}), $per_copy slots each"
    app="$out/beside/round$round-$tree"
    if [ "$beside" = 1 ] && ! { mkdir -p "$app" && "$here/tools/beside-app.sh" start "$dir" "$app"; }; then
      "$here/tools/beside-app.sh" stop "$app" >/dev/null 2>&1
      [ -z "$saved" ] || rm -f "$saved"
      found=1
      continue
    fi
    pids=()
    for copy in $(seq 1 "$copies"); do
      run="$out/round$round/$tree/copy$copy"
      mkdir -p "$run/reports" "$run/tmp"
      # A HOME of its own: no font cache, no settings, as on a machine that never ran the app.
      home=$(mktemp -d "${TMPDIR:-/tmp}/pexaro-flake-home.XXXXXX")
      homes+=("$home")
      (
        cd "$run" || exit 1
        env -u DISPLAY -u XDG_RUNTIME_DIR HOME="$home" XDG_CACHE_HOME="$home/.cache" \
          XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
          LANG=pt_BR.UTF-8 LC_ALL=pt_BR.UTF-8 \
          PEXARO_TEST_WAIT_SCALE="${PEXARO_TEST_WAIT_SCALE:-3}" \
          ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=0}" \
          UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}" \
          PEXARO_REQUIRE_DISPLAY=1 PEXARO_TEST_JOBS="$per_copy" \
          PEXARO_TEST_CPU_LOG="$run/cpu.txt" PEXARO_TEST_REPORT_DIR="$run/reports" \
          TMPDIR="$run/tmp" PEXARO_WALK_OUTPUT_DIR="$run/walks" \
          "$here/tests/support/own_display.sh" ctest --test-dir "$dir" "${labels[@]}" -j "$per_copy" \
          --output-on-failure --output-junit "$run/junit.xml" ${ctest_args[@]+"${ctest_args[@]}"} \
          >"$run/ctest.log" 2>&1
        echo $? >"$run/rc"
      ) &
      pids+=($!)
    done
    for pid in "${pids[@]}"; do wait "$pid"; done
    if [ "$beside" = 1 ]; then
      "$here/tools/beside-app.sh" stop "$app" || found=1
      # Each test process keeps a home of its own: the one the suites started with (a student's
      # own, beside her app) stays as it was.
      for home in "${homes[@]}"; do
        left=$(find "$home" -mindepth 1 -printf '%P\n' | head -n 20)
        [ -z "$left" ] || { found=1; printf 'flake-hunt.sh: the suites wrote into their HOME:\n%s\n' "$left" >&2; }
      done
    fi
    if [ -n "$saved" ]; then
      cp "$saved" "$costs"
      rm -f "$saved"
    fi
    rm -rf "${homes[@]}"
    homes=()
  done
  if ! python3 "$here/tools/flake_hunt_report.py" "$out/round$round"; then
    found=1
  fi
done
echo "flake-hunt.sh: logs under $out"
exit "$found"
