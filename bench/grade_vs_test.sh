#!/usr/bin/env bash
# Times `logicpad-tool grade` on a class of 1,000 submissions: copies of the
# 4-bit ripple-carry adder in examples/ripple-adder-4, most with one gate
# changed to another kind, all graded against the adder's full 512-row
# vector file, its ports named as the adder names them (Ci A0 B0 ... |
# Sum0 ... Cout, the header table prints).
# Next to it, in the same run: the shell loop over `test` that grade
# replaces, and a shell loop over `table` printing the same rows of every
# file; with BEFORE_DIR, the same grade and loop of that build (say one of
# the commit before a change), whose results must be the same. Where
# BUILD_DIR has bench_rows (LOGICPAD_BENCH=ON), grading and tabling the
# class in one process are timed too. All run on two processors (taskset
# -c 0,1) unless CPUS says otherwise; the verdicts of grade and of the loop
# over test must agree. Each figure is min, median and max of RUNS runs
# (default 5; the loops 3). Not a test: the figures depend on the machine.
#
# usage: bench/grade_vs_test.sh [BUILD_DIR [BEFORE_DIR]]   (default: build/; CPUS=0,1 RUNS=5)
set -euo pipefail

repo_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=$(cd "${1:-$repo_root/build}" && pwd)  # the script works in a folder of its own
before_dir=${2:+$(cd "$2" && pwd)}
tool=$build_dir/logicpad-tool
cpus=${CPUS:-0,1}
runs=${RUNS:-5}
loops=3
copies=1000
[ -x "$tool" ] || { echo "no $tool; build first" >&2; exit 1; }
[ -z "$before_dir" ] || [ -x "$before_dir/logicpad-tool" ] || { echo "no $before_dir/logicpad-tool" >&2; exit 1; }
command -v taskset >/dev/null || { echo "taskset is missing (apt-get install util-linux)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

"$repo_root/bench/adder_class.sh" "$copies"
# The same rows with the adder's names for its ports.
"$tool" table "$repo_root/examples/ripple-adder-4" > named.vec
cmp -s <(tail -n +2 named.vec) <(tail -n +2 adder.vec) || { echo "the adder's table is not its vectors" >&2; exit 1; }

"$tool" test "$repo_root/examples/ripple-adder-4" --vectors named.vec | tail -1 | grep -qx '512 passed, 0 failed' ||
    { echo "the adder does not pass its own vectors" >&2; exit 1; }

now() { date +%s%N; }
# min, median and max of the nanosecond figures in a file, in seconds
stats() { sort -n "$1" | awk '{ t[NR] = $1 } END { printf "%7.3f %7.3f %7.3f", t[1] / 1e9, t[int((NR + 1) / 2)] / 1e9, t[NR] / 1e9 }'; }
median() { sort -n "$1" | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }'; }
# timed NS_FILE COMMAND...: appends the wall time of one run
timed() {
    local out=$1 t0
    shift
    t0=$(now)
    "$@"
    echo $(($(now) - t0)) >> "$out"
}

# grade K [OPTION...]: the build builds[K] grades the class into grade-K.out
grade() { taskset -c "$cpus" "${builds[$1]}" grade "${@:2}" --vectors named.vec class/*.txt > "grade-$1.out" || true; }
test_loop() {
    taskset -c "$cpus" bash -c '
        for f in class/*.txt; do
            if "$0" test "$f" --vectors named.vec > /dev/null; then echo "$f: passed"; else echo "$f: failed"; fi
        done' "$1" > loop.out
}
table_loop() { taskset -c "$cpus" bash -c 'for f in class/*.txt; do "$0" table "$f"; done' "$1" > tables.out; }

builds=("$tool")
[ -z "$before_dir" ] || builds+=("$before_dir/logicpad-tool")
for _ in $(seq "$runs"); do
    # taking turns, so that a busy spell falls on all alike
    for k in "${!builds[@]}"; do
        timed "grade$k.ns" grade "$k"
        timed "grade1job$k.ns" grade "$k" -j1
    done
done
for _ in $(seq "$loops"); do
    for k in "${!builds[@]}"; do timed "loop$k.ns" test_loop "${builds[$k]}"; done
    timed table.ns table_loop "$tool"
done

sed -n 's/^\(class\/[^:]*\): \([0-9]*\) passed, \([0-9]*\) failed\( (.*)\)\{0,1\}$/\1 \3/p' grade-0.out |
    awk '{ print $1 ": " ($2 == 0 ? "passed" : "failed") }' > grade.verdicts
cmp -s grade.verdicts loop.out || { echo "grade and the loop over test disagree:" >&2; diff grade.verdicts loop.out | head -5 >&2; exit 1; }
if [ -n "$before_dir" ] && ! cmp -s grade-0.out grade-1.out; then
    echo "the two builds grade differently" >&2
    exit 1
fi

processors=$(taskset -c "$cpus" nproc)
echo "class: $copies copies of the 4-bit adder ($(grep -c ' 0 failed$' grade-0.out) correct), 512 vector rows each"
tail -2 grade-0.out
echo "on $processors processors (taskset -c $cpus), seconds:       min  median     max"
names=("this build" "the build before")
for k in "${!builds[@]}"; do
    echo "${names[$k]}:"
    echo "  logicpad-tool grade ($processors workers, $runs runs)    $(stats "grade$k.ns")"
    echo "  logicpad-tool grade -j1 ($runs runs)          $(stats "grade1job$k.ns")"
    echo "  shell loop over logicpad-tool test ($loops runs) $(stats "loop$k.ns")"
    awk -v g="$(median "grade$k.ns")" -v l="$(median "loop$k.ns")" \
        'BEGIN { printf "  loop over test / grade, medians: %.1f (target: at least 20)\n", l / g }'
done
echo "  shell loop over logicpad-tool table ($loops runs) $(stats table.ns)"
awk -v g="$(median grade0.ns)" -v t="$(median table.ns)" \
    'BEGIN { printf "  grade / loop over table, medians: %.2f\n", g / t }'

if [ -x "$build_dir/bench_rows" ]; then
    echo "the same class in one process, this build (taskset -c ${cpus%%,*}):"
    taskset -c "${cpus%%,*}" "$build_dir/bench_rows" named.vec tables.out class/*.txt | sed 's/^/  /'
fi
