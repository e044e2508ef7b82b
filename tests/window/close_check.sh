#!/usr/bin/env bash
# Closing the window, or an interrupt, ends the editor cleanly within a
# second from wherever it is: idle, running a circuit that changes the screen
# on every pass, in the number dialog, in the Save name dialog with part of a
# name typed, in the message box after a Save, in a drag with the button
# still held, and in a wire gesture after its first press. A Save that was
# cut short leaves no file and no temporary file behind; one that was done
# leaves the whole file.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
window_setup close_check "${1:?usage: close_check.sh BUILD_DIR}"

start_xvfb 1280 1024

# The worked example: an AND gate fed by a switch through a wire, an LED on
# its output.
example="$work/example"
printf '%s\n' "0 150 95 2" "6 200 100 0" "5 135 95 1" "7 0 0 1" "185 100 160 100" >"$example"

# A ring of three NOT gates with an LED, which in run mode changes the screen
# on every pass: the editor is then waiting for frames, not for input.
ring="$work/ring"
printf '%s\n' "4 300 100 1" "7 0 0 1" "290 100 265 100" "4 250 100 1" "7 0 0 1" "240 100 215 100" \
    "4 200 100 1" "7 0 0 1" "190 100 175 100" "7 0 0 1" "190 100 190 140" "7 0 0 1" "190 140 315 140" \
    "7 0 0 1" "315 140 315 100" "5 175 100 1" >"$ring"

# Starts the editor in a fresh empty folder with FILE loaded, and with a
# state folder of its own, so that no case is offered what the one before
# it left unsaved.
start_in_desk() {
    rm -rf "$work/desk" "$XDG_STATE_HOME"
    mkdir "$work/desk"
    cd "$work/desk"
    start_editor "$1"
}

desk_holds() {
    local got
    got=$(ls -A "$work/desk" | tr '\n' ' ')
    [ "$got" = "$1" ] || fail "$case_name: the folder holds '$got', not '$1'"
}

# Each case: the steps that bring the editor where it is to be closed (an
# "expect" makes sure it got there), then how it is ended, then what must
# be left in the folder.
case_number_dialog=("click $and_sample" expect)
case_name_dialog=("click $save_button" "type par" expect)
case_message_box=("click $save_button" "type whole" "key 13" expect)
# pressed on the gate and moved 40 pixels right, never released
case_drag=("move 145 95" down "move 165 95" "move 185 95" expect)
# the press on the first point, on the switch's output pin
case_wire=("click $wire_sample" expect "move 185 100" down)
case_idle=(expect)
case_running=("click $run_button" "move 400 300")

# run_case CASE close|interrupt LEFT_IN_FOLDER [FILE]: FILE (the example if
# not given) is loaded at start-up.
run_case() {
    case_name=$1
    local how=$2 leaves=$3 file=${4:-$example}
    local -n steps="case_$1"
    start_in_desk "$file"
    play_in_window "$file" "${steps[@]}"
    sleep 0.2  # the last step (a press that shows nothing) taken in
    case $how in
        close) close_window ;;
        interrupt) kill -INT "$app_pid" ;;
    esac
    expect_editor_ends_within_ms 1000
    xdotool mouseup 1 2>/dev/null || true
    desk_holds "$leaves"
    echo "close_check: $case_name ($how): ended after $ended_after_ms ms"
}

run_case idle close ""
run_case number_dialog close ""
run_case name_dialog close ""
run_case message_box close "whole "
cmp "$example" "$work/desk/whole" || fail "message_box: the saved file is not the circuit"
run_case drag close ""
run_case wire close ""
run_case running close "" "$ring"
run_case idle interrupt ""
run_case running interrupt "" "$ring"
run_case name_dialog interrupt ""
run_case drag interrupt ""
echo "close_check: passed"
