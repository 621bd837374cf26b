#!/usr/bin/env bash
# The static tarball: built twice from two build directories with SOURCE_DATE_EPOCH (the same
# bytes), holding programs that need no shared library, their manual pages, the MIB modules, the
# page and the README; the three programs run in a root that holds nothing but the tarball's files,
# and the black-box cases run against that travix unpacked from it.
set -euo pipefail
cd "$(dirname "$0")/../.."
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export SOURCE_DATE_EPOCH=1337598630 # 2012-05-21 11:10:30 UTC

tarball=$(bash packaging/static-tarball.sh "$scratch/first")
second=$(bash packaging/static-tarball.sh "$scratch/second-place")
if ! cmp "$tarball" "$second"; then
    echo "two builds of the static tarball differ" >&2
    exit 1
fi
name=$(basename "$tarball" .tar.gz)
echo "identical tarballs: $name.tar.gz ($(sha256sum <"$tarball" | cut -c1-16))"
[ "$name" = travix-2.10-linux-x86_64-static ] || { echo "unexpected name $name" >&2; exit 1; }
tar -tvzf "$tarball"

mkdir "$scratch/unpacked"
tar -C "$scratch/unpacked" -xzf "$tarball"
root="$scratch/unpacked/$name"
for path in bin/travix share/man/man1/travix.1.gz share/travix/mibs/RFC1155-SMI.txt \
    bin/travix-check share/man/man1/travix-check.1.gz \
    bin/travix-dump share/man/man1/travix-dump.1.gz share/travix/mibs/SNMPv2-SMI.txt \
    share/doc/travix/README.md share/doc/travix/docs/checks.md share/doc/travix/copyright \
    share/travix/web/travix.html; do
    [ -f "$root/$path" ] || { echo "the tarball lacks $path" >&2; exit 1; }
done

echo "-- a static binary"
travix=$root/bin/travix
file "$travix"
file "$travix" | grep -q 'statically linked'
if ldd "$travix" >"$scratch/ldd" 2>&1 || ! grep -q 'not a dynamic executable' "$scratch/ldd"; then
    echo "ldd finds shared libraries in $travix:" >&2
    cat "$scratch/ldd" >&2
    exit 1
fi
if readelf --program-headers "$travix" | grep -q INTERP; then
    echo "$travix asks for a program interpreter" >&2
    exit 1
fi
banner=$("$travix" | head -n 2)
if [ "$banner" != $'\r\nTRAVIX Ver 2.10  May 21 2012 11:10:30 \r' ]; then
    echo "banner is '$banner'" >&2
    exit 1
fi
mandoc -T lint "$root/share/man/man1/travix.1.gz"
file "$root/bin/travix-dump" | grep -q 'statically linked'
"$root/bin/travix-dump" -f identifiers examples/router.def | grep -q '^ACME-ROUTER-MIB sysName '

echo "-- in a root that holds nothing but the tarball's files (and the input)"
# No /dev, /proc, /etc or shared library there: what runs, runs on the tarball alone.
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(unshare --user --map-root-user)
cp examples/router.def "$root/router.def"
"${as_root[@]}" chroot "$root" /bin/travix router.def router.mib >/dev/null
"$travix" examples/router.def "$scratch/router.mib" >/dev/null
sed 1d "$root/router.mib" | cmp - <(sed 1d "$scratch/router.mib")
"${as_root[@]}" chroot "$root" /bin/travix-check router.def
"${as_root[@]}" chroot "$root" /bin/travix-dump -f identifiers router.def |
    grep -q '^ACME-ROUTER-MIB sysName '
rm "$root/router.def" "$root/router.mib"

echo "-- black-box cases against the static travix"
cmake --preset ci >/dev/null && cmake --build --preset ci -j2 >/dev/null
TRAVIX_BINARY="$travix" ctest --preset ci -L blackbox --no-tests=error
python3 tests/snmp/mib_loads_test.py --travix "$travix" --mib-dirs "$root/share/travix/mibs" \
    --work "$scratch/mib-loads" tests/snmp/defs examples | tail -n 1
echo "Static tarball: built twice alike, a static travix that passes the black-box cases"
