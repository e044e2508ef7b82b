#!/usr/bin/env bash
# Kept work found from inside the real window: started with a file, the
# editor offers the unsaved circuit an editor that is gone left, and N
# declines it; Ctrl+R then goes through the old bytes of a replaced file, a
# cleared circuit and that declined circuit, newest first, and Y adds the
# last to the file's circuit. At each step the window shows what the
# headless editor shows after the same keys with the same folder.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
window_setup kept_check "${1:?usage: kept_check.sh BUILD_DIR}"

state="$XDG_STATE_HOME/logicpad"
mkdir -p "$state" "$work/desk" "$work/kept"
chmod 700 "$XDG_STATE_HOME" "$state"
gone_pid=$(sh -c 'echo $$')
# Each with its own time, which the question shows (within the 30 days
# that start-up keeps them).
printf '4 130 80 1\n' >"$work/kept/unsaved-2026-01-01-101000-$gone_pid"
printf '6 230 80 0\n' >"$work/kept/cleared-2026-01-01-102000-$gone_pid"
printf '5 330 80 1\n' >"$work/kept/replaced-f-2026-01-01-103000"
touch -d '-3 hours' "$work/kept/unsaved-2026-01-01-101000-$gone_pid"
touch -d '-2 hours' "$work/kept/cleared-2026-01-01-102000-$gone_pid"
touch -d '-1 hours' "$work/kept/replaced-f-2026-01-01-103000"
cp -p "$work/kept/"* "$state/"
printf '4 300 300 1\n' >"$work/desk/mine"

# What the headless editor shows after KEY... with mine loaded and a copy
# of the folder as it was at the start.
headless_kept() {
    local out=$1
    shift
    rm -rf "$work/kept-state" "$work/kept-run"
    mkdir -p "$work/kept-state" "$work/kept-run"
    cp -a "$work/kept" "$work/kept-state/logicpad"
    cp "$work/desk/mine" "$work/kept-run/mine"
    { [ $# -eq 0 ] || printf 'key %s\n' "$@"; printf 'snap %s\n' "$out"; } >"$work/kept-script"
    (cd "$work/kept-run" && XDG_STATE_HOME="$work/kept-state" \
        "$build/logicpad-tool" replay "$work/kept-script" mine 2>/dev/null) || fail "the headless replay failed"
}

start_xvfb 1280 1024
cd "$work/desk"
start_editor mine
played=()
for key in 110 32 18 110 110 121; do
    headless_kept "$work/expected.png" "${played[@]}"
    expect_window_shows "$work/expected.png"
    window_step key "$key"
    played+=("$key")
done
headless_kept "$work/expected.png" "${played[@]}"
expect_window_shows "$work/expected.png"
expect_title "logicpad *"
press_key Escape
expect_editor_ends 5
grep -q "kept in .*-offered (open it with: logicpad .*-offered)" "$work/editor.log" ||
    fail "the offered file is not named as it is kept: $(cat "$work/editor.log")"
echo "kept_check: passed"
