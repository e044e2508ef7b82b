#!/usr/bin/env bash
# logicpad's options: -h and --help, -V and --version answer on standard
# output and exit 0 without a display, the help naming every key; any other
# argument that starts with - is a usage error (status 2, said on standard
# error, no window); -- ends the options, so a file called --help is opened
# as `logicpad -- --help`, and as ./--help.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
window_setup options_check "${1:?usage: options_check.sh BUILD_DIR}"

no_display() { env -u DISPLAY -u WAYLAND_DISPLAY "$build/logicpad" "$@"; }

version=$(sed -n 's/^project(logicpad VERSION \([0-9.]*\).*/\1/p' "$(dirname "${BASH_SOURCE[0]}")/../../CMakeLists.txt")
for option in --version -V; do
    out=$(no_display "$option") || fail "$option did not exit 0"
    [ "$out" = "logicpad $version" ] || fail "$option printed \"$out\", not \"logicpad $version\""
done
for option in --help -h; do
    out=$(no_display "$option") || fail "$option did not exit 0"
    case "$out" in "usage: logicpad [--whole-scale] [--] [FILE...]"*) ;; *) fail "$option printed no usage: $out" ;; esac
    for key in Esc Delete Backspace "  N " "  K " Ctrl+Z Ctrl+Y Ctrl+Shift+Z Ctrl+A Ctrl+C Ctrl+V Ctrl+S Ctrl+R Tab \
        " T " " V " Shift; do
        grep -qF -- "$key" <<<"$out" || fail "$option does not name the key $key"
    done
done
# An option that is none, even beside a file: status 2, a word on standard
# error, nothing on standard output and no window (there is no display to
# open one on, and it would say so).
for args in "--bogus" "-x" "circuit --bogus" "-"; do
    status=0
    # shellcheck disable=SC2086 # the words are the arguments
    no_display $args >"$work/out" 2>"$work/err" || status=$?
    [ "$status" -eq 2 ] || fail "logicpad $args ended with $status, not 2"
    [ ! -s "$work/out" ] || fail "logicpad $args wrote on standard output: $(cat "$work/out")"
    grep -q "^logicpad: unknown option ${args##* }$" "$work/err" || fail "logicpad $args said: $(cat "$work/err")"
    grep -q "^usage: logicpad" "$work/err" || fail "logicpad $args gave no usage: $(cat "$work/err")"
done

# A circuit file called --help, given after -- or as ./--help, is loaded:
# the window shows what the headless editor shows with it loaded.
start_xvfb 1280 1024
cd "$work"
printf '6 200 100 0\n' >"$work/--help"
headless_snap_loading "$work/--help" "$work/loaded.png"
for args in "-- --help" "./--help"; do
    # shellcheck disable=SC2086 # the words are the arguments
    start_editor $args
    expect_window_shows "$work/loaded.png"
    press_key Escape
    expect_editor_ends 5
done
echo "options_check: passed"
