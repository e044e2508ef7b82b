#!/usr/bin/env bash
# Start-up of logicpad-tool against `true`, in the same run: `--version`
# and `table` of a circuit of one switch and one LED, each started a few
# hundred times. With perf it counts wall time per run (perf stat -r);
# without it, a loop of runs timed by the shell. Not a test: the figures
# depend on the machine.
#
# usage: bench/startup.sh [BUILD_DIR]   (default: build/; RUNS=300)
set -euo pipefail

repo_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=$(cd "${1:-$repo_root/build}" && pwd)
tool=$build_dir/logicpad-tool
runs=${RUNS:-300}
[ -x "$tool" ] || { echo "no $tool; build first" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '6 200 100 0\n5 200 100 1\n' > "$work/one"

# Prints the mean wall time of one run of the command, in milliseconds.
mean_ms() {
    if command -v perf >/dev/null && perf stat -r 1 true >/dev/null 2>&1; then
        perf stat -r "$runs" "$@" 2>&1 >/dev/null |
            awk '/seconds time elapsed/ { printf "%.2f\n", $1 * 1000 }'
    else
        local start end
        start=$(date +%s%N)
        for ((i = 0; i < runs; i++)); do "$@" >/dev/null 2>&1 || true; done
        end=$(date +%s%N)
        awk -v ns=$((end - start)) -v n="$runs" 'BEGIN { printf "%.2f\n", ns / n / 1e6 }'
    fi
}

base=$(mean_ms "$(type -P true)")  # the program, not the shell's builtin
printf '%-44s %8s ms\n' "true" "$base"
for what in "--version" "table $work/one"; do
    # shellcheck disable=SC2086  # the words of $what are the arguments
    t=$(mean_ms "$tool" $what)
    name="logicpad-tool ${what/$work\//}"
    printf '%-44s %8s ms  %.2f x true\n' "$name" "$t" "$(awk -v a="$t" -v b="$base" 'BEGIN { print a / b }')"
done
echo "libraries the dynamic loader maps for logicpad-tool:"
ldd "$tool" | awk '{ print "  " $1 }'
