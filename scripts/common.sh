# Shared by ./run and ./test: the Debian packages each needs, installing the
# absent ones, and the incremental build into build/.

repo_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir="$repo_root/build"

# To build the editor, the headless tool and the unit tests.
build_packages=(cmake make g++ pkg-config libsdl2-dev libpng-dev libgtest-dev)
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

# Configures build/ the first time, then builds what changed.
build_all() {
    if [ ! -f "$build_dir/CMakeCache.txt" ]; then
        cmake -S "$repo_root" -B "$build_dir" >&2
    fi
    cmake --build "$build_dir" -j "$(nproc)" >&2
}

# To build and serve the web page: emscripten (whose optimiser needs Debian's
# JavaScript parser on the module path) and Python's static file server.
web_packages=(cmake make emscripten python3)
web_build_dir="$repo_root/build-web"

# Configures build-web/ the first time, then builds what changed; the site
# ends up in build-web/site/.
build_web() {
    if [ ! -f "$web_build_dir/CMakeCache.txt" ]; then
        NODE_PATH=/usr/share/nodejs emcmake cmake -S "$repo_root" -B "$web_build_dir" -DCMAKE_BUILD_TYPE=Release >&2
    fi
    NODE_PATH=/usr/share/nodejs cmake --build "$web_build_dir" -j "$(nproc)" >&2
}
