#!/usr/bin/env bash
# Times travix-check against travix on large generated definition files: checking a file may take
# at most 2.5 times what converting it takes. The two are run alternately; the report gives the
# median of each, their ratio, and travix-check's peak resident memory.
#
#   bench/check.sh [RECORDS ...]        default: 1000000
#
# The settings from the environment are listed in bench/common.sh.
set -euo pipefail

source "$(dirname "$0")/common.sh"
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1000000)

require_time bench/check.sh

echo "Building release binaries in $build"
build_release travix travix-check
travix=$build/travix
check=$build/travix-check

printf '%9s %9s %9s %6s %14s %9s\n' records "travix s" "check s" ratio "check RSS KiB" findings
missed=()
for records in "${sizes[@]}"; do
    def=check-$records.def
    "$generate" "$records" "$seed" >"$def"
    # travix-check exits 0: the generated file holds warnings (letter q) and no error.
    "$check" "$def" >findings.txt || {
        echo "travix-check found errors in $work/$def; see $work/findings.txt" >&2
        exit 1
    }
    "$travix" "$def" check.mib >/dev/null

    travix_times=()
    check_times=()
    for ((i = 0; i < repeats; i++)); do
        start=$(nanoseconds)
        "$travix" "$def" check.mib >/dev/null
        end=$(nanoseconds)
        travix_times+=($((end - start)))
        start=$(nanoseconds)
        "$check" "$def" >/dev/null
        end=$(nanoseconds)
        check_times+=($((end - start)))
    done
    rss_values=()
    for ((i = 0; i < 3; i++)); do
        /usr/bin/time -f '%M' -o usage.txt "$check" "$def" >/dev/null
        rss_values+=("$(cat usage.txt)")
    done
    travix_median=$(median "${travix_times[@]}")
    check_median=$(median "${check_times[@]}")
    ratio=$(awk -v a="$check_median" -v b="$travix_median" 'BEGIN { printf "%.2f", a / b }')
    printf '%9s %9s %9s %6s %14s %9s\n' "$records" "$(seconds "$travix_median")" \
        "$(seconds "$check_median")" "$ratio" "$(median "${rss_values[@]}")" \
        "$(wc -l <findings.txt)"
    if awk -v r="$ratio" 'BEGIN { exit !(r > 2.5) }'; then
        missed+=("travix-check takes $ratio times travix at $records records, target 2.5")
    fi
done
rm -f check.mib usage.txt
echo "medians of $repeats alternating runs; peak RSS the median of 3 runs; $(nproc) cores, $(uname -sr)"
echo "Target: checking takes at most 2.5 times converting."
if [ ${#missed[@]} -eq 0 ]; then
    echo "Met."
else
    printf 'Missed: %s\n' "${missed[@]}"
    exit 1
fi
