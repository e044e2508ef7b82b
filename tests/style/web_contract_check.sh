#!/usr/bin/env bash
# Fails when the page and the program could talk past each other on
# emscripten's Module: a Module.lp* or Module.on* name used in
# src/platform/web/ or web/ that web/contract.js does not declare (a line
# "// Module.NAME ..." there), a declared name the program's side never
# uses (but for the runtime's own, declared "emscripten's own"), or a page
# module other than contract.js that touches Module at all. Names the file
# and line of each.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
contract=web/contract.js
[ -f "$contract" ] || { echo "web_contract_check: no $contract" >&2; exit 1; }

name='(lp|on)[A-Z][A-Za-z0-9_]*'
declared=$(grep -oE "^// Module\.$name" "$contract" | sed 's,^// Module\.,,' | sort -u)
runtimes=$(grep -E "^// Module\.$name.*emscripten's own" "$contract" | grep -oE "^// Module\.$name" | sed 's,^// Module\.,,' |
    sort -u)
[ -n "$declared" ] || { echo "web_contract_check: $contract declares no name" >&2; exit 1; }
is_declared() { grep -qxF -- "$1" <<<"$declared"; }

problems=()
# Every use by either side, as Module.NAME or Module['NAME'], in code or in
# a comment; in the contract itself every such word at all, which covers
# the keys of the Module it makes.
uses() {
    grep -noE "Module(\.|\[['\"])$name" "$@" 2>/dev/null | sed -E "s/Module(\.|\[['\"])//" || true
}
program_side=(src/platform/web/*.js src/platform/web/*.cpp src/platform/web/*.h)
page_side=(web/*.js web/*.html)
while IFS=: read -r file line used; do
    [ -n "$used" ] || continue
    is_declared "$used" || problems+=("$file:$line: Module.$used is not declared in $contract")
done < <(uses -H "${program_side[@]}" "${page_side[@]}"; grep -HnowE "$name" "$contract" || true)

# The program's side uses every name the contract declares for it.
program_uses=$(uses -h "${program_side[@]}" | cut -d: -f2 | sort -u)
for n in $declared; do
    grep -qxF -- "$n" <<<"$runtimes" && continue
    grep -qxF -- "$n" <<<"$program_uses" || problems+=("$contract: Module.$n is declared but src/platform/web/ never uses it")
done

# The program's calls: every one the page makes (through contract.js's
# call, or Module.ccall) is
# declared ("// call NAME(...)") and defined as WEB_PAGE_CALL in src/app/,
# and every one declared is made.
calls=$(grep -oE "^// call [A-Za-z0-9_]+\\(" "$contract" | sed 's,^// call ,,; s,($,,' | sort -u)
while IFS=: read -r file line made; do
    [ -n "$made" ] || continue
    grep -qxF -- "$made" <<<"$calls" || problems+=("$file:$line: the call $made is not declared in $contract")
done < <(grep -HnoE "\\bc?call\\(['\"][A-Za-z0-9_]+" web/*.js | sed -E "s/c?call\\(['\"]//" || true)
for c in $calls; do
    grep -qE "WEB_PAGE_CALL .*[ *]$c\\(" src/app/*.cpp || problems+=("$contract: the call $c is not a WEB_PAGE_CALL in src/app/")
    grep -qE "ccall\\(['\"]$c['\"]|call\\(['\"]$c['\"]" "$contract" || problems+=("$contract: the call $c is declared but never made")
done

# On the page's side only the contract touches Module.
for f in web/*.js; do
    [ "$f" = "$contract" ] && continue
    while IFS=: read -r line _; do
        problems+=("$f:$line: only $contract touches Module on the page's side")
    done < <(grep -nwE 'Module' "$f" | grep -vE '^[0-9]+:\s*//' || true)
done

if ((${#problems[@]})); then
    echo "web_contract_check: the page's contract with the program is broken:" >&2
    printf '  %s\n' "${problems[@]}" | awk '!seen[$0]++' >&2
    exit 1
fi
echo "web_contract_check: every Module name is declared in $contract and used."
