#!/usr/bin/env bash
# travix-check and travix-dump drop travix's console text without opening a device for it: in a
# root whose /dev is empty (a static build unpacked into an empty root, a bare container) they
# give what they give anywhere else. Each run is repeated in a mount namespace of its own whose
# /dev is an empty, read-only tmpfs; exits 77 (skipped) where no such namespace can be made.
#   without_devices_test.sh BUILD_DIR WORK_DIR
set -euo pipefail
build_dir=$1 work=$2
if ! command -v unshare >/dev/null ||
    ! unshare --map-root-user --mount sh -c 'mount -t tmpfs -o ro none /dev' 2>/dev/null; then
    echo "skipped: no mount namespace with an empty /dev can be made here (unshare, util-linux)"
    exit 77
fi
rm -rf "$work"
mkdir -p "$work"
cd "$work"
# An unknown type letter, which travix reports on its console, and a finding to show.
printf 'acme = 555\nrouter = 5\nver = 2\nbld = 7\nsys.name = s, 1\nsys.odd = x, 2\n' >odd.def
printf 'acme = 555\nrouter = 5\nver = 2\nbld = 7\nsys.name = s, 1\nsys.up = q, 2\n' >clean.def

failures=0
# Runs PROGRAM ARGUMENTS... once as usual and once without devices; both must agree.
same_without_devices() {
    local name=$1
    shift
    local status=0 bare_status=0
    "$@" >"$name.out" 2>"$name.err" || status=$?
    unshare --map-root-user --mount sh -c 'mount -t tmpfs -o ro none /dev && exec "$@"' sh "$@" \
        >"$name.bare.out" 2>"$name.bare.err" || bare_status=$?
    if [ "$status" != "$bare_status" ] || ! cmp -s "$name.out" "$name.bare.out" ||
        ! cmp -s "$name.err" "$name.bare.err"; then
        echo "FAIL: $* gives exit status $bare_status without devices, $status with them:"
        cat "$name.bare.err"
        failures=$((failures + 1))
    else
        echo "ok: $* (exit status $status)"
    fi
}

same_without_devices check "$build_dir/travix-check" odd.def
same_without_devices check-json "$build_dir/travix-check" --format=json clean.def odd.def
same_without_devices check-baseline "$build_dir/travix-check" --baseline odd.def clean.def
same_without_devices dump "$build_dir/travix-dump" clean.def
same_without_devices dump-refused "$build_dir/travix-dump" odd.def
same_without_devices dump-tree "$build_dir/travix-dump" -f tree clean.def
[ "$failures" -eq 0 ]
