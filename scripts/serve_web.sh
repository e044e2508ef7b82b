#!/usr/bin/env bash
# Serves the web page in SITE on this machine, on port 8000 or the next free
# one, with each FILE served under opened/ (read where it lies, never copied
# into SITE) and named in the link it prints.
# A FILE that does not exist is named all the same, so the page reports it
# as the editor reports a missing file. Stops on Ctrl+C.
set -euo pipefail
site=$1
shift

query=""
declare -A taken=()
for f in "$@"; do
    name=$(basename -- "$f")
    if [ -n "${taken[$name]:-}" ]; then
        echo "Two files named $name: give them different names to open both." >&2
        exit 2
    fi
    taken[$name]=1
    query+="${query:+&}open=$(python3 -c 'import sys, urllib.parse; print(urllib.parse.quote(sys.argv[1], safe="/"))' "opened/$name")"
done

port=8000
until python3 -c 'import socket, sys; s = socket.socket(); s.bind(("127.0.0.1", int(sys.argv[1])))' "$port" 2>/dev/null; do
    port=$((port + 1))
    if [ "$port" -gt 8100 ]; then
        echo "No free port between 8000 and 8100." >&2
        exit 1
    fi
done

echo "logicpad is served at: http://127.0.0.1:$port/${query:+?$query}"
echo "Press Ctrl+C to stop."
exec python3 "$(dirname "${BASH_SOURCE[0]}")/serve_web.py" "$site" "$port" "$@"
