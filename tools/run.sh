#!/usr/bin/env bash
# Starts the app from the release tree. When the build points at a loopback backend, the local
# development backend (pexaro-devbackend) is started first, in the background, unless something
# already answers on its port.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
tree="$here/build/release"
cache="$tree/CMakeCache.txt"

cache_value() {
  sed -n "s/^$1:[A-Z]*=//p" "$cache" 2>/dev/null | head -n 1
}

backend_url=$(cache_value PEXARO_BACKEND_URL)
backend_url=${backend_url:-http://127.0.0.1:54321}
if [[ "$backend_url" =~ ^http://(127\.0\.0\.1|localhost):([0-9]+)/?$ ]]; then
  port="${BASH_REMATCH[2]}"
  if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
    data="${XDG_DATA_HOME:-$HOME/.local/share}/pexaro-devbackend"
    # Its log holds the dev mails (codes and links): keep the folder to this user.
    mkdir -p "$data" && chmod 700 "$data"
    key=$(cache_value PEXARO_PUBLISHABLE_KEY)
    args=(--port "$port" --db "$data/dev.sqlite3")
    if [ -n "$key" ]; then args+=(--key "$key"); fi
    nohup "$tree/bin/pexaro-devbackend" "${args[@]}" >>"$data/devbackend.log" 2>&1 &
    # Wait briefly until it listens, so the app's first requests find it.
    for _ in $(seq 1 50); do
      if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then break; fi
      sleep 0.1
    done
    echo "pexaro-devbackend em http://127.0.0.1:$port (log: $data/devbackend.log)"
  fi
fi

# The user's own locale (LANG, LC_*) reaches the app untouched.
exec "$tree/bin/pexaro" "$@"
