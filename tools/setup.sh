#!/usr/bin/env bash
# Installs every Debian package Pexaro needs to build, run and test.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
sudo_cmd=""
if [ "$(id -u)" -ne 0 ]; then sudo_cmd="sudo"; fi
mapfile -t pkgs < <(grep -v '^\s*#' "$here/.ci/packages.txt" | grep -v '^\s*$')
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# Node (npm assets: fonts, test corpora) comes from Debian only when the machine has none.
command -v node >/dev/null 2>&1 || missing+=(nodejs)
command -v npm >/dev/null 2>&1 || missing+=(npm)
# The students' locale, under which the tests run: locale-gen comes with "locales".
dpkg-query -W -f='${Status}' locales 2>/dev/null | grep -q "install ok installed" || missing+=(locales)
if [ ${#missing[@]} -gt 0 ]; then
  $sudo_cmd apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y --no-install-recommends "${missing[@]}"
fi

# Generate pt_BR.UTF-8 once (a fresh Debian has no locale besides C and POSIX).
if ! locale -a 2>/dev/null | grep -qix 'pt_BR\.utf-\?8'; then
  if grep -q '^#\s*pt_BR\.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
    $sudo_cmd sed -i 's/^#\s*\(pt_BR\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  elif ! grep -q '^pt_BR\.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
    echo 'pt_BR.UTF-8 UTF-8' | $sudo_cmd tee -a /etc/locale.gen >/dev/null
  fi
  $sudo_cmd locale-gen
fi
