#!/usr/bin/env bash
# Runs every fuzz target in DIR for SECONDS each, seeded from fuzz/corpus/<target>/,
# JOBS targets at a time (default: the number of cores).
set -euo pipefail
dir=$1
seconds=${2:-10}
jobs=${3:-$(nproc)}
here=$(cd "$(dirname "$0")" && pwd)
shopt -s nullglob

run_one() {
  local bin=$1 name work start seeds=() dict=()
  name=$(basename "$bin")
  work=$(mktemp -d)
  [ -d "$here/corpus/$name" ] && seeds=("$here/corpus/$name")
  [ -f "$here/dict/$name.dict" ] && dict=(-dict="$here/dict/$name.dict")
  echo "fuzz: $name for ${seconds}s"
  start=$SECONDS
  # Entropic scheduling spends most of a short run updating feature frequencies once the
  # corpus holds tens of thousands of features; plain scheduling runs the target far more often.
  # Crash files land in the scratch folder, never in the source tree.
  if ! "$bin" -max_total_time="$seconds" -seed=1 -entropic=0 -rss_limit_mb=2048 -timeout=10 \
      -print_final_stats=0 -artifact_prefix="$work/" "${dict[@]}" "$work" "${seeds[@]}" >"$work.log" 2>&1; then
    # One block per failure, so parallel runs do not interleave with it.
    local input
    {
      tail -n 60 "$work.log"
      # libFuzzer prints only inputs up to 256 bytes; a CI log must be enough to reproduce
      # (decode it with base64 -d into a file and run the target on that file).
      for input in "$work"/crash-* "$work"/timeout-* "$work"/oom-* "$work"/leak-*; do
        if [ "$(wc -c <"$input")" -lt 4096 ]; then
          echo "fuzz: $name input $(basename "$input") ($(wc -c <"$input") bytes), base64:"
          base64 -w 0 "$input"
          echo
        else
          echo "fuzz: $name input $input is $(wc -c <"$input") bytes, not printed"
        fi
      done
      echo "fuzz: $name failed"
    } >"$work.report"
    cat "$work.report"
    rm -f "$work.report"
    touch "$failed"
    return 1
  fi
  echo "fuzz: $name done in $((SECONDS - start))s"
  rm -rf "$work" "$work.log"
}

failed=$(mktemp -u)
for bin in "$dir"/*; do
  [ -x "$bin" ] && [ -f "$bin" ] || continue
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do
    wait -n || true
  done
  run_one "$bin" &
done
wait
if [ -e "$failed" ]; then
  rm -f "$failed"
  exit 1
fi
