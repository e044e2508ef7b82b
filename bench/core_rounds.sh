#!/usr/bin/env bash
# The editor's benchmarks (bench_core) of one or more builds in the same
# run: ROUNDS rounds, each running every build's bench_core in turn with
# REPS repetitions, so that two commits (an older one built into another
# folder, say) meet the same load. For each benchmark and build it prints
# the lowest, the median and the highest of all its repetitions' time per
# operation. Not a test: the figures depend on the machine.
#
# usage: bench/core_rounds.sh [BUILD_DIR...]   (default: build/; FILTER=Rewire,
#        ROUNDS=5, REPS=5; each folder configured with -DLOGICPAD_BENCH=ON)
set -euo pipefail

repo_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
filter=${FILTER:-Rewire}
rounds=${ROUNDS:-5}
reps=${REPS:-5}
((${#@})) || set -- "$repo_root/build"
benches=()
for dir in "$@"; do
    bench=$(cd "$dir" && pwd)/bench_core
    [ -x "$bench" ] || { echo "no $bench; configure with -DLOGICPAD_BENCH=ON and build bench_core" >&2; exit 1; }
    benches+=("$bench")
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for ((round = 0; round < rounds; round++)); do
    for k in "${!benches[@]}"; do
        "${benches[$k]}" --benchmark_filter="$filter" --benchmark_repetitions="$reps" \
            --benchmark_format=json --benchmark_out="$work/build$k.round$round.json" >/dev/null
    done
done

python3 - "$work" "${benches[@]}" <<'EOF'
import glob, json, statistics, sys

work, benches = sys.argv[1], sys.argv[2:]
scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}  # to microseconds
print(f"{'benchmark':44} {'build':40} {'min':>9} {'median':>9} {'max':>9}  (µs per operation, CPU time)")
rows = {}
for k, bench in enumerate(benches):
    for path in sorted(glob.glob(f"{work}/build{k}.round*.json")):
        for b in json.load(open(path))["benchmarks"]:
            if b.get("run_type") != "iteration":
                continue
            name = b["run_name"] + ("  " + b["label"] if b.get("label") else "")
            rows.setdefault(name, {}).setdefault(k, []).append(b["cpu_time"] * scale[b["time_unit"]])
for name, by_build in rows.items():
    for k, times in sorted(by_build.items()):
        build = benches[k].rsplit("/", 1)[0]
        print(f"{name:44} {build[-40:]:40} {min(times):9.1f} {statistics.median(times):9.1f} {max(times):9.1f}")
EOF
