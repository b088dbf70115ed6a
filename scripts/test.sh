#!/usr/bin/env bash
# Runs every test: the headless ones with no display at all, then the display ones (label "gl"), with Mesa's
# software GL. Each display test starts on a virtual X screen of its own: CTest starts it through the build's
# test_screen (tests/CMakeLists.txt), which starts an Xvfb for that test alone and ends it with the test. So the
# display tests run side by side like the others, as many at once as there are jobs, and need no display here.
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
  (cd "$BUILD_DIR" && env -u DISPLAY -u WAYLAND_DISPLAY ctest -L gl -j "$JOBS" --output-on-failure) || status=1
fi
exit $status
