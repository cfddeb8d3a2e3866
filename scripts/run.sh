#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it with the given arguments.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"
bash "$TAVRIN_ROOT/scripts/install-deps.sh"

build="$TAVRIN_ROOT/build/release"
cmake -S "$TAVRIN_ROOT" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVRIN_TESTS=OFF >/dev/null
cmake --build "$build" -j "$TAVRIN_JOBS"

program="$build/app/tavrin"
if [ ! -x "$program" ]; then
    echo "The build did not produce $program." >&2
    exit 1
fi
exec "$program" "$@"
