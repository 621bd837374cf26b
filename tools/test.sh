#!/usr/bin/env bash
# Builds travix and every test into build/ and runs them all, installing the build and test
# packages first if any is missing. Fails when a test fails or when no test ran.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-packages.sh build test
jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset default
cmake --build --preset default -j "$jobs"
ctest --preset default -j "$jobs"
