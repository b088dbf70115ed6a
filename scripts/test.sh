#!/usr/bin/env bash
# Runs every test: the headless ones with no display at all, then the display ones (label "gl") under a
# virtual X server started here, with Mesa's software GL.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${QEM_BUILD_DIR:-build}
JOBS=${QEM_JOBS:-$(nproc)}
if [ ! -f "$BUILD_DIR/CTestTestfile.cmake" ]; then
  echo "test: there is no build with tests in $BUILD_DIR: build first (bash scripts/build.sh)" >&2
  exit 1
fi
export LP_NUM_THREADS=0   # llvmpipe renders small targets fastest in the calling thread

status=0
(cd "$BUILD_DIR" && env -u DISPLAY -u WAYLAND_DISPLAY ctest -LE gl -j "$JOBS" --output-on-failure) || status=1
if (cd "$BUILD_DIR" && ctest -N -L gl | grep -q 'Total Tests: [1-9]'); then
  # -noreset: the server would otherwise reset whenever its last client leaves, and a test that connects
  # during the reset (tests run in processes of their own, several at once) fails to open the display.
  (cd "$BUILD_DIR" && GDK_BACKEND=x11 xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
     ctest -L gl -j "$JOBS" --output-on-failure) || status=1
fi
exit $status
