#!/usr/bin/env bash
# Refreshes tests/ctest_costs.txt, the suite times a fresh test tree starts from (tools/run-tests.sh
# hands them to CTest, which then starts the longest suites first), from the timings CTest kept in
# a test tree after a full run. Usage: tools/update-test-costs.sh [build-dir]  (default build/test)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$here/build/test"}
data="$build/Testing/Temporary/CTestCostData.txt"
if [ ! -s "$data" ]; then
  echo "update-test-costs.sh: no $data yet; run tools/run-tests.sh first" >&2
  exit 1
fi
# CTest's own format, "<name> <runs> <average seconds>", one run each; the list of failed tests
# after "---" stays out. A suite that failed this time (no runs) keeps its committed time; a
# suite the tree no longer has is dropped.
out="$here/tests/ctest_costs.txt"
old=$(mktemp)
trap 'rm -f "$old"' EXIT
[ -f "$out" ] && cp "$out" "$old"
LC_ALL=C awk 'FILENAME == ARGV[1] { before[$1] = $3; next }
  /^---/ { exit }
  $2 > 0 { printf "%s 1 %.1f\n", $1, $3; next }
  $1 in before { printf "%s 1 %s\n", $1, before[$1] }' "$old" "$data" |
  LC_ALL=C sort >"$out"
echo "update-test-costs.sh: $(wc -l <"$out") suites in $out"
