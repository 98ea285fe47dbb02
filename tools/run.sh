#!/usr/bin/env bash
# Starts the app from the release tree. The backend is PEXARO_BACKEND_URL from the environment
# when set (the app reads it too), otherwise the build's. When it is on loopback, the local
# development backend (pexaro-devbackend) is started first on its port, in the background, unless
# it already answers there; a backend this script started is stopped again when the app exits.
# Something else on that port is refused: the app would only get strange replies from it.
# Every run that uses a backend some run of this script started registers itself beside it: the
# backend stops when the last of them exits, not under a second window that still uses it.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
tree="${PEXARO_RUN_TREE:-$here/build/release}"
cache="$tree/CMakeCache.txt"

# Nothing to start before the build: say what to run first.
if [ ! -x "$tree/bin/pexaro" ]; then
  if [ -n "${PEXARO_RUN_TREE:-}" ]; then
    echo "PEXARO_RUN_TREE aponta para $tree, mas lá não há um Pexaro compilado ($tree/bin/pexaro)." >&2
    echo "Compile essa árvore (cmake --build \"$tree\") ou tire PEXARO_RUN_TREE para usar build/release." >&2
  else
    echo "O Pexaro ainda não foi compilado: falta $tree/bin/pexaro." >&2
    echo "Compile-o primeiro com 'bash tools/build.sh' (numa máquina nova, antes 'bash tools/setup.sh') e tente de novo." >&2
  fi
  exit 1
fi

