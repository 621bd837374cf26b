#!/usr/bin/env bash
# travix-check's SARIF log of files with findings of every kind, validated by Microsoft's SARIF
# multitool (an npm module the build installs): the tool reports no error and says it completed.
# Exits 77 (skipped) when the validator is not installed.
#   sarif_validation_test.sh CHECK NODE_MODULES WORK_DIR FILE...
set -uo pipefail
check=$1 node_modules=$2 work=$3
shift 3
validator=$node_modules/.bin/sarif-multitool
if [ ! -x "$validator" ]; then
    echo "skipped: no SARIF validator in $node_modules (the build installs the npm module" \
        "@microsoft/sarif-multitool there when npm is found and TRAVIX_NPM_TESTS is on)"
    exit 77
fi
rm -rf "$work"
mkdir -p "$work"
"$check" --format=sarif "$@" >"$work/findings.sarif"
status=$?
if [ "$status" -ne 1 ]; then
    echo "FAIL: travix-check exited $status, not 1 (findings), on files that hold faults"
    exit 1
fi
# The validator is a .NET program; validating needs no culture data, so it does without ICU.
DOTNET_SYSTEM_GLOBALIZATION_INVARIANT=1 "$validator" validate "$work/findings.sarif" \
    >"$work/validation.txt" 2>&1
cat "$work/validation.txt"
if grep -qiE '(^|[^a-z])error( |:)' "$work/validation.txt" ||
    ! grep -q 'Analysis completed successfully' "$work/validation.txt"; then
    echo "FAIL: the SARIF log is not valid"
    exit 1
fi
echo "SARIF log of $# files: valid"
