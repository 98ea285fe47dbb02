#!/usr/bin/env bash
# Checks every tracked C and C++ file against the repository's .clang-format, so that a
# contributor who formats the file she touches gets only her own changes. Lists the files that
# differ and the command that mends them; exits 1 when there is any.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
format=${CLANG_FORMAT:-clang-format}
if ! command -v "$format" >/dev/null 2>&1; then
  echo "check-format.sh: $format is missing; install it with 'bash tools/setup.sh'" \
    "(or 'sudo apt-get install clang-format')" >&2
  exit 1
fi
list() {
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -z -- '*.c' '*.cc' '*.cpp' '*.h' '*.hpp'
  else
    find . -path ./build -prune -o -type f \( -name '*.c' -o -name '*.cc' -o -name '*.cpp' \
      -o -name '*.h' -o -name '*.hpp' \) -print0
  fi
}
# One short line per file that differs (whole lines, so parallel checks never mix their output).
bad=$(list | xargs -0 -r -n 40 -P "$(nproc)" sh -c \
  'for f; do "$0" --dry-run -Werror "$f" >/dev/null 2>&1 || echo "$f"; done' "$format" | sort -u)
if [ -n "$bad" ]; then
  count=$(printf '%s\n' "$bad" | wc -l)
  echo "check-format.sh: $count files are not in the repository's .clang-format ($("$format" --version)):" >&2
  printf '%s\n' "$bad" | head -n 40 | sed 's/^/  /' >&2
  [ "$count" -le 40 ] || echo "  … and $((count - 40)) more" >&2
  echo "Format them with 'clang-format -i <file>' (your own changes only: 'git clang-format')." >&2
  exit 1
fi
echo "check-format.sh: every C and C++ file is in the repository's format"
