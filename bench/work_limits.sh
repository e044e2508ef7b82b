#!/usr/bin/env bash
# Times `logicpad-tool test` on the vector files that make the most work:
# twenty switches into one AND gate of 20 inputs, rows whose every input
# is x (a million combinations each) expecting 0, so that each row fails at
# its last combination and the search for a likely cause goes through all
# of them for every candidate: one row, two rows, two rows with the gate on
# 40 LEDs; and a vector file of 64 MiB of such rows (expecting x, so that
# none fails), which is refused. Prints min, median and max of RUNS runs
# (default 3) and the summary line of each. With BEFORE_DIR the same runs
# of that build follow, once each, its 64 MiB file on its first 100 rows
# only (the whole file would take days: the time per row is printed).
# Not a test: the figures depend on the machine.
#
# usage: bench/work_limits.sh [BUILD_DIR [BEFORE_DIR]]   (default: build/; RUNS=3)
set -euo pipefail

repo_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=$(cd "${1:-$repo_root/build}" && pwd)  # the script works in a folder of its own
before_dir=${2:+$(cd "$2" && pwd)}
runs=${RUNS:-3}
tool=$build_dir/logicpad-tool
[ -x "$tool" ] || { echo "no $tool; build first" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# The AND's input pins are at (310, 155 + 10 i), each under a switch's
# output pin; its output pin (195, 250) holds an LED, or 40 wires to 40 LEDs.
circuit() {
    awk -v leds="$1" 'BEGIN {
        print "0 300 250 20"
        for (i = 0; i < 20; i++) print "6 325", 155 + 10 * i, 0
        if (leds == 1) print "5 195 250 1"
        else for (k = 0; k < leds; k++) { print "7 0 0 1"; print "195 250 150", 20 + 10 * k; print "5 150", 20 + 10 * k, 1 }
    }'
}
circuit 1 > and20.txt
circuit 40 > and20x40.txt
switches="S1 S2 S3 S4 S5 S6 S7 S8 S9 S10 S11 S12 S13 S14 S15 S16 S17 S18 S19 S20"
open=xxxxxxxxxxxxxxxxxxxx
rows() {  # rows COUNT OUTPUTS
    local k
    for ((k = 0; k < $1; k++)); do echo "$open | $2"; done
}
leds40=$(for k in $(seq 40); do printf ' L%d' "$k"; done)
zeros40=$(for k in $(seq 40); do printf '0 '; done)
{ echo "$switches | L1"; rows 1 0; } > one.vec
{ echo "$switches | L1"; rows 2 0; } > two.vec
{ echo "$switches |$leds40"; rows 2 "$zeros40"; } > two40.vec
{
    echo "$switches | L1"
    yes "$open | x" | head -n $(((64 * 1024 * 1024 - 100) / 25)) || true  # yes ends on a broken pipe
} > big.vec
{ echo "$switches | L1"; rows 100 x; } > hundred.vec

now() { date +%s%N; }
# run NAME TOOL CIRCUIT VEC: the time in ms and the last line of the report
run() {
    local t0 t1 last
    t0=$(now)
    last=$("$2" test "$3" --vectors "$4" 2>&1 | tail -1 || true)
    t1=$(now)
    echo "$(((t1 - t0) / 1000000)) $last"
}
cases=("one row:and20.txt:one.vec" "two rows:and20.txt:two.vec" "two rows, 40 LEDs:and20x40.txt:two40.vec"
    "the 64 MiB file ($(wc -c < big.vec) bytes, $(($(wc -l < big.vec) - 1)) rows):and20.txt:big.vec")
echo "this build, ms over $runs runs (min median max):"
for c in "${cases[@]}"; do
    IFS=: read -r name file vec <<< "$c"
    : > times
    for _ in $(seq "$runs"); do run "$name" "$tool" "$file" "$vec" > out; cut -d' ' -f1 out >> times; done
    printf '  %-45s %s\n' "$name" "$(sort -n times | awk '{ t[NR] = $1 } END { printf "%d %d %d", t[1], t[int((NR + 1) / 2)], t[NR] }')"
    echo "    $(cut -d' ' -f2- out)"
done
[ -n "$before_dir" ] || exit 0
echo "the build before, once each, ms:"
for c in "${cases[@]}"; do
    IFS=: read -r name file vec <<< "$c"
    [ "$vec" = big.vec ] && { name="the first 100 rows of the 64 MiB file"; vec=hundred.vec; }
    run "$name" "$before_dir/logicpad-tool" "$file" "$vec" > out
    printf '  %-45s %s\n' "$name" "$(cut -d' ' -f1 out)"
    echo "    $(cut -d' ' -f2- out)"
done
