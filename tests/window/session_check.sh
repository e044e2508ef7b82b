#!/usr/bin/env bash
# A person's session in the real window, driven with xdotool: place an AND
# gate (typing its number of inputs), a switch and an LED, drag them into
# place, join them with two wires, Save under a typed name, Run, switch on
# and see the LED lit; the saved file is checked byte for byte. Then a second
# session loads that file from the command line, deletes the gate with the
# Delete key and the switch with Backspace. At each "expect" the window must
# show what the headless editor shows after the same steps, pixel for pixel.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
window_setup session_check "${1:?usage: session_check.sh BUILD_DIR}"

start_xvfb 1280 1024
mkdir "$work/desk"
cd "$work/desk"

# The LED is put 15 pixels short of the gate's output pin, so that it is
# reached by a second wire rather than lying on the pin.
first_session=(
    "click $and_sample" expect "type 2" "key 13"
    "drag 30 30 150 95"
    # a quick hand: the press, the move and the release of the drag may come
    # in one batch, and the switch must still go where it was taken
    "quick click $switch_sample" "quick drag 30 30 200 100" expect
    # the LED's lamp lies left of its anchor: grabbed at (20, 30), the
    # anchor goes to (120, 95)
    "click $led_sample" "quick drag 20 30 110 95"
    # switch output (185, 100) to the gate's lower input (160, 100)
    "click $wire_sample" "drag 185 100 160 100"
    # gate output (135, 95) to the LED's pin (120, 95)
    "click $wire_sample" "drag 135 95 120 95"
    expect
    "click $save_button" expect "type session" "key 13" expect "key 32"
    "click $run_button" "quick click 200 100" expect
)

# By the pin rules: a 2-input AND at (150, 95) has its output pin at
# (150 - 10 - 5, 95); a switch at (200, 100) its output at (185, 100); an
# LED's pin is its anchor. Wires keep the anchor (0, 0) they were made with.
expected_file() {
    printf '%s\n' \
        "0 150 95 2" \
        "6 200 100 0" \
        "5 120 95 1" \
        "7 0 0 1" \
        "185 100 160 100" \
        "7 0 0 1" \
        "135 95 120 95"
}

start_editor
play_in_window "" "${first_session[@]}"

[ -f session ] || fail "no file 'session' was saved"
cmp <(expected_file) session || {
    diff <(expected_file) session >&2 || true
    fail "the saved file is not what the circuit gives"
}
# The lit lamp is the LED's anchor less (10, 0); the status lamp turns green
# in run mode.
expect_pixel 110 95 FFFF55
expect_pixel $status_lamp 00AA00

key_in_window Escape
expect_editor_ends 5
leftovers=$(ls -A | grep -vx session || true)
[ -z "$leftovers" ] || fail "files left beside the saved one: $leftovers"

# The second session: the file from the command line, a click on the gate's
# body, Delete; a click on the switch, Backspace.
second_session=(expect "click 145 95" expect "key 0 83" expect "click 200 100" "key 8" expect)
start_editor session
play_in_window "$work/desk/session" "${second_session[@]}"
# The gate's flat back, blue before, is gone.
expect_pixel 155 85 000000
key_in_window Escape
expect_editor_ends 5
cmp <(expected_file) session || fail "the second session changed the file"
echo "session_check: passed"
