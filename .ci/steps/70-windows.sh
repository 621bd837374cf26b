#!/usr/bin/env bash
# Windows: travix.exe and the whole test suite cross-built with mingw-w64 and run under wine in a
# fresh prefix; two builds of travix.exe with SOURCE_DATE_EPOCH set are byte-identical and carry
# no link time; the zip for Windows users is built and its travix.exe converts the example.
set -euo pipefail
cd "$(dirname "$0")/../.."
scratch=$(mktemp -d)
export WINEPREFIX="$scratch/wine" WINEDEBUG=-all
# No Mono or Gecko: nothing here needs them, and wine would offer to fetch them.
export WINEDLLOVERRIDES="mscoree,mshtml="
stop_wine() {
    wineserver -k 2>/dev/null || true
    rm -rf "$scratch"
}
trap stop_wine EXIT

echo "-- fresh wine prefix"
# One wine server, with its services, for the whole step, started here rather than by the first
# test: started inside ctest, they would inherit its output pipes and keep every test waiting.
mkdir -p "$WINEPREFIX"
wineserver -p
wineboot -i >/dev/null 2>&1
wine cmd /c exit </dev/null >/dev/null 2>&1

echo "-- build and test under wine"
cmake --preset windows >/dev/null
cmake --build --preset windows -j2
# A test process that wine fails to start now and then is tried once more; a real failure fails twice.
ctest --preset windows -j2 --repeat until-pass:2

echo "-- reproducible travix.exe"
expected_banner=$'\r\nTRAVIX Ver 2.10  May 21 2012 11:10:30 \r'
for copy in first second-place; do
    SOURCE_DATE_EPOCH=1337598630 cmake -S . -B "$scratch/$copy" \
        -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchains/mingw-w64-x86_64.cmake" \
        -DTRAVIX_TESTS=OFF -DTRAVIX_WERROR=ON >/dev/null
    cmake --build "$scratch/$copy" --target travix -j2 >/dev/null
done
first="$scratch/first/travix.exe"
if ! cmp "$first" "$scratch/second-place/travix.exe"; then
    echo "two builds of travix.exe differ" >&2
    exit 1
fi
stamp=$(x86_64-w64-mingw32-objdump -p "$first" | sed -n 's/^Time\/Date[[:space:]]*//p')
if [ "$stamp" != "Thu Jan  1 00:00:00 1970" ]; then
    echo "travix.exe carries the link time '$stamp'" >&2
    exit 1
fi
banner=$(wine "$first" | head -n 2)
if [ "$banner" != "$expected_banner" ]; then
    echo "banner is '$banner', expected '$expected_banner'" >&2
    exit 1
fi
if strings -a "$first" | grep -F -e "$PWD" -e "$scratch"; then
    echo "travix.exe holds a path of the build machine" >&2
    exit 1
fi
echo "identical travix.exe, no time stamp ($(sha256sum <"$first" | cut -c1-16))"

echo "-- Windows zip"
# The browser page goes into the zip as into every other package.
page=$(bash packaging/web_page.sh)
cmake --preset windows -DTRAVIX_WEB_PAGE="$page" >/dev/null
(cd build-windows && cpack >/dev/null)
zip_file=build-windows/travix-2.10-win64.zip
mkdir "$scratch/unpacked"
(cd "$scratch/unpacked" && cmake -E tar xf "$OLDPWD/$zip_file")
top="$scratch/unpacked/travix-2.10-win64"
for file in bin/travix.exe bin/travix-check.exe bin/travix-dump.exe README.md docs/checks.md \
    travix.html travix-check.html travix-dump.html share/travix/mibs/SNMPv2-SMI.txt \
    share/travix/mibs/RFC1155-SMI.txt share/travix/web/travix.html; do
    if [ ! -s "$top/$file" ]; then
        echo "$zip_file lacks $file" >&2
        exit 1
    fi
done
(cd "$scratch" && wine "$top/bin/travix.exe" "$OLDPWD/examples/router.def" router.mib) \
    | tr -d '\r' | grep -qx 'Done\.'
grep -q $'^END\r$' "$scratch/router.mib"
wine "$top/bin/travix-check.exe" examples/router.def
(cd "$scratch" && wine "$top/bin/travix-dump.exe" -o ACME-ROUTER-MIB.txt "$OLDPWD/examples/router.def")
grep -q $'^sysName OBJECT-TYPE\r$' "$scratch/ACME-ROUTER-MIB.txt"
echo "$zip_file: $(cmake -E tar tf "$zip_file" | grep -vc '/$') files, travix.exe converts the example, travix-check.exe passes it, travix-dump.exe writes its strict module"
