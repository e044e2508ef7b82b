# Helpers for the checks of the real window, sourced by tests/window/*_check.sh.
# Each check runs the editor under its own virtual X server, drives it with
# xdotool as a person would and looks at screenshots of its window.
#
# After `window_setup NAME BUILD_DIR`: $build is the build directory, $work a
# scratch directory removed at exit (XDG_STATE_HOME points into it), DISPLAY
# the virtual server. Everything
# started here is stopped at exit.

window_lib_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# Where a hand presses on the editor's 640 x 480 screen, and the status
# lamp's centre: the places of the editor's own layout
# (src/editor/screen_layout.h), which tests/window/test_hand_positions.cpp
# checks these against. The browser tests (tests/web/suite.js) read
# them from here too.
and_sample="612 75"
led_sample="614 325"
switch_sample="614 375"
wire_sample="610 425"
open_button="210 469"
save_button="270 469"
run_button="330 469"
stop_button="390 469"
status_lamp="60 469"

window_setup() {
    check_name=$1
    build=$(cd "$2" && pwd)
    work=$(mktemp -d)
    # What the editor keeps of unsaved work goes here, not into the home.
    export XDG_STATE_HOME="$work/state"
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
# is mapped; sets $app_pid, $window and $scale.
start_editor() {
    "$build/logicpad" "$@" >"$work/editor.log" 2>&1 &
    app_pid=$!
    window=$(timeout 10 xdotool search --sync --onlyvisible --name '^logicpad( |$)' | head -n1) || true
    [ -n "$window" ] || { cat "$work/editor.log" >&2; fail "no logicpad window appeared"; }
    scale=$(window_scale)
}

# The headless snap of the editor after SCRIPT's steps: writes OUT.png.
headless_snap() {
    local out=$1
    shift
    headless_snap_loading "" "$out" "$@"
}

# As headless_snap, with the circuit FILE loaded at start-up ("" for none).
# The replay runs in a folder of its own, so that a Save among its steps
# writes there and not where the window's session saves.
headless_snap_loading() {
    local file=$1 out=$2
    shift 2
    local files=()
    [ -z "$file" ] || files=("$(cd "$(dirname "$file")" && pwd)/$(basename "$file")")
    case $out in /*) ;; *) out="$PWD/$out" ;; esac
    mkdir -p "$work/replay"
    { printf '%s\n' "$@"; printf 'snap %s\n' "$out"; } >"$work/snap-script"
    # its own state folder too, apart from what the window's editor keeps;
    # what it says on stderr (where it kept its unsaved circuit) is shown
    # only when it fails
    rm -rf "$work/replay-state"
    (cd "$work/replay" && XDG_STATE_HOME="$work/replay-state" \
        "$build/logicpad-tool" replay "$work/snap-script" "${files[@]}" 2>"$work/replay.err") ||
        { cat "$work/replay.err" >&2; fail "the headless replay failed"; }
}

# Waits (up to 5 s) until the window's title is TITLE.
expect_title() {
    local want=$1 got= i
    for i in $(seq 50); do
        got=$(xdotool getwindowname "$window")
        [ "$got" = "$want" ] && return 0
        sleep 0.1
    done
    fail "the window's title is \"$got\", not \"$want\""
}

window_size() {
    eval "$(xdotool getwindowgeometry --shell "$window")"
    echo "$WIDTH $HEIGHT"
}

# The whole number by which the window enlarges the 640 x 480 screen.
window_scale() {
    local w h
    read -r w h < <(window_size)
    echo $((w / 640))
}

# --- A person's hand: screen pixels of the 640 x 480 screen, each step
# followed by a short pause, as a person is never quicker than that.

# Window coordinates of the middle of screen pixel (X, Y).
window_point() {
    local s=${scale:-$(window_scale)}
    echo "$(($1 * s + s / 2)) $(($2 * s + s / 2))"
}

pointer_to() {
    xdotool mousemove --window "$window" $(window_point "$1" "$2")
    sleep 0.05
}

button_down() {
    xdotool mousedown 1
    sleep 0.05
}

button_up() {
    xdotool mouseup 1
    sleep 0.05
}

click_at() {
    pointer_to "$1" "$2"
    button_down
    button_up
}

# Presses at (X1, Y1), moves to (X2, Y2) in a few steps and releases there.
drag_to() {
    local x1=$1 y1=$2 x2=$3 y2=$4 i
    pointer_to "$x1" "$y1"
    button_down
    for i in 1 2 3; do
        pointer_to $((x1 + (x2 - x1) * i / 4)) $((y1 + (y2 - y1) * i / 4))
    done
    pointer_to "$x2" "$y2"
    button_up
}

# Does one step of a replay script (move, down, up, click, drag, type, key,
# shift) in the window by hand, so that the same list of steps can be played both
# here and headless. Keys are given by the codes the program reads; those a
# check uses are mapped to the keys that give them.
window_step() {
    local verb=$1
    shift
    case $verb in
        move) pointer_to "$@" ;;
        down) button_down ;;
        up) button_up ;;
        click) click_at "$@" ;;
        drag) drag_to "$@" ;;
        type) type_text "$*" ;;
        key)
            local name
            name=$(key_name "$*") || fail "no key name for the codes $*"
            key_in_window "$name"
            ;;
        shift)
            case $1 in
                down) xdotool keydown Shift_L ;;
                up) xdotool keyup Shift_L ;;
            esac
            sleep 0.05
            ;;
        *) fail "no window counterpart for the step '$verb $*'" ;;
    esac
}

# A click or a drag (as window_step) by a quick hand: every part of it sent
# at once, with no pause in between, so that it may reach the program in a
# single batch of events.
window_quick_step() {
    local verb=$1
    shift
    case $verb in
        click) xdotool mousemove --window "$window" $(window_point "$1" "$2") click 1 ;;
        drag)
            xdotool mousemove --window "$window" $(window_point "$1" "$2") mousedown 1 \
                mousemove --window "$window" $(window_point "$3" "$4") mouseup 1
            ;;
        *) fail "no quick hand for the step '$verb $*'" ;;
    esac
    sleep 0.05
}

key_name() {
    case $1 in
        13) echo Return ;;
        27) echo Escape ;;
        8) echo BackSpace ;;
        32) echo space ;;
        "0 83") echo Delete ;;
        1) echo ctrl+a ;;
        3) echo ctrl+c ;;
        18) echo ctrl+r ;;
        19) echo ctrl+s ;;
        22) echo ctrl+v ;;
        25) echo ctrl+y ;;
        26) echo ctrl+z ;;
        9) echo Tab ;;
        84) echo T ;;
        116) echo t ;;
        86) echo V ;;
        118) echo v ;;
        110) echo n ;;
        121) echo y ;;
        *) return 1 ;;
    esac
}

# Plays STEP... in the window. A step "expect" waits until the window shows
# what the headless editor shows after the steps before it (with FILE loaded
# at start-up, "" for none), pixel for pixel. "quick STEP" is STEP done by a
# quick hand (window_quick_step); headless it is STEP.
play_in_window() {
    local file=$1 step done_steps=()
    shift
    for step in "$@"; do
        # shellcheck disable=SC2086 # a step is its words
        case $step in
            expect)
                headless_snap_loading "$file" "$work/expected.png" "${done_steps[@]}"
                expect_window_shows "$work/expected.png"
                continue
                ;;
            "quick "*)
                step=${step#quick }
                window_quick_step $step
                ;;
            *) window_step $step ;;
        esac
        done_steps+=("$step")
    done
}

# Types TEXT into the window, which has the keyboard focus while the pointer
# is over it.
type_text() {
    xdotool type --delay 60 "$1"
    sleep 0.05
}

# A key by its X name (Return, Escape, Delete), the pointer left where it is.
key_in_window() {
    xdotool key "$1"
    sleep 0.05
}

# The colour (RRGGBB) of screen pixel (X, Y) in the screenshot SHOT.png of the
# window: the middle of the block of window pixels that shows it.
pixel_in() {
    local shot=$1 wx wy
    read -r wx wy < <(window_point "$2" "$3")
    convert "$shot" -format "%[hex:p{$wx,$wy}]" info: | cut -c1-6
}

# Waits (up to 5 s) until screen pixel (X, Y) of the window shows RRGGBB;
# the last screenshot is left in $work/window.png.
expect_pixel() {
    local x=$1 y=$2 want=$3 got= i
    for i in $(seq 50); do
        import -window "$window" "$work/window.png"
        got=$(pixel_in "$work/window.png" "$x" "$y")
        [ "$got" = "$want" ] && return 0
        sleep 0.1
    done
    fail "screen pixel ($x, $y) shows $got, not $want"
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

# Asks the window to close as a window manager's close button does: a
# WM_DELETE_WINDOW message to its client (xdotool's windowclose destroys the
# window under the program instead). The sender is built once per check.
close_window() {
    if [ ! -x "$work/wm_close" ]; then
        g++ -O1 -o "$work/wm_close" -x c++ "$window_lib_dir/wm_close.cc" -lX11 ||
            fail "cannot build the close request sender"
    fi
    "$work/wm_close" "$window" || fail "cannot ask the window to close"
}

# Waits up to SECONDS for the editor to end by itself; it must exit with 0.
expect_editor_ends() {
    expect_editor_ends_within_ms $(($1 * 1000))
}

# As expect_editor_ends, to the millisecond; sets $ended_after_ms.
expect_editor_ends_within_ms() {
    local limit=$1 status=0 start now
    start=$(date +%s%N)
    while :; do
        now=$(date +%s%N)
        if ! kill -0 "$app_pid" 2>/dev/null; then
            wait "$app_pid" || status=$?
            app_pid=
            ended_after_ms=$(((now - start) / 1000000))
            [ "$status" -eq 0 ] || { cat "$work/editor.log" >&2; fail "the editor ended with status $status"; }
            return 0
        fi
        (((now - start) / 1000000 < limit)) || break
        sleep 0.02
    done
    fail "the editor was still running $limit ms later"
}
