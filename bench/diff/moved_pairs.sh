#!/usr/bin/env bash
# Writes pairs of real files against their own lines moved into OUT and lists them in
# OUT/pairs.txt ("LEFT<TAB>RIGHT"), for `bench_textdiff --pairs OUT/pairs.txt`, which prints our
# changed lines beside GNU diff's:
#   - this repository's sources, 60,000 lines, and the largest system headers;
#   - each against itself reversed, in 50-line blocks shuffled (a fixed seed), and with its first
#     and third quarters swapped.
# Usage: bash bench/diff/moved_pairs.sh OUT
set -euo pipefail
out="$1"
repo="$(cd "$(dirname "$0")/../.." && pwd)"
mkdir -p "$out"
list="$out/pairs.txt"
: >"$list"

moved() {
    local base="$1" name
    name="$(basename "$base")"
    tac "$base" >"$out/$name.reversed"
    python3 - "$base" "$out/$name" <<'PY'
import random, sys
lines = open(sys.argv[1], encoding="utf-8", errors="surrogateescape").read().split("\n")
blocks = [lines[i:i + 50] for i in range(0, len(lines), 50)]
random.Random(7).shuffle(blocks)
quarter = len(lines) // 4
for suffix, moved in (("shuffled", sum(blocks, [])),
                      ("swapped", lines[2 * quarter:3 * quarter] + lines[quarter:2 * quarter]
                                  + lines[:quarter] + lines[3 * quarter:])):
    open(f"{sys.argv[2]}.{suffix}", "w", encoding="utf-8", errors="surrogateescape").write("\n".join(moved))
PY
    for kind in reversed shuffled swapped; do
        printf '%s\t%s\n' "$base" "$out/$name.$kind" >>"$list"
    done
}

find "$repo/src" -name '*.cpp' | sort | xargs cat | head -n 60000 >"$out/sources.cpp"
moved "$out/sources.cpp"
for header in /usr/include/GL/glext.h /usr/include/x86_64-linux-gnu/qt6/QtGui/qopenglext.h; do
    [ -s "$header" ] && moved "$header"
done
echo "pairs in $list"
