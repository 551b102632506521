#!/usr/bin/env bash
# Installs what is missing, builds the benchmarks (Release, in build-bench)
# and runs them: the repository cases against SQLite and a throwaway
# PostgreSQL cluster that lives only as long as this script. Prints per case
# the time, its floor, their ratio and the growth from 10 to 1,000 nodes.
# Extra arguments go to every benchmark program (e.g. --benchmark_filter=...).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELKOR_BENCHMARKS=ON >/dev/null
scripts/refresh-autogen.sh build-bench
cmake --build build-bench

pg_dir=$(mktemp -d /tmp/velkor-pg-XXXXXX)
out=$(mktemp -d /tmp/velkor-bench-XXXXXX)
cluster="$PWD/scripts/pg-test-cluster.sh"
trap '"$cluster" stop "$pg_dir"' EXIT
"$cluster" start "$pg_dir"
# shellcheck disable=SC1091
source "$pg_dir/env"

export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
echo "Load before the run: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
# Every benchmark program the build made, so a new one needs no line here.
for exe in build-bench/bin/bench_*; do
  b=${exe##*/bench_}
  # Keys go through a real X server: below.
  [ "$b" = keys ] && continue
  "$exe" --benchmark_out="$out/$b.json" --benchmark_out_format=json "$@"
done
# Keys typed through a real X server under a window manager, as on a desktop.
if [ -x build-bench/bin/bench_keys ]; then
  QT_QPA_PLATFORM=xcb tests/support/on-own-x-server.sh 1600x1200x24 tests/support/under-window-manager.sh \
    build-bench/bin/bench_keys --benchmark_out="$out/keys.json" --benchmark_out_format=json "$@"
fi
echo "Load after the run: $(cut -d' ' -f1-3 /proc/loadavg)"
python3 bench/summary.py "$out"/*.json
echo "Raw results: $out"
