#!/usr/bin/env bash
# Builds travix, travix-check and what installing them takes (no tests, no GoogleTest) into build/
# and converts the shipped example, installing the build packages first if any is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-packages.sh build
jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset travix
cmake --build --preset travix -j "$jobs"
./build/travix examples/router.def build/router.mib
