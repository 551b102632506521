#!/bin/sh
# Usage: on-own-x-server.sh WIDTHxHEIGHTxDEPTH command [args...]
# Runs the command on an X server of its own (Xvfb, one screen of that size)
# and exits with the command's status.
#
# The server picks a free display itself (-displayfd) and claims it in the
# same step. xvfb-run -a picks a number first and starts its server after, so
# two runs started at once could end on one display, the second run's clients
# refused by the first server's cookie.
set -u
if [ "$#" -lt 2 ]; then
  echo "usage: $0 WIDTHxHEIGHTxDEPTH command [args...]" >&2
  exit 2
fi
screen=$1
shift
dir=$(mktemp -d /tmp/velkor-x-XXXXXX) || exit 1
auth="$dir/Xauthority"
cookie=$(mcookie)
# The server takes each cookie of its file whatever display the entry names;
# a client looks up its own display's, written once the number is known.
if ! touch "$auth" || ! xauth -q -f "$auth" add :0 . "$cookie"; then
  rm -rf "$dir"
  exit 1
fi
: >"$dir/display"
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -auth "$auth" \
  3>"$dir/display" >"$dir/server.log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -rf "$dir"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP
# The number comes with its line end once the server takes connections.
tries=0
until [ "$(wc -l <"$dir/display")" -ge 1 ]; do
  tries=$((tries + 1))
  if [ "$tries" -gt 300 ] || ! kill -0 "$server" 2>/dev/null; then
    echo "on-own-x-server.sh: Xvfb did not start:" >&2
    cat "$dir/server.log" >&2
    exit 1
  fi
  sleep 0.1
done
display=:$(cat "$dir/display")
xauth -q -f "$auth" add "$display" . "$cookie" || exit 1
DISPLAY=$display XAUTHORITY=$auth "$@"
exit "$?"
