#!/usr/bin/env bash
# ccache_launch.sh CCACHE BASEDIR COMPILER ARGS...: the compiler through ccache, so that a
# checkout at another path (a fresh clone for CI) reuses what an earlier one compiled.
# ccache makes the paths under BASEDIR in a command line relative, but not those CMake hands
# clang after -Xclang for a precompiled header (-include, -include-pch): every file that uses one
# missed. Those are made relative here too. A precompiled header itself holds its absolute paths,
# so it is built in each checkout (its command keeps them); the files that use it hash its
# ".sum" (ccache's pch_external_checksum), written here from its command and the content of
# every header it read, in place of its bytes.
ccache=$1
export CCACHE_BASEDIR=$2
shift 2
export CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
export CCACHE_PCH_EXTSUM=1
emit_pch=0
for a in "$@"; do
  [ "$a" = -emit-pch ] && emit_pch=1
done
if [ "$emit_pch" = 0 ]; then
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
fi

"$ccache" "$@" || exit
out=
dep=
prev=
for a in "$@"; do
  [ "$prev" = -o ] && out=$a
  [ "$prev" = -MF ] && dep=$a
  prev=$a
done
[ -n "$out" ] || exit 0
sum="$out.sum"
if [ -z "$dep" ] || [ ! -r "$dep" ]; then
  rm -f "$sum"  # without it ccache hashes the header's bytes: a miss elsewhere, never wrong
  exit 0
fi
{
  printf '%s\n' "$@" | sed -e "s|$PWD|<build>|g" -e "s|$CCACHE_BASEDIR|<source>|g"
  # The depfile: "target: dep dep \" lines; each header's content, in order, without its path.
  mapfile -t deps < <(sed -e 's/\\$//' -e 's/^[^:]*: *//' "$dep" | tr ' ' '\n' | sed '/^$/d')
  sha256sum -- "${deps[@]}" | cut -d' ' -f1
} >"$sum.tmp" && mv -f "$sum.tmp" "$sum"
