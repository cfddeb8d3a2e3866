#!/usr/bin/env bash
# Installs what is missing, builds everything with the sanitizers and runs every test.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"
bash "$TAVRIN_ROOT/scripts/install-deps.sh"

sanitize="address,undefined"

build="$TAVRIN_ROOT/build/test"
cmake -S "$TAVRIN_ROOT" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAVRIN_SANITIZE="$sanitize" >/dev/null
cmake --build "$build" -j "$TAVRIN_JOBS"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=0}"
# Under qemu's user-mode emulation the reserve keeps big heaps inside AddressSanitizer's map. It ends
# just below 3 GiB: a reserve of exactly 3 GiB lets a large block end at the map's edge, and freeing it
# then stops the program in the sanitizer.
export QEMU_RESERVED_VA="${QEMU_RESERVED_VA:-0xbfff0000}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure -j "$TAVRIN_JOBS" "$@"
