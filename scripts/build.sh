#!/usr/bin/env bash
# Configures and builds QEM into build/ (or $QEM_BUILD_DIR) with every core (or $QEM_JOBS jobs): every target,
# or the targets named in $QEM_TARGETS. Arguments are passed to CMake's configuration.
# Uses ccache when the machine has it (a developer's machine; CI builds without it).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${QEM_BUILD_DIR:-build}
launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE:-RelWithDebInfo} "${launcher[@]}" "$@"
targets=()
for target in ${QEM_TARGETS:-}; do
  targets+=(--target "$target")
done
cmake --build "$BUILD_DIR" -j "${QEM_JOBS:-$(nproc)}" "${targets[@]}"
