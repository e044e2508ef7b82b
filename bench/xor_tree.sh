#!/usr/bin/env bash
# Times `logicpad-tool table` of an XOR tree of 16 inputs against an AND
# tree of the same shape (16 switches, 8 + 4 + 2 + 1 gates of 2 inputs, each
# input on its own wire, one LED: 65,536 rows), the two taking turns in the
# same run, every row written to a file. Given a second build folder (a
# build from before the second page, say), the AND tree's table by that
# build takes its turn beside them. Prints min, median and max of each, in
# milliseconds. Not a test: the figures depend on the machine.
#
# usage: bench/xor_tree.sh [BUILD_DIR [OLD_BUILD_DIR]] (default: build/)
#        RUNS=N for N runs of each (default 21)
set -euo pipefail

repo_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=$(cd "${1:-$repo_root/build}" && pwd)
old_dir=${2:+$(cd "$2" && pwd)}
tool=$build_dir/logicpad-tool
[ -x "$tool" ] || { echo "no $tool; build first" >&2; exit 1; }
[ -z "$old_dir" ] || [ -x "$old_dir/logicpad-tool" ] || { echo "no $old_dir/logicpad-tool" >&2; exit 1; }
runs=${RUNS:-21}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# tree KIND: the tree of 2-input gates of KIND (0 AND, 8 XOR), level by
# level from the switches on the right to the LED on the left.
tree() {
    awk -v kind="$1" '
    function near5(x,   r) { r = x % 10; return r <= 2 ? x - r : r <= 7 ? x - r + 5 : x - r + 10 }
    # A 2-input gate at (x, y): an AND'"'"'s output pin, or an XOR'"'"'s (as an OR'"'"'s).
    function outx(x) { return kind == 0 ? x - 15 : near5(x - 17) - 5 }
    function wire(x1, y1, x2, y2) { print "7 0 0 1"; print x1, y1, x2, y2 }
    BEGIN {
        for (i = 0; i < 16; i++) { print 6, 560, 20 + 25 * i, 0; px[i] = 545; py[i] = 20 + 25 * i }
        n = 16
        for (level = 0; n > 1; level++) {
            x = 480 - 100 * level
            for (g = 0; g < n / 2; g++) {
                y = int((py[2 * g] + py[2 * g + 1]) / 2 / 5) * 5
                print kind, x, y, 2
                wire(px[2 * g], py[2 * g], x + 10, y - 5)
                wire(px[2 * g + 1], py[2 * g + 1], x + 10, y + 5)
                qx[g] = outx(x); qy[g] = y
            }
            n = n / 2
            for (g = 0; g < n; g++) { px[g] = qx[g]; py[g] = qy[g] }
        }
        print 5, 100, py[0], 1
        wire(px[0], py[0], 100, py[0])
    }'
}

tree 0 >and-tree
tree 8 >xor-tree
# The trees must compute what they are: the AND of all 16, and their parity.
"$tool" table and-tree >and.out
"$tool" table xor-tree >xor.out
awk 'NR > 1 { ones = gsub(/1/, "1", $0) - ($NF == 1); want = ones == 16; if ($NF != want) bad++ } END { exit bad > 0 }' and.out ||
    { echo "the AND tree's table is not the AND of its switches" >&2; exit 1; }
awk 'NR > 1 { ones = gsub(/1/, "1", $0) - ($NF == 1); if ($NF != ones % 2) bad++ } END { exit bad > 0 }' xor.out ||
    { echo "the XOR tree's table is not the parity of its switches" >&2; exit 1; }
[ "$(wc -l <xor.out)" = 65537 ] || { echo "the table does not have 65,536 rows" >&2; exit 1; }

# ms TOOL FILE: one table, every row written to a file, in milliseconds.
ms() {
    local start end
    start=$(date +%s%N)
    "$1" table "$2" >rows.out
    end=$(date +%s%N)
    echo $(((end - start) / 100000))  # tenths of a millisecond
}

declare -a xor_t=() and_t=() old_t=()
for ((r = 0; r < runs; ++r)); do
    xor_t+=("$(ms "$tool" xor-tree)")
    and_t+=("$(ms "$tool" and-tree)")
    [ -z "$old_dir" ] || old_t+=("$(ms "$old_dir/logicpad-tool" and-tree)")
done

# summary NAME TENTHS...: min, median and max in milliseconds.
summary() {
    local name=$1
    shift
    printf '%s\n' "$@" | sort -n | awk -v name="$name" '
        { v[NR] = $1 }
        END { printf "%-40s min %6.1f  median %6.1f  max %6.1f ms\n", name, v[1] / 10, v[int((NR + 1) / 2)] / 10, v[NR] / 10 }'
}

echo "logicpad-tool table, 65,536 rows written to a file, $runs runs each, taking turns:"
summary "XOR tree of 16 inputs" "${xor_t[@]}"
summary "AND tree of the same shape" "${and_t[@]}"
[ -z "$old_dir" ] || summary "AND tree, the build in $(basename "$old_dir")" "${old_t[@]}"
