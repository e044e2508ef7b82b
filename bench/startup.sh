#!/usr/bin/env bash
# Start-up of logicpad-tool against `true`, in the same run: `--version`
# and `table` of a circuit of one switch and one LED, each started a few
# hundred times. With perf it counts wall time per run (perf stat -r);
# without it, a loop of runs timed by the shell. Not a test: the figures
# depend on the machine.
#
# Other builds share the machine and move single figures by a third, so the
# measurement is made in ROUNDS rounds, each taking every command in turn,
# and each command's mean time per run is given as the lowest, the median
# and the highest of its rounds. Given several build folders (an older
# commit built into another folder, say), every round takes each of their
# tools in turn too, so they are compared in the same minutes.
#
# usage: bench/startup.sh [BUILD_DIR...]   (default: build/; RUNS=300, ROUNDS=5)
set -euo pipefail

repo_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
runs=${RUNS:-300}
rounds=${ROUNDS:-5}
((${#@})) || set -- "$repo_root/build"
tools=()
for dir in "$@"; do
    tool=$(cd "$dir" && pwd)/logicpad-tool
    [ -x "$tool" ] || { echo "no $tool; build first" >&2; exit 1; }
    tools+=("$tool")
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A switch at (200, 100) has its output pin at (185, 100), the anchor of
# the LED, which is its input pin: `logicpad-tool check` finds nothing.
printf '6 200 100 0\n5 185 100 1\n' > "$work/one"

# Prints the mean wall time of one run of the command, in milliseconds.
mean_ms() {
    if command -v perf >/dev/null && perf stat -r 1 true >/dev/null 2>&1; then
        perf stat -r "$runs" "$@" 2>&1 >/dev/null |
            awk '/seconds time elapsed/ { printf "%.3f\n", $1 * 1000 }'
    else
        local start end
        start=$(date +%s%N)
        for ((i = 0; i < runs; i++)); do "$@" >/dev/null 2>&1 || true; done
        end=$(date +%s%N)
        awk -v ns=$((end - start)) -v n="$runs" 'BEGIN { printf "%.3f\n", ns / n / 1e6 }'
    fi
}

# The commands, by number: `true` (the program, not the shell's builtin),
# then each tool's --version and table.
names=("true")
commands=("$(type -P true)")
for tool in "${tools[@]}"; do
    label=""
    ((${#tools[@]} > 1)) && label=" ($(dirname "$tool"))"
    names+=("logicpad-tool --version$label" "logicpad-tool table one$label")
    commands+=("$tool --version" "$tool table $work/one")
done

for ((round = 0; round < rounds; round++)); do
    for k in "${!commands[@]}"; do
        # shellcheck disable=SC2086  # the words of the command are its arguments
        mean_ms ${commands[$k]} >> "$work/times$k"
    done
done

# Lowest, median and highest of one command's round means.
spread() { sort -n "$1" | awk '{ t[NR] = $1 } END { printf "%.2f %.2f %.2f\n", t[1], t[int((NR + 1) / 2)], t[NR] }'; }

read -r _ base _ < <(spread "$work/times0")
printf '%-60s %s\n' "mean ms per run, over $rounds rounds of $runs runs:" "min / median / max  (median / true's)"
for k in "${!commands[@]}"; do
    read -r lo mid hi < <(spread "$work/times$k")
    printf '%-60s %5s / %5s / %5s  (%.2f x)\n' "${names[$k]}" "$lo" "$mid" "$hi" "$(awk -v a="$mid" -v b="$base" 'BEGIN { print a / b }')"
done
echo "libraries the dynamic loader maps for logicpad-tool:"
ldd "${tools[0]}" | awk '{ print "  " $1 }'
