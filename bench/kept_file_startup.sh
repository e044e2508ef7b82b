#!/usr/bin/env bash
# The editor's start-up (logicpad-tool replay of a script that only
# quits) with one huge file among the kept ones in the state folder: a
# recovery file of a gone editor of SIZE_MIB MiB (default 1024) of records,
# which start-up names with its element count. Prints the wall time of one
# start-up. Not a test: the figure depends on the machine and its disk
# cache; the file is read once first, so that the disk is out of it.
#
# usage: bench/kept_file_startup.sh [BUILD_DIR]   (default: build/)
set -euo pipefail

repo_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=$(cd "${1:-$repo_root/build}" && pwd)
tool=$build_dir/logicpad-tool
size_mib=${SIZE_MIB:-1024}
[ -x "$tool" ] || { echo "no $tool; build first" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/state/logicpad"
kept=$work/state/logicpad/unsaved-2026-01-01-000000-99999999
python3 - "$kept" "$size_mib" <<'PY'
import sys
records = b"4 100 100 1\n" * (1 << 16)
with open(sys.argv[1], "wb") as f:
    for _ in range((int(sys.argv[2]) << 20) // len(records)):
        f.write(records)
PY
cat "$kept" >/dev/null
printf 'key 27\n' >"$work/quit.replay"
start=$(date +%s%N)
XDG_STATE_HOME=$work/state "$tool" replay "$work/quit.replay" 2>/dev/null
end=$(date +%s%N)
echo "start-up with a kept file of $size_mib MiB: $(((end - start) / 1000000)) ms"
