#!/usr/bin/env bash
# Starts the app from the release tree. When the build points at a loopback backend, the local
# development backend (pexaro-devbackend) is started first, in the background, unless it already
# answers on its port; a backend this script started is stopped again when the app exits.
# Something else on that port is refused: the app would only get strange replies from it.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
tree="${PEXARO_RUN_TREE:-$here/build/release}"
cache="$tree/CMakeCache.txt"

cache_value() {
  sed -n "s/^$1:[A-Z]*=//p" "$cache" 2>/dev/null | head -n 1
}

# The reply of the dev backend's health route on the port, or nothing when none comes.
health_reply() {
  local reply
  reply=$(
    exec 3<>"/dev/tcp/127.0.0.1/$port" || exit 1
    printf 'GET /auth/v1/health HTTP/1.1\r\nHost: 127.0.0.1:%s\r\napikey: %s\r\nConnection: close\r\n\r\n' \
      "$port" "$key" >&3
    timeout 3 cat <&3
  ) 2>/dev/null || true
  printf '%s' "$reply"
}

listening() {
  (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null
}

started=""
stop_started() {
  if [ -n "$started" ]; then
    kill "$started" 2>/dev/null || true
    wait "$started" 2>/dev/null || true
    started=""
  fi
}
trap stop_started EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

backend_url=$(cache_value PEXARO_BACKEND_URL)
backend_url=${backend_url:-http://127.0.0.1:54321}
if [[ "$backend_url" =~ ^http://(127\.0\.0\.1|localhost):([0-9]+)/?$ ]]; then
  port="${BASH_REMATCH[2]}"
  key=$(cache_value PEXARO_PUBLISHABLE_KEY)
  key=${key:-dev-publishable-key}
  if listening; then
    if [[ "$(health_reply)" != *'"pexaro-devbackend"'* ]]; then
      echo "Outro programa (não o pexaro-devbackend) responde em http://127.0.0.1:$port." >&2
      echo "Feche esse programa ou configure outra porta em PEXARO_BACKEND_URL." >&2
      exit 1
    fi
  else
    data="${XDG_DATA_HOME:-$HOME/.local/share}/pexaro-devbackend"
    # Its log holds the dev mails (codes and links): keep the folder to this user.
    mkdir -p "$data" && chmod 700 "$data"
    args=(--port "$port" --db "$data/dev.sqlite3" --key "$key")
    "$tree/bin/pexaro-devbackend" "${args[@]}" >>"$data/devbackend.log" 2>&1 &
    started=$!
    # Wait briefly until it listens, so the app's first requests find it.
    for _ in $(seq 1 50); do
      if listening; then break; fi
      if ! kill -0 "$started" 2>/dev/null; then
        started=""
        echo "O pexaro-devbackend não iniciou; veja $data/devbackend.log" >&2
        exit 1
      fi
      sleep 0.1
    done
    echo "pexaro-devbackend em http://127.0.0.1:$port (log: $data/devbackend.log)"
  fi
fi

# The user's own locale (LANG, LC_*) reaches the app untouched.
status=0
"$tree/bin/pexaro" "$@" || status=$?
exit "$status"
