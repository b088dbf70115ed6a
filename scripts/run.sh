#!/usr/bin/env bash
# Installs what is missing, builds the program with what it reads (the sample, the message catalogue, the
# manuals) and nothing else, and starts it (needs a display). On a user's first start its start dialog asks
# whether to begin with the sample exhibition, which then opens in the editor.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${DISPLAY:-}" ]; then
  echo "run: the program opens windows (its start dialog first) and needs a display; DISPLAY is not set" >&2
  exit 1
fi
bash scripts/setup.sh
QEM_TARGETS=qem bash scripts/build.sh
BUILD_DIR=${QEM_BUILD_DIR:-build}
exec "$BUILD_DIR/bin/qem"
