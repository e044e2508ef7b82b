#!/usr/bin/env bash
# Save As and the replace question in the real window, with the title read
# as a window manager reads it: the title names the file and marks unsaved
# work; Save with Shift held asks for a new name; a name typed for another
# file that is there asks before replacing it, and N leaves it whole. At
# each "expect" the window shows what the headless editor shows after the
# same steps.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
window_setup save_as_check "${1:?usage: save_as_check.sh BUILD_DIR}"

start_xvfb 1280 1024
mkdir "$work/desk"
cd "$work/desk"
printf '4 200 200 1\n' >other

# steps STEP...: does each in the window, and notes it for expect_same.
played=()
steps() {
    local step
    for step in "$@"; do
        # shellcheck disable=SC2086 # a step is its words
        window_step $step
        played+=("$step")
    done
}
# The window shows what the headless editor shows after the steps so far,
# its replay saving in a folder that holds only the other file, as the
# window's did at the start.
expect_same() {
    rm -rf "$work/replay" && mkdir -p "$work/replay"
    printf '4 200 200 1\n' >"$work/replay/other"
    headless_snap "$work/expected.png" "${played[@]}"
    expect_window_shows "$work/expected.png"
}

start_editor
expect_title "logicpad"
steps "click $switch_sample"
expect_same
expect_title "logicpad *"
steps "click $save_button" "type a" "key 13" "key 32"
expect_title "logicpad - a"
steps "drag 30 30 130 80"
expect_title "logicpad - a *"
# Save As under b: a keeps the switch where it was saved.
steps "shift down" "click $save_button" "shift up" "type b" "key 13"
expect_same
steps "key 32"
expect_title "logicpad - b"
[ "$(cat a)" = "6 30 30 0" ] || fail "a was changed: $(cat a)"
[ "$(cat b)" = "6 130 80 0" ] || fail "b holds $(cat b)"
# Save As over the other file asks first; N leaves it whole and b current.
steps "drag 130 80 230 80" "shift down" "click $save_button" "shift up" "type other" "key 13"
expect_same
press_key n
expect_title "logicpad - b *"
[ "$(cat other)" = "4 200 200 1" ] || fail "other was replaced: $(cat other)"
press_key Escape
expect_editor_ends 5
echo "save_as_check: passed"
