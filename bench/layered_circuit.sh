#!/usr/bin/env bash
# Prints the benchmarks' layered circuit of N switches: the switches on the
# right, three columns of 2- and 3-input gates of random kinds, each input
# wired to a random output of the column to its right, and an LED on every
# gate of the last column and on some of the middle one. A fixed seed keeps
# the circuit the same from run to run.
#
# usage: bench/layered_circuit.sh N
set -euo pipefail

awk -v switches="${1:?usage: layered_circuit.sh N}" -v seed=4 '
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
