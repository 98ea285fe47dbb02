#!/usr/bin/env bash
# ccache_launch.sh CCACHE BASEDIR COMPILER ARGS...: the compiler through ccache, with the paths
# CMake hands clang after -Xclang (its precompiled headers: -include, -include-pch) made
# relative to the build folder the command runs in. ccache makes the other paths under BASEDIR
# relative itself, but not those, so every file that uses a precompiled header missed the cache
# in a fresh clone at another path: nearly all of a clean-clone build.
ccache=$1
export CCACHE_BASEDIR=$2
shift 2
export CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
args=()
prev=
for a in "$@"; do
  if [ "$prev" = -Xclang ] && [ "${a#"$PWD"/}" != "$a" ]; then
    a=${a#"$PWD"/}
  fi
  args+=("$a")
  prev=$a
done
exec "$ccache" "${args[@]}"
