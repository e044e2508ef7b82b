#!/usr/bin/env bash
# A press picks what is under it, in the real window: a NAND under a newer
# slanted wire whose rectangle covers it is dragged by a press on its
# middle, and Delete then removes the NAND, not the wire; at each "expect"
# the window shows what the headless editor shows after the same steps.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
window_setup press_check "${1:?usage: press_check.sh BUILD_DIR}"

start_xvfb 1280 1024
mkdir "$work/desk"
cd "$work/desk"
printf '1 150 95 2\n7 0 0 1\n100 50 300 200\n' >circuit

steps=(
    expect
    "drag 148 95 248 195" expect
    "key 0 83" expect
)
start_editor circuit
play_in_window circuit "${steps[@]}"
press_key Escape
expect_editor_ends 5
grep -q 'kept in' "$work/editor.log" || fail "the changed circuit was not kept"
kept=$(sed -n 's/.*kept in \([^ ]*\) .*/\1/p' "$work/editor.log")
[ "$(cat "$kept")" = $'7 0 0 1\n100 50 300 200' ] || fail "the wire is not what is left: $(cat "$kept")"
echo "press_check: passed"
