#!/usr/bin/env bash
# Builds travix and the programs beside it as static x86-64 Linux binaries (glibc and libstdc++
# linked in, cmake/static_toolchain.cmake) and packs
# them with their manual pages, the RFC1155-SMI module, the browser page (packaging/web_page.sh), the
# README and the copyright notice, laid out as an install prefix, into
# travix-<version>-linux-x86_64-static.tar.gz; prints its path.
#   bash packaging/static-tarball.sh [build directory]      (default: build-static)
# With the same sources and SOURCE_DATE_EPOCH, two runs give the same bytes; when the variable is
# unset, the time of the last commit is taken.
source "$(dirname "$0")/build_setup.sh" build-static "$@"

cd "$source_dir"
page=$(bash packaging/web_page.sh "$build/web-page")
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/static_toolchain.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DTRAVIX_TESTS=OFF -DTRAVIX_WEB_PAGE="$page" >/dev/null
cmake --build "$build" -j2 >/dev/null
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
name=travix-$version-linux-x86_64-static
stage=$build/tarball
rm -rf "$stage" "$build/$name.tar.gz"
cmake --install "$build" --prefix "$stage/$name" --strip >/dev/null
# Names sorted, one owner, modes and times fixed, no name or time in the gzip header: nothing of
# the machine, the user or the moment of the build gets into the archive.
tar -C "$stage" --sort=name --mtime="@$SOURCE_DATE_EPOCH" --owner=0 --group=0 --numeric-owner \
    --mode=u+rw,go=rX,a-s --format=gnu -cf - "$name" | gzip -n -9 >"$build/$name.tar.gz"
echo "$build/$name.tar.gz"
