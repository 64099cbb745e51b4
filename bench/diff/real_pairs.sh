#!/usr/bin/env bash
# Writes many real pairs of text files into OUT and lists them in OUT/pairs.txt, one pair a line
# ("LEFT<TAB>RIGHT"), for `bench_textdiff --pairs OUT/pairs.txt`:
#   - two releases of OpenSSL's and zlib's headers (Node's copy against the system's);
#   - headers full of repeated blocks: the OpenGL extension headers of two releases (Qt's copy
#     against the system's) and the OpenGL headers against each other;
#   - versions of this repository's largest files across its history (`git show REV:path`), and
#     of all its sources (bench/diff/source_pair.sh, 120,000 lines with thousands of changes);
#   - the same headers concatenated in two different orders;
#   - generated C-like sources with repeated lines: 100,000 lines with thousands of edits, and
#     1,000,000 lines (bench_textdiff --source/--edit, BENCH names that program).
# Usage: bash bench/diff/real_pairs.sh OUT BENCH
set -euo pipefail
out="$1"
bench="$2"
repo="$(cd "$(dirname "$0")/../.." && pwd)"
mkdir -p "$out/history" "$out/generated"
list="$out/pairs.txt"
: >"$list"

pair() {
    if [ -s "$1" ] && [ -s "$2" ] && ! cmp -s "$1" "$2"; then
        printf '%s\t%s\n' "$1" "$2" >>"$list"
    fi
}

# Two releases of OpenSSL and zlib: Node's bundled copy against the system's.
node=/usr/include/node
for f in "$node"/openssl/archs/linux-x86_64/no-asm/include/openssl/*.h "$node"/openssl/*.h; do
    [ "$(wc -l <"$f")" -gt 20 ] && pair "$f" "/usr/include/openssl/$(basename "$f")"
done
for f in zlib.h zconf.h; do pair "$node/$f" "/usr/include/$f"; done

# Repeated blocks: OpenGL headers.
qtgui=/usr/include/x86_64-linux-gnu/qt6/QtGui
pair "$qtgui/qopenglext.h" /usr/include/GL/glext.h
pair "$qtgui/qopengles2ext.h" /usr/include/GLES2/gl2ext.h
pair /usr/include/GL/glcorearb.h /usr/include/GL/glext.h
pair /usr/include/GL/gl.h /usr/include/GL/glcorearb.h
pair /usr/include/GLES2/gl2.h /usr/include/GLES3/gl3.h
pair /usr/include/GLES3/gl3.h /usr/include/GLES3/gl32.h
pair /usr/include/GLES3/gl31.h /usr/include/GLES3/gl32.h
pair /usr/include/GL/glxext.h /usr/include/GL/glxproto.h

# This repository's largest files, each against itself some commits later.
git -C "$repo" ls-tree -r -l HEAD | sort -k4 -n -r | awk '$4 > 20000 {print $5}' | head -n 12 |
    while read -r path; do
        mapfile -t revisions < <(git -C "$repo" log --format=%h -- "$path")
        name="$(echo "$path" | tr '/' '_')"
        for ((k = 0; k + 6 < ${#revisions[@]}; k += 6)); do
            git -C "$repo" show "${revisions[k + 6]}:$path" >"$out/history/$name.${revisions[k + 6]}" 2>/dev/null || continue
            git -C "$repo" show "${revisions[k]}:$path" >"$out/history/$name.${revisions[k]}" 2>/dev/null || continue
            pair "$out/history/$name.${revisions[k + 6]}" "$out/history/$name.${revisions[k]}"
        done
    done

# Two versions of this repository's sources, padded with the same C++ headers to 120,000 lines.
for back in 15 30 45; do
    bash "$repo/bench/diff/source_pair.sh" "$out/sources-$back" "HEAD~$back" HEAD 120000 >/dev/null
    pair "$out/sources-$back/old.txt" "$out/sources-$back/new.txt"
done

# The same headers in two orders: by name, and by size.
headers=$(ls /usr/include/GL/*.h /usr/include/GLES2/*.h /usr/include/GLES3/*.h /usr/include/EGL/*.h \
    /usr/include/openssl/*.h /usr/include/c++/12/bits/*.h)
# shellcheck disable=SC2086
cat $headers >"$out/generated/by-name.h"
# shellcheck disable=SC2086
cat $(ls -S $headers) >"$out/generated/by-size.h"
pair "$out/generated/by-name.h" "$out/generated/by-size.h"

# Generated sources with repeated lines: thousands of edits in 100,000 lines, and a million lines.
"$bench" --source "$out/generated/100k.c" 100000 --repeats
"$bench" --edit "$out/generated/100k.c" "$out/generated/100k-edited.c" 30
pair "$out/generated/100k.c" "$out/generated/100k-edited.c"
"$bench" --source "$out/generated/1m.c" 1000000 --repeats
"$bench" --edit "$out/generated/1m.c" "$out/generated/1m-edited.c" 200
pair "$out/generated/1m.c" "$out/generated/1m-edited.c"
wc -l <"$list"
