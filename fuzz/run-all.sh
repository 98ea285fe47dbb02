#!/usr/bin/env bash
# Runs every fuzz target in DIR for SECONDS each, seeded from fuzz/corpus/<target>/.
set -euo pipefail
dir=$1
seconds=${2:-10}
here=$(cd "$(dirname "$0")" && pwd)
shopt -s nullglob
for bin in "$dir"/*; do
  [ -x "$bin" ] && [ -f "$bin" ] || continue
  name=$(basename "$bin")
  work=$(mktemp -d)
  seeds=()
  [ -d "$here/corpus/$name" ] && seeds=("$here/corpus/$name")
  dict=()
  [ -f "$here/dict/$name.dict" ] && dict=(-dict="$here/dict/$name.dict")
  echo "fuzz: $name for ${seconds}s"
  # Entropic scheduling spends most of a short run updating feature frequencies once the
  # corpus holds tens of thousands of features; plain scheduling runs the target far more often.
  if ! "$bin" -max_total_time="$seconds" -seed=1 -entropic=0 -rss_limit_mb=2048 -timeout=10 \
      -print_final_stats=0 "${dict[@]}" "$work" "${seeds[@]}" >"$work.log" 2>&1; then
    tail -n 60 "$work.log"
    echo "fuzz: $name failed"
    exit 1
  fi
  rm -rf "$work" "$work.log"
done
