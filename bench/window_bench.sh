#!/usr/bin/env bash
# Measures the real program in a real window under Xvfb: start-up to the first frame on screen,
# whole-process CPU in each state (a sine against the wall at the default speed, the rest scene,
# paused, the info screen), peak resident memory, the latency from a key, a held click and the click
# that ends a pause to the first shown frame that reflects it, the time from a signal to the
# process's end in each state, and the frame rate at the fastest speed.
# Usage: bench/window_bench.sh [BUILD_FOLDER] [CPU_SECONDS]
# (The build needs the benchmarks: libxtst-dev for latency_probe.)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
cpu_seconds=${2:-10}
source "$here/../tests/window/lib.sh"
program=$build/desktop/schallausbreitung picture_tool=$build/tests/picture_tool send_close=$build/tests/send_close
golden=$here/../tests/golden
probe=$build/bench/latency_probe

start_display 1024x768

# Start-up: from the launch until the window shows the first frame.
launched=$(now_ms)
"$program" &
app=$!
PIDS+=($app)
win=""
until [ -n "$win" ]; do win=$(xdotool search --name '^schallausbreitung$' 2>/dev/null | head -n 1 || true); done
until shows "$golden/rest-none.png" 2>/dev/null; do :; done
echo "start-up to the first frame on screen: $(( $(now_ms) - launched )) ms (one capture takes about 10 ms)"
sleep 1

summary() { printf '%s\n' "$@" | sort -n | awk '{v[NR] = $1} END {printf "min %.1f, median %.1f, max %.1f ms", v[1], v[int((NR + 1) / 2)], v[NR]}'; }

# Latency: from a key, or a press over a button, to the first shown frame that reflects it, timed
# by latency_probe, which presses through XTest and reads the window's pixel until it changes.
key_times=() click_times=()
for i in $(seq 20); do
  xdotool key m
  sleep 0.$((2 + RANDOM % 5))
  key_times+=("$("$probe" "$win" key w 600 200 0000ff)")  # the wall's plate
  sleep 0.$((2 + RANDOM % 5))
  click_times+=("$("$probe" "$win" click 530 462 600 200 dcdcdc)")  # "Membran": the wall goes
done
echo "latency from a key: $(summary "${key_times[@]}"); from a click: $(summary "${click_times[@]}") (bound: one frame, 32 ms, plus one refresh, 10 ms)"

# The click that ends a pause: paused against the wall, a press on "Membran" ends the pause and
# takes the wall away in the same frame.
pause_times=()
for i in $(seq 20); do
  xdotool key w
  sleep 0.2
  click_at "$win" 250 462
  sleep 0.$((4 + RANDOM % 4))
  pause_times+=("$("$probe" "$win" click 530 462 600 200 dcdcdc)")
  sleep 0.1
done
echo "latency from the click that ends a pause: $(summary "${pause_times[@]}") (target: median at most 15 ms)"

# CPU in each state, whole process, read from /proc: the nanoseconds each thread ran (schedstat),
# where the kernel keeps them, else the clock ticks of the process (a hundredth of a second each,
# coarse beside figures under 1 %).
cpu_ns() {
  if [ -r "/proc/$app/schedstat" ]; then
    cat /proc/$app/task/*/schedstat 2>/dev/null | awk '{t += $1} END {printf "%d", t}'
  else
    awk -v hz="$(getconf CLK_TCK)" '{printf "%d", ($14 + $15) * 1e9 / hz}' "/proc/$app/stat"
  fi
}
cpu() {  # SECONDS: the share of one core the program used over the next SECONDS
  local before after
  before=$(cpu_ns)
  sleep "$1"
  after=$(cpu_ns)
  awk -v t=$((after - before)) -v s="$1" 'BEGIN {printf "%.2f", 100 * t / 1e9 / s}'
}
xdotool key w s
sleep 2
echo "CPU, a sine against the wall at the default speed: $(cpu "$cpu_seconds") % of one core over ${cpu_seconds} s (target 1.0)"
xdotool key m
sleep 2
echo "CPU, the rest scene: $(cpu "$cpu_seconds") % over ${cpu_seconds} s (target 0.3)"
xdotool key s
click_at "$win" 250 462
sleep 1
echo "CPU, paused: $(cpu "$cpu_seconds") % over ${cpu_seconds} s (target 0.5)"
click_at "$win" 150 300
sleep 0.5
click_at "$win" 627 439
sleep 0.3
echo "CPU, the info screen shown: $(cpu 5) % over 5 s (target 0.7)"
echo "peak resident memory: $(awk '/^VmHWM:/ {print $2, $3}' "/proc/$app/status")"
"$send_close" "$win"
wait_exit $app

# From a signal to the process's end, in each state (target: at most 100 ms).
ended_after() {  # COMMAND...: runs it (a signal, a close request) and prints the milliseconds until $app is gone (or "over 5000")
  local sent elapsed=0
  sent=$(date +%s%N)
  "$@"
  while [ -z "$(awk '$3 == "Z"' "/proc/$app/stat" 2>/dev/null)" ] && kill -0 $app 2>/dev/null; do
    elapsed=$(( ($(date +%s%N) - sent) / 1000000 ))
    [ $elapsed -gt 5000 ] && { kill -9 $app; wait $app || true; echo "over 5000"; return; }
  done
  elapsed=$(( ($(date +%s%N) - sent) / 1000000 ))
  wait $app || true
  echo $elapsed
}
start_program "$program"
xdotool key s
sleep 0.5
running=$(ended_after kill -TERM $app)
start_program "$program"
click_at "$win" 250 462
sleep 0.5
paused=$(ended_after kill -TERM $app)
start_program "$program"
click_at "$win" 627 439
sleep 0.5
info=$(ended_after kill -HUP $app)
start_program "$program"
xdotool mousemove --window "$win" 205 462 mousedown 1
sleep 1.6
xdotool mouseup 1
sleep 0.3
slowest=$(ended_after kill -INT $app)
echo "from a signal to the process's end: running (TERM) $running ms, paused (TERM) $paused ms, info screen (HUP) $info ms, slowest speed (INT) $slowest ms (target 100)"

# From the window manager's close request to the process's end, running and on the info screen
# (target: at most 500 ms), beside xlogo, a bare X client, ending on the same request.
start_program "$program"
xdotool key s
sleep 0.5
running=$(ended_after "$send_close" "$win")
start_program "$program"
click_at "$win" 627 439
sleep 0.5
info=$(ended_after "$send_close" "$win")
xlogo &
app=$!
win=$(wait_window xlogo)
bare=$(ended_after "$send_close" "$win")
echo "from the close request to the process's end: running $running ms, info screen $info ms; xlogo $bare ms (target 500)"

# The frame rate at the fastest speed.
"$build/bench/window_frame_rate" 10
