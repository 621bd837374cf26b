#!/usr/bin/env bash
# Times travix-dump's strict module against travix on large generated definition files, each
# writing its file over the one it wrote before (travix-dump to standard output redirected, as -o
# adds the file system's own cost of replacing a file: ext4 writes the new file's data out before
# the rename, so that a crash leaves the old file or the whole new one), run alternately; reports the median of each, their ratio, and the peak
# resident memory of travix-dump beside travix-check's. The aims: at most 3 times travix's time,
# and a peak under 100 MiB.
#
#   bench/dump.sh [RECORDS ...]         default: 1000000
#
# The settings from the environment are listed in bench/common.sh.
set -euo pipefail

source "$(dirname "$0")/common.sh"
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1000000)

require_time bench/dump.sh

echo "Building release binaries in $build"
build_release travix travix-check travix-dump
travix=$build/travix
check=$build/travix-check
dump=$build/travix-dump
export SOURCE_DATE_EPOCH=1765584000

rss() {
    local values=()
    for ((i = 0; i < 3; i++)); do
        /usr/bin/time -f '%M' -o usage.txt "$@" >/dev/null
        values+=("$(cat usage.txt)")
    done
    median "${values[@]}"
}

printf '%9s %9s %9s %6s %14s %14s\n' records "travix s" "dump s" ratio "dump RSS KiB" \
    "check RSS KiB"
missed=()
for records in "${sizes[@]}"; do
    def=dump-$records.def
    "$generate" "$records" "$seed" >"$def"
    "$dump" "$def" >dump.mib
    "$travix" "$def" travix.mib >/dev/null

    travix_times=()
    dump_times=()
    for ((i = 0; i < repeats; i++)); do
        start=$(nanoseconds)
        "$travix" "$def" travix.mib >/dev/null
        end=$(nanoseconds)
        travix_times+=($((end - start)))
        start=$(nanoseconds)
        "$dump" "$def" >dump.mib
        end=$(nanoseconds)
        dump_times+=($((end - start)))
    done
    dump_rss=$(rss "$dump" -o /dev/null "$def")
    check_rss=$(rss "$check" "$def")
    travix_median=$(median "${travix_times[@]}")
    dump_median=$(median "${dump_times[@]}")
    ratio=$(awk -v a="$dump_median" -v b="$travix_median" 'BEGIN { printf "%.2f", a / b }')
    printf '%9s %9s %9s %6s %14s %14s\n' "$records" "$(seconds "$travix_median")" \
        "$(seconds "$dump_median")" "$ratio" "$dump_rss" "$check_rss"
    if awk -v r="$ratio" 'BEGIN { exit !(r > 3) }'; then
        missed+=("travix-dump takes $ratio times travix at $records records, aim 3")
    fi
    if [ "$dump_rss" -ge $((100 * 1024)) ]; then
        missed+=("travix-dump needs $dump_rss KiB at $records records, aim under 102400")
    fi
done
rm -f dump.mib travix.mib usage.txt
echo "medians of $repeats alternating runs; peak RSS the median of 3 runs; $(nproc) cores, $(uname -sr)"
echo "Aims: the strict module in at most 3 times travix's time, in under 100 MiB."
if [ ${#missed[@]} -eq 0 ]; then
    echo "Met."
else
    printf 'Missed: %s\n' "${missed[@]}"
    exit 1
fi
