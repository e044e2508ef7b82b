#!/usr/bin/env bash
# A window that another client destroys (xdotool windowclose), and an X
# server that goes away under the editor, end it as a closed window does:
# exit status 0, the unsaved circuit kept with its last move, and the line
# on standard error that names the file.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
window_setup destroyed_check "${1:?usage: destroyed_check.sh BUILD_DIR}"

mkdir "$work/desk"
cd "$work/desk"

for how in windowclose server-gone; do
    rm -rf "$XDG_STATE_HOME"
    start_xvfb 1280 1024
    start_editor
    # A switch placed and moved at once, well inside the second in which
    # the recovery file may lag behind.
    window_step click $switch_sample
    window_quick_step drag 30 30 150 150
    case $how in
        windowclose) xdotool windowclose "$window" ;;
        server-gone)
            kill "$xvfb_pid"
            wait "$xvfb_pid" 2>/dev/null || true
            xvfb_pid=
            ;;
    esac
    expect_editor_ends 5
    kept=$(sed -n 's/^logicpad: the unsaved circuit is kept in \([^ ]*\) .*/\1/p' "$work/editor.log")
    [ -n "$kept" ] || fail "$how: no line names the kept circuit: $(cat "$work/editor.log")"
    [ "$(cat "$kept")" = "6 150 150 0" ] || fail "$how: the kept circuit is not the last move: $(cat "$kept")"
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid"
        wait "$xvfb_pid" 2>/dev/null || true
        xvfb_pid=
    fi
    echo "destroyed_check: $how: kept in $(basename "$kept")"
done
echo "destroyed_check: passed"
