#!/usr/bin/env bash
# The table compare against its reference tools on the same generated pair of 1,000,000-row CSV
# files: key mode against a Python csv script that pairs rows by key in a dict and against sqlite3
# importing both into memory and joining them by key, row-order mode against GNU diff. Each is run
# N times (at least 3), in turns, for the best and median wall time and the peak memory.
# Usage: bash bench/content/table_compare_bench.sh [build dir] [N] [rows]
set -euo pipefail
build="${1:-build}"
repeats="${2:-3}"
rows="${3:-1000000}"
here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=bench/turns.sh
. "$here/../turns.sh"
[ "$repeats" -ge "$least_turns" ] || repeats="$least_turns"
bench="$build/bench/content/bench_tablecompare"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

"$bench" generate "$work" "$rows"
echo "load: $(load_average)"

# Prints "<seconds> <peak MiB>" of one run of the command.
timed() {
    /usr/bin/time -f '%e %M' -o "$work/time" "$@" >"$work/out" || [ $? -eq 1 ]
    # GNU time puts a line about a non-zero exit status before the figures.
    tail -1 "$work/time" | awk '{ printf "%s %d\n", $1, $2 / 1024 }'
}

for ((i = 1; i <= repeats; i++)); do
    timed "$bench" measure "$work" key 1 >>"$work/key"
    timed /usr/bin/python3 "$here/table_key_reference.py" "$work/left.csv" "$work/right.csv" >>"$work/python"
    (cd "$work" && timed sqlite3 -init /dev/null -batch <"$here/table_key_reference.sql") >>"$work/sqlite"
    timed "$bench" measure "$work" order 1 >>"$work/order"
    timed /usr/bin/diff "$work/left.csv" "$work/right.csv" >>"$work/diff"
done
echo "$repeats runs each, in turns, whole process:"
echo "  key mode:         $(best_and_median <"$work/key")"
echo "  python csv+dict:  $(best_and_median <"$work/python")"
echo "  sqlite3 join:     $(best_and_median <"$work/sqlite")"
echo "  row-order mode:   $(best_and_median <"$work/order")"
echo "  GNU diff:         $(best_and_median <"$work/diff")"
echo "load after: $(load_average)"
