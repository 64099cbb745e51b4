#!/usr/bin/env bash
# The image compare against ImageMagick on the same 8000 x 8000 pair: time and peak memory.
# Usage: bash bench/content/image_compare_bench.sh [build dir] [tolerance]
# Needs Debian's imagemagick package (for the reference figures only) and GNU time.
set -euo pipefail
build="${1:-build}"
tolerance="${2:-6}"
bench="$build/bench/content/bench_imagecompare"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

"$bench" generate "$work"
ls -l "$work"

peak() { sed -n 's/.*Maximum resident set size (kbytes): //p' "$1"; }
elapsed() { sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$1"; }

echo "== Ombrelayne (tolerance $tolerance per channel)"
/usr/bin/time -v -o "$work/ours.time" "$bench" measure "$work" "$tolerance"
echo "whole run: $(elapsed "$work/ours.time") wall, peak $(( $(peak "$work/ours.time") / 1024 )) MiB"
/usr/bin/time -v -o "$work/tool.time" "$bench" tool "$work" "$tolerance"
echo "whole run: $(elapsed "$work/tool.time") wall, peak $(( $(peak "$work/tool.time") / 1024 )) MiB"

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
echo "== ImageMagick: compare -metric AE -fuzz $fuzz"
set +e
# compare prints the count of differing pixels on standard error and exits with 1 when there are any.
MAGICK_CONFIGURE_PATH="$work/policy" /usr/bin/time -v -o "$work/im.time" /usr/bin/compare -metric AE \
    -fuzz "$fuzz" "$work/photo.png" "$work/edited.png" null: 2>"$work/im.out"
set -e
echo "pixels differing: $(cat "$work/im.out")"
echo "whole run: $(elapsed "$work/im.time") wall, peak $(( $(peak "$work/im.time") / 1024 )) MiB"
