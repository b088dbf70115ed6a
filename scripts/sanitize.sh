#!/usr/bin/env bash
# The sanitizer configuration, for work on the code: builds a Debug configuration with clang,
# AddressSanitizer and UndefinedBehaviorSanitizer (the renderer's inline assertions active) into
# build-sanitize/ (or $QEM_SANITIZE_DIR), with the headless tests and the fuzz targets only, and runs the
# headless tests there. Any report of a sanitizer fails the test that made it, a leak included. The display
# tests are not built here: scripts/test.sh runs them, each on a virtual X screen of its own.
# scripts/fuzz.sh then runs the fuzz targets of this build.
set -euo pipefail
cd "$(dirname "$0")/.."
export QEM_BUILD_DIR=${QEM_SANITIZE_DIR:-build-sanitize}
JOBS=${QEM_JOBS:-$(nproc)}

# Leaks are looked for, in the tests and in the programs the build runs (the sample's maker). Leaks inside
# third-party libraries are named in tests/leak-suppressions.txt, each with its reason; every process says which
# of them it met. The toolkit's accessibility bridge, which keeps what it opens until the process ends, is not
# started.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/leak-suppressions.txt:print_suppressions=1}
export NO_AT_BRIDGE=1
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LP_NUM_THREADS=0

CMAKE_BUILD_TYPE=Debug QEM_TARGETS="qem_headless_tests qem_fuzz_targets" bash scripts/build.sh \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 -DQEM_SANITIZE=ON -DQEM_BUILD_BENCH=OFF

cd "$QEM_BUILD_DIR"
env -u DISPLAY -u WAYLAND_DISPLAY ctest -L headless -j "$JOBS" --output-on-failure
