#!/usr/bin/env bash
# logicpad --help and --version answer on standard output and exit 0
# without a display (1, said on standard error, when that cannot be written), and a file called --help is opened once named ./--help.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
window_setup options_check "${1:?usage: options_check.sh BUILD_DIR}"

version=$(sed -n 's/^project(logicpad VERSION \([0-9.]*\).*/\1/p' "$(dirname "${BASH_SOURCE[0]}")/../../CMakeLists.txt")
out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$build/logicpad" --version) || fail "--version did not exit 0"
[ "$out" = "logicpad $version" ] || fail "--version printed \"$out\", not \"logicpad $version\""
out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$build/logicpad" --help) || fail "--help did not exit 0"
case "$out" in "usage: logicpad [FILE...]"*) ;; *) fail "--help printed no usage: $out" ;; esac

# Neither answer is taken for given when it could not be written.
for option in --help --version; do
    if env -u DISPLAY -u WAYLAND_DISPLAY "$build/logicpad" "$option" >/dev/full 2>"$work/full.err"; then
        fail "$option exited 0 with standard output on a full disk"
    fi
    grep -q "standard output could not be written" "$work/full.err" || fail "$option said nothing of the failed write"
done

# A circuit file called --help, given as ./--help, is loaded: the window
# shows what the headless editor shows with it loaded.
start_xvfb 1280 1024
cd "$work"
printf '6 200 100 0\n' >"$work/--help"
headless_snap_loading "$work/--help" "$work/loaded.png"
start_editor ./--help
expect_window_shows "$work/loaded.png"
press_key Escape
expect_editor_ends 5
echo "options_check: passed"
