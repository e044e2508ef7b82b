#!/usr/bin/env bash
# The real window under a file-size limit (ulimit -f) smaller than its
# circuit: the recovery file cannot be written, and the editor says so in
# its window and on standard error, and goes on working until it is closed,
# rather than be ended by the signal the system sends for such a write.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
window_setup limits_check "${1:?usage: limits_check.sh BUILD_DIR}"

start_xvfb 1280 1024

mkdir "$work/desk"
cd "$work/desk"
# 1,284 bytes of NOT gates against a limit of 1,024
for i in $(seq 100 206); do echo "4 $i 100 1"; done >big
[ "$(stat -c %s big)" = 1284 ] || fail "the circuit is $(stat -c %s big) bytes"

(ulimit -f 1 && exec "$build/logicpad" big) >"$work/editor.log" 2>&1 &
app_pid=$!
window=$(timeout 10 xdotool search --sync --onlyvisible --name '^logicpad$' | head -n1) || true
[ -n "$window" ] || { cat "$work/editor.log" >&2; fail "no logicpad window appeared"; }
scale=$(window_scale)

# One switch placed makes the circuit unsaved; its recovery file cannot be
# written, and the window shows the message box that says so. The box is
# compared pixel for pixel with the one the headless editor shows where the
# state folder cannot be made (under a plain file) and a Clear cannot keep
# its copy; the box covers whatever lies under it.
window_step click $switch_sample
touch "$work/plain"
printf 'click %s\nclick 150 469\nsnap %s\n' "$switch_sample" "$work/told.png" >"$work/told-script"
(cd "$work/desk" && XDG_STATE_HOME="$work/plain/state" "$build/logicpad-tool" replay "$work/told-script" \
    >"$work/told.log" 2>&1) || { cat "$work/told.log" >&2; fail "the headless editor failed"; }
# "Unsaved Work cannot be Kept": 27 characters, a box of 237 x 29 pixels
box_w=237 box_h=29 box_x=201 box_y=225
[ "$(convert "$work/told.png" -format "%[hex:p{$box_x,$box_y}]" info:)" = 0000AA ] ||
    fail "the headless editor shows no message box"
convert "$work/told.png" -crop "${box_w}x${box_h}+${box_x}+${box_y}" +repage \
    -sample "$((box_w * scale))x$((box_h * scale))!" "$work/box-expected.png"
for _ in $(seq 50); do
    import -window "$window" "$work/window.png"
    convert "$work/window.png" -crop "$((box_w * scale))x$((box_h * scale))+$((box_x * scale))+$((box_y * scale))" \
        +repage "$work/box-window.png"
    differ=$(compare -metric AE "$work/box-expected.png" "$work/box-window.png" null: 2>&1) || true
    [ "$differ" = 0 ] && break
    sleep 0.1
done
[ "$differ" = 0 ] || fail "the window's message box differs from the headless one in $differ pixels"
kill -0 "$app_pid" 2>/dev/null || fail "the editor ended at the write that met the limit"
press_key space
close_window
expect_editor_ends_within_ms 2000
grep -q "^logicpad: unsaved work cannot be kept in $XDG_STATE_HOME/logicpad (File too large)\$" "$work/editor.log" ||
    fail "the editor said '$(cat "$work/editor.log")'"
[ -z "$(ls -A "$XDG_STATE_HOME/logicpad" 2>/dev/null)" ] ||
    fail "the state folder holds $(ls -A "$XDG_STATE_HOME/logicpad")"
echo "limits_check: passed"
