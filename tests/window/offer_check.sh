#!/usr/bin/env bash
# Kept work offered back in the real window: with the recovery file of an
# editor that is gone in the state folder, the editor started without a file
# asks whether to load it, as the headless editor does; Y loads it, N says
# how to find it again (Ctrl+R) and goes on, and a file once offered is not
# offered again.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
window_setup offer_check "${1:?usage: offer_check.sh BUILD_DIR}"

state="$XDG_STATE_HOME/logicpad"
mkdir -p "$state" "$work/desk"
chmod 700 "$XDG_STATE_HOME" "$state"
gone_pid=$(sh -c 'echo $$')
kept="unsaved-2026-01-01-000000-$gone_pid"
printf '4 130 80 1\n' >"$state/$kept"

# headless_offer OUT.png STEP...: what the headless editor shows after STEP...
# with the same kept file in a state folder of its own.
headless_offer() {
    local out=$1
    shift
    rm -rf "$work/offer-state" && mkdir -p "$work/offer-state/logicpad" "$work/offer-run"
    cp "$state/$kept" "$work/offer-state/logicpad/$kept"
    { printf '%s\n' "$@"; printf 'snap %s\n' "$out"; } >"$work/offer-script"
    (cd "$work/offer-run" && XDG_STATE_HOME="$work/offer-state" \
        "$build/logicpad-tool" replay "$work/offer-script" 2>/dev/null) || fail "the headless replay failed"
}

start_xvfb 1280 1024
cd "$work/desk"
headless_offer "$work/asked.png"
headless_offer "$work/loaded.png" "key 121"
headless_offer "$work/declined.png" "key 110"
start_editor
expect_window_shows "$work/asked.png"
press_key y
expect_window_shows "$work/loaded.png"
press_key Escape
expect_editor_ends 5
[ -f "$state/$kept-offered" ] || fail "the offered file is not marked: $(ls "$state")"
# The restored circuit was left unsaved, so the editor kept it anew.
again=$(cd "$state" && ls | grep -v -- '-offered$') || fail "the restored circuit was not kept"

# The next start offers that newer file; N says that Ctrl+R finds it
# again, and a key goes on with an empty circuit.
headless_snap "$work/startup.png"
start_editor
expect_window_shows "$work/asked.png"
press_key n
expect_window_shows "$work/declined.png"
press_key space
expect_window_shows "$work/startup.png"
press_key Escape
expect_editor_ends 5
[ -f "$state/$again-offered" ] || fail "the declined file is not marked: $(ls "$state")"

# Nothing is left to offer.
start_editor
expect_window_shows "$work/startup.png"
press_key Escape
expect_editor_ends 5
echo "offer_check: passed"
