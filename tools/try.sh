#!/usr/bin/env bash
# Builds travix, travix-check and travix-dump with their manual pages, and the benchmark's file
# generator, into build-travix/ (no tests, no GoogleTest: a folder of its own, so the test build
# in build/ is left as it is) and converts the shipped example into build-travix/router.mib,
# installing the build packages first if any is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-packages.sh build
jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset travix
cmake --build --preset travix -j "$jobs"
./build-travix/travix examples/router.def build-travix/router.mib
