#!/usr/bin/env bash
# Makes every picture the README shows (docs/pictures/) and the icons that
# are installed and that the web page gives (data/icons/), each by the current build of logicpad-tool or
# logicpad-icon. The README's screenshots are enlarged 2 times, every pixel
# repeated, for high-density screens.
#
#   scripts/pictures.sh [BUILD_DIR]            writes them all
#   scripts/pictures.sh --check [BUILD_DIR]    changes nothing; fails when a
#       committed picture differs from what the build draws, naming the
#       picture and the line of this script that makes it
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
check=0
if [ "${1:-}" = --check ]; then
    check=1
    shift
fi
build=$(cd "${1:-$repo/build}" && pwd)
tool="$build/logicpad-tool"
icon="$build/logicpad-icon"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The editor runs in replay and render: whatever it keeps of unsaved work
# goes into this run's own folder, made afresh for every picture, so that
# nothing one left there is offered back to the next.
export XDG_STATE_HOME="$work/state" HOME="$work/home"
mkdir -p "$HOME"
stale=0

# picture DEST COMMAND...: COMMAND, run in an empty folder, writes the file
# named like DEST there; it becomes DEST (a path inside the repository), or
# with --check is compared with DEST.
picture() {
    local dest=$1 line=${BASH_LINENO[0]} made
    shift
    made="$work/out/$(basename "$dest")"
    rm -rf "$work/out" "$XDG_STATE_HOME" && mkdir -p "$work/out" "$XDG_STATE_HOME"
    if ! (cd "$work/out" && "$@"); then
        echo "scripts/pictures.sh line $line: could not make $dest" >&2
        exit 1
    fi
    if ((check == 0)); then
        mkdir -p "$(dirname "$repo/$dest")"
        cp "$made" "$repo/$dest"
    elif ! same_pixels "$made" "$repo/$dest"; then
        echo "$dest differs from what the current build draws (made by scripts/pictures.sh line $line);" \
            "run scripts/pictures.sh and commit the new picture" >&2
        stale=1
    fi
}

# Same file, or (another PNG encoder's bytes) the same size and pixels.
same_pixels() {
    [ -f "$2" ] || return 1
    cmp -s "$1" "$2" && return 0
    local differing
    differing=$(compare -metric AE "$1" "$2" null: 2>&1) || return 1
    [ "$differing" = 0 ]
}

# replay_script NAME LINES...: writes a replay script of those lines.
replay_script() {
    local name=$1
    shift
    printf '%s\n' "$@" >"$work/$name"
    echo "$work/$name"
}

# geometry_picture OUT.png: one element of each kind, rendered at scale 2,
# with every anchor (yellow), input pin (green) and output pin (red) dotted
# and the box a press hits outlined (dark grey), for the README's table of
# pins. The places are worked out by hand from that table, so the picture
# also shows that the table and the figures agree.
geometry_picture() {
    printf '%s\n' "0 100 60 2" "1 220 60 2" "2 340 60 2" "3 460 60 2" "4 100 160 1" "5 220 160 1" \
        "6 340 160 0" "7 0 0 1" "490 160 430 160" >geometry.txt
    "$tool" render geometry.txt --scale 2 -o screen.png || return 1
    box() { echo "rectangle $((2 * $1)),$((2 * $2)) $((2 * $3 + 1)),$((2 * $4 + 1))"; }
    dot() { echo "rectangle $((2 * $1 - 2)),$((2 * $2 - 2)) $((2 * $1 + 3)),$((2 * $2 + 3))"; }
    local args=(+antialias -strokewidth 1 -fill none -stroke '#555555') p
    for p in "90 50 105 70" "210 50 225 70" "320 50 345 70" "440 50 465 70" "98 156 110 164" \
        "205 155 215 165" "333 153 347 167" "430 155 490 165"; do
        # shellcheck disable=SC2086
        args+=(-draw "$(box $p)")
    done
    args+=(-stroke none -fill '#ffff55')
    for p in "100 60" "220 60" "340 60" "460 60" "100 160" "220 160" "340 160"; do
        # shellcheck disable=SC2086
        args+=(-draw "$(dot $p)")
    done
    args+=(-fill '#55ff55')
    for p in "110 55" "110 65" "230 55" "230 65" "350 55" "350 65" "470 55" "470 65" "115 160" "220 160" \
        "490 160"; do
        # shellcheck disable=SC2086
        args+=(-draw "$(dot $p)")
    done
    args+=(-fill '#ff5555')
    for p in "85 60" "200 60" "320 60" "435 60" "90 160" "325 160" "430 160"; do
        # shellcheck disable=SC2086
        args+=(-draw "$(dot $p)")
    done
    # -strip: no time stamps, so the same picture is the same bytes.
    convert screen.png "${args[@]}" -crop 1040x380+40+60 +repage -strip "$1"
}

