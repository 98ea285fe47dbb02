#!/usr/bin/env bash
# Starts the app from the release tree. The backend is PEXARO_BACKEND_URL from the environment
# when set (the app reads it too), otherwise the build's. When it is on loopback, the local
# development backend (pexaro-devbackend) is started first on its port, in the background, unless
# it already answers there; a backend this script started is stopped again when the app exits.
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

backend_url=${PEXARO_BACKEND_URL:-}
if [ -z "$backend_url" ]; then
  backend_url=$(cache_value PEXARO_BACKEND_URL)
  backend_url=${backend_url:-http://127.0.0.1:54321}
fi
# Set for this run: the app takes the same address.
if [ -n "${PEXARO_BACKEND_URL:-}" ]; then export PEXARO_BACKEND_URL; fi
if [[ "$backend_url" =~ ^http://(127\.0\.0\.1|localhost):([0-9]+)/?$ ]]; then
  port="${BASH_REMATCH[2]}"
  key=$(cache_value PEXARO_PUBLISHABLE_KEY)
  key=${key:-dev-publishable-key}
  if listening; then
    if [[ "$(health_reply)" != *'"pexaro-devbackend"'* ]]; then
      echo "Outro programa (não o pexaro-devbackend) responde em http://127.0.0.1:$port." >&2
      echo "Feche esse programa ou use outra porta:" >&2
      echo "  PEXARO_BACKEND_URL=http://127.0.0.1:$((port == 65535 ? 54322 : port + 1)) bash tools/run.sh" >&2
      exit 1
    fi
  else
    data="${XDG_DATA_HOME:-$HOME/.local/share}/pexaro-devbackend"
    # Its log holds the dev mails (codes and links): keep the folder to this user.
    if ! why=$(mkdir -p "$data" 2>&1 && chmod 700 "$data" 2>&1); then
      echo "Não foi possível criar a pasta $data do pexaro-devbackend:" >&2
      echo "  ${why##*: }" >&2
      echo "Permita a gravação nesse local (ou aponte XDG_DATA_HOME para uma pasta gravável) e tente de novo." >&2
      exit 1
    fi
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
