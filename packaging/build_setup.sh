# Sourced by the packaging scripts: `source build_setup.sh <default build folder> [build folder]`.
# Sets source_dir and build, and exports SOURCE_DATE_EPOCH, the moment every date in the build
# and its package is taken from: the caller's, else the time of the last commit.
set -euo pipefail
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(realpath -m "${2:-$source_dir/$1}")
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    if ! SOURCE_DATE_EPOCH=$(git -C "$source_dir" log -1 --format=%ct 2>/dev/null); then
        echo "not a git checkout: set SOURCE_DATE_EPOCH (seconds since 1970) to date the build" >&2
        exit 1
    fi
fi
export SOURCE_DATE_EPOCH
