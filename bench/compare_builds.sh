#!/usr/bin/env bash
# Two builds of logicpad-tool side by side, in the same run, taking turns:
# `table` of a generated circuit of 16 switches (65,536 rows) and of 20
# switches (1,048,576 rows) written to a file, `--version` (start-up), and
# `grade` of a class of 1,000 ripple adders against 512 rows. Each figure is
# the minimum, median and maximum wall time of RUNS runs (RUNS=9; start-up
# is timed as a loop of 200 starts). The two builds' outputs must agree
# byte for byte. Not a test: the figures depend on the machine.
#
# usage: bench/compare_builds.sh OLD_BUILD_DIR NEW_BUILD_DIR
set -euo pipefail

repo_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
[ $# -eq 2 ] || { echo "usage: $0 OLD_BUILD_DIR NEW_BUILD_DIR" >&2; exit 2; }
old=$(cd "$1" && pwd)/logicpad-tool
new=$(cd "$2" && pwd)/logicpad-tool
runs=${RUNS:-9}
for t in "$old" "$new"; do [ -x "$t" ] || { echo "no $t; build first" >&2; exit 1; }; done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

"$repo_root/bench/chain.sh" 16 > chain16
"$repo_root/bench/chain.sh" 20 > chain20

# The class of grade_vs_test.sh: the adder, and copies with one gate of
# another kind.
"$repo_root/bench/adder_class.sh" 1000

now() { date +%s%N; }
# Runs the command, output to OUT, and prints its wall time in ms.
timed() {
    local out=$1 t0
    shift
    t0=$(now)
    "$@" > "$out" 2>/dev/null || true
    awk -v ns=$(($(now) - t0)) 'BEGIN { printf "%.1f\n", ns / 1e6 }'
}
starts() {
    local t0 i
    t0=$(now)
    for ((i = 0; i < 200; i++)); do "$1" --version > /dev/null; done
    awk -v ns=$(($(now) - t0)) 'BEGIN { printf "%.3f\n", ns / 200 / 1e6 }'
}
stats() { grep . | sort -n | awk '{ v[NR] = $1 } END { printf "%s / %s / %s", v[1], v[int((NR + 1) / 2)], v[NR] }'; }

declare -A times
for ((r = 0; r < runs; r++)); do
    for which in old new; do
        tool=${!which}
        times[$which table16]+="$(timed "$which.t16" "$tool" table chain16)"$'\n'
        times[$which table20]+="$(timed "$which.t20" "$tool" table chain20)"$'\n'
        times[$which start]+="$(starts "$tool")"$'\n'
        times[$which grade]+="$(timed "$which.grade" "$tool" grade -j 2 --vectors adder.vec class/*.txt)"$'\n'
    done
done
for f in t16 t20 grade; do
    cmp -s "old.$f" "new.$f" || { echo "the two builds disagree on $f" >&2; exit 1; }
done

printf '%-36s %-26s %-26s\n' "ms, min / median / max of $runs" "old" "new"
for what in "table16:table, 16 switches, to a file" "table20:table, 20 switches, to a file" \
    "start:--version (one start)" "grade:grade -j 2, 1,000 adders"; do
    key=${what%%:*}
    printf '%-36s %-26s %-26s\n' "${what#*:}" "$(stats <<<"${times[old $key]}")" "$(stats <<<"${times[new $key]}")"
done
