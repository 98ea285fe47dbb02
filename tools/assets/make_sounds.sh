#!/usr/bin/env bash
# Synthesises the six sound effects into assets/sounds/effects (Debian packages sox and
# libsox-fmt-mp3). Every effect is built from short sine/triangle notes with soft attacks and
# exponential releases, mixed mono at 44.1 kHz and encoded as 64 kb/s MP3.
set -euo pipefail
cd "$(dirname "$0")/../.."
out=assets/sounds/effects
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out"

# note FILE SECONDS WAVE FREQ [VOLUME]: one plucked note with a quick fade in and a long fade out.
note() {
  local file=$1 len=$2 wave=$3 freq=$4 vol=${5:-0.5}
  sox -n -r 44100 -c 1 "$tmp/$file" synth "$len" "$wave" "$freq" synth "$len" sine mix "$(awk "BEGIN{print $freq*2}")" \
    vol "$vol" fade q 0.005 "$len" "$(awk "BEGIN{print $len*0.8}")"
}
# seq OUT START... : lays notes out at start offsets (seconds) and mixes them.
place() {
  local outfile=$1 file=$2 at=$3
  sox "$tmp/$file" "$tmp/$outfile" pad "$at" 0
}
mixdown() {
  local target=$1
  shift
  local files=()
  for f in "$@"; do files+=("$tmp/$f"); done
  if [ ${#files[@]} -gt 1 ]; then
    sox -m "${files[@]}" "$tmp/mix.wav" norm -3
  else
    sox "${files[0]}" "$tmp/mix.wav" norm -3
  fi
  sox "$tmp/mix.wav" -C 64 "$target" reverb 18 50 40 gain -n -3
}

# success: a bright rising major third, G5 then B5 over a soft D6.
note s1.wav 0.18 triangle 783.99 0.6
note s2.wav 0.42 triangle 987.77 0.6
note s3.wav 0.42 sine 1174.66 0.25
place p1.wav s1.wav 0
place p2.wav s2.wav 0.09
place p3.wav s3.wav 0.09
mixdown "$out/success.mp3" p1.wav p2.wav p3.wav

# error: two low falling notes, E4 then C4, muted with a low-pass.
note e1.wav 0.16 triangle 329.63 0.6
note e2.wav 0.34 triangle 261.63 0.6
place q1.wav e1.wav 0
place q2.wav e2.wav 0.13
sox -m "$tmp/q1.wav" "$tmp/q2.wav" "$tmp/err.wav" lowpass 1800 norm -3
sox "$tmp/err.wav" -C 64 "$out/error.mp3" gain -n -4

# xp-winner: a coin-like arpeggio E6 G6 C7 with a sparkle on top.
note x1.wav 0.12 sine 1318.51 0.5
note x2.wav 0.12 sine 1567.98 0.5
note x3.wav 0.40 sine 2093.00 0.5
note x4.wav 0.30 sine 3135.96 0.15
place r1.wav x1.wav 0
place r2.wav x2.wav 0.07
place r3.wav x3.wav 0.14
place r4.wav x4.wav 0.18
mixdown "$out/xp-winner.mp3" r1.wav r2.wav r3.wav r4.wav

# countdown: one short wooden tick at A5.
note c1.wav 0.14 sine 880 0.7
sox "$tmp/c1.wav" -C 64 "$out/countdown.mp3" highpass 300 norm -4

# triumph: a fanfare C5 E5 G5, then a held C major chord an octave up.
note t1.wav 0.16 triangle 523.25 0.5
note t2.wav 0.16 triangle 659.25 0.5
note t3.wav 0.20 triangle 783.99 0.5
note t4.wav 1.10 triangle 1046.50 0.45
note t5.wav 1.10 sine 1318.51 0.3
note t6.wav 1.10 sine 1567.98 0.3
place u1.wav t1.wav 0
place u2.wav t2.wav 0.13
place u3.wav t3.wav 0.26
place u4.wav t4.wav 0.42
place u5.wav t5.wav 0.42
place u6.wav t6.wav 0.42
mixdown "$out/triumph.mp3" u1.wav u2.wav u3.wav u4.wav u5.wav u6.wav

# level_up: a quick rising run C5 D5 E5 G5 C6 E6 and a shimmering G6.
i=0
files=()
for f in 523.25 587.33 659.25 783.99 1046.50 1318.51; do
  note l$i.wav 0.22 sine "$f" 0.5
  place v$i.wav l$i.wav "$(awk "BEGIN{print $i*0.07}")"
  files+=(v$i.wav)
  i=$((i + 1))
done
note l9.wav 0.9 sine 1567.98 0.35
place v9.wav l9.wav 0.42
files+=(v9.wav)
mixdown "$out/level_up.mp3" "${files[@]}"

ls -l "$out"
