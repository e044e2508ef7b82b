#!/usr/bin/env bash
# Installs the build in BUILD_DIR into a temporary prefix and checks every
# file installed: the two programs (logicpad-tool --version gives the version
# CMakeLists.txt declares), the manual pages (rendered by man with no warning,
# giving that version, naming every command and option logicpad-tool --help
# lists), the desktop
# entry (desktop-file-validate accepts it, and it starts the installed
# program on the files given), the icons (PNGs of their size); then removes
# what the install manifest lists and finds the prefix empty, as the README's
# uninstall step does.
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=$(cd "${1:?usage: install_check.sh BUILD_DIR}" && pwd)
prefix=$(mktemp -d)
# cmake --install writes the build's install_manifest.txt; one left by a
# real install (to uninstall it later) is put back afterwards.
manifest="$build/install_manifest.txt"
saved=""
if [ -f "$manifest" ]; then
    saved="$prefix.manifest"
    cp "$manifest" "$saved"
fi
restore() {
    rm -rf "$prefix"
    if [ -n "$saved" ]; then mv "$saved" "$manifest"; else rm -f "$manifest"; fi
}
trap restore EXIT
failures=0
fail() {
    echo "install_check: $*" >&2
    failures=$((failures + 1))
}

cmake --install "$build" --prefix "$prefix" >/dev/null

expected=(bin/logicpad bin/logicpad-tool share/man/man1/logicpad.1 share/man/man1/logicpad-tool.1
    share/applications/logicpad.desktop)
for size in 32 64 128; do expected+=("share/icons/hicolor/${size}x${size}/apps/logicpad.png"); done
for f in "${expected[@]}"; do
    [ -f "$prefix/$f" ] || fail "$f is not installed"
done
for f in bin/logicpad bin/logicpad-tool; do
    [ -x "$prefix/$f" ] || fail "$f is not executable"
done

version=$(sed -n 's/^project(logicpad VERSION \([0-9.]*\).*/\1/p' "$repo/CMakeLists.txt")
[ -n "$version" ] || fail "no VERSION in the project() line of CMakeLists.txt"
got=$("$prefix/bin/logicpad-tool" --version) || fail "the installed logicpad-tool --version failed"
[ "$got" = "logicpad-tool $version" ] || fail "logicpad-tool --version says \"$got\", CMakeLists.txt $version"

for page in logicpad logicpad-tool; do
    file="$prefix/share/man/man1/$page.1"
    [ -f "$file" ] || continue
    if ! MANWIDTH=80 man --warnings -l "$file" >"$prefix/$page.txt" 2>"$prefix/$page.err"; then
        fail "man cannot render $page.1"
    fi
    [ -s "$prefix/$page.err" ] && fail "man warns about $page.1: $(cat "$prefix/$page.err")"
    grep -q "logicpad $version" "$prefix/$page.txt" || fail "$page.1 does not give the version $version"
    grep -q "^EXIT STATUS" "$prefix/$page.txt" || fail "$page.1 has no EXIT STATUS section"
    grep -q "^FILES" "$prefix/$page.txt" || fail "$page.1 has no FILES section"
    grep -q "^EXAMPLES" "$prefix/$page.txt" || fail "$page.1 has no EXAMPLES section"
    grep -q 'XDG_STATE_HOME/logicpad/' "$prefix/$page.txt" || fail "$page.1 does not name the state folder"
done

# Every command logicpad-tool --help lists has its own subsection of the
# manual, and every option a command's --help names appears in the manual.
tool="$prefix/bin/logicpad-tool"
page_source=$(sed 's/\\-/-/g' "$prefix/share/man/man1/logicpad-tool.1")
commands=$("$tool" --help | awk '/^commands:/ { on = 1; next } on && /^  [a-z]/ { print $1 } /^$/ { on = 0 }')
[ -n "$commands" ] || fail "logicpad-tool --help lists no commands"
for c in $commands; do
    grep -q "^\.SS $c\b" <<<"$page_source" || fail "logicpad-tool.1 has no subsection for the command $c"
    [ "$c" = help ] && continue
    for option in $("$tool" "$c" --help | grep -oE '(^|[][ (])--?[a-zA-Z][a-zA-Z-]*' | sed 's/^[][ (]//' | sort -u); do
        grep -qF -- "$option" <<<"$page_source" || fail "logicpad-tool.1 does not name $c's option $option"
    done
done

entry="$prefix/share/applications/logicpad.desktop"
if [ -f "$entry" ]; then
    desktop-file-validate "$entry" || fail "desktop-file-validate refuses logicpad.desktop"
    grep -qx 'Exec=logicpad %F' "$entry" || fail "logicpad.desktop does not start logicpad %F"
    grep -qx 'Icon=logicpad' "$entry" || fail "logicpad.desktop does not name the icon logicpad"
fi
for size in 32 64 128; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/logicpad.png"
    [ -f "$icon" ] || continue
    dims=$(identify -format '%m %wx%h' "$icon" 2>/dev/null) || dims="unreadable"
    [ "$dims" = "PNG ${size}x${size}" ] || fail "the ${size}x${size} icon is $dims"
done

# Uninstall as the README says: remove what the manifest lists.
if [ -f "$manifest" ]; then
    rm -f "$prefix"/*.txt "$prefix"/*.err
    xargs -d '\n' rm -f <"$manifest"
    left=$(find "$prefix" -type f)
    [ -z "$left" ] || fail "files left after removing the manifest's: $left"
else
    fail "cmake --install wrote no install_manifest.txt"
fi

((failures == 0)) || exit 1
echo "install_check: every installed file checked"
