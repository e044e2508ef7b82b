#!/usr/bin/env bash
# Times `logicpad-tool table` writing the truth tables of a 16-switch and a
# 20-switch circuit (65,536 and 1,048,576 rows) to a file, against `cat`
# copying the same bytes to a file: what writing them costs at the least.
# With a second build folder (BEFORE_DIR, say a build of the commit before a
# change) its table is timed in the same run, taking turns with the others,
# and its output must be the same bytes. Prints min, median and max of RUNS
# runs each (default 21). Not a test: the figures depend on the machine.
#
# usage: bench/table_vs_cat.sh [BUILD_DIR [BEFORE_DIR]]   (default: build/; RUNS=21)
set -euo pipefail

repo_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=$(cd "${1:-$repo_root/build}" && pwd)  # the script works in a folder of its own
before_dir=${2:+$(cd "$2" && pwd)}
runs=${RUNS:-21}
tool=$build_dir/logicpad-tool
[ -x "$tool" ] || { echo "no $tool; build first" >&2; exit 1; }
[ -z "$before_dir" ] || [ -x "$before_dir/logicpad-tool" ] || { echo "no $before_dir/logicpad-tool" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# N switches on the right, three columns of 2- and 3-input gates of random
# kinds, each input wired to a random output of the column to its right,
# and an LED on every gate of the last column and on some of the middle
# one. A fixed seed keeps the circuit the same from run to run.
circuit() {
    awk -v switches="$1" -v seed=4 '
    function rnd(n) { seed = (seed * 1103515245 + 12345) % 2147483648; return int(seed / 65536) % n }
    function near5(x,   r) { r = x % 10; return r <= 2 ? x - r : r <= 7 ? x - r + 5 : x - r + 10 }
    function outx(kind, ox, n,   t) {
        t = int((86 * 10 * n - 1) / 100)
        if (kind == 0) return ox - 5 * n - 5
        if (kind == 1) return ox - 5 * n - 10
        if (kind == 2) return near5(ox - t) - 5
        return near5(ox - t) - 10
    }
    function wire(x1, y1, x2, y2) { print "7 0 0 1"; print x1, y1, x2, y2 }
    BEGIN {
        step = int(400 / switches)
        for (i = 0; i < switches; i++) { px[i] = 525; py[i] = 20 + step * i; print 6, 540, py[i], 0 }
        np = switches
        split("12 8 4", sizes, " ")
        split("430 320 210", xs, " ")
        for (c = 1; c <= 3; c++) {
            m = sizes[c]; ox = xs[c]; gstep = int(420 / m)
            for (g = 0; g < m; g++) {
                kind = rnd(4); n = 2 + rnd(2); oy = 25 + gstep * g
                print kind, ox, oy, n
                for (i = 0; i < n; i++) { s = rnd(np); wire(px[s], py[s], ox + 10, oy - 5 * n + 10 * i + 5) }
                qx[g] = outx(kind, ox, n); qy[g] = oy
                if (c == 3 || (c == 2 && g % 2 == 0)) print 5, qx[g], qy[g], 1
            }
            for (g = 0; g < m; g++) { px[g] = qx[g]; py[g] = qy[g] }
            np = m
        }
    }'
}

now() { date +%s%N; }
median() { sort -n | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }'; }
# min, median and max of the nanosecond figures on standard input, in ms
stats() { sort -n | awk '{ t[NR] = $1 } END { printf "%8.2f %8.2f %8.2f", t[1] / 1e6, t[int((NR + 1) / 2)] / 1e6, t[NR] / 1e6 }'; }

for switches in 16 20; do
    circuit "$switches" > c$switches.txt
    "$tool" table c$switches.txt > table.out
    if [ -n "$before_dir" ]; then
        "$before_dir/logicpad-tool" table c$switches.txt > before.out
        cmp -s table.out before.out || { echo "the two builds' tables of $switches switches differ" >&2; exit 1; }
    fi
    : > tool.ns; : > cat.ns; : > before.ns
    for _ in $(seq "$runs"); do
        # each started the same way, taking turns, so a busy spell falls on all alike
        t0=$(now); "$tool" table c$switches.txt > table.out; t1=$(now); echo $((t1 - t0)) >> tool.ns
        t0=$(now); cat table.out > cat.out; t1=$(now); echo $((t1 - t0)) >> cat.ns
        if [ -n "$before_dir" ]; then
            t0=$(now); "$before_dir/logicpad-tool" table c$switches.txt > before.out; t1=$(now)
            echo $((t1 - t0)) >> before.ns
        fi
    done
    cmp -s table.out cat.out || { echo "cat's copy differs" >&2; exit 1; }
    echo "$switches switches: $(($(wc -l < table.out) - 1)) rows, $(wc -c < table.out) bytes; ms over $runs runs:"
    echo "                         min   median      max"
    echo "  logicpad-tool table $(stats < tool.ns)"
    [ -z "$before_dir" ] || echo "  the build before    $(stats < before.ns)"
    echo "  cat of the same     $(stats < cat.ns)"
    awk -v t="$(median < tool.ns)" -v c="$(median < cat.ns)" 'BEGIN { printf "  table / cat, medians: %.2f (target: at most 1.2)\n", t / c }'
    [ -z "$before_dir" ] ||
        awk -v t="$(median < before.ns)" -v c="$(median < cat.ns)" 'BEGIN { printf "  before / cat, medians: %.2f\n", t / c }'
done
