#!/usr/bin/env bash
# What expr and build cost in the library, without the process around them
# (bench_forms.cpp says what is measured): builds bench_forms into
# BUILD_DIR (default build-bench, configured with the benchmarks on) and
# runs it RUNS times each (default 11).
#
#   bench/forms.sh [BUILD_DIR] [RUNS]
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$repo/build-bench}
runs=${2:-11}
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$repo" -B "$build" -DLOGICPAD_BENCH=ON -DLOGICPAD_WINDOW=OFF -DLOGICPAD_TESTS=OFF >/dev/null
fi
cmake --build "$build" -j"${JOBS:-2}" --target bench_forms >/dev/null
"$build/bench_forms" "$runs"

# The same through the command line, the process included: expr on a
# vector file of 12 inputs (A > B of two 6-bit numbers, 4,096 rows), and
# build on 8 (A = B of two 4-bit numbers).
tool=$build/logicpad-tool
cmake --build "$build" -j"${JOBS:-2}" --target logicpad-tool >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
awk 'BEGIN { print "a5 a4 a3 a2 a1 a0 b5 b4 b3 b2 b1 b0 | G";
             for (r = 0; r < 4096; r++) { a = int(r / 64); b = r % 64; line = "";
                 for (k = 11; k >= 0; k--) line = line (int(r / 2 ^ k) % 2);
                 print line " | " (a > b ? 1 : 0) } }' >"$work/gt.vec"
wall() {  # RUNS COMMAND...: min, median and max wall milliseconds
    local n=$1
    shift
    for _ in $(seq "$n"); do
        local t0 t1
        t0=$(date +%s%N)
        "$@" >/dev/null
        t1=$(date +%s%N)
        echo $(((t1 - t0) / 1000))
    done | sort -n | awk '{ v[NR] = $1 } END { printf "%.1f %.1f %.1f ms\n", v[1] / 1000, v[int((NR + 1) / 2)] / 1000, v[NR] / 1000 }'
}
echo
echo "logicpad-tool expr --vectors (12 inputs, A > B):     $(wall "$runs" "$tool" expr --vectors "$work/gt.vec")"
echo "logicpad-tool build (8 inputs, A = B):               $(wall "$runs" "$tool" build "Y = (A ^ E)'(B ^ F)'(C ^ G)'(D ^ H)'")"
echo "logicpad-tool --version, for the process alone:      $(wall "$runs" "$tool" --version)"
