#!/usr/bin/env bash
# Installs what is missing, builds, and opens the sample exhibition in the player (needs a display). The
# player first asks for the renderer's settings: Accept starts it; Esc closes it again.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${DISPLAY:-}" ]; then
  echo "run: the player needs a display, and DISPLAY is not set" >&2
  exit 1
fi
bash scripts/setup.sh
bash scripts/build.sh
BUILD_DIR=${QEM_BUILD_DIR:-build}
exec "$BUILD_DIR/bin/qem" "$BUILD_DIR/bin/Samples/Sample Exhibition/Sample Exhibition.qem"
