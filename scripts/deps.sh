#!/usr/bin/env bash
# Installs the Debian packages VelkorII needs, only those that are missing.
# Usage: scripts/deps.sh run|test
set -euo pipefail

run_pkgs=(build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-private-dev qt6-svg-dev libqt6sql6-odbc libgl-dev
  unixodbc unixodbc-dev libsqliteodbc odbc-postgresql libxcb1-dev
  libsodium-dev fonts-dejavu-core)
test_pkgs=(libgtest-dev libbenchmark-dev libsqlite3-dev postgresql xvfb xauth openbox x11-utils libxcb-xtest0-dev imagemagick clang-14
  libclang-rt-14-dev)

pkgs=("${run_pkgs[@]}")
[ "${1:-run}" = test ] && pkgs+=("${test_pkgs[@]}")

missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
