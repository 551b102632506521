#!/bin/sh
# Runs a command on the X display $DISPLAY under a window manager (openbox),
# as a user's desktop has one, and exits with the command's status.
set -u
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
# The window manager is in charge once it names itself on the root window.
tries=0
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
  tries=$((tries + 1))
  if [ "$tries" -gt 300 ] || ! kill -0 "$wm" 2>/dev/null; then
    echo "under-window-manager.sh: openbox did not start" >&2
    kill "$wm" 2>/dev/null
    exit 1
  fi
  sleep 0.1
done
# A test may stop it a while, as a window manager too busy to map a window.
VELKOR_WINDOW_MANAGER_PID=$wm "$@"
status=$?
kill -CONT "$wm" 2>/dev/null
kill "$wm" 2>/dev/null
wait "$wm" 2>/dev/null
exit "$status"
