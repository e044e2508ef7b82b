#!/usr/bin/env bash
# The generated circuit of N switches that the benchmarks table (the
# builds side by side, the page's Table against the tool's), on standard
# output.
# N switches down the right; gate i, of a kind that cycles through AND,
# NAND, OR and NOR, takes switches i and i + 1 by wires and lights an LED on
# its output pin.
#
# usage: bench/chain.sh N
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 N" >&2; exit 2; }
awk -v n="$1" 'BEGIN {
    for (i = 0; i < n; i++) print 6, 540, 15 + 20 * i, 0
    for (i = 0; i + 1 < n; i++) {
        y = 15 + 20 * i; kind = i % 4
        print kind, 400, y + 10, 2
        print "7 0 0 1"; print 525, y, 410, y + 5
        print "7 0 0 1"; print 525, y + 20, 410, y + 15
        t = int((86 * 20 - 1) / 100); r = (400 - t) % 10
        p = r <= 2 ? 400 - t - r : r <= 7 ? 400 - t - r + 5 : 400 - t - r + 10
        out = kind == 0 ? 385 : kind == 1 ? 380 : kind == 2 ? p - 5 : p - 10
        print 5, out, y + 10, 1
    }
}'
