#!/usr/bin/env bash
# Fails when a C++ source of the tree differs from what clang-format makes of
# it under the house style in .clang-format, and names the files.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
unformatted=()
while IFS= read -r -d '' f; do
    clang-format --dry-run -Werror "$f" >/dev/null 2>&1 || unformatted+=("$f")
done < <(git ls-files -z --cached --others --exclude-standard -- '*.cpp' '*.h' '*.cc')
if ((${#unformatted[@]})); then
    echo "Not formatted (run: clang-format -i FILE):" >&2
    printf '  %s\n' "${unformatted[@]}" >&2
    exit 1
fi
echo "Every C++ source is formatted."
