#!/usr/bin/env bash
# Times `logicpad-tool grade` on a class of 1,000 submissions: copies of the
# 4-bit ripple-carry adder in examples/ripple-adder-4, most with one gate
# changed to another kind, all graded against the adder's full 512-row
# vector file.
# Next to it, in the same run, the shell loop over `test` that grade
# replaces. Both run on two processors (taskset -c 0,1) unless CPUS says
# otherwise; their verdicts must agree. Not a test: the figures depend on
# the machine.
#
# usage: bench/grade_vs_test.sh [BUILD_DIR]   (default: build/; CPUS=0,1)
set -euo pipefail

repo_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=$(cd "${1:-$repo_root/build}" && pwd)  # the script works in a folder of its own
tool=$build_dir/logicpad-tool
cpus=${CPUS:-0,1}
copies=1000
[ -x "$tool" ] || { echo "no $tool; build first" >&2; exit 1; }
command -v taskset >/dev/null || { echo "taskset is missing (apt-get install util-linux)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

"$repo_root/bench/adder_class.sh" "$copies"

"$tool" test "$repo_root/examples/ripple-adder-4" --vectors adder.vec | tail -1 | grep -qx '512 passed, 0 failed' ||
    { echo "the adder does not pass its own vectors" >&2; exit 1; }

now() { date +%s%N; }
seconds() { awk -v ns="$1" 'BEGIN { printf "%.3f", ns / 1e9 }'; }

best=
for _ in 1 2 3; do
    t0=$(now)
    taskset -c "$cpus" "$tool" grade --vectors adder.vec class/*.txt > grade.out || true
    t=$(($(now) - t0))
    [ -z "$best" ] || ((t < best)) && best=$t
done

t0=$(now)
taskset -c "$cpus" bash -c '
    for f in class/*.txt; do
        if "$0" test "$f" --vectors adder.vec > /dev/null; then echo "$f: passed"; else echo "$f: failed"; fi
    done' "$tool" > loop.out
loop=$(($(now) - t0))

sed -n 's/^\(class\/[^:]*\): \([0-9]*\) passed, \([0-9]*\) failed\( (.*)\)\{0,1\}$/\1 \3/p' grade.out |
    awk '{ print $1 ": " ($2 == 0 ? "passed" : "failed") }' > grade.verdicts
cmp -s grade.verdicts loop.out || { echo "grade and the loop over test disagree:" >&2; diff grade.verdicts loop.out | head -5 >&2; exit 1; }

processors=$(taskset -c "$cpus" nproc)
echo "class: $copies copies of the 4-bit adder ($(grep -c ' 0 failed$' grade.out) correct), 512 vector rows each"
tail -2 grade.out
echo "on $processors processors (taskset -c $cpus):"
echo "logicpad-tool grade (best of 3):         $(seconds "$best") s (target: under 1 s)"
echo "shell loop over logicpad-tool test:      $(seconds "$loop") s"
awk -v g="$best" -v l="$loop" 'BEGIN { printf "loop / grade:                            %.1f\n", l / g }'
