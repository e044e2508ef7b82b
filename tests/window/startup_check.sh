#!/usr/bin/env bash
# The editor in a real window: it opens at the largest whole-number scale of
# 640 x 480 that fits the display, shows the same start-up screen as the
# headless back end, pixel for pixel, and ends by itself on Esc.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
window_setup startup_check "${1:?usage: startup_check.sh BUILD_DIR}"

start_xvfb 1280 1024
headless_snap "$work/startup.png"
start_editor

read -r w h < <(window_size)
[ "$w" -eq 1280 ] && [ "$h" -eq 960 ] || fail "the window is ${w}x${h}, not 1280x960 (scale 2 on a 1280x1024 display)"
expect_window_shows "$work/startup.png"

press_key Escape
expect_editor_ends 5
echo "startup_check: passed"
