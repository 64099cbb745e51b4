#!/usr/bin/env bash
# The image compare against ImageMagick on the same 8000 x 8000 pair: time and peak memory, ours
# (the measure and the tool runs) and ImageMagick's compare in turns, N times each (at least 3),
# best and median, with the load average.
# Usage: bash bench/content/image_compare_bench.sh [build dir] [tolerance] [N]
# Needs Debian's imagemagick package (for the reference figures only) and GNU time.
set -euo pipefail
build="${1:-build}"
tolerance="${2:-6}"
repeats="${3:-3}"
# shellcheck source=bench/turns.sh
. "$(dirname "$0")/../turns.sh"
[ "$repeats" -ge "$least_turns" ] || repeats="$least_turns"
bench="$build/bench/content/bench_imagecompare"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

"$bench" generate "$work"
ls -l "$work"

# Prints "<seconds> <peak MiB>" of one run of the command; a compare that finds differences exits
# with 1.
timed() {
    /usr/bin/time -f '%e %M' -o "$work/time" "$@" >"$work/out" 2>"$work/err" || [ $? -eq 1 ]
    # GNU time puts a line about a non-zero exit status before the figures.
    tail -1 "$work/time" | awk '{ printf "%s %d\n", $1, $2 / 1024 }'
}

# -fuzz as a share of the channel range, the nearest to the per-channel tolerance.
fuzz="$(awk -v t="$tolerance" 'BEGIN { printf "%.2f%%", t * 100 / 255 }')"
# Debian's stock policy caps ImageMagick's pixel cache at 256 MiB of memory and 1 GiB of disk, too
# little for this pair ("cache resources exhausted"); a policy of this run's own lifts the caps.
mkdir -p "$work/policy"
cat >"$work/policy/policy.xml" <<'POLICY'
<policymap>
  <policy domain="resource" name="memory" value="8GiB"/>
  <policy domain="resource" name="map" value="8GiB"/>
  <policy domain="resource" name="disk" value="16GiB"/>
  <policy domain="resource" name="area" value="1GP"/>
</policymap>
POLICY
echo "load: $(load_average)"
for ((i = 1; i <= repeats; i++)); do
    timed "$bench" measure "$work" "$tolerance" >>"$work/measure"
    cp "$work/out" "$work/measure.out"
    timed "$bench" tool "$work" "$tolerance" >>"$work/tool"
    cp "$work/out" "$work/tool.out"
    MAGICK_CONFIGURE_PATH="$work/policy" timed /usr/bin/compare -metric AE -fuzz "$fuzz" "$work/photo.png" \
        "$work/edited.png" null: >>"$work/im"
    # compare prints the count of differing pixels on standard error.
    cp "$work/err" "$work/im.out"
done
echo "== Ombrelayne (tolerance $tolerance per channel)"
cat "$work/measure.out"
echo "whole run: $(best_and_median <"$work/measure")"
cat "$work/tool.out"
echo "whole run: $(best_and_median <"$work/tool")"
echo "== ImageMagick: compare -metric AE -fuzz $fuzz"
echo "pixels differing: $(cat "$work/im.out")"
echo "whole run: $(best_and_median <"$work/im")"
echo "$repeats runs each, in turns; load after: $(load_average)"
