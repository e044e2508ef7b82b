#!/usr/bin/env bash
# Writes, into the current folder, the class the grading benchmarks grade:
# adder.vec, every combination of the 4-bit ripple-carry adder's inputs with
# its sums, and class/adder-NNNN.txt, COPIES copies of
# examples/ripple-adder-4, most with one gate changed to another kind.
#
# usage: bench/adder_class.sh [COPIES]   (default 1000)
set -euo pipefail

repo_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
copies=${1:-1000}

# Every combination of carry in (S1) and a0 b0 a1 b1 ... (S2..S9); the sum
# bits are L1..L4 from the lowest, the carry out L5.
awk 'BEGIN {
    print "S1 S2 S3 S4 S5 S6 S7 S8 S9 | L1 L2 L3 L4 L5"
    for (r = 0; r < 512; r++) {
        a = 0; b = 0; line = ""
        for (i = 1; i <= 9; i++) { v[i] = int(r / 2 ^ (9 - i)) % 2; line = line v[i] " " }
        for (k = 0; k < 4; k++) { a += v[2 + 2 * k] * 2 ^ k; b += v[3 + 2 * k] * 2 ^ k }
        s = a + b + v[1]
        line = line "|"
        for (k = 0; k < 5; k++) line = line " " int(s / 2 ^ k) % 2
        print line
    }
}' > adder.vec

# Copy c changes, three times in four, one gate: AND and OR, NAND and NOR
# swap kinds. A fixed seed keeps the class the same from run to run.
mkdir class
awk -v copies="$copies" -v seed=10 '
function rnd(n) { seed = (seed * 1103515245 + 12345) % 2147483648; return int(seed / 65536) % n }
{ line[NR] = $0; kind[NR] = $1 }
END {
    # the records that are gates: not the end line after a wire
    for (k = 1; k <= NR; k++) {
        if (kind[k] <= 3) gates[++ng] = k
        if (kind[k] == 7) k++
    }
    for (c = 1; c <= copies; c++) {
        f = sprintf("class/adder-%04d.txt", c)
        pick = rnd(4) ? gates[1 + rnd(ng)] : 0
        for (k = 1; k <= NR; k++) {
            if (k == pick) { split(line[k], w, " "); w[1] = (w[1] + 2) % 4; print w[1], w[2], w[3], w[4] > f }
            else print line[k] > f
        }
        close(f)
    }
}' "$repo_root/examples/ripple-adder-4"

