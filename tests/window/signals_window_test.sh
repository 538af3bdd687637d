#!/usr/bin/env bash
# The system's requests to end the program: SIGTERM, SIGINT and SIGHUP end it with status 0 in every
# state (running, paused, during the info screen, at the slowest speed), the window closed cleanly;
# and losing the display ends it with status 1 and Xlib's message.
# Usage: signals_window_test.sh SCHALLAUSBREITUNG PICTURE_TOOL
source "$(dirname "$0")/lib.sh"
program=$1 picture_tool=$2

start_display 1024x768

# ends_on SIGNAL STATE: sends SIGNAL and checks that the program ends with status 0 within 2 s.
ends_on() {
  kill -"$1" $app
  wait_exit $app 2
  [ "$exit_status" = 0 ] || fail "$2, SIG$1: exit status $exit_status"
  xdotool search --name '^schallausbreitung$' >/dev/null 2>&1 && fail "$2, SIG$1: the window is still there"
  echo "$2, SIG$1: ended with status 0"
}

# runs_sine: the sine started, and waited for until the picture moves.
runs_sine() {
  capture "$win" "$WORK/rest.xwd"
  xdotool type s
  wait_until 5 not shows "$WORK/rest.xwd" || fail "the sine does not run"
}

# stands_still: two pictures a few frames apart are the same.
stands_still() {
  capture "$win" "$WORK/before.xwd"
  sleep 0.2
  shows "$WORK/before.xwd"
}

for signal in TERM INT HUP; do
  start_program "$program"
  runs_sine
  ends_on $signal running

  start_program "$program"
  runs_sine
  click_at "$win" 250 462  # Pause
  wait_until 5 stands_still || fail "the pause does not stop the sine"
  ends_on $signal paused

  start_program "$program"
  click_at "$win" 627 439  # the info button
  wait_until 5 shows_colour 100 100 0000ff || fail "no info screen"
  ends_on $signal "info screen"

  start_program "$program"
  xdotool mousemove --window "$win" 205 462 mousedown 1  # slower, held until 1024 ms between frames
  sleep 1.6
  xdotool mouseup 1
  sleep 0.2
  ends_on $signal "slowest speed"
done

# The X server goes away: Xlib reports it and the program ends with status 1.
start_program "$program"
runs_sine
kill "${PIDS[0]}"
wait_exit $app 5
[ "$exit_status" = 1 ] || fail "display lost: exit status $exit_status"
grep -qi "X.*server\|X connection\|XIO" "$WORK/out" || { cat "$WORK/out" >&2; fail "display lost: no message from Xlib"; }
echo "display lost: ended with status 1: $(head -n 1 "$WORK/out")"
echo "PASS"
