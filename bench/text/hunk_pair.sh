#!/usr/bin/env bash
# Writes a pair of C-like files of LINES lines (120,000 by default) whose differences are spread
# through the whole text, three changed lines in every 26 (about 13,850 hunks at 120,000 lines),
# for bench_textcompare_window: OUT/left.c and OUT/right.c.
# Usage: bash bench/text/hunk_pair.sh OUT [LINES]
set -euo pipefail
out="$1"
lines="${2:-120000}"
mkdir -p "$out"
awk -v n="$lines" 'BEGIN { for (i = 0; i < n; ++i) printf "    int value%d = compute(%d, \"row %d\"); // step %d\n", i, i * 7, i, i % 13 }' >"$out/left.c"
awk '{ r = NR % 26; if (r == 3 || r == 12 || r == 20) sub(/compute/, "recompute"); print }' "$out/left.c" >"$out/right.c"
wc -l "$out/left.c" "$out/right.c"
printf 'hunks: '
diff "$out/left.c" "$out/right.c" | grep -c '^[0-9]' || true
