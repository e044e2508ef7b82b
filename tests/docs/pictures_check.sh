#!/usr/bin/env bash
# Fails when a picture in docs/pictures/ or an icon in data/icons/ is not what
# the build in BUILD_DIR draws, naming the picture and the line of
# scripts/pictures.sh that makes it.
set -euo pipefail
exec "$(dirname "${BASH_SOURCE[0]}")/../../scripts/pictures.sh" --check "${1:?usage: pictures_check.sh BUILD_DIR}"
