#!/usr/bin/env bash
# Runs one test suite and appends its CPU and wall time to a log: cpu_time.sh LOG NAME COMMAND...
# Each line is "NAME CPU_SECONDS WALL_SECONDS EXIT_CODE". The CPU time is that of every process
# the suite waited for (the test, its dev backends, apps and X servers), the steadier figure on a
# shared machine. A time-out's SIGTERM is passed on to the command (own_display.sh then still
# stops its X server); a SIGKILL, which reaches only this shell, takes the command with it.
# With PEXARO_TEST_REPORT_DIR set, the suite also writes GoogleTest's XML report there (one file
# per suite), from which tools/run-tests.sh counts the cases that ran, failed and were skipped.
set -uo pipefail
log=$1
name=$2
shift 2
if [ -n "${PEXARO_TEST_REPORT_DIR:-}" ]; then
  export GTEST_OUTPUT="xml:$PEXARO_TEST_REPORT_DIR/${name//[^A-Za-z0-9_.-]/_}.xml"
fi
start=${EPOCHREALTIME/,/.}
child=""
trap '[ -n "$child" ] && kill -TERM "$child" 2>/dev/null' TERM INT
if command -v setpriv >/dev/null 2>&1; then
  setpriv --pdeathsig KILL -- "$@" &
else
  "$@" &
fi
child=$!
wait "$child"
rc=$?
# A signal ends `wait` early: wait on until the command itself has ended.
while kill -0 "$child" 2>/dev/null; do
  wait "$child"
  rc=$?
done
end=${EPOCHREALTIME/,/.}
# `times` must run in this shell (not in a pipe's subshell) to see its children.
times_file=$(mktemp)
times >"$times_file"
cpu=$(tail -n 1 "$times_file" | tr ',' '.' |
  LC_ALL=C awk '{gsub(/s/, ""); split($1, u, "m"); split($2, k, "m"); printf "%.2f", u[1] * 60 + u[2] + k[1] * 60 + k[2]}')
rm -f "$times_file"
LC_ALL=C awk -v n="$name" -v c="$cpu" -v s="$start" -v e="$end" -v r="$rc" \
  'BEGIN { printf "%s %s %.2f %d\n", n, c, e - s, r }' >>"$log"
exit "$rc"
