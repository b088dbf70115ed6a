#!/usr/bin/env bash
# From a fresh Debian 12 machine: install what is missing, build, and run all tests.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
bash scripts/test.sh
