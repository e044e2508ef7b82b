#!/usr/bin/env bash
# Times `logicpad-tool table` against Icarus Verilog's compiled simulation
# (vvp) of the `logicpad-tool verilog` output, on a generated circuit of 16
# switches (65,536 rows) and about 100 elements. Both write every row, in the
# same format, to a file; the two files must agree. Prints both times and
# their ratio, and next to them the time `cat` takes to copy the table's
# output to a file: the limit of printing it. Not a test: the figures
# depend on the machine.
#
# usage: bench/table_vs_vvp.sh [BUILD_DIR]   (default: build/)
set -euo pipefail

repo_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=$(cd "${1:-$repo_root/build}" && pwd)  # the script works in a folder of its own
tool=$build_dir/logicpad-tool
[ -x "$tool" ] || { echo "no $tool; build first" >&2; exit 1; }
for p in iverilog vvp; do
    command -v "$p" >/dev/null || { echo "$p is missing (apt-get install iverilog)" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# The circuit of 16 switches that bench/layered_circuit.sh makes.
"$repo_root/bench/layered_circuit.sh" 16 > circuit.txt

elements=$(awk '$1 != "" { n++ } END { print n }' circuit.txt)
wires=$(grep -c '^7 0 0 1$' circuit.txt)
echo "circuit: $((elements - wires)) elements ($wires of them wires), 16 switches"

"$tool" verilog circuit.txt > circuit.v
header=$("$tool" eval circuit.txt --set 0000000000000000 | head -1)
leds=$(echo "$header" | awk -F'|' '{ print split($2, a, " ") }')
{
    echo '`timescale 1ns/1ns'
    echo 'module bench;'
    echo '    reg [15:0] v;'
    echo -n '    wire '; for ((i = 1; i <= leds; i++)); do echo -n "L$i"; ((i < leds)) && echo -n ', '; done; echo ';'
    echo -n '    circuit dut('
    for ((i = 1; i <= 16; i++)); do echo -n ".S$i(v[$((16 - i))]), "; done
    for ((i = 1; i <= leds; i++)); do echo -n ".L$i(L$i)"; ((i < leds)) && echo -n ', '; done
    echo ');'
    echo '    integer i;'
    echo '    initial begin'
    echo "        \$display(\"$header\");"
    echo '        for (i = 0; i < 65536; i = i + 1) begin'
    echo '            v = i;'
    echo '            #1;'
    echo -n '            $display("'
    for ((i = 1; i <= 16; i++)); do echo -n '%b '; done
    echo -n '|'; for ((i = 1; i <= leds; i++)); do echo -n ' %b'; done
    echo -n '", '
    for ((i = 15; i >= 0; i--)); do echo -n "v[$i], "; done
    for ((i = 1; i <= leds; i++)); do echo -n "L$i"; ((i < leds)) && echo -n ', '; done
    echo ');'
    echo '        end'
    echo '    end'
    echo 'endmodule'
} > bench.v
iverilog -g2001 -o bench.vvp circuit.v bench.v

# Best of N wall-clock runs, in seconds.
best_of() {
    local n=$1 times=() t0 t1
    shift
    for ((k = 0; k < n; k++)); do
        t0=$(date +%s%N)
        "$@"
        t1=$(date +%s%N)
        times+=($((t1 - t0)))
    done
    printf '%s\n' "${times[@]}" | awk 'NR == 1 || $1 < best { best = $1 } END { printf "%.4f", best / 1e9 }'
}

# table and cat take milliseconds, where a busy machine's noise shows most:
# they take turns, 21 runs each, so that a busy spell falls on both alike.
"$tool" table circuit.txt > table.out
tool_time= cat_time=
for _ in $(seq 21); do
    t=$(best_of 1 sh -c "'$tool' table circuit.txt > table.out")
    c=$(best_of 1 sh -c "cat table.out > cat.out")
    tool_time=$(awk -v a="$t" -v b="${tool_time:-$t}" 'BEGIN { print (a < b ? a : b) }')
    cat_time=$(awk -v a="$c" -v b="${cat_time:-$c}" 'BEGIN { print (a < b ? a : b) }')
done
passes_time=$(best_of 3 sh -c "'$tool' table --passes circuit.txt > passes.out")
vvp_time=$(best_of 3 sh -c "vvp -n bench.vvp > vvp.out")
for other in passes.out vvp.out; do
    if ! cmp -s table.out "$other"; then
        echo "table.out and $other differ:" >&2
        diff table.out "$other" | head -5 >&2
        exit 1
    fi
done
awk -v rows="$(($(wc -l < table.out) - 1))" -v t="$tool_time" -v c="$cat_time" -v p="$passes_time" -v v="$vvp_time" 'BEGIN {
    printf "rows: %d, the same from all three\n", rows
    printf "logicpad-tool table:          %.4f s\n", t
    printf "cat of its output:            %.4f s\n", c
    printf "table / cat:                  %.2f (target: at most 2)\n", t / c
    printf "logicpad-tool table --passes: %.3f s (every evaluation pass, no compiled path)\n", p
    printf "vvp:                          %.3f s\n", v
    printf "vvp / logicpad-tool table:    %.1f (target: at least 5)\n", v / t
    printf "vvp / table --passes:         %.2f\n", v / p
}'

# The same two without a shell around them, by perf where this machine lets
# it count, each writing to a file as above: mean of 30 runs of the time
# taken and of the processor time. The tool's own start-up (what
# `logicpad-tool --version` costs) is most of what separates the two.
if command -v perf >/dev/null && perf stat -e task-clock true >/dev/null 2>&1; then
    perf_ms() {  # prints "WALL_MS CPU_MS"
        local out=$1
        shift
        perf stat -r 30 "$@" 2>&1 >"$out" |
            awk '/msec task-clock/ { cpu = $1 } /seconds time elapsed/ { wall = $1 * 1000 } END { print wall, cpu }'
    }
    # (the 30 runs write one after another into the one file perf was given)
    read -r tw tc < <(perf_ms table.perf "$tool" table circuit.txt)
    read -r cw cc < <(perf_ms cat.perf cat table.out)
    read -r vw vc < <(perf_ms /dev/null "$tool" --version)
    awk -v tw="$tw" -v tc="$tc" -v cw="$cw" -v cc="$cc" -v vw="$vw" -v vc="$vc" 'BEGIN {
        printf "by perf stat -r 30, no shell:  time taken      processor time\n"
        printf "  logicpad-tool table          %6.2f ms       %6.2f ms\n", tw, tc
        printf "  cat of its output            %6.2f ms       %6.2f ms\n", cw, cc
        printf "  table / cat                  %6.2f          %6.2f\n", tw / cw, tc / cc
        printf "  logicpad-tool --version      %6.2f ms       %6.2f ms\n", vw, vc
    }'
fi
