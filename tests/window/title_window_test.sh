#!/usr/bin/env bash
# The window is titled with the program file's name as it was started: without its folder, cut
# before the name's last full stop. A copy of the built program under each name of the table is
# started, and its window's title read back from the X server (both the old and the EWMH property).
# Usage: title_window_test.sh SCHALLAUSBREITUNG
source "$(dirname "$0")/lib.sh"
program=$1

start_display 1024x768

# started as (a path below the work folder) | the title its window must have
table=(
  "schallausbreitung|schallausbreitung"
  "welle.bin|welle"
  "dir.with.dots/wave.v2.bin|wave.v2"
  "ordner.mit.punkten/welle|welle"
)

for row in "${table[@]}"; do
  path=${row%%|*} wanted=${row#*|}
  mkdir -p "$WORK/$(dirname "$path")"
  cp "$program" "$WORK/$path"
  (cd "$WORK" && exec "./$path") >"$WORK/out" 2>&1 &
  app=$!
  PIDS+=($app)
  id=""
  wait_until 10 eval 'id=$(xdotool search --pid $app 2>/dev/null | head -n 1) && [ -n "$id" ]' ||
    { cat "$WORK/out" >&2; fail "$path: no window"; }
  # SDL names the window right after making it: the title is read once it is there.
  wait_until 5 eval 'xprop -id $id WM_NAME | grep -q "= \""' || fail "$path: the window has no title"
  for property in WM_NAME _NET_WM_NAME; do
    title=$(xprop -id "$id" "$property" | sed -n 's/^[^=]*= "\(.*\)"$/\1/p')
    [ "$title" = "$wanted" ] || fail "$path: $property is '$title', not '$wanted'"
  done
  echo "started as $path: titled $wanted"
  kill -TERM $app
  wait_exit $app 5
done
