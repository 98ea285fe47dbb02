#!/usr/bin/env bash
# A developer's running app, for the test suites to run beside (tools/flake-hunt.sh --beside-app):
# the dev backend on the build's own address (127.0.0.1:54321 unless the tree was configured
# otherwise) and the tree's `pexaro` on it, signed in as the demo student, as `bash tools/run.sh`
# leaves them open.
#
#   tools/beside-app.sh start TREE DIR   starts both, waits until the app has signed in and the
#                                        backend's database is still, and keeps its snapshot
#   tools/beside-app.sh stop DIR         snapshots the database again, stops both; exits 1 when
#                                        a row changed meanwhile (listed) or the app had ended
#
# The snapshots are SQLite's online backup of the running server's database, compared byte for
# byte (a restart of the server rewrites pages of its file without changing a row, so the file
# is not compared across one). DIR keeps the logs, the app's home and the snapshots.
set -uo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)

# The database's consistent copy while the server runs: snapshot DB OUT
snapshot() {
  python3 - "$1" "$2" <<'EOF'
import sqlite3, sys
src = sqlite3.connect("file:" + sys.argv[1] + "?mode=ro", uri=True)
dst = sqlite3.connect(sys.argv[2])
src.backup(dst)
dst.close()
src.close()
EOF
}

# Every row as SQL, for the report of what changed: dump DB OUT
dump() {
  python3 -c 'import sqlite3, sys
open(sys.argv[2], "w").write("\n".join(sqlite3.connect(sys.argv[1]).iterdump()) + "\n")' "$1" "$2"
}

answers() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

# Stops a process this script started (by another call, so not its child): end PID
end() {
  kill "$1" 2>/dev/null || return 0
  for _ in $(seq 1 150); do
    [ -r "/proc/$1/stat" ] || return 0
    [ "$(cut -d' ' -f3 "/proc/$1/stat")" != Z ] || return 0
    sleep 0.2
  done
  kill -9 "$1" 2>/dev/null
}

