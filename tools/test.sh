#!/usr/bin/env bash
# Builds travix and every test into build/ and runs them all, then builds the browser page into
# build-web/ and runs its tests in headless Chromium and Firefox against the programs in build/;
# installs the build, test and page packages first if any is missing, and the builds fetch the
# npm modules of the tests and the page (tests/npm/, web/, each pinned by its package-lock.json)
# from the npm registry. Fails when a test fails or when no test ran.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-packages.sh build test web
jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset default
cmake --build --preset default -j "$jobs"
ctest --preset default -j "$jobs"

cmake --preset web
cmake --build --preset web -j "$jobs"
ctest --preset web
