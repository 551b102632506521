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

# The LDL template engine under libFuzzer for twenty seconds. Seed, corpus and
# time are fixed, so only a real finding fails the run: a crash, a sanitizer
# report, a leak, running out of memory, or an input that takes 30 s.
cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELKOR_FUZZ=ON >/dev/null
scripts/refresh-autogen.sh build-fuzz
cmake --build build-fuzz --target fuzz_ldl
fuzz_dir=$(mktemp -d /tmp/velkor-fuzz-XXXXXX)
mkdir "$fuzz_dir/new"
# New inputs go to the temporary folder; the corpus is only read.
if ! build-fuzz/bin/fuzz_ldl -seed=1 -max_total_time=20 -max_len=1024 -timeout=30 -rss_limit_mb=2048 \
    -dict=tests/ldl/fuzz/ldl.dict -artifact_prefix="$fuzz_dir/" "$fuzz_dir/new" tests/ldl/fuzz/corpus \
    >"$fuzz_dir/fuzz.log" 2>&1; then
  cat "$fuzz_dir/fuzz.log"
  echo "fuzz_ldl failed. Reproducer (it joins tests/ldl/fuzz/corpus with its fix):"
  ls "$fuzz_dir"/crash-* "$fuzz_dir"/timeout-* "$fuzz_dir"/leak-* "$fuzz_dir"/oom-* "$fuzz_dir"/slow-unit-* 2>/dev/null || true
  exit 1
fi
echo "fuzz_ldl: $(grep -E '^Done [0-9]+ runs' "$fuzz_dir/fuzz.log")"
rm -rf "$fuzz_dir"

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
status=0
ctest --output-on-failure -j "$(nproc)" "$@" || status=$?
if [ "$status" -ne 0 ] && [ -f Testing/Temporary/LastTest.log ]; then
  # The whole output of a failed test stands far above; its failures again
  # here, last, where a reader of the log's tail finds them.
  echo
  echo "What the failed tests reported:"
  grep -E -A4 ': Failure$|^\[  FAILED  \] .*\([0-9]+ ms\)$|AddressSanitizer|UndefinedBehaviorSanitizer|runtime error:|^[a-z-]+\.sh: ' \
      Testing/Temporary/LastTest.log | cut -c1-300 | tail -n 60
fi
exit "$status"
