#!/usr/bin/env bash
# Lists the file-local names (anonymous namespace or static) that two files of one target define:
# in a batch they clash, or worse, as overloads a call can silently reach the other file's helper.
# Reads the objects of a build that compiled each file on its own:
#   cmake -S . -B build/single -G Ninja -DTAVRIN_LIBRARY_BATCH=1 -DTAVRIN_TEST_BATCH=1 ...
#   cmake --build build/single && bash scripts/batch-names.sh build/single
# Only names the compiler emitted show (functions, variables with storage, members of local
# classes); constants and types alone the batch's compile finds.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"
build="${1:-$TAVRIN_ROOT/build/single}"
[ -d "$build" ] || { echo "no $build: build without batches first" >&2; exit 1; }

found=0
while IFS= read -r dir; do
    objects=$(find "$dir" -name '*.o' ! -name '*_batch*' | sort)
    [ -n "$objects" ] || continue
    clashes=$(for object in $objects; do
        nm -C --defined-only "$object" 2>/dev/null | awk -v file="${object#"$dir"/}" '
            $2 ~ /^[tdbr]$/ {
                name = substr($0, index($0, $3))
                if (name ~ /^(typeinfo|vtable|guard variable|construction vtable|VTT)/) next
                if (name ~ /^(_GLOBAL_|__static_initialization|__tcf_|__cxx_global|_ZL|\.)/) next
                gsub(/\(anonymous namespace\)::/, "", name)
                sub(/[(\[].*/, "", name)
                if (name != "") print name "\t" file
            }' | sort -u
    done | sort -t$'\t' -k1,1 | awk -F'\t' '
        $1 == last { if (!shown) print "  " last ":  " first; print "  " last ":  " $2; shown = 1; next }
        { last = $1; first = $2; shown = 0 }')
    if [ -n "$clashes" ]; then
        found=1
        echo "${dir#"$build"/}"
        printf '%s\n' "$clashes"
    fi
done < <(find "$build" -type d -name '*.dir' -path '*/CMakeFiles/*' | sort)
[ "$found" = 0 ] && echo "no file-local name defined twice in one target"
exit 0
