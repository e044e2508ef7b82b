# Helpers for the checks of the real window, sourced by tests/window/*_check.sh.
# Each check runs the editor under its own virtual X server, drives it with
# xdotool as a person would and looks at screenshots of its window.
#
# After `window_setup NAME BUILD_DIR`: $build is the build directory, $work a
# scratch directory removed at exit, DISPLAY the virtual server. Everything
# started here is stopped at exit.

window_setup() {
    check_name=$1
    build=$(cd "$2" && pwd)
    work=$(mktemp -d)
    xvfb_pid=
    app_pid=
    trap window_cleanup EXIT
}

window_cleanup() {
    if [ -n "$app_pid" ]; then kill "$app_pid" 2>/dev/null || true; fi
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
    wait 2>/dev/null || true
    rm -rf "$work"
}

fail() {
    echo "$check_name: $*" >&2
    exit 1
}

# Starts Xvfb on a free display (it picks one itself and names it once it
# takes connections) and points DISPLAY at it.
start_xvfb() {
    local width=$1 height=$2
    Xvfb -displayfd 3 -screen 0 "${width}x${height}x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    local i
    for i in $(seq 100); do
        if [ -s "$work/display" ]; then
            export DISPLAY=":$(head -n1 "$work/display")"
            return 0
        fi
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
    done
    cat "$work/xvfb.log" >&2
    fail "Xvfb did not start"
}

# Starts build/logicpad with the given arguments and waits until its window
# is mapped; sets $app_pid and $window.
start_editor() {
    "$build/logicpad" "$@" >"$work/editor.log" 2>&1 &
    app_pid=$!
    window=$(timeout 10 xdotool search --sync --onlyvisible --name '^logicpad$' | head -n1) || true
    [ -n "$window" ] || { cat "$work/editor.log" >&2; fail "no logicpad window appeared"; }
}

# The headless snap of the editor after SCRIPT's steps: writes OUT.png.
headless_snap() {
    local out=$1
    shift
    { printf '%s\n' "$@"; printf 'snap %s\n' "$out"; } >"$work/snap-script"
    "$build/logicpad-tool" replay "$work/snap-script" || fail "the headless replay failed"
}

window_size() {
    eval "$(xdotool getwindowgeometry --shell "$window")"
    echo "$WIDTH $HEIGHT"
}

# Waits (up to 5 s, since a frame may still be on its way) until a screenshot
# of the window shows EXPECTED.png enlarged by the window's scale, pixel for
# pixel by colour. On a mismatch the pictures are kept in the build
# directory.
expect_window_shows() {
    local expected=$1 w h differ=
    read -r w h < <(window_size)
    convert "$expected" -sample "${w}x${h}!" "$work/expected-big.png"
    local i
    for i in $(seq 50); do
        import -window "$window" "$work/window.png"
        differ=$(compare -metric AE "$work/expected-big.png" "$work/window.png" null: 2>&1) || true
        [ "$differ" = 0 ] && return 0
        sleep 0.1
    done
    local keep="$build/window-checks/$check_name"
    mkdir -p "$keep"
    cp "$expected" "$keep/expected.png"
    cp "$work/window.png" "$keep/window.png"
    fail "the window differs from the headless screen in $differ pixels (pictures in $keep)"
}

# Presses a key in the window, with the pointer over it so that it has the
# keyboard focus (there is no window manager to give it).
press_key() {
    xdotool mousemove --window "$window" 5 5
    xdotool key "$1"
}

# Waits up to SECONDS for the editor to end by itself; it must exit with 0.
expect_editor_ends() {
    local seconds=$1 i status=0
    for i in $(seq $((seconds * 10))); do
        if ! kill -0 "$app_pid" 2>/dev/null; then
            wait "$app_pid" || status=$?
            app_pid=
            [ "$status" -eq 0 ] || { cat "$work/editor.log" >&2; fail "the editor ended with status $status"; }
            return 0
        fi
        sleep 0.1
    done
    fail "the editor was still running ${seconds} s later"
}
