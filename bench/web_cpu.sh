#!/usr/bin/env bash
# Figures for the editor's web page in Chromium (headless, with the tests'
# flags), served by python3's http.server from this machine. Not a test: the
# figures depend on the machine. Prints:
#   - processor use of all the browser's processes (user and system time of
#     its whole process tree, from /proc) over 10 s each, from 3 s after the
#     last gesture: a blank page and a floor page (each before and after the
#     others; the floor page is the cheapest page that animates at 60 frames
#     a second: one pixel of a 640 x 480 canvas, shown as large as the
#     editor's, changed on every animation frame), idle in edit mode, run
#     mode with a settled circuit (the README's example, switch on), run
#     mode with a ring of three NOT gates driving an LED, run mode with the
#     counter of examples/ counting and with a clock of 4 s on an LED, each
#     also as points above the blank page and as ratios to the blank page
#     and to the floor page;
#   - navigation to the first frame on the canvas: the first load of the site
#     in a running browser with nothing of it cached or stored, and the
#     median of 10 loads after it;
#   - the site's transfer size, each file (the service worker and the icons
#     included) compressed with gzip -9;
#   - the exercise panel's Table of a 16-switch circuit in the page against
#     logicpad-tool table of the same file, in the same run (bench/chain.sh
#     makes the circuit).
#
# usage: bench/web_cpu.sh [BUILD_DIR]   (default: build/, built if needed;
# the site is built into build-web/ in any case)
set -euo pipefail
repo_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$repo_root/tests/web/lib.sh"
if [ $# -eq 0 ]; then
    ensure_packages "${build_packages[@]}"
    build_all
    set -- "$build_dir"
fi
web_setup "$1"
web_node "$repo_root/bench/web_cpu.js"
