#!/usr/bin/env bash
# Configures and builds QEM into build/ (or $QEM_BUILD_DIR) with every core.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${QEM_BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE:-RelWithDebInfo}
cmake --build "$BUILD_DIR" -j "$(nproc)"
