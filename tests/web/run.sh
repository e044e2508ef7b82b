#!/usr/bin/env bash
# The editor's web page in a real browser: builds the site into build-web/,
# runs the browser tests (tests/web/*_tests.js) in Chromium, then the
# browser benchmark, which prints its figures and fails only when it cannot
# run (its figures are never a pass or a fail: they depend on the machine).
#
# usage: tests/web/run.sh BUILD_DIR   (the native build, for logicpad-tool)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
web_setup "${1:?usage: run.sh BUILD_DIR}"

failed=()
keep="$web_build_dir/web-checks"
rm -rf "$keep"
for tests in "$web_lib_dir"/*_tests.js; do
    echo "== $(basename "$tests")"
    LOGICPAD_WEB_KEEP="$keep" web_node "$tests" || failed+=("$(basename "$tests")")
done
echo "== the browser benchmark (figures only)"
"$web_lib_dir/../../bench/web_cpu.sh" "$native_build" || failed+=("browser benchmark (did not run)")

if ((${#failed[@]})); then
    echo "web: FAILED: ${failed[*]}" >&2
    exit 1
fi
echo "web: passed"
