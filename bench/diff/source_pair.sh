#!/usr/bin/env bash
# Writes a real pair of source files, two versions of one code base: OUT/old.txt holds this
# repository's text files at OLD, OUT/new.txt the same paths at NEW, each followed by the same
# system C++ headers until the newer one has about LINES lines.
# Usage: bash bench/diff/source_pair.sh OUT [OLD] [NEW] [LINES]
set -euo pipefail
out="$1"
old="${2:-HEAD~10}"
new="${3:-HEAD}"
lines="${4:-120000}"
repo="$(cd "$(dirname "$0")/../.." && pwd)"
mkdir -p "$out"

# The tracked text files of one version, in path order.
version() {
    git -C "$repo" ls-tree -r --name-only "$1" | grep -E '\.(cpp|h|md|txt|cmake|sh|py|ts)$' |
        while read -r path; do git -C "$repo" show "$1:$path"; done
}

version "$old" >"$out/old.txt"
version "$new" >"$out/new.txt"
missing=$((lines - $(wc -l <"$out/new.txt")))
if [ "$missing" -gt 0 ]; then
    # head stops reading early, which ends cat with SIGPIPE: that is not a failure here.
    { find /usr/include/c++ -type f | sort | xargs cat || true; } | head -n "$missing" >"$out/headers.txt"
    cat "$out/headers.txt" >>"$out/old.txt"
    cat "$out/headers.txt" >>"$out/new.txt"
    rm "$out/headers.txt"
fi
wc -lc "$out/old.txt" "$out/new.txt"
