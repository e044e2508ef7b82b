#!/usr/bin/env bash
# Times the clocked circuits' vectors: `logicpad-tool test` on 10,000 rows
# of the 4-bit counter in examples/counter-4 (EN random, CLK pulsed at
# every row, the count worked out here by a model of the counter), and in
# the same run Icarus Verilog simulating the counter's export over the same
# rows (compile and run, its output checked against the rows); then
# `grade` of a class of 1,000 counters (the example, the one with Q0's LED
# on the next stage, the one with two LEDs swapped, the one whose EN wire
# is cut) against examples/counter-4.vec on two processors (taskset -c 0,1
# unless CPUS says otherwise, -j 2). Each figure is min, median and max of
# RUNS runs (default 5). Not a test: the figures depend on the machine.
#
# usage: bench/clocked.sh [BUILD_DIR]   (default: build/; CPUS=0,1 RUNS=5)
set -euo pipefail

repo_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=$(cd "${1:-$repo_root/build}" && pwd)
tool=$build_dir/logicpad-tool
cpus=${CPUS:-0,1}
runs=${RUNS:-5}
rows=10000
copies=1000
[ -x "$tool" ] || { echo "no $tool; build first" >&2; exit 1; }
for c in iverilog vvp taskset; do command -v "$c" >/dev/null || { echo "$c is missing" >&2; exit 1; }; done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
counter=$repo_root/examples/counter-4

# The rows, with the count a 4-bit counter shows after each pulse.
awk -v rows="$rows" 'BEGIN {
    srand(24); print "EN CLK | Q3 Q2 Q1 Q0"; n = 0
    for (r = 0; r < rows; ++r) {
        en = rand() < 0.8 ? 1 : 0; n = (n + en) % 16
        printf "%d C | %d%d%d%d\n", en, int(n / 8) % 2, int(n / 4) % 2, int(n / 2) % 2, n % 2
    }
}' > rows.vec
"$tool" test "$counter" --vectors rows.vec | tail -1 | grep -qx "$rows passed, 0 failed" ||
    { echo "the counter does not pass the model's rows" >&2; exit 1; }

# The bench: each row's EN set with CLK at 0, CLK to 1 and back, a time
# step each, then the LEDs printed, as test plays the row.
"$tool" verilog "$counter" > counter.v
{
    echo 'module bench; reg EN = 0, CLK = 0; wire Q3, Q2, Q1, Q0;'
    echo '    circuit dut(.EN(EN), .CLK(CLK), .Q3(Q3), .Q2(Q2), .Q1(Q1), .Q0(Q0));'
    echo '    initial begin #1;'
    tail -n +2 rows.vec | awk '{ printf "        EN = %s; #1 CLK = 1; #1 CLK = 0; #1 $display(\"%%b%%b%%b%%b\", Q3, Q2, Q1, Q0);\n", $1 }'
    echo '    end'
    echo 'endmodule'
} > bench.v
icarus() { iverilog -g2001 -o bench.vvp counter.v bench.v && vvp -n bench.vvp > vvp.out; }
icarus
cmp -s vvp.out <(tail -n +2 rows.vec | awk '{ print $4 }') || { echo "Icarus and the rows differ" >&2; exit 1; }

now() { date +%s%N; }
stats() { sort -n "$1" | awk '{ t[NR] = $1 } END { printf "%8.3f %8.3f %8.3f", t[1] / 1e9, t[int((NR + 1) / 2)] / 1e9, t[NR] / 1e9 }'; }
timed() {
    local out=$1 t0
    shift
    t0=$(now)
    "$@" > /dev/null
    echo $(($(now) - t0)) >> "$out"
}

# The class: four kinds of counter, a quarter each.
mkdir class
sed 's/^445 210 445 260$/325 210 445 260/' "$counter" > moved.txt
sed 's/^445 210 445 260$/325 210 445 260/; s/^325 210 325 260$/445 210 325 260/' "$counter" > swapped.txt
sed 's/^470 145 470 205$/470 145 470 190/' "$counter" > cut.txt
for ((i = 0; i < copies; ++i)); do
    case $((i % 4)) in
    0) cp "$counter" "class/c$i.txt" ;;
    1) cp moved.txt "class/c$i.txt" ;;
    2) cp swapped.txt "class/c$i.txt" ;;
    3) cp cut.txt "class/c$i.txt" ;;
    esac
done
grade() { taskset -c "$cpus" "$tool" grade -j 2 --vectors "$repo_root/examples/counter-4.vec" class/*.txt || true; }
grade | tail -2 | head -1 | grep -qx "250 of $copies circuits passed every vector" ||
    { echo "the class did not grade as made" >&2; exit 1; }

for ((r = 0; r < runs; ++r)); do
    timed test.ns taskset -c "${cpus%%,*}" "$tool" test "$counter" --vectors rows.vec
    timed icarus.ns taskset -c "${cpus%%,*}" bash -c "$(declare -f icarus); icarus"
    timed grade.ns grade
done
echo "seconds over $runs runs:                          min   median      max"
echo "test, $rows clocked rows of the counter:      $(stats test.ns)"
echo "Icarus, the same rows (compile and run):      $(stats icarus.ns)"
echo "grade, $copies counters on CPUs $cpus (-j 2):      $(stats grade.ns)"
