#!/usr/bin/env bash
# The README's tutorial does what it says: docs/half-adder-tutorial.replay,
# its steps as logicpad-tool replay takes them, saves exactly
# examples/half-adder and ends on the picture the README shows.
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=$(cd "${1:?usage: tutorial_check.sh BUILD_DIR}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_STATE_HOME="$work/state" HOME="$work/home"
mkdir -p "$work/run" "$XDG_STATE_HOME" "$HOME"
failures=0
(cd "$work/run" && "$build/logicpad-tool" replay "$repo/docs/half-adder-tutorial.replay") || {
    echo "tutorial_check: the tutorial's replay failed" >&2
    exit 1
}
if ! cmp -s "$work/run/half" "$repo/examples/half-adder"; then
    echo "tutorial_check: the tutorial does not save examples/half-adder:" >&2
    diff "$repo/examples/half-adder" "$work/run/half" >&2 || true
    failures=1
fi
picture=docs/pictures/half-adder-run.png
if ! cmp -s "$work/run/half-adder-run.png" "$repo/$picture"; then
    differing=$(compare -metric AE "$work/run/half-adder-run.png" "$repo/$picture" null: 2>&1) || true
    if [ "$differing" != 0 ]; then
        echo "tutorial_check: the tutorial's last screen is not $picture ($differing pixels differ)" >&2
        failures=1
    fi
fi
((failures == 0)) && echo "tutorial_check: the tutorial builds examples/half-adder"
exit "$failures"
