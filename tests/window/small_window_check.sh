#!/usr/bin/env bash
# A window made smaller than 640 x 480 (here no window manager keeps its
# minimum size) shows the screen at scale 1 from its top left corner, cut at
# the right and bottom edges, never scaled below 1; the pointer then works at
# scale 1 too. Made large again, it shows the whole screen at a whole-number
# scale again.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
window_setup small_window_check "${1:?usage: small_window_check.sh BUILD_DIR}"

circuit="$window_lib_dir/../../examples/half-adder"
start_xvfb 1280 1024
start_editor "$circuit"

# Waits (up to 5 s) until the window is W x H.
expect_window_size() {
    local i w h
    for i in $(seq 50); do
        read -r w h < <(window_size)
        [ "$w" -eq "$1" ] && [ "$h" -eq "$2" ] && return 0
        sleep 0.1
    done
    fail "the window is ${w}x${h}, not ${1}x${2}"
}

# The headless screen after STEP..., cut to the window's size (the whole
# screen if the window is not smaller).
expect_cut_screen() {
    local w h
    headless_snap_loading "$circuit" "$work/whole.png" "$@"
    read -r w h < <(window_size)
    if [ "$w" -lt 640 ] || [ "$h" -lt 480 ]; then
        convert "$work/whole.png" -crop "${w}x${h}+0+0" +repage "$work/cut.png"
        expect_window_shows "$work/cut.png"
    else
        expect_window_shows "$work/whole.png"
    fi
}

xdotool windowsize "$window" 600 400
sleep 0.3
read -r w h < <(window_size)
scale=1
expect_cut_screen

# The upper switch dragged down: press, move and release at scale 1.
steps=("drag 300 100 350 300")
# shellcheck disable=SC2086 # a step is its words
window_step ${steps[0]}
expect_cut_screen "${steps[@]}"

xdotool windowsize "$window" 1280 960
expect_window_size 1280 960
scale=2
expect_cut_screen "${steps[@]}"

press_key Escape
expect_editor_ends 5
echo "small_window_check: passed (the window was ${w}x${h})"
