#!/usr/bin/env bash
# travix-check gives back what each file took: over a thousand files, under a limit of virtual
# memory that a few checks fit in at once, it ends as it ends for one. A check that kept the
# tables of each file (a megabyte and more) would run out of memory part way.
# Usage: check_many_files_test.sh CHECK WORK_DIR
set -u
check=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
cd "$work" || exit 1
files=()
for i in $(seq 1 1000); do
    printf 'acme = 555\nrouter = 5\nver = 2\nbld = 7\nsys.name = s, 1\nsys.up%d = i, 2\n' "$i" \
        >"f$i.def"
    files+=("f$i.def")
done
# 300,000 KiB: one check takes less than a tenth of it.
(ulimit -v 300000 && exec "$check" "${files[@]}") >out.txt 2>err.txt
status=$?
if [ "$status" -ne 0 ] || [ -s out.txt ] || [ -s err.txt ]; then
    echo "FAIL: over ${#files[@]} files, exit status $status (expected 0), and:"
    head -c 2000 out.txt err.txt
    exit 1
fi
echo "${#files[@]} files checked within 300000 KiB of virtual memory"
cd / && rm -rf "$work"
