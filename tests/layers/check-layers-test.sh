#!/usr/bin/env bash
# The layer check on small trees: it passes a tree that includes only
# downward and fails, naming file and line, on anything else.
#   check-layers-test.sh CHECKER FIXTURES
set -uo pipefail
checker=$1
fixtures=$2
failed=0

expect() { # name, expected exit code, fixture, expected line of output
  local out code
  out=$("$checker" "$fixtures/$3" 2>&1)
  code=$?
  if [ "$code" -ne "$2" ] || ! grep -qxF -- "$4" <<<"$out"; then
    echo "FAILED $1: exit $code, expected $2 with the line: $4"
    echo "$out" | sed 's/^/    /'
    failed=1
  else
    echo "ok $1"
  fi
}

expect "downward includes pass" 0 down \
  "check-layers: every include of src/ points down"
expect "an upward include fails with its file and line" 1 up \
  "src/model/Records.h:4: model includes shell/, which is not below it"
expect "peers do not include each other" 1 peer \
  "src/ldl/LDLForm.cpp:1: ldl includes metrics/, which is not below it"
expect "a folder outside the table fails" 1 unnamed \
  "src/widgets: a folder the layer table does not name"
exit $failed
