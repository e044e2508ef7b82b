#!/usr/bin/env bash
# The editing keys in the real window, as the window back end gives them:
# Ctrl+Z undoes, Ctrl+Y and Ctrl+Shift+Z redo, Ctrl+A, Ctrl+C and Ctrl+V
# select all, copy and paste, and Shift held as a drag starts takes the
# wires along; at each "expect" the window shows what the headless editor
# shows after the same steps, pixel for pixel.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
window_setup edit_keys_check "${1:?usage: edit_keys_check.sh BUILD_DIR}"

start_xvfb 1280 1024
mkdir "$work/desk"
cd "$work/desk"

steps=(
    # a switch at (200, 95) wired into the upper input of a 2-input AND at
    # (130, 100)
    "click $switch_sample" "drag 30 30 200 95"
    "click $and_sample" "type 2" "key 13" "drag 30 30 130 100"
    "click $wire_sample" "drag 185 95 140 95"
    expect
    # the AND dragged down with Shift held: the wire's end comes along
    "shift down" "drag 128 108 128 168" "shift up" expect
    "key 26" expect
    "key 25" expect
    "key 26"
    "key 1" "key 3" "key 22" expect
)
start_editor
play_in_window "" "${steps[@]}"
# Ctrl+Shift+Z redoes the paste that Ctrl+Z took back.
window_step key 26
xdotool key ctrl+shift+z
sleep 0.05
headless_snap "$work/redone.png" "${steps[@]//expect/}" "key 26" "key 25"
expect_window_shows "$work/redone.png"
press_key Escape
expect_editor_ends 5
echo "edit_keys_check: passed"
