#!/usr/bin/env bash
# Installs what is missing, builds everything with the sanitizers and runs every test.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"
bash "$TAVRIN_ROOT/scripts/install-deps.sh"

# AddressSanitizer's shadow memory does not come up under qemu's user-mode emulation.
sanitize="address,undefined"
[ -e /proc/sys/fs/binfmt_misc/qemu-i386 ] && sanitize="undefined"

build="$TAVRIN_ROOT/build/test"
cmake -S "$TAVRIN_ROOT" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAVRIN_SANITIZE="$sanitize" >/dev/null
cmake --build "$build" -j "$TAVRIN_JOBS"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure -j "$TAVRIN_JOBS" "$@"
