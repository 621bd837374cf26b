#!/usr/bin/env bash
# The proofs against npm's net-snmp module, which the test command skips when the module is not
# there: the module (the version docs/proofs.md's table was measured with) is installed from the npm
# registry into the build folder, and the test must then run and pass, not skip. Only a registry
# that cannot be reached leaves it skipped, and says so.
set -euo pipefail
cd "$(dirname "$0")/../.."
if ! command -v npm >/dev/null || ! command -v node >/dev/null; then
    bash tools/install-packages.sh .ci/packages-npm
fi
if ! npm install --prefix build/tests/snmp/npm --no-audit --no-fund --no-save \
    net-snmp@3.29.2 >build/npm-install.txt 2>&1; then
    cat build/npm-install.txt >&2
    echo "npm proofs: the npm registry could not be reached; mib_proofs_npm stays skipped" >&2
    exit 0
fi
# With the package there, the strict modules are proved against npm's module store and against
# the real SNMPv2 module texts it carries, in each tool.
tests='^(mib_proofs_npm|strict_module_npm|strict_module_(libsmi|net_snmp|pysmi)_real_smi)$'
ctest --preset default -j2 -R "$tests" | tee build/npm-proofs.txt
for test in mib_proofs_npm strict_module_npm strict_module_libsmi_real_smi \
    strict_module_net_snmp_real_smi strict_module_pysmi_real_smi; do
    grep -q " $test .*Passed" build/npm-proofs.txt || { echo "$test did not pass" >&2; exit 1; }
done

# travix-check's SARIF, validated by Microsoft's SARIF multitool (from the npm registry): the
# findings of every proof file and example in one log.
if ! npm install --prefix build/sarif-multitool --no-audit --no-fund --no-save \
    @microsoft/sarif-multitool@5.7.0 >build/sarif-install.txt 2>&1; then
    cat build/sarif-install.txt >&2
    echo "SARIF validation: the npm registry could not be reached; not validated" >&2
    exit 0
fi
build/travix-check --format=sarif tests/snmp/proofs/*.def examples/*.def \
    examples/cmake-consumer/*.def >build/findings.sarif || true
build/sarif-multitool/node_modules/.bin/sarif-multitool validate build/findings.sarif |
    tee build/sarif-validation.txt
if grep -qiE '(^|[^a-z])error( |:)' build/sarif-validation.txt ||
    ! grep -q 'Analysis completed successfully' build/sarif-validation.txt; then
    echo "SARIF validation failed" >&2
    exit 1
fi
