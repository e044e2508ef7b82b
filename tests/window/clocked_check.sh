#!/usr/bin/env bash
# The second page and the counter in the real window: the palette turns to
# its second page by a press on its heading and back by Tab; the counter of
# examples/ counts by T pulse for pulse and shows its wires' levels with V,
# each time as the headless editor shows it after the same steps, pixel for
# pixel; and its clock, turning every half second of real time, makes it
# count once a second by itself.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
window_setup clocked_check "${1:?usage: clocked_check.sh BUILD_DIR}"
repo=$(cd "$window_lib_dir/../.." && pwd)

start_xvfb 1280 1024
mkdir "$work/desk"
cd "$work/desk"

heading="610 25"
en_switch="540 145"
# The lamps of Q0 to Q3.
lamps=("435 260" "315 260" "195 260" "75 260")

# The counter with a clock that turns only by hand.
sed 's/^10 540 330 5$/10 540 330 0/' "$repo/examples/counter-4" >by-hand
grep -q '^10 540 330 0$' by-hand || fail "the counter's clock record was not found"

steps=(
    "click $heading" expect
    "key 9" expect
    "click $run_button" "click $en_switch" expect
    "key 84" "key 84" expect
    "key 84" "key 84" "key 84" "key 84" expect
    "key 86" expect
    "key 84" expect
    "key 86" expect
    "click $stop_button" expect
)
start_editor by-hand
play_in_window by-hand "${steps[@]}"
press_key Escape
expect_editor_ends 5

# The count the window shows now, from its four lamps; -1 for a picture
# between two.
count_shown() {
    import -window "$window" "$work/count.png"
    local count=0 i colour
    for i in 0 1 2 3; do
        # shellcheck disable=SC2086 # a place is its two numbers
        colour=$(pixel_in "$work/count.png" ${lamps[$i]})
        case ${colour,,} in
            ffff55) count=$((count + (1 << i))) ;;
            000000) ;;
            *) echo -1; return ;;
        esac
    done
    echo "$count"
}

# Real time: Run, EN on, and the counts 1, 2 and 3 come about a second
# apart (the clock rises at 0.5 s, 1.5 s, 2.5 s after Run).
start_editor "$repo/examples/counter-4"
click_at $run_button
click_at $en_switch
start=$(date +%s%N)
seen=()
want=1
while ((want <= 3)); do
    now=$(date +%s%N)
    (((now - start) / 1000000 < 6000)) || fail "the counter showed ${seen[*]:-nothing} in 6 s, not 1, 2 and 3"
    count=$(count_shown)
    if [ "$count" = "$want" ]; then
        seen+=("$count@$(((now - start) / 1000000))ms")
        want=$((want + 1))
    elif [ "$count" != -1 ] && [ "$count" -gt "$want" ]; then
        fail "the counter jumped to $count after ${seen[*]:-nothing}"
    fi
    sleep 0.05
done
# Each second is one count: the times of 2 and 3 after 1 lie 1 s and 2 s
# later, within the pauses of the screenshots.
t1=${seen[0]#*@}
t2=${seen[1]#*@}
t3=${seen[2]#*@}
t1=${t1%ms} t2=${t2%ms} t3=${t3%ms}
for gap in $((t2 - t1)) $((t3 - t2)); do
    ((gap > 600 && gap < 1400)) || fail "counts a second apart came ${gap} ms apart (${seen[*]})"
done
press_key Escape
expect_editor_ends 5
echo "clocked_check: passed (${seen[*]})"
