#!/usr/bin/env bash
# Checks that the folders of src/ include only folders below them.
#
#   scripts/check-layers.sh [ROOT]    checks ROOT/src (ROOT: the checkout)
#
# A folder may include itself and any folder on a lower line of the table;
# folders on one line are peers and include neither each other nor anything
# above. Every `#include "<folder>/..."` of src/ is read; an include the table
# does not allow is named with its file and line, and the check fails.
set -euo pipefail

# Lowest first.
layers=(
  "nodecontrol platform"
  "model"
  "repository"
  "canvas"
  "sync"
  "zoomview"
  "ldl metrics"
  "editors"
  "catalog"
  "repositorywindows"
  "shell"
  "app"
)

root=${1:-"$(cd "$(dirname "$0")/.." && pwd)"}
src="$root/src"
[ -d "$src" ] || { echo "check-layers: no folder $src" >&2; exit 2; }

declare -A level
for i in "${!layers[@]}"; do
  for folder in ${layers[$i]}; do level[$folder]=$i; done
done

failures=0
fail() { echo "$1"; failures=$((failures + 1)); }

for dir in "$src"/*/; do
  folder=$(basename "$dir")
  [ -n "${level[$folder]+x}" ] || fail "src/$folder: a folder the layer table does not name"
done

# file:line:folder of every include that names a folder of src/.
while IFS=: read -r file line target; do
  rel=${file#"$src"/}
  from=${rel%%/*}
  [ "$from" = "$target" ] && continue
  [ -d "$src/$target" ] || continue
  [ -n "${level[$from]+x}" ] || continue
  if [ -z "${level[$target]+x}" ]; then
    fail "src/$rel:$line: includes $target/, which the layer table does not name"
  elif [ "${level[$target]}" -ge "${level[$from]}" ]; then
    fail "src/$rel:$line: $from includes $target/, which is not below it"
  fi
done < <(grep -rnE --include='*.h' --include='*.cpp' --include='*.h.in' \
           '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[A-Za-z0-9_]+/' "$src" \
         | sed -E 's/^([^:]+):([0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*"([A-Za-z0-9_]+)\/.*/\1:\2:\3/' \
         | LC_ALL=C sort -t: -k1,1 -k2,2n)

if [ "$failures" -ne 0 ]; then
  echo "check-layers: $failures include(s) against the layer table (scripts/check-layers.sh)"
  exit 1
fi
echo "check-layers: every include of src/ points down"
