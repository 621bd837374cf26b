#!/usr/bin/env bash
# 64-bit ARM, where char is unsigned: travix and its tests cross-built with aarch64-linux-gnu-g++,
# warnings as errors, and run under qemu-user against the target's C library.
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake --preset arm64 >/dev/null
cmake --build --preset arm64 -j2
ctest --preset arm64 -j2
