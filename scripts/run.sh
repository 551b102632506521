#!/usr/bin/env bash
# Installs what is missing, builds VelkorII and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh run
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
scripts/refresh-autogen.sh build
cmake --build build
exec build/bin/VelkorII "$@"
