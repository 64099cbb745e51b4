# shellcheck shell=bash
# The shell benchmarks' side of BestOf.h, to source: ours and the peers run in turns (ours,
# peer, ours, peer ...), at least three times each, and are given by their best and median.

# The load averages over 1, 5 and 15 minutes and the number of cores.
load_average() {
    echo "$(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
}

# Reads "<seconds> <peak MiB>" lines, one a run, and prints "best S s, median S s, peak M MiB"
# (the largest peak of the runs).
best_and_median() {
    sort -n | awk '{ s[NR] = $1; if ($2 > peak) peak = $2 }
        END {
            if (NR == 0) { print "did not run"; exit }
            median = NR % 2 ? s[(NR + 1) / 2] : (s[NR / 2] + s[NR / 2 + 1]) / 2
            printf "best %.2f s, median %.2f s, peak %d MiB\n", s[1], median, peak
        }'
}

# The fewest runs of each side.
# shellcheck disable=SC2034  # used by the scripts that source this file
least_turns=3
