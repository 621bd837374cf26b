#!/usr/bin/env bash
# Memcheck over the unit, black-box, fault, travix-check and travix-dump tests and the fuzz corpus replay, in
# the ci build. Children are traced, so every travix and travix-check process the tests start runs
# under memcheck too; each process writes its own log, and any log without a clean error summary
# fails the step.
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake --preset ci >/dev/null
cmake --build --preset ci -j2

logs="$PWD/build-ci/valgrind"
rm -rf "$logs"
mkdir -p "$logs"
memcheck=(valgrind --error-exitcode=1 --leak-check=full --show-leak-kinds=definite,indirect,possible
          --errors-for-leak-kinds=definite,indirect,possible --track-origins=yes
          --trace-children=yes --log-file="$logs/%p.log")
# Two groups of about equal time, one per core; each group's console text is shown after it ends.
group_one() {
    local failed=0
    "${memcheck[@]}" build-ci/tests/travix_check_tests --gtest_brief=1 || failed=1
    # The cases' dates: ctest sets this for the test binary; run by hand it needs it too.
    SOURCE_DATE_EPOCH=1765584000 "${memcheck[@]}" build-ci/tests/travix_dump_tests --gtest_brief=1 ||
        failed=1
    return "$failed"
}
group_two() {
    local failed=0
    "${memcheck[@]}" build-ci/tests/travix_unit_tests --gtest_brief=1 || failed=1
    "${memcheck[@]}" build-ci/tests/travix_blackbox_tests --gtest_brief=1 || failed=1
    "${memcheck[@]}" build-ci/tests/travix_fault_tests --gtest_brief=1 || failed=1
    "${memcheck[@]}" build-ci/fuzz/travix_fuzz_replay fuzz/corpus fuzz/regressions >/dev/null || failed=1
    return "$failed"
}
status=0
group_one >"$logs/group-one.txt" 2>&1 &
one=$!
group_two >"$logs/group-two.txt" 2>&1 &
two=$!
wait "$one" || status=1
wait "$two" || status=1
cat "$logs/group-one.txt" "$logs/group-two.txt"
rm "$logs/group-one.txt" "$logs/group-two.txt"

processes=$(ls "$logs" | wc -l)
unclean=$(grep -L 'ERROR SUMMARY: 0 errors' "$logs"/*.log || true)
if [ -n "$unclean" ]; then
    for log in $unclean; do
        echo "== $log"
        cat "$log"
    done
    status=1
fi
echo "valgrind: $processes processes checked"
exit "$status"
