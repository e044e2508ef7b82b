# Shared by ./run and ./test: the Debian packages each needs, installing the
# absent ones, and the incremental build into build/.

repo_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir="$repo_root/build"

# To build the editor, the headless tool and the unit tests.
build_packages=(cmake make g++ pkg-config libsdl2-dev libx11-dev libpng-dev libgtest-dev)
# To run every test: the real window under a virtual X server, driven by
# xdotool and compared with ImageMagick; Verilog export checked with Icarus
# Verilog; the benchmarks; clang-format for the house style; clang and its libFuzzer runtime for the fuzzers;
# man and desktop-file-validate for the installed manual pages and desktop entry; xmllint and python3 to read
# back grade's JUnit and JSON reports.
test_packages=(clang-format xvfb xdotool imagemagick iverilog libbenchmark-dev clang libclang-rt-14-dev man-db
    desktop-file-utils libxml2-utils python3)

# Installs those of the named packages that are not installed yet.
ensure_packages() {
    local missing=() p
    for p in "$@"; do
        if ! dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
            missing+=("$p")
        fi
    done
    ((${#missing[@]} == 0)) && return 0
    echo "Installing ${missing[*]}" >&2
    local as_root=()
    [ "$(id -u)" -eq 0 ] || as_root=(sudo)
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
}

# Runs COMMAND... holding the lock of the build folder DIR, so that two
# builds of one folder never run at once (they would truncate each other's
# objects): one started meanwhile, by a second ./run or ./test in this
# checkout, waits and then finds the work done.
with_build_lock() {
    local dir=$1
    shift
    mkdir -p "$dir"
    (
        if ! flock -n 9; then
            echo "Waiting for the other build of $dir to finish" >&2
            flock 9
        fi
        "$@"
    ) 9>"$dir/.build-lock"
}

# Passes the build's output on from the first line that tells of work done
# (with the lines before it), so a build with nothing to do prints nothing
# and one that builds or fails prints all of it.
show_if_work() {
    awk '!shown && /Built target |^Consolidate compiler generated dependencies|^g?make(\[[0-9]+\])?: (Entering|Leaving) directory/ {
             held = held $0 "\n"; next }
         !shown { shown = 1; printf "%s", held }
         { print; fflush() }'
}

# Configures build/ the first time, then builds what changed of TARGET...
# (of everything when none is named).
build_targets() {
    local args=() target
    for target in "$@"; do args+=(--target "$target"); done
    with_build_lock "$build_dir" build_locked "${args[@]}"
}

# Options ./test sets for its configure (warnings as errors); set again on
# an existing build folder, since ./run may have made it without them.
build_options=()

build_locked() {
    if [ ! -f "$build_dir/CMakeCache.txt" ]; then
        cmake -S "$repo_root" -B "$build_dir" "${build_options[@]}" >&2
    elif ((${#build_options[@]})); then
        cmake -S "$repo_root" -B "$build_dir" "${build_options[@]}" >/dev/null
    fi
    cmake --build "$build_dir" -j "$(nproc)" "$@" 2>&1 | show_if_work >&2
}

build_all() { build_targets; }

# Everything, with every warning an error: what ./test builds.
build_all_strict() {
    build_options=(-DLOGICPAD_WERROR=ON)
    build_targets
}

# To build and serve the web page: emscripten (whose optimiser needs Debian's
# JavaScript parser on the module path) and Python's static file server.
web_packages=(cmake make emscripten python3)
web_build_dir="$repo_root/build-web"

# Configures build-web/ the first time, then builds what changed; the site
# ends up in build-web/site/.
build_web() { with_build_lock "$web_build_dir" build_web_locked; }

build_web_locked() {
    if [ ! -f "$web_build_dir/CMakeCache.txt" ]; then
        NODE_PATH=/usr/share/nodejs emcmake cmake -S "$repo_root" -B "$web_build_dir" -DCMAKE_BUILD_TYPE=Release \
            "${build_options[@]}" >&2
    elif ((${#build_options[@]})); then
        NODE_PATH=/usr/share/nodejs emcmake cmake -S "$repo_root" -B "$web_build_dir" "${build_options[@]}" >/dev/null
    fi
    NODE_PATH=/usr/share/nodejs cmake --build "$web_build_dir" -j "$(nproc)" 2>&1 | show_if_work >&2
}
