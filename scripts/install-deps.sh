#!/usr/bin/env bash
# Brings a fresh Debian machine to a working i386 build. Does nothing when all is present.
set -euo pipefail

packages=(
    build-essential g++-multilib cmake ninja-build ccache pkg-config
    libxerces-c-dev:i386 zlib1g-dev:i386 libxml2-dev:i386 libxslt1-dev:i386
    libssl-dev:i386 qt6-base-dev:i386 libsqlite3-dev:i386 libpq-dev:i386
    # the central storage's tests start a database server of their own
    postgresql
    libgtest-dev:i386 libgmock-dev:i386
    qemu-user
    # the card-image tests check what they write with the FAT and partition tools
    dosfstools mtools fdisk
    # the open interface's golden documents are checked against its schema files
    libxml2-utils
    # the program's test opens its message boxes on a virtual display
    xvfb
)

# Some kernels are built without 32-bit support: there the i386 program runs under qemu's
# user-mode emulation, registered with binfmt_misc so that child processes run the same way.
enable_i386_execution() {
    local probe=/tmp/tavrin-i386-probe
    [ -x "$probe" ] || printf 'int main(void){return 0;}\n' | gcc -m32 -x c - -o "$probe" 2>/dev/null || return 0
    "$probe" 2>/dev/null && return 0
    local misc=/proc/sys/fs/binfmt_misc
    [ -e "$misc/register" ] || mount -t binfmt_misc binfmt_misc "$misc" 2>/dev/null || true
    if [ -e "$misc/register" ] && [ ! -e "$misc/qemu-i386" ]; then
        printf '%s' ':qemu-i386:M::\x7f\x45\x4c\x46\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xff\xff\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:/usr/bin/qemu-i386:F' \
            >"$misc/register" 2>/dev/null || true
    fi
    "$probe" 2>/dev/null || { echo "This machine cannot run i386 programs, natively or under qemu-i386." >&2; exit 1; }
}

# The database server refuses to run as root: the tests run it as this user when started by root.
add_database_test_user() {
    [ "$(id -u)" -eq 0 ] || return 0
    id -u tavrin-pg >/dev/null 2>&1 ||
        useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin tavrin-pg
}

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
    enable_i386_execution
    add_database_test_user
    exit 0
fi

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

# Another install may hold the package locks for a while (a machine doing its updates). apt-get waits
# for dpkg's lock itself (DPkg::Lock::Timeout); the package lists' lock of "apt-get update" and dpkg's
# own have no such wait, so a command refused for a lock is run again until the same time has passed.
lock_timeout=600
while_locked() {
    local deadline=$((SECONDS + lock_timeout)) errors status told=""
    errors=$(mktemp)
    while :; do
        status=0
        "$@" 2>"$errors" || status=$?
        if [ "$status" -eq 0 ] || [ "$SECONDS" -ge "$deadline" ] ||
            ! grep -qE "Could not get lock|locked by another process" "$errors"; then
            cat "$errors" >&2
            rm -f "$errors"
            return "$status"
        fi
        [ -n "$told" ] || echo "Waiting for another package install to end ..." >&2
        told=1
        sleep 5
    done
}
apt_get() {
    while_locked $sudo env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout="$lock_timeout" "$@"
}

if ! dpkg --print-foreign-architectures | grep -qx i386; then
    while_locked $sudo dpkg --add-architecture i386
fi
apt_get update -qq
apt_get install -y -qq --no-install-recommends "${missing[@]}"
enable_i386_execution
add_database_test_user
