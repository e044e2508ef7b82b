#!/usr/bin/env bash
# How large the window shows the screen, by the platform's one rule: on a
# 1366 x 768 display it opens at 1024 x 768, an exact fit (a whole number
# would fill only 5/8 of it), and a press lands where the screen shows it;
# with --whole-scale it opens at 640 x 480, and a window made 1300 x 740
# still shows it at 1, letterboxed, where the rule alone would fit it.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
window_setup scale_check "${1:?usage: scale_check.sh BUILD_DIR}"

expect_window_size() {
    local i w h
    for i in $(seq 50); do
        read -r w h < <(window_size)
        [ "$w" -eq "$1" ] && [ "$h" -eq "$2" ] && return 0
        sleep 0.1
    done
    fail "the window is ${w}x${h}, not ${1}x${2}"
}

# Waits (up to 5 s) until window point (X, Y) shows RRGGBB.
expect_window_pixel() {
    local got= i
    for i in $(seq 50); do
        import -window "$window" "$work/window.png"
        got=$(convert "$work/window.png" -format "%[hex:p{$1,$2}]" info: | cut -c1-6)
        [ "$got" = "$3" ] && return 0
        sleep 0.1
    done
    fail "$4: window point ($1, $2) shows $got, not $3"
}

start_xvfb 1366 768
mkdir "$work/desk"
cd "$work/desk"
start_editor
expect_window_size 1024 768
# The red status lamp at screen (60, 469), at 1.6.
expect_window_pixel 96 750 AA0000 "the status lamp at 1.6"
# A press on the switch sample, (614, 375) on the screen, places a switch:
# its square's edge at screen x 23 to 37, y 23 to 37.
xdotool mousemove --window "$window" 982 600 click 1
sleep 0.3
expect_window_pixel 37 48 AA5500 "the switch placed by the press"
press_key Escape
expect_editor_ends 5

# A state folder of its own, so that the switch left unsaved is not offered.
rm -rf "$XDG_STATE_HOME"
start_editor --whole-scale
expect_window_size 640 480
xdotool windowmove "$window" 0 0 windowsize "$window" 1300 740
expect_window_size 1300 740
# At 1 and letterboxed: the screen's (60, 469) is (330 + 60, 130 + 469).
expect_window_pixel 390 599 AA0000 "the status lamp at 1"
press_key Escape
expect_editor_ends 5
echo "scale_check: passed"
