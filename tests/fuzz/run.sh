#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer on) in build/fuzz and runs each for a bounded
# time from a scratch copy of its seed corpus, so nothing new is written into
# the tree. Fails on any crash, hang, leak or sanitizer report.
#
#   tests/fuzz/run.sh [SECONDS]   (default 30 per target)
set -euo pipefail
repo_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build_dir="$repo_root/build/fuzz"
seconds=${1:-30}
jobs=${JOBS:-$(nproc)}
cxx=${FUZZ_CXX:-clang++}
targets=(fuzz_loader fuzz_script)

# One run in this folder at a time: a second ./test in this checkout waits
# here rather than building over this one's objects.
mkdir -p "$build_dir"
exec 9>"$build_dir/.build-lock"
flock -n 9 || { echo "Waiting for the other run in $build_dir to finish" >&2; flock 9; }

flags=(-std=c++20 -g -O1 -fno-omit-frame-pointer -fno-sanitize-recover=all -Wall -Wextra -Werror
       -I"$repo_root/src" -I"$repo_root/tests")

# The editor below its back ends, the headless back end, the replay
# script's reader and the session support the checks use; everything but the window and the programs' mains.
sources=("$repo_root"/src/{platform,digital,mouse,dia,files,circuit,safety,analysis,editor}/*.cpp
         "$repo_root"/src/platform/headless/*.cpp
         "$repo_root"/src/tool/replay_script.cpp
         "$repo_root"/tests/support/session.cpp)

# The pixel loops of the raster are checked by the sanitizers but not traced
# for coverage: they would cost most of the time and guide nothing.
untraced='/src/platform/(framebuffer|font8x8|vga_palette)\.cpp$|/png_io\.cpp$'

# Each object is rebuilt when its source or any header is newer than it.
mkdir -p "$build_dir/obj"
export cxx flags_string="${flags[*]}"
objectOf() { echo "$build_dir/obj/$(realpath --relative-to="$repo_root" "$1" | tr / _).o"; }
objects=()
for src in "${sources[@]}"; do objects+=("$(objectOf "$src")"); done
for src in "${sources[@]}"; do
    obj=$(objectOf "$src")
    if [ ! -f "$obj" ] || [ "$src" -nt "$obj" ] || [ "$0" -nt "$obj" ] ||
       [ -n "$(find "$repo_root/src" "$repo_root/tests/support" -name '*.h' -newer "$obj" -print -quit)" ]; then
        san=fuzzer-no-link,address,undefined
        [[ $src =~ $untraced ]] && san=address,undefined
        printf '%s\0%s\0%s\0' "$src" "$obj" "$san"
    fi
done | xargs -r -0 -n 3 -P "$jobs" bash -c '"$cxx" $flags_string -fsanitize="$2" -c "$0" -o "$1"' >&2
for t in "${targets[@]}"; do
    "$cxx" "${flags[@]}" -fsanitize=fuzzer,address,undefined "$repo_root/tests/fuzz/$t.cpp" \
        "${objects[@]}" -lpng -o "$build_dir/$t" >&2
done

scratch=$(mktemp -d "${TMPDIR:-/tmp}/logicpad-fuzz-run-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
# The editor keeps unsaved work in its state folder; the fuzzer's go here.
export XDG_STATE_HOME="$scratch/state"
failed=()
for t in "${targets[@]}"; do
    name=${t#fuzz_}
    corpus="$scratch/corpus_$name"
    artifacts="$scratch/artifacts_$name"
    mkdir -p "$artifacts"
    cp -r "$repo_root/tests/fuzz/corpus_$name" "$corpus"
    echo "== $t for ${seconds}s" >&2
    log="$scratch/$t.log"
    status=0
    # The work folder of the script target lives in the scratch folder too.
    (cd "$scratch" && TMPDIR="$scratch" "$build_dir/$t" -max_total_time="$seconds" -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$artifacts/" "$corpus") \
        >"$log" 2>&1 || status=$?
    grep -E '^(Done|stat::number_of_executed_units|stat::new_units_added)|INFO: seed corpus' "$log" >&2 || true
    if ((status)) || compgen -G "$artifacts/*" >/dev/null; then
        tail -n 60 "$log" >&2
        for a in "$artifacts"/*; do
            [ -e "$a" ] || continue
            mkdir -p "$build_dir/artifacts"
            cp "$a" "$build_dir/artifacts/"
            echo "kept $build_dir/artifacts/$(basename "$a")" >&2
        done
        failed+=("$t")
    fi
done

if ((${#failed[@]})); then
    echo "FAILED: ${failed[*]}" >&2
    exit 1
fi
echo "The fuzz targets ran ${seconds}s each with no finding."
