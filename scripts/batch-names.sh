#!/usr/bin/env bash
# Lists the file-local names (anonymous namespace or static) that two files of one target define:
# in a batch they clash, or worse, as overloads a call can silently reach the other file's helper.
# Reads the objects of a build that compiled each file on its own:
#   cmake -S . -B build/single -G Ninja -DTAVRIN_LIBRARY_BATCH=1 -DTAVRIN_TEST_BATCH=1 ...
#   cmake --build build/single && bash scripts/batch-names.sh build/single
# Functions only, those the compiler emitted: two variables or types of one name stop the batched
# compile on their own. Overloads for types of their own (operator<<, PrintTo) are fine.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"
build="${1:-$TAVRIN_ROOT/build/single}"
[ -d "$build" ] || { echo "no $build: build without batches first" >&2; exit 1; }

found=0
while IFS= read -r dir; do
    mapfile -t objects < <(find "$dir" -name '*.o' ! -name '*_batch*' | sort)
    [ "${#objects[@]}" -gt 1 ] || continue
    # Functions only: two variables or types of one name stop the batched compile anyway.
    clashes=$(nm -A -C --defined-only "${objects[@]}" 2>/dev/null | awk -v dir="$dir/" '
        {
            at = index($0, ".o:")
            file = substr($0, 1, at + 1); sub(dir, "", file)
            rest = substr($0, at + 3)
            if (rest !~ /^[0-9a-f]+ t /) next
            name = substr(rest, index(rest, " t ") + 3)
            if (name ~ /^(_|std::|__gnu|typeinfo|vtable|guard variable|decltype|\.)/) next
            gsub(/\(anonymous namespace\)::/, "", name)
            sub(/[(\[].*/, "", name)
            if (name ~ /^(operator<<|PrintTo)$/) next
            if (name != "") print name "\t" file
        }' | sort -u | sort -t$'\t' -k1,1 | awk -F'\t' '
        $1 == last { if (!shown) print "  " last ":  " first; print "  " last ":  " $2; shown = 1; next }
        { last = $1; first = $2; shown = 0 }')
    if [ -n "$clashes" ]; then
        found=1
        echo "${dir#"$build"/}"
        printf '%s\n' "$clashes"
    fi
done < <(find "$build" -type d -name '*.dir' -path '*/CMakeFiles/*' | sort)
[ "$found" = 0 ] && echo "no file-local function defined twice in one target"
exit 0