start() {
  local tree dir cache url port key app_id
  tree=$(cd "$1" && pwd) || return 1
  dir=$(cd "$2" && pwd) || return 1
  cache="$tree/CMakeCache.txt"
  value() { sed -n "s/^$1:[A-Z]*=//p" "$cache" 2>/dev/null | head -n 1; }
  url=$(value PEXARO_BACKEND_URL)
  url=${url:-http://127.0.0.1:54321}
  port=${url##*:}
  port=${port%%/*}
  key=$(value PEXARO_PUBLISHABLE_KEY)
  key=${key:-dev-publishable-key}
  app_id=$(value PEXARO_APP_ID)
  app_id=${app_id:-br.com.pexaro.app}
  if [[ "$url" != http://127.0.0.1:* ]] || ! [[ "$port" =~ ^[0-9]+$ ]]; then
    echo "beside-app.sh: the tree's backend ($url) is not a loopback address of this machine" >&2
    return 1
  fi
  if answers "$port"; then
    echo "beside-app.sh: a program already listens on 127.0.0.1:$port; stop it first (a" >&2
    echo "developer's tools/run.sh, or another run of this script)" >&2
    return 1
  fi
  mkdir -p "$dir/home/data/$app_id" "$dir/home/config" "$dir/home/cache"
  echo "$port" >"$dir/port"
  # A long access lifetime: a refreshed token is a write of the app's own, not of the tests.
  "$tree/bin/pexaro-devbackend" --port "$port" --db "$dir/dev.sqlite3" --key "$key" \
    --access-ttl 86400 >"$dir/devbackend.log" 2>&1 &
  echo $! >"$dir/devbackend.pid"
  for _ in $(seq 1 600); do
    answers "$port" && break
    kill -0 "$(cat "$dir/devbackend.pid")" 2>/dev/null || break
    sleep 0.2
  done
  if ! answers "$port"; then
    echo "beside-app.sh: the dev backend did not start (log: $dir/devbackend.log)" >&2
    return 1
  fi
  # Signed in as a student does once, the session kept where the app keeps it.
  if ! python3 - "$port" "$key" "$dir/home/data/$app_id/preferences.json" <<'EOF'; then
import json, sys, urllib.request
port, key, prefs = sys.argv[1], sys.argv[2], sys.argv[3]
request = urllib.request.Request(
    f"http://127.0.0.1:{port}/auth/v1/token?grant_type=password",
    data=json.dumps({"email": "aluna@pexaro.dev", "password": "pexaro123"}).encode(),
    headers={"apikey": key, "Content-Type": "application/json"})
session = json.load(urllib.request.urlopen(request, timeout=60))
with open(prefs, "w") as f:
    json.dump({"presentation_seen": True, "sb-127-auth-token": json.dumps(session)}, f)
EOF
    echo "beside-app.sh: the demo student could not sign in (log: $dir/devbackend.log)" >&2
    return 1
  fi
  (
    cd "$dir" || exit 1
    exec env -u PEXARO_BACKEND_URL HOME="$dir/home" XDG_DATA_HOME="$dir/home/data" \
      XDG_CONFIG_HOME="$dir/home/config" XDG_CACHE_HOME="$dir/home/cache" \
      PEXARO_DEBUG=1 NO_AT_BRIDGE=1 GSETTINGS_BACKEND=memory \
      ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=0}" \
      LANG=pt_BR.UTF-8 LC_ALL=pt_BR.UTF-8 \
      "$here/tests/support/own_display.sh" "$tree/bin/pexaro"
  ) >"$dir/app.log" 2>&1 &
  echo $! >"$dir/app.pid"
  local signed=""
  for _ in $(seq 1 600); do
    if grep -q "logado=true" "$dir/app.log" 2>/dev/null; then
      signed=1
      break
    fi
    kill -0 "$(cat "$dir/app.pid")" 2>/dev/null || break
    sleep 0.2
  done
  if [ -z "$signed" ]; then
    echo "beside-app.sh: the app did not start signed in (log: $dir/app.log)" >&2
    return 1
  fi
  # What the app writes as it opens (the day's streak, its profile) is done before the tests.
  snapshot "$dir/dev.sqlite3" "$dir/settle.sqlite3"
  for _ in $(seq 1 60); do
    sleep 5
    snapshot "$dir/dev.sqlite3" "$dir/before.sqlite3"
    cmp -s "$dir/settle.sqlite3" "$dir/before.sqlite3" && break
    mv "$dir/before.sqlite3" "$dir/settle.sqlite3"
  done
  rm -f "$dir/settle.sqlite3"
  echo "beside-app.sh: the app runs signed in beside the tests on 127.0.0.1:$port (logs in $dir)"
}

stop() {
  local dir=$1 rc=0 pid
  if [ -s "$dir/devbackend.pid" ] && answers "$(cat "$dir/port")"; then
    snapshot "$dir/dev.sqlite3" "$dir/after.sqlite3"
  fi
  if [ -s "$dir/app.pid" ]; then
    pid=$(cat "$dir/app.pid")
    if ! kill -0 "$pid" 2>/dev/null; then
      echo "beside-app.sh: the app beside the tests ended during the run (log: $dir/app.log)" >&2
      rc=1
    fi
    end "$pid"
  fi
  [ ! -s "$dir/devbackend.pid" ] || end "$(cat "$dir/devbackend.pid")"
  if [ ! -f "$dir/before.sqlite3" ] || [ ! -f "$dir/after.sqlite3" ]; then
    echo "beside-app.sh: no snapshot of the backend's database to compare (logs in $dir)" >&2
    return 1
  fi
  if cmp -s "$dir/before.sqlite3" "$dir/after.sqlite3"; then
    echo "beside-app.sh: the backend's database on 127.0.0.1:$(cat "$dir/port") is unchanged" \
      "($(sha256sum <"$dir/after.sqlite3" | cut -c1-16))"
  else
    dump "$dir/before.sqlite3" "$dir/before.sql"
    dump "$dir/after.sqlite3" "$dir/after.sql"
    echo "beside-app.sh: the tests changed the database of the backend beside them" \
      "(127.0.0.1:$(cat "$dir/port")); rows before (-) and after (+):" >&2
    diff "$dir/before.sql" "$dir/after.sql" | grep '^[<>]' | sed 's/^</-/; s/^>/+/' | head -n 60 >&2
    rc=1
  fi
  return "$rc"
}

case "${1:-}" in
  start) [ $# -eq 3 ] && start "$2" "$3" ;;
  stop) [ $# -eq 2 ] && stop "$2" ;;
  *)
    echo "usage: tools/beside-app.sh start TREE DIR | stop DIR" >&2
    exit 2
    ;;
esac