# built_picture OUT.png: the half adder that build makes of its expressions,
# running with B on.
built_picture() {
    "$tool" build "S = A'B + AB'; C = AB" -o half || return 1
    "$tool" render half --run 01 --scale 2 -o "$1"
}

# geometry2_picture OUT.png: the same for the kinds of the palette's second
# page, from the README's second table of pins.
geometry2_picture() {
    printf '%s\n' "8 100 70 2" "9 220 70 2" "10 340 70 5" "11 460 70 2" "12 100 190 2" "13 220 190 3" \
        "14 380 190 7" >geometry.txt
    "$tool" render geometry.txt --scale 2 -o screen.png || return 1
    box() { echo "rectangle $((2 * $1)),$((2 * $2)) $((2 * $3 + 1)),$((2 * $4 + 1))"; }
    dot() { echo "rectangle $((2 * $1 - 2)),$((2 * $2 - 2)) $((2 * $1 + 3)),$((2 * $2 + 3))"; }
    local args=(+antialias -strokewidth 1 -fill none -stroke '#555555') p
    for p in "80 60 105 80" "200 60 225 80" "333 63 347 77" "450 60 465 80" "90 180 105 200" \
        "210 175 225 205" "350 155 385 225"; do
        # shellcheck disable=SC2086
        args+=(-draw "$(box $p)")
    done
    args+=(-stroke none -fill '#ffff55')
    for p in "100 70" "220 70" "340 70" "460 70" "100 190" "220 190" "380 190"; do
        # shellcheck disable=SC2086
        args+=(-draw "$(dot $p)")
    done
    args+=(-fill '#55ff55')
    for p in "110 65" "110 75" "230 65" "230 75" "470 65" "470 75" "110 185" "110 195" "230 180" "230 190" \
        "230 200" "390 160" "390 170" "390 180" "390 190" "390 200" "390 210" "390 220"; do
        # shellcheck disable=SC2086
        args+=(-draw "$(dot $p)")
    done
    args+=(-fill '#ff5555')
    for p in "80 70" "195 70" "325 70" "445 70" "85 190" "205 190"; do
        # shellcheck disable=SC2086
        args+=(-draw "$(dot $p)")
    done
    convert screen.png "${args[@]}" -crop 1040x400+40+70 +repage -strip "$1"
}

# palette_pages OUT.png: the palette column on its first page and, after a
# press on its heading, on the second, side by side.
palette_pages() {
    "$tool" replay "$1" || return 1
    convert first.png second.png -crop 122x960+1158+0 +repage +append -strip palette-pages.png
}

startup=$(replay_script startup "snap startup.png 2")
pages=$(replay_script pages "snap first.png 2" "click 610 25" "snap second.png 2")
# The counter: Run, EN on, five seconds, the wires' levels shown.
counter=$(replay_script counter "click 330 469" "click 540 145" "wait 5000" "key 86" "snap counter-4.png 2")
# The AND sample of the palette, then 2 typed into the dialog it opens.
dialog=$(replay_script dialog "click 614 75" "type 2" "snap number-dialog.png 2")

picture docs/pictures/startup.png "$tool" replay "$startup"
picture docs/pictures/number-dialog.png "$tool" replay "$dialog"
picture docs/pictures/half-adder-run.png "$tool" render "$repo/examples/half-adder" --run 11 --scale 2 -o half-adder-run.png
picture docs/pictures/ripple-adder-4.png "$tool" render "$repo/examples/ripple-adder-4" --run 101101011 --scale 2 -o ripple-adder-4.png
picture docs/pictures/geometry.png geometry_picture geometry.png
picture docs/pictures/built-half-adder.png built_picture built-half-adder.png
picture docs/pictures/geometry-2.png geometry2_picture geometry-2.png
picture docs/pictures/palette-pages.png palette_pages "$pages"
picture docs/pictures/counter-4.png "$tool" replay "$counter" "$repo/examples/counter-4"
picture docs/pictures/bcd-to-7-segment.png "$tool" render "$repo/examples/bcd-to-7-segment" --run 0110 --scale 2 -o bcd-to-7-segment.png
picture docs/pictures/counter-4-wave.png "$tool" test "$repo/examples/counter-4" --vectors "$repo/examples/counter-4.vec" --wave counter-4-wave.png
picture data/icons/32x32/logicpad.png "$icon" 32 logicpad.png
picture data/icons/64x64/logicpad.png "$icon" 64 logicpad.png
picture data/icons/128x128/logicpad.png "$icon" 128 logicpad.png
# The web page's maskable icons.
picture data/icons/192x192/logicpad.png "$icon" 192 logicpad.png
picture data/icons/512x512/logicpad.png "$icon" 512 logicpad.png

((check == 0 || stale)) || echo "pictures: every picture is what the build draws"
exit "$stale"
