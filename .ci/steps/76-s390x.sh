#!/usr/bin/env bash
# 64-bit IBM Z, big-endian: travix and its tests cross-built with s390x-linux-gnu-g++, warnings
# as errors, and run under qemu-user against the target's C library. Byte-exact output there
# shows that no part reads or writes bytes through the host's byte order.
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake --preset s390x >/dev/null
cmake --build --preset s390x -j2
ctest --preset s390x -j2
