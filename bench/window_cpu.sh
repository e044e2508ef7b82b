#!/usr/bin/env bash
# Figures for the editor in a real window, under Xvfb (1280 x 1024, so the
# window is 1280 x 960 at scale 2). Not a test: the figures depend on the
# machine. Prints:
#   - processor use of logicpad (and of the X server drawing its frames), as
#     CPU seconds over wall seconds from /proc/PID/stat, for 10 s each: idle
#     in edit mode; run mode with a settled circuit (the README's example,
#     switch on); run mode with a ring of three NOT gates driving an LED;
#   - how often the ring's LED is seen to change in the window;
#   - the time from start to the window being mapped and to its first frame
#     (the start-up screen's red lamp showing), over 5 starts;
#   - the time from a click on a switch to the LED's new colour in the
#     window, over 10 presses.
# Window pixels are watched with bench/xpixel.cc (a single-pixel read, well
# under a millisecond a poll); clicks are sent with xdotool, whose own start
# is part of each latency and is printed too.
#
# usage: bench/window_cpu.sh [BUILD_DIR]   (default: build/, built if needed)
set -euo pipefail

repo_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
if [ $# -eq 0 ]; then
    source "$repo_root/scripts/common.sh"
    ensure_packages "${build_packages[@]}" "${test_packages[@]}"
    build_all
    set -- "$build_dir"
fi
source "$repo_root/tests/window/lib.sh"
window_setup window_cpu "$1"
measure_seconds=10

g++ -O2 -o "$work/xpixel" "$repo_root/bench/xpixel.cc" -lX11 || fail "cannot build xpixel"
xpixel() { "$work/xpixel" "$@"; }

start_xvfb 1280 1024
cd "$work"

printf '%s\n' "0 150 95 2" "6 200 100 0" "5 135 95 1" "7 0 0 1" "185 100 160 100" >example
# The ring of three NOT gates driving an LED, shared with bench/web_cpu.sh.
cp "$repo_root/bench/ring" ring

# CPU ticks (user + system) of process PID so far.
cpu_ticks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"; }
ticks_per_second=$(getconf CLK_TCK)

# Percent of one core used by the editor and by the X server over the next
# measure_seconds.
measure_cpu() {
    local label=$1 a0 x0 t0 a1 x1 t1
    a0=$(cpu_ticks "$app_pid") x0=$(cpu_ticks "$xvfb_pid") t0=$(date +%s%N)
    sleep "$measure_seconds"
    a1=$(cpu_ticks "$app_pid") x1=$(cpu_ticks "$xvfb_pid") t1=$(date +%s%N)
    awk -v l="$label" -v a=$((a1 - a0)) -v x=$((x1 - x0)) -v t=$((t1 - t0)) -v hz="$ticks_per_second" 'BEGIN {
        wall = t / 1e9
        printf "  %-34s logicpad %5.2f %% of a core, Xvfb %5.2f %% (%.1f s)\n", l, 100 * a / hz / wall, 100 * x / hz / wall, wall }'
}

end_editor() {
    kill -INT "$app_pid"
    expect_editor_ends 5
}

# Window pixel (the middle of the block) showing screen pixel (X, Y).
at() { window_point "$1" "$2"; }

echo "Machine: $(nproc) processors, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')"
echo "Processor use (${measure_seconds} s each):"

start_editor
sleep 1
measure_cpu "idle, edit mode"
end_editor

start_editor example
click_at $run_button
click_at 200 100
expect_pixel 125 95 FFFF55
sleep 1
measure_cpu "run mode, settled circuit"
end_editor

start_editor ring
click_at $run_button
pointer_to 400 300
sleep 1
measure_cpu "run mode, ring of three NOT gates"
read -r changes polls < <(xpixel changes "$window" $(at 165 100) 2000)
echo "  ring's LED seen changing $((changes / 2)) times a second ($((polls / 2)) polls a second)"
end_editor

percentiles() {
    sort -n | awk '{ v[NR] = $1 } END {
        printf "min %d, median %d, max %d ms (%s)\n", v[1], v[int((NR + 1) / 2)], v[NR], all }
        { all = all (NR > 1 ? " " : "") $1 }'
}

echo "Start to window mapped and to first frame (5 starts):"
mapped=() shown=()
for i in 1 2 3 4 5; do
    t0=$(date +%s%N)
    "$build/logicpad" >"$work/editor.log" 2>&1 &
    app_pid=$!
    read -r window t_map < <(xpixel window logicpad 10000) || fail "no window"
    t_frame=$(xpixel pixel "$window" $(at $status_lamp) AA0000 10000 | tail -n1) || fail "no first frame"
    mapped+=($(((t_map - t0) / 1000000)))
    shown+=($(((t_frame - t0) / 1000000)))
    if [ "$i" -eq 1 ]; then  # that frame is the whole start-up screen
        scale=$(window_scale)
        headless_snap "$work/startup.png"
        expect_window_shows "$work/startup.png"
    fi
    end_editor
done
echo "  mapped:      $(printf '%s\n' "${mapped[@]}" | percentiles)"
echo "  first frame: $(printf '%s\n' "${shown[@]}" | percentiles)"

echo "Click on a switch to the LED's new colour in the window (10 presses):"
start_editor example
click_at $run_button
pointer_to 200 100
sleep 0.5
lat=() colour=FFFF55
for i in $(seq 10); do
    # The watcher is running before the click is sent: xdotool takes its
    # time to end after the click, which must not count.
    xpixel pixel "$window" $(at 125 95) "$colour" 5000 >"$work/watch" &
    watch_pid=$!
    until [ -s "$work/watch" ]; do sleep 0.01; done
    t0=$(date +%s%N)
    xdotool click 1
    wait "$watch_pid" || fail "the LED did not change"
    t1=$(tail -n1 "$work/watch")
    lat+=($(((t1 - t0) / 1000000)))
    [ "$colour" = FFFF55 ] && colour=000000 || colour=FFFF55
    sleep 0.3
done
echo "  latency: $(printf '%s\n' "${lat[@]}" | percentiles)"
t0=$(date +%s%N)
for i in $(seq 10); do xdotool mousemove --window "$window" $(at 200 100); done
echo "  (counted from just before xdotool starts: an xdotool pointer move, start to end, takes" \
    "$((($(date +%s%N) - t0) / 10000000)) ms; the pixel is polled every ~0.7 ms)"
end_editor
