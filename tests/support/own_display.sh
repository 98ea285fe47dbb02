#!/usr/bin/env bash
# Runs a command on an X server of its own: own_display.sh COMMAND [ARGS...]
# The whole-app walks drive their windows as a user would (pointer, keyboard focus, clipboard);
# on the display the other tests share, a window of a test running beside them can take the
# focus or the pointer in the middle of a walk. Xvfb picks a free display itself (-displayfd), so
# suites started at the same moment never race for a number.
set -uo pipefail
if ! command -v Xvfb >/dev/null 2>&1; then
  # Under tools/run-tests.sh or CI a suite that finds no display fails: it must not pass unrun.
  if [ -z "${DISPLAY:-}" ] && { [ -n "${PEXARO_REQUIRE_DISPLAY:-}" ] || [ "${CI:-}" = true ]; }; then
    echo "own_display.sh: Xvfb is not installed and DISPLAY is unset, so '$1' has no X server." >&2
    echo "Install Xvfb with 'bash tools/setup.sh' (or 'sudo apt-get install xvfb')." >&2
    exit 1
  fi
  exec "$@"  # no Xvfb: the display the caller gave (or none)
fi
dir=$(mktemp -d)
mkfifo "$dir/ready"
# The server draws for every client: on a busy machine it goes ahead of them (where allowed),
# or each client's round trips wait behind every other process.
prio=()
[ "$(id -u)" = 0 ] && prio=(nice -n -5)
${prio[@]+"${prio[@]}"} Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$dir/ready" >"$dir/xvfb.log" 2>&1 &
server=$!
number=""
read -r -t 60 number <"$dir/ready" || true
if [ -z "$number" ]; then
  echo "own_display.sh: Xvfb did not start:" >&2
  cat "$dir/xvfb.log" >&2
  kill "$server" 2>/dev/null
  rm -rf "$dir"
  exit 1
fi
stop() {
  kill "$server" 2>/dev/null
  wait "$server" 2>/dev/null
  rm -rf "$dir"
}
# A time-out of the test (SIGTERM) ends the command and still takes the server down.
child=""
trap '[ -n "$child" ] && kill "$child" 2>/dev/null; stop; exit 143' TERM INT
DISPLAY=":$number" "$@" &
child=$!
wait "$child"
rc=$?
stop
exit "$rc"
