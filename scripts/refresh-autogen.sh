#!/usr/bin/env bash
# Qt's AUTOMOC with Ninja does not always notice headers that arrive with new
# sources (a pull or a merge); the build then fails to link with missing
# vtables. When the set of source files changed since the last build, drop the
# generated moc files so they are made afresh.
# Usage: scripts/refresh-autogen.sh <build dir>
set -euo pipefail
build=$1
[ -d "$build" ] || exit 0
list=$(cd "$(dirname "$0")/.." && find src tests bench -name '*.h' -o -name '*.cpp' 2>/dev/null | LC_ALL=C sort | sha1sum | cut -d' ' -f1)
stamp="$build/.source-list"
if [ ! -f "$stamp" ] || [ "$(cat "$stamp")" != "$list" ]; then
  find "$build" -maxdepth 4 -type d -name '*_autogen' -prune -exec rm -rf {} +
  echo "$list" > "$stamp"
fi
