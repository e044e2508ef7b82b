#!/usr/bin/env bash
# Fails when an #include in src/ runs against the layering, naming the file,
# the line and the rule it breaks:
#
#   platform           the platform layer: includes nothing above it
#   platform/sdl       the window back end: the platform, and the only
#                      place that includes SDL's headers
#   platform/headless  the headless back end: the platform
#   platform/web       the browser back end: the platform, and the only
#                      place that includes emscripten's headers
#   digital, mouse, dia  only the platform (the dialogs need the screen and
#                      the keyboard, not the pointer)
#   files              files written whole and read safely: the platform
#   circuit            the circuit as a value, its text and its evaluation:
#                      the platform, digital and files
#   safety             the safety net's files (recovery, replaced files, the
#                      state folder): the platform, files and circuit, handed
#                      what they keep, never the editor
#   analysis           what is computed of a circuit (ports, rows, vectors,
#                      likely causes, the check): digital and circuit, and no
#                      standard input or output (<cstdio>, <iostream>, ...):
#                      it returns values
#   editor             the editor: the platform, digital, mouse, dia, files,
#                      circuit, safety and analysis
#   tool               logicpad-tool: everything but the programs' entry
#                      points and the window and browser back ends
#   app, icon          the programs' entry points (the editor's window and
#                      browser mains; the icon drawer): anything but the tool
#
# A module may always include its own headers, but the files of one folder
# include each other without a circle: a .cpp and its .h count as one unit,
# and a unit that reaches itself again through the includes of its folder is
# named with the units of its circle. The shared platform layer
# and the modules above it include no back end, as the build compiles them
# without one. A folder of src/ with no rule here is itself an error, so a
# new module gets its rule when it is made.
#
#   tests/style/layering_check.sh [ROOT]   (ROOT holds src/; default the tree)
set -euo pipefail
root=${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}
cd "$root"

# What each area may include besides itself and the standard headers.
allowed() {
    case $1 in
    platform) echo "" ;;
    platform/sdl | platform/headless | platform/web) echo "platform" ;;
    digital | mouse | dia) echo "platform" ;;
    files) echo "platform" ;;
    circuit) echo "platform digital files" ;;
    safety) echo "platform files circuit" ;;
    analysis) echo "digital circuit" ;;
    editor) echo "platform digital mouse dia files circuit safety analysis" ;;
    tool) echo "platform platform/headless digital mouse dia files circuit safety analysis editor" ;;
    app | icon)
        echo "platform platform/sdl platform/headless platform/web digital mouse dia files circuit safety analysis editor"
        ;;
    *) return 1 ;;
    esac
}

modules=" platform platform/sdl platform/headless platform/web digital mouse dia files circuit safety analysis editor tool app icon "

# The area of a path below src/ (or of an included "module/..." path).
areaOf() {
    case $1 in
    platform/sdl/* | platform/headless/* | platform/web/*)
        local rest=${1#*/}
        echo "platform/${rest%%/*}"
        ;;
    */*) echo "${1%%/*}" ;;
    *) echo "" ;;
    esac
}

problems=0
report() {
    echo "$1: $2" >&2
    problems=$((problems + 1))
}

while IFS= read -r -d '' file; do
    rel=${file#src/}
    area=$(areaOf "$rel")
    if ! allowed "$area" >/dev/null; then
        report "$file" "src/${area:-$rel} has no layering rule in tests/style/layering_check.sh"
        continue
    fi
    list=$(allowed "$area")
    may=" $list "
    while IFS=: read -r line text; do
        [[ $text =~ include[[:space:]]*[\<\"]([^\>\"]*) ]] || continue
        target=${BASH_REMATCH[1]}
        case $target in
        SDL* | SDL2/*)
            [ "$area" = platform/sdl ] || report "$file:$line" "includes $target; only src/platform/sdl/ includes SDL"
            continue
            ;;
        emscripten.h | emscripten/*)
            [ "$area" = platform/web ] ||
                report "$file:$line" "includes $target; only src/platform/web/ includes emscripten"
            continue
            ;;
        cstdio | stdio.h | iostream | fstream | ostream | istream)
            [ "$area" = analysis ] &&
                report "$file:$line" "includes <$target>; analysis returns values and does no input or output"
            continue
            ;;
        esac
        to=$(areaOf "$target")
        [[ -n $to && $modules == *" $to "* ]] || continue # a standard or library header
        [[ $to == "$area" || $may == *" $to "* ]] && continue
        if [[ $to == platform/* ]]; then
            report "$file:$line" "$area includes $target, a header of the ${to#platform/} back end, which $area may not use"
        else
            report "$file:$line" "$area includes $target; $area may include only ${list:-nothing} besides itself"
        fi
    done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' "$file" || true)
done < <(find src -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.cc' -o -name '*.hpp' \) -print0 | sort -z)

# The analysis returns what it finds: besides the headers above, no call
# in it writes to the standard streams or ends the program, whatever header
# brought the call in.
while IFS=: read -r file line _; do
    report "$file:$line" "prints or exits; analysis returns values and does no input or output"
done < <(grep -nE '\b(printf|fprintf|puts|fputs|fwrite|putchar|perror|exit|_exit|abort)[[:space:]]*\(|\bstd(out|err|in)\b|std::c(out|err|in)\b' \
    $(find src/analysis -type f \( -name '*.cpp' -o -name '*.h' \) 2>/dev/null | sort) /dev/null || true)

# The include edges between units of one folder ("from to", units named by
# their path below src/ without the extension), for tsort to find circles in.
unitEdges() {
    while IFS= read -r -d '' file; do
        rel=${file#src/}
        from=${rel%.*}
        while IFS= read -r text; do
            [[ $text =~ include[[:space:]]*\"([^\"]*) ]] || continue
            to=${BASH_REMATCH[1]%.*}
            [[ ${to%/*} == "${from%/*}" && $to != "$from" && $to == */* ]] && echo "$from $to"
        done < <(grep -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" || true)
    done < <(find src -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.cc' -o -name '*.hpp' \) -print0 | sort -z)
}

# tsort names the units of each circle it finds, one a line after a line
# that ends in "loop:".
circles=0
while IFS= read -r circle; do
    echo "src: a circle of includes: $circle" >&2
    circles=$((circles + 1))
done < <(unitEdges | sort -u | tsort 2>&1 >/dev/null |
    awk '/loop:$/ { if (c != "") print c; c = ""; next }
         { sub(/^tsort: /, ""); c = c (c == "" ? "" : " -> ") "src/" $0 }
         END { if (c != "") print c }')

if ((problems || circles)); then
    ((problems)) && echo "FAILED: $problems include(s) against the layering" >&2
    ((circles)) && echo "FAILED: $circles circle(s) of includes among the units of a folder" >&2
    exit 1
fi
echo "Every include keeps to the layering, with no circle inside a folder."
