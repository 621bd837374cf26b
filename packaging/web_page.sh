#!/usr/bin/env bash
# Builds travix.html, the browser page, with Emscripten (Debian's emscripten) and prints its path;
# the packages install it in share/travix/web/.
#   bash packaging/web_page.sh [build directory]      (default: build-web-package)
# With the same sources and SOURCE_DATE_EPOCH, two runs give the same bytes; when the variable is
# unset, the time of the last commit is taken.
source "$(dirname "$0")/build_setup.sh" build-web-package "$@"

cd "$source_dir"
# Emscripten's linker finds Debian's acorn through NODE_PATH.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
toolchain=$(dirname "$(readlink -f "$(command -v emcc)")")/cmake/Modules/Platform/Emscripten.cmake
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DTRAVIX_TESTS=OFF >/dev/null
cmake --build "$build" -j2 >/dev/null
echo "$build/travix.html"
