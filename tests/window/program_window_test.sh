#!/usr/bin/env bash
# The program in a real window, driven as a person would with xdotool.
# Usage: program_window_test.sh SCHALLAUSBREITUNG PICTURE_TOOL SEND_CLOSE GOLDEN_DIR
source "$(dirname "$0")/lib.sh"
program=$1 picture_tool=$2 send_close=$3 golden=$4

keep() { [ -n "${CAPTURES:-}" ] && "$picture_tool" convert "$WORK/shown.xwd" "$CAPTURES/$1.png" || true; }

start_display 1024x768

# Start-up: the scene without a barrier, exactly as the headless program draws it.
start_program "$program"
geometry=$(xdotool getwindowgeometry "$win")
echo "$geometry" | grep -q "Geometry: 640x480" || fail "window size: $geometry"
wait_until 5 shows "$golden/rest-none.png" || { cat "$WORK/compare"; fail "the start-up picture differs"; }
keep start

# A held click on "Membran" highlights it; "m" then "r" sends a pulse that leaves the scene at rest.
click_at "$win" 530 462
wait_until 5 shows_colour 530 466 ff0080 || fail "Membran not highlighted: $(pixel 530 466)"
xdotool type m
wait_until 5 shows "$golden/rest-membrane.png" || { cat "$WORK/compare"; fail "the membrane scene differs"; }
xdotool type r
wait_until 5 not shows "$golden/rest-membrane.png" || fail "the pulse does not show"
keep pulse
wait_until 20 shows "$golden/rest-membrane.png" || fail "the row did not come back to rest after the pulse"

# A sine against the wall; the pause freezes the picture until a click.
xdotool type w
xdotool type s
wait_until 5 shows_colour 600 200 0000ff || fail "no wall plate"
sleep 1
capture "$win" "$WORK/shown.xwd"
keep sine-wall
click_at "$win" 250 462
sleep 1  # time for the click to be seen
capture "$win" "$WORK/paused1.xwd"
sleep 0.7
capture "$win" "$WORK/paused2.xwd"
"$picture_tool" compare "$WORK/paused1.xwd" "$WORK/paused2.xwd" >/dev/null || fail "the picture moved during the pause"
click_at "$win" 150 300
wait_until 5 not shows "$WORK/paused2.xwd" || fail "the picture still stands after the pause"

# The info screen appears, and a key takes it away.
click_at "$win" 627 439
wait_until 5 shows_colour 100 100 0000ff || fail "no info screen"
[ "$(pixel 101 101)" = ffffaa ] || fail "the info box is not pale yellow"
capture "$win" "$WORK/shown.xwd"
keep info
xdotool type x
wait_until 5 not shows_colour 101 101 ffffaa || fail "the info screen did not go"

# "Ende" ends the program with status 0.
click_at "$win" 297 462
wait_exit $app
[ "$exit_status" = 0 ] || fail "Ende: exit status $exit_status"

# The key "e" and the close request end it with status 0 too.
start_program "$program"
xdotool type e
wait_exit $app
[ "$exit_status" = 0 ] || fail "e: exit status $exit_status"
start_program "$program"
"$send_close" "$win"
wait_exit $app
[ "$exit_status" = 0 ] || fail "close request: exit status $exit_status"
echo "PASS"
