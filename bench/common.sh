# What bench/run.sh and bench/check.sh share, sourced by both: the settings they take from the
# environment, the release build, and the arithmetic on timings.
#
# BENCH_REPEATS (default 11) sets how often each command is timed, BENCH_BUILD_DIR (default
# build-bench) where the release build goes, BENCH_WORK_DIR (default inside it) where the files go.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BENCH_BUILD_DIR:-$root/build-bench}
work=${BENCH_WORK_DIR:-$build/bench-data}
repeats=${BENCH_REPEATS:-11}
seed=1
generate=$build/bench/generate_definitions

# Peak resident memory is read with /usr/bin/time; $1 names the script that needs it.
require_time() {
    if [ ! -x /usr/bin/time ]; then
        echo "$1 needs /usr/bin/time (Debian package time; bash tools/install-packages.sh .ci/packages)" >&2
        exit 1
    fi
}

# Builds the given targets and the generator in Release, then works in the files' folder.
build_release() {
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTRAVIX_TESTS=OFF >/dev/null
    cmake --build "$build" -j2 --target "$@" generate_definitions >/dev/null
    mkdir -p "$work"
    cd "$work"
}

nanoseconds() { date +%s%N; }
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
seconds() { awk -v ns="$1" 'BEGIN { printf "%.3f", ns / 1e9 }'; }
