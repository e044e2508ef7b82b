# Shared by tests/web/run.sh and bench/web_cpu.sh: what the browser checks
# need (Chromium, node with npm, the pinned playwright-core, the built site
# and logicpad-tool for the headless screens) and a scratch folder for
# everything they write.
#
# After `web_setup BUILD_DIR`: $site is the built site, $web_work a scratch
# folder removed at exit, and `web_node SCRIPT` runs a node script with the
# pinned playwright-core, HOME, TMPDIR and the XDG folders in $web_work.

web_lib_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$web_lib_dir/../../scripts/common.sh"

# Chromium to drive, python3 for the web server, ImageMagick to read the
# headless screens.
web_test_packages=(chromium python3 imagemagick)

web_setup() {
    native_build=$(cd "$1" && pwd)
    ensure_packages "${web_packages[@]}" "${web_test_packages[@]}"
    # The image may ship a node and npm of its own, which Debian's npm
    # package would conflict with.
    if ! command -v node >/dev/null; then
        ensure_packages nodejs npm
    elif ! command -v npm >/dev/null; then
        ensure_packages npm
    fi
    # The tests build the site as ./test builds everything: warnings are errors.
    build_options=(-DLOGICPAD_WERROR=ON)
    build_web
    site="$web_build_dir/site"
    [ -f "$site/index.html" ] || { echo "no site was built in $site" >&2; return 1; }
    install_playwright
    web_work=$(mktemp -d)
    trap 'rm -rf "$web_work"' EXIT
}

# playwright-core as pinned by tests/web/package-lock.json, installed with
# `npm ci` into the web build folder (npm's cache there too), again only
# when the lock file changed.
install_playwright() {
    local dir="$web_build_dir/webtest"
    mkdir -p "$dir"
    if ! cmp -s "$web_lib_dir/package-lock.json" "$dir/package-lock.json" ||
        [ ! -d "$dir/node_modules/playwright-core" ]; then
        cp "$web_lib_dir/package.json" "$web_lib_dir/package-lock.json" "$dir/"
        (cd "$dir" && npm_config_cache="$web_build_dir/npm-cache" npm ci --no-audit --no-fund --loglevel=error) >&2
    fi
    webtest_modules="$dir/node_modules"
}

web_node() {
    mkdir -p "$web_work/home" "$web_work/tmp"
    HOME="$web_work/home" TMPDIR="$web_work/tmp" XDG_CONFIG_HOME="$web_work/home/.config" \
        XDG_CACHE_HOME="$web_work/home/.cache" XDG_STATE_HOME="$web_work/home/.state" \
        XDG_DATA_HOME="$web_work/home/.local/share" NODE_PATH="$webtest_modules" \
        LOGICPAD_SITE="$site" LOGICPAD_TOOL="$native_build/logicpad-tool" LOGICPAD_WEB_WORK="$web_work" \
        node "$@"
}
