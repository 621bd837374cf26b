#!/usr/bin/env bash
# The Debian package as a user gets it: built twice from two build directories with
# SOURCE_DATE_EPOCH (the same bytes), lintian without an error, installed with apt-get, the
# black-box cases run against /usr/bin/travix, the worked example converted and loaded in net-snmp
# with the installed module, the installed CMake package used by the example project, the
# installed manual page rendered, then purged without a trace.
set -euo pipefail
cd "$(dirname "$0")/../.."
scratch=$(mktemp -d)
chmod 755 "$scratch" # apt's own user reads the package from here
installed_here=no
cleanup() {
    if [ "$installed_here" = yes ] && dpkg-query -W travix >/dev/null 2>&1; then
        apt-get purge -y -q travix >/dev/null
    fi
    rm -rf "$scratch"
}
trap cleanup EXIT
export SOURCE_DATE_EPOCH=1337598630 # 2012-05-21 11:10:30 UTC

if dpkg-query -W -f='${Status}' travix 2>/dev/null | grep -q 'install ok installed'; then
    echo "travix is already installed on this machine; the package check needs it absent" >&2
    exit 1
fi

deb=$(bash packaging/debian-package.sh "$scratch/first")
second=$(bash packaging/debian-package.sh "$scratch/second-place")
if ! cmp "$deb" "$second"; then
    echo "two builds of the Debian package differ" >&2
    exit 1
fi
echo "identical packages: $(basename "$deb") ($(sha256sum <"$deb" | cut -c1-16))"
case "$(basename "$deb")" in
travix_2.10-1_*.deb) ;;
*) echo "unexpected package name $(basename "$deb")" >&2; exit 1 ;;
esac
dpkg-deb --info "$deb"
dpkg-deb --contents "$deb"

echo "-- lintian (an error fails; the remaining tags are listed in docs/packaging.md)"
lintian --fail-on error --display-info --pedantic "$deb" 2>&1 |
    { grep -v 'running with root privileges' || true; }

echo "-- install"
export DEBIAN_FRONTEND=noninteractive
installed_here=yes
apt-get install -y -q "$deb" >/dev/null
for path in /usr/bin/travix /usr/share/man/man1/travix.1.gz /usr/share/travix/mibs/RFC1155-SMI.txt \
    /usr/bin/travix-check /usr/share/man/man1/travix-check.1.gz \
    /usr/bin/travix-dump /usr/share/man/man1/travix-dump.1.gz \
    /usr/share/travix/mibs/SNMPv2-SMI.txt /usr/share/travix/mibs/SNMPv2-CONF.txt \
    /usr/share/doc/travix/copyright /usr/share/doc/travix/changelog.Debian.gz \
    /usr/share/travix/web/travix.html \
    /usr/lib/cmake/travix/travixConfig.cmake; do
    dpkg -L travix | grep -qx "$path" || { echo "the package did not install $path" >&2; exit 1; }
done

echo "-- black-box cases against /usr/bin/travix"
cmake --preset ci >/dev/null && cmake --build --preset ci -j2 >/dev/null
TRAVIX_BINARY=/usr/bin/travix ctest --preset ci -L blackbox --no-tests=error

echo "-- the worked example with the installed module"
work="$scratch/example"
mkdir "$work"
cp tests/cases/worked_example/input.def "$work/"
(cd "$work" && travix input.def out.mib >/dev/null)
cmp "$work/out.mib" tests/cases/worked_example/out.mib
# net-snmp finds the installed RFC1155-SMI by -M or by MIBDIRS, as the README says.
expected_oid=.1.3.6.1.4.1.555.5.2.7.2.1.1
# net-snmp's first run on a machine says it made its state folder; any other message fails.
first_run_notice='^Created directory: '
for how in "-M /usr/share/travix/mibs" "MIBDIRS=+/usr/share/travix/mibs"; do
    if [ "${how%%=*}" = MIBDIRS ]; then
        oid=$(cd "$work" && env "$how" snmptranslate -m ./out.mib -Pw -On \
            ZORVEN::if-table-if-entry-index 2>&1 | grep -v "$first_run_notice")
    else
        oid=$(cd "$work" && snmptranslate $how -m ./out.mib -Pw -On \
            ZORVEN::if-table-if-entry-index 2>&1 | grep -v "$first_run_notice")
    fi
    if [ "$oid" != "$expected_oid" ]; then
        echo "snmptranslate with $how gave '$oid', expected $expected_oid" >&2
        exit 1
    fi
    echo "snmptranslate with $how: ZORVEN::if-table-if-entry-index is $oid"
done
python3 tests/snmp/mib_loads_test.py --travix /usr/bin/travix --mib-dirs /usr/share/travix/mibs \
    --work "$scratch/mib-loads" tests/snmp/defs examples

echo "-- a strict module from the installed travix-dump, with the installed SNMPv2 stand-ins"
travix-dump -o "$work/ACME-ROUTER-MIB.txt" "$work/input.def"
# With -Pw net-snmp says that it skips the macro definitions of SNMPv2-SMI ("... MACRO (lines
# ... parsed and ignored)"), of the real module as of the stand-in; nothing else may appear.
oid=$(snmptranslate -M +/usr/share/travix/mibs -m "$work/ACME-ROUTER-MIB.txt" -Pw -On \
    ACME-ROUTER-MIB::ifTableIfEntryIndex 2>&1 | grep -v "$first_run_notice" |
    grep -v ' MACRO (lines [0-9]*\.\.[0-9]* parsed and ignored)\.$')
if [ "$oid" != "$expected_oid" ]; then
    echo "snmptranslate gave '$oid' for the strict module, expected $expected_oid" >&2
    exit 1
fi
echo "snmptranslate: ACME-ROUTER-MIB::ifTableIfEntryIndex is $oid"

echo "-- the installed CMake package in another project"
cp -r examples/cmake-consumer "$scratch/consumer"
cmake -S "$scratch/consumer" -B "$scratch/consumer/build" >/dev/null
grep -qx 'travix_DIR:PATH=/usr/lib/cmake/travix' "$scratch/consumer/build/CMakeCache.txt"
cmake --build "$scratch/consumer/build" >/dev/null
grep -qx 'probe-temperature OBJECT-TYPE' "$scratch/consumer/build/SENSOR-MIB.txt"

echo "-- the installed manual page"
mandoc -T lint /usr/share/man/man1/travix.1.gz
MANPAGER=cat MANWIDTH=80 man --warnings travix 2>&1 >/dev/null | tee "$scratch/man-warnings"
[ ! -s "$scratch/man-warnings" ]
MANPAGER=cat MANWIDTH=80 man travix | grep -q 'convert a definition file into an SNMP MIB module'

echo "-- purge"
apt-get purge -y -q travix >/dev/null
installed_here=no
if [ -n "$(dpkg -L travix 2>/dev/null)" ] || [ -e /usr/bin/travix ] || [ -e /usr/share/travix ]; then
    echo "travix left files behind after purge" >&2
    exit 1
fi
echo "Debian package: built twice alike, lintian clean of errors, installed, checked, purged"
