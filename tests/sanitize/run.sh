#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer in
# build/sanitize and runs the whole test suite there. Fails on a failing
# test and on any sanitizer report, including one from a child process
# whose exit status a test does not look at: every report also goes to a
# log file, and any log file at all is a failure.
set -euo pipefail
repo_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build_dir="$repo_root/build/sanitize"
jobs=${JOBS:-$(nproc)}

# One run in this folder at a time: a second ./test in this checkout waits
# here rather than building over this one's objects or clearing its logs.
mkdir -p "$build_dir"
exec 9>"$build_dir/.build-lock"
flock -n 9 || { echo "Waiting for the other run in $build_dir to finish" >&2; flock 9; }

cmake -S "$repo_root" -B "$build_dir" -DLOGICPAD_SANITIZE=ON -DLOGICPAD_WINDOW=OFF -DLOGICPAD_WERROR=ON \
    -DCMAKE_BUILD_TYPE=Debug >&2
cmake --build "$build_dir" -j "$jobs" >&2

logs="$build_dir/sanitizer-logs"
rm -rf "$logs"
mkdir -p "$logs"
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:abort_on_error=0:log_path=$logs/asan"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:log_path=$logs/ubsan"
export LSAN_OPTIONS="log_path=$logs/lsan"

status=0
ctest --test-dir "$build_dir" --output-on-failure -j "$jobs" || status=1
if compgen -G "$logs/*" >/dev/null; then
    echo "Sanitizer reports:" >&2
    for f in "$logs"/*; do
        echo "== $f" >&2
        cat "$f" >&2
    done
    status=1
fi
if ((status)); then
    echo "FAILED: the suite under the sanitizers" >&2
    exit 1
fi
echo "The suite passed under the sanitizers with no report."
