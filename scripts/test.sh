#!/usr/bin/env bash
# Installs what is missing, builds with the sanitizers and runs every test.
# The repository tests run against SQLite and against a throwaway PostgreSQL
# cluster that lives only as long as this script.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELKOR_TESTS=ON -DVELKOR_SANITIZE=ON >/dev/null
scripts/refresh-autogen.sh build-test
cmake --build build-test

# Under /tmp, where the server user can reach it.
pg_dir=$(mktemp -d /tmp/velkor-pg-XXXXXX)
cluster="$PWD/scripts/pg-test-cluster.sh"
trap '"$cluster" stop "$pg_dir"' EXIT
"$cluster" start "$pg_dir"
# shellcheck disable=SC1091
source "$pg_dir/env"

export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
# intercept_tls_get_addr=0: LeakSanitizer trips over the dynamic TLS of a
# library the printing path loads and unloads, and dies at exit.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp:print_suppressions=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
cd build-test
ctest --output-on-failure -j "$(nproc)" "$@"
