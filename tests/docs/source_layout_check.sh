#!/usr/bin/env bash
# Checks that the README's "Source layout" names every file of src/: each
# unit (a .cpp with its .h, a lone header, a script of the page) must stand
# in backticks there, as `name`, `name.h`, `name.cpp` or `name.js`, so the
# map cannot fall behind the tree. Given the build folder like the other
# checks; it needs none.
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

section=$(awk '/^## Source layout/ { on = 1; next } on && /^## / { exit } on' "$repo/README.md")
[ -n "$section" ] || { echo "source_layout_check: README.md has no \"Source layout\" section" >&2; exit 1; }

missing=()
while IFS= read -r file; do
    name=$(basename "$file")
    unit=${name%.*}
    found=no
    for form in "\`$unit\`" "\`$unit.h\`" "\`$unit.cpp\`" "\`$unit.js\`"; do
        if grep -qF -- "$form" <<<"$section"; then found=yes; break; fi
    done
    [ $found = yes ] || missing+=("${file#"$repo"/}")
done < <(find "$repo/src" -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.js' \) | sort)

if ((${#missing[@]})); then
    echo "source_layout_check: the README's Source layout does not name:" >&2
    printf '  %s\n' "${missing[@]}" >&2
    exit 1
fi
echo "source_layout_check: passed"
