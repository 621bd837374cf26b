#!/usr/bin/env bash
# The repository's pre-commit hook runs the built travix-check on staged *.def files: a clean file
# passes, a file with an error stops the commit with the finding shown. Uses `pre-commit try-repo`
# on this source tree, in a scratch repository; exits 77 (skipped) without pre-commit or git, or
# when the source tree is not a git repository of its own (an unpacked source archive), which
# try-repo needs.
#   pre_commit_test.sh SOURCE_DIR BUILD_DIR WORK_DIR
set -euo pipefail
source_dir=$1 build_dir=$2 work=$3
for tool in pre-commit git; do
    if ! command -v "$tool" >/dev/null; then
        echo "skipped: $tool not found (Debian package $tool)"
        exit 77
    fi
done
top=$(git -C "$source_dir" rev-parse --show-toplevel 2>/dev/null || true)
if [ -z "$top" ] || [ "$(cd "$top" && pwd -P)" != "$(cd "$source_dir" && pwd -P)" ]; then
    echo "skipped: $source_dir is not a git repository (an unpacked source archive?);" \
        "pre-commit try-repo needs one"
    exit 77
fi
rm -rf "$work"
mkdir -p "$work/repo" "$work/cache"
export PRE_COMMIT_HOME="$work/cache" PATH="$build_dir:$PATH"
export GIT_AUTHOR_NAME=test GIT_AUTHOR_EMAIL=test@example.com
export GIT_COMMITTER_NAME=test GIT_COMMITTER_EMAIL=test@example.com
cd "$work/repo"
git init -q .
printf 'acme = 555\nrouter = 5\nver = 2\nbld = 7\nsys.name = s, 1\n' >good.def
printf 'acme = 555\nrouter = 5\nver = 2\nbld = 7\nSys.name = s, 1\n' >bad.def
git add good.def bad.def

if ! pre-commit try-repo "$source_dir" travix-check --files good.def >"$work/good.txt" 2>&1; then
    cat "$work/good.txt"
    echo "FAIL: the hook refused a clean file"
    exit 1
fi
if pre-commit try-repo "$source_dir" travix-check --files bad.def >"$work/bad.txt" 2>&1; then
    cat "$work/bad.txt"
    echo "FAIL: the hook passed a file with an error"
    exit 1
fi
if ! grep -q "bad.def:5:1: error: .*\[upper-case-start\]" "$work/bad.txt"; then
    cat "$work/bad.txt"
    echo "FAIL: the hook did not show the finding"
    exit 1
fi
cat "$work/bad.txt"
echo "pre-commit hook: passes good.def, stops bad.def with its finding"