cache_value() {
  [ -f "$cache" ] || return 0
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

# The users of a backend that this script started: run-<port>/users/<pid> for each run of the
# script that uses it, run-<port>/backend its pid; all under run-<port>/lock.
users=""
started=""
is_devbackend() {
  [ -n "$1" ] && kill -0 "$1" 2>/dev/null && tr '\0' ' ' <"/proc/$1/cmdline" 2>/dev/null | grep -q 'pexaro-devbackend'
}
leave() {
  [ -n "$users" ] || return 0
  flock 9
  rm -f "$users/$$"
  local f pid left=0
  for f in "$users"/*; do
    [ -e "$f" ] || continue
    pid=${f##*/}
    if kill -0 "$pid" 2>/dev/null; then left=$((left + 1)); else rm -f "$f"; fi
  done
  if [ "$left" = 0 ] && [ -f "$rundir/backend" ]; then
    pid=$(cat "$rundir/backend")
    if is_devbackend "$pid"; then
      kill "$pid" 2>/dev/null || true
      if [ "$pid" = "$started" ]; then
        wait "$pid" 2>/dev/null || true
      else
        for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
      fi
    fi
    rm -f "$rundir/backend"
  fi
  flock -u 9
  users=""
}
trap leave EXIT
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
  data="${XDG_DATA_HOME:-$HOME/.local/share}/pexaro-devbackend"
  # Its log holds the dev mails (codes and links): keep the folder to this user.
  folder_ok=1
  folder_failed=""
  why=$(mkdir -p "$data" 2>&1) || folder_failed=made
  if [ -z "$folder_failed" ]; then why=$(chmod 700 "$data" 2>&1) || folder_failed=restricted; fi
  [ -z "$folder_failed" ] || folder_ok=""
  rundir="$data/run-$port"
  if [ -n "$folder_ok" ] && mkdir -p "$rundir/users" 2>/dev/null && exec 9>>"$rundir/lock"; then
    flock 9
    users="$rundir/users"
  fi
  if listening; then
    # A dev backend that has just started may still be busy (its first seeds, a loaded
    # machine): silence is waited out; only a reply that is not its own names another program.
    reply=""
    for _ in $(seq 1 10); do
      reply=$(health_reply)
      [ -z "$reply" ] || break
    done
    if [ -z "$reply" ]; then
      [ -z "$users" ] || flock -u 9
      users=""
      echo "Um programa escuta em http://127.0.0.1:$port, mas não responde há 30 s." >&2
      echo "Se for um pexaro-devbackend travado, encerre-o; ou use outra porta:" >&2
      echo "  PEXARO_BACKEND_URL=http://127.0.0.1:$((port == 65535 ? 54322 : port + 1)) bash tools/run.sh" >&2
      exit 1
    fi
    if [[ "$reply" != *'"pexaro-devbackend"'* ]]; then
      [ -z "$users" ] || flock -u 9
      users=""
      echo "Outro programa (não o pexaro-devbackend) responde em http://127.0.0.1:$port." >&2
      echo "Feche esse programa ou use outra porta:" >&2
      echo "  PEXARO_BACKEND_URL=http://127.0.0.1:$((port == 65535 ? 54322 : port + 1)) bash tools/run.sh" >&2
      exit 1
    fi
    # Ours to stop only when a run of this script started it (its pid is noted beside it).
    if [ -n "$users" ]; then
      : >"$users/$$"
      flock -u 9
    fi
  else
    if [ "$folder_failed" = made ]; then
      echo "Não foi possível criar a pasta $data do pexaro-devbackend:" >&2
      echo "  ${why##*: }" >&2
      echo "Permita a gravação nesse local (ou aponte XDG_DATA_HOME para uma pasta gravável) e tente de novo." >&2
      exit 1
    fi
    if [ "$folder_failed" = restricted ]; then
      # The folder exists; what failed is keeping it to this user (its log holds the dev mails).
      echo "A pasta $data do pexaro-devbackend existe, mas não foi possível restringi-la ao seu usuário (chmod 700):" >&2
      echo "  ${why##*: }" >&2
      if [ ! -O "$data" ]; then
        echo "Ela pertence a outro usuário: torne-a sua (sudo chown -R $(id -un) '$data') ou aponte XDG_DATA_HOME para uma pasta sua e tente de novo." >&2
      else
        echo "Permita a gravação nesse local (ou aponte XDG_DATA_HOME para uma pasta gravável) e tente de novo." >&2
      fi
      exit 1
    fi
    if [ ! -x "$tree/bin/pexaro-devbackend" ]; then
      [ -z "$users" ] || flock -u 9
      users=""
      echo "Falta o pexaro-devbackend em $tree/bin: compile-o com 'bash tools/build.sh' e tente de novo." >&2
      exit 1
    fi
    log="$data/devbackend.log"
    args=(--port "$port" --db "$data/dev.sqlite3" --key "$key")
    logged=$(stat -c %s "$log" 2>/dev/null || echo 0)
    "$tree/bin/pexaro-devbackend" "${args[@]}" >>"$log" 2>&1 9>&- &
    started=$!
    # Wait briefly until it listens, so the app's first requests find it.
    for _ in $(seq 1 50); do
      if listening; then break; fi
      if ! kill -0 "$started" 2>/dev/null; then
        wait "$started" 2>/dev/null || true
        started=""
        [ -z "$users" ] || flock -u 9
        users=""
        # Its own words, from the log; a log that could not be written (a full disk) has none,
        # so it is asked again with its words kept here.
        reason=""
        if [ -f "$log" ]; then
          reason=$(tail -c +"$((logged + 1))" "$log" 2>/dev/null | grep 'pexaro-devbackend:' | tail -n 1 || true)
        fi
        if [ -z "$reason" ]; then
          # Its own line: a sanitized build may print its report after it.
          reason=$(timeout 10 "$tree/bin/pexaro-devbackend" "${args[@]}" 2>&1 >/dev/null </dev/null 9>&- |
            grep 'pexaro-devbackend:' | tail -n 1 || true)
        fi
        echo "O pexaro-devbackend não iniciou (log: $log):" >&2
        reason=${reason#pexaro-devbackend: }
        if [ -n "$reason" ]; then echo "  ${reason#não iniciou: }" >&2; fi
        exit 1
      fi
      sleep 0.1
    done
    if [ -n "$users" ]; then
      # Its notes, which the last run to leave reads to stop it; one that cannot be written (a
      # disk that filled up after the database opened) stops it again now, or it would outlive us.
      if ! why=$({ echo "$started" >"$rundir/backend" && : >"$users/$$"; } 2>&1); then
        kill "$started" 2>/dev/null || true
        wait "$started" 2>/dev/null || true
        started=""
        rm -f "$rundir/backend" "$users/$$"
        flock -u 9
        users=""
        free_kb=$(df -Pk "$rundir" 2>/dev/null | awk 'NR == 2 { print $4 }')
        if [ -n "$free_kb" ] && [ "$free_kb" -lt 1024 ]; then
          echo "O disco da pasta $data do pexaro-devbackend está cheio: não há espaço para as suas anotações em $rundir." >&2
          echo "Libere espaço nesse disco e tente de novo." >&2
        else
          echo "Não foi possível gravar as anotações do pexaro-devbackend em $rundir:" >&2
          echo "  ${why##*: }" >&2
          echo "Permita a gravação nesse local (ou aponte XDG_DATA_HOME para uma pasta gravável) e tente de novo." >&2
        fi
        exit 1
      fi
      flock -u 9
    fi
    echo "pexaro-devbackend em http://127.0.0.1:$port (log: $log)"
  fi
fi

# The user's own locale (LANG, LC_*) reaches the app untouched.
status=0
"$tree/bin/pexaro" "$@" 9>&- || status=$?
exit "$status"
