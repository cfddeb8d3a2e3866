#!/usr/bin/env bash
# Prints the costliest steps of the last build from its .ninja_log, and the compile time summed by
# kind, so that a change to the build can be measured the same way each time.
#   bash scripts/build-costs.sh [build folder] [count]     (default build/test, 10)
# Times are each step's own wall time: on a busy machine compare sums measured alike.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"
build="${1:-$TAVRIN_ROOT/build/test}"
count="${2:-10}"
log="$build/.ninja_log"
[ -f "$log" ] || { echo "no $log: build first" >&2; exit 1; }

# Ninja appends each step when it ends, with times from the start of its run, so a step that ends
# earlier than the one before it begins a new run: keep the last run only.
steps=$(awk -F'\t' '
    /^#/ { next }
    { if ($2 + 0 < last) n = 0; last = $2 + 0; out[++n] = ($2 - $1) "\t" $4 }
    END { for (i = 1; i <= n; i++) print out[i] }' "$log")
[ -n "$steps" ] || { echo "the last build ran no step" >&2; exit 0; }

echo "costliest steps of the last build (seconds):"
printf '%s\n' "$steps" | sort -t$'\t' -k1,1nr | head -n "$count" |
    awk -F'\t' '{ printf "%8.1f  %s\n", $1 / 1000, $2 }'

# Test files are the objects of the *_test targets; precompiled headers count apart.
echo
printf '%s\n' "$steps" | awk -F'\t' '
    {
        kind = "other (link, archive, generate)"
        if ($2 ~ /\.(gch|pch)$/) kind = "precompiled headers"
        else if ($2 ~ /_test\.dir\/.*\.o$/) kind = "test files"
        else if ($2 ~ /\.o$/) kind = "library and program files"
        sum[kind] += $1; cnt[kind]++; total += $1
    }
    END {
        for (k in sum) printf "%8.1f s  %5.1f%%  %4d steps  %s\n", sum[k] / 1000, 100 * sum[k] / total, cnt[k], k
        printf "%8.1f s          %4d steps  in all\n", total / 1000, NR
    }' | sort -k1,1nr
