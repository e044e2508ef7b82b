#!/usr/bin/env bash
# A small circuit built by hand in the real window and never saved is kept
# when the window is closed or the session hangs up: the recovery file in
# the state folder holds its records, and one line on standard error names
# it. A circuit saved before the window is closed leaves neither.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
window_setup recovery_check "${1:?usage: recovery_check.sh BUILD_DIR}"

start_xvfb 1280 1024

switch_sample="614 375"
led_sample="614 325"
save_button="270 469"
# a switch dragged from where new elements come to (200, 100), and an LED
# whose input lies on the switch's output
circuit=("click $switch_sample" "drag 30 30 200 100" "click $led_sample" "drag 20 30 175 100" expect)
records=$'6 200 100 0\n5 185 100 1'

state="$XDG_STATE_HOME/logicpad"

# run_case NAME close|hangup STEP...: builds the circuit, does STEP..., ends
# the editor the given way.
run_case() {
    case_name=$1
    local how=$2
    shift 2
    rm -rf "$work/desk" "$state"
    mkdir "$work/desk"
    cd "$work/desk"
    start_editor
    play_in_window "" "${circuit[@]}" "$@"
    case $how in
        close) close_window ;;
        hangup) kill -HUP "$app_pid" ;;
    esac
    expect_editor_ends_within_ms 1000
}

expect_kept() {
    local files
    files=$(ls -A "$state" 2>/dev/null | tr '\n' ' ')
    [[ $files =~ ^unsaved-[0-9]{4}-[0-9]{2}-[0-9]{2}-[0-9]{6}-[0-9]+\ $ ]] ||
        fail "$case_name: the state folder holds '$files', not one recovery file"
    local kept="$state/${files% }"
    [ "$(cat "$kept")" = "$records" ] || fail "$case_name: the recovery file holds '$(cat "$kept")'"
    local line="logicpad: the unsaved circuit is kept in $kept (open it with: logicpad $kept)"
    [ "$(cat "$work/editor.log")" = "$line" ] || fail "$case_name: the editor said '$(cat "$work/editor.log")'"
    echo "recovery_check: $case_name: kept in $(basename "$kept")"
}

run_case closed close
expect_kept
run_case "hung up" hangup
expect_kept
run_case "saved, then closed" close "click $save_button" "type c" "key 13" "key 13"
[ -z "$(ls -A "$state" 2>/dev/null)" ] || fail "saved: the state folder holds $(ls -A "$state")"
[ ! -s "$work/editor.log" ] || fail "saved: the editor said '$(cat "$work/editor.log")'"
[ "$(cat "$work/desk/c")" = "$records" ] || fail "saved: the file holds '$(cat "$work/desk/c")'"
echo "recovery_check: passed"
