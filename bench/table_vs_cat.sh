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


now() { date +%s%N; }
median() { sort -n | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }'; }
# min, median and max of the nanosecond figures on standard input, in ms
stats() { sort -n | awk '{ t[NR] = $1 } END { printf "%8.2f %8.2f %8.2f", t[1] / 1e6, t[int((NR + 1) / 2)] / 1e6, t[NR] / 1e6 }'; }

for switches in 16 20; do
    "$repo_root/bench/layered_circuit.sh" "$switches" > c$switches.txt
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
