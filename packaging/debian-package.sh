#!/usr/bin/env bash
# Builds the Debian package travix_<version>-1_<arch>.deb in a build directory of its own and
# prints its path. Needs dpkg-dev (build flags, dependencies) and gzip, and Emscripten for the
# browser page it installs in /usr/share/travix/web (packaging/web_page.sh).
#   bash packaging/debian-package.sh [build directory]      (default: build-deb)
# With the same sources and SOURCE_DATE_EPOCH, two runs give the same bytes; when the variable is
# unset, the time of the last commit is taken.
source "$(dirname "$0")/build_setup.sh" build-deb "$@"

# Debian's own compiler and linker flags, with every hardening feature it offers.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# No debug info: the package ships the program stripped, and the link-time optimiser would write
# the names of its temporary files into it, which differ from one build to the next.
export DEB_CXXFLAGS_MAINT_STRIP=-g
cd "$source_dir"
page=$(bash packaging/web_page.sh "$build/web-page")
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTRAVIX_TESTS=OFF -DTRAVIX_WEB_PAGE="$page" \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build "$build" -j2 >/dev/null
rm -f "$build"/travix_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
ls "$build"/travix_*.deb
