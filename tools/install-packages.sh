#!/usr/bin/env bash
# Installs the Debian packages of the given lists that this machine lacks, and nothing else.
#   bash tools/install-packages.sh build test      (tools/packages/build.list, test.list)
#   bash tools/install-packages.sh .ci/packages     (a list given by its path)
# As root it runs apt-get itself, as a user who may use sudo it runs it through sudo; anyone else
# gets the one command to run and a non-zero status, before anything is built.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"

wanted=()
for list in "$@"; do
    case "$list" in
        */*) file="$list" ;;
        *) file="$here/packages/$list.list" ;;
    esac
    if [ ! -r "$file" ]; then
        echo "install-packages: no package list '$file'" >&2
        exit 2
    fi
    while read -r package _; do
        case "$package" in '' | '#'*) continue ;; esac
        # A package two lists name is asked for once.
        case " ${wanted[*]} " in *" $package "*) continue ;; esac
        wanted+=("$package")
    done <"$file"
done

if ! command -v dpkg-query >/dev/null 2>&1; then
    echo "install-packages: not a Debian system; make sure these are installed: ${wanted[*]}" >&2
    exit 0
fi

missing=()
for package in "${wanted[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [ "$status" = "install ok installed" ] || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

# A package that an installed one provides is there too: a Node.js build that carries its own npm
# provides npm, and installing Debian's npm would remove it.
provided=" $(dpkg-query -W -f='${Status}\t${Provides}\n' 2>/dev/null |
    sed -n 's/^install ok installed\t//p' | tr ',' '\n' | sed 's/(.*//; s/:.*//' | tr -d ' ' |
    tr '\n' ' ' || true) "
still_missing=()
for package in "${missing[@]}"; do
    case "$provided" in *" $package "*) ;; *) still_missing+=("$package") ;; esac
done
missing=("${still_missing[@]}")
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    as_root=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    as_root=(sudo)
else
    echo "Missing packages; as root, run: apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
    exit 1
fi

echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -q
# sudo resets the environment, so the setting goes through env.
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -q --no-install-recommends "${missing[@]}"
