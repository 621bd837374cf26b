#!/usr/bin/env bash
# tools/install-packages.sh against stand-ins for dpkg-query, id, sudo and apt-get: what it
# installs, how (as root, through sudo, or not at all) and what it says.
#   bash install_packages_test.sh <tools/install-packages.sh>
set -uo pipefail
installer=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"

# dpkg-query reports the packages named in $work/installed as installed, and knows no others;
# asked for every package, it lists them with what $work/provides says each provides
# ("package: name (= version), name").
cat >"$work/bin/dpkg-query" <<'STUB'
#!/usr/bin/env bash
package=${!#}
if [ "${package#-f}" != "$package" ]; then
    while read -r name; do
        provides=$(sed -n "s/^$name: //p" "$STUBS/provides")
        printf 'install ok installed\t%s\n' "$provides"
    done <"$STUBS/installed"
    printf 'deinstall ok config-files\tgamma\n'
    exit 0
fi
grep -qx "$package" "$STUBS/installed" || exit 1
printf 'install ok installed'
STUB
printf 'node: nodejs-dev, alpha (= 1.2), delta\n' >"$work/provides"
cat >"$work/bin/id" <<'STUB'
#!/usr/bin/env bash
echo "$FAKE_UID"
STUB
cat >"$work/bin/sudo" <<'STUB'
#!/usr/bin/env bash
if [ "$1" = -n ]; then
    [ "$SUDO_ALLOWED" = yes ]
    exit
fi
echo "sudo" >>"$STUBS/calls"
"$@"
STUB
cat >"$work/bin/apt-get" <<'STUB'
#!/usr/bin/env bash
echo "apt-get $*" >>"$STUBS/calls"
STUB
chmod +x "$work/bin/"*
printf '# a comment\n\nalpha\nbeta  # why\ngamma\n' >"$work/list"

failures=0
# check WHAT UID SUDO_ALLOWED INSTALLED EXPECTED_STATUS EXPECTED_CALLS EXPECTED_MESSAGE
check() {
    local what=$1 uid=$2 sudo_allowed=$3 installed=$4 status=$5 calls=$6 message=$7
    printf '%s' "$installed" | tr ' ' '\n' >"$work/installed"
    : >"$work/calls"
    local output actual
    output=$(STUBS=$work FAKE_UID=$uid SUDO_ALLOWED=$sudo_allowed PATH="$work/bin:$PATH" \
        bash "$installer" "$work/list" 2>&1 >/dev/null)
    actual=$?
    local got_calls
    got_calls=$(cat "$work/calls")
    if [ "$actual" != "$status" ] || [ "$got_calls" != "$calls" ] || [ "$output" != "$message" ]; then
        echo "FAILED: $what"
        echo "  status $actual, expected $status"
        echo "  calls:    $(echo "$got_calls" | tr '\n' '|')"
        echo "  expected: $(echo "$calls" | tr '\n' '|')"
        echo "  message:  $output"
        echo "  expected: $message"
        failures=$((failures + 1))
    fi
}

update='apt-get update -q'
install='apt-get install -y -q --no-install-recommends'
check "everything installed: nothing to do, root or not" 1000 no "alpha beta gamma" 0 "" ""
check "root installs only what is missing" 0 no "beta" 0 "$update
$install alpha gamma" ""
check "a user with sudo installs through it" 1000 yes "alpha" 0 "sudo
$update
sudo
$install beta gamma" ""
check "what an installed package provides is not installed again" 0 no "node beta" 0 "$update
$install gamma" ""
check "anyone else gets one line and a failure" 1000 no "gamma" 1 "" \
    "Missing packages; as root, run: apt-get update && apt-get install -y --no-install-recommends alpha beta"

# A package named by two lists is asked for once.
printf 'gamma\nepsilon\n' >"$work/second-list"
: >"$work/installed"
: >"$work/calls"
STUBS=$work FAKE_UID=0 PATH="$work/bin:$PATH" bash "$installer" "$work/list" "$work/second-list" \
    >/dev/null 2>&1
if [ "$(tail -n 1 "$work/calls")" != "$install alpha beta gamma epsilon" ]; then
    echo "FAILED: two lists: $(tail -n 1 "$work/calls")"
    failures=$((failures + 1))
fi

STUBS=$work PATH="$work/bin:$PATH" bash "$installer" "$work/no-such-list" 2>/dev/null
[ $? -eq 2 ] || { echo "FAILED: a missing list is not refused"; failures=$((failures + 1)); }

[ "$failures" -eq 0 ] && echo "install-packages: all cases passed"
exit $((failures > 0))
