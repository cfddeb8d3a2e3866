#!/usr/bin/env bash
# A throwaway database server for the central storage's tests and benchmark: a new cluster in a
# temporary folder, reached only through a Unix socket in that folder, run by a user that is not
# root (the server refuses root; install-deps.sh makes the user tavrin-pg for that).
#
#   pg-test-cluster.sh start [PID]    makes and starts a cluster, prints its folder (the socket's
#                                     folder); with PID, removes it when that process has ended
#   pg-test-cluster.sh stop FOLDER    stops the server, keeping its data
#   pg-test-cluster.sh restart FOLDER starts the stopped server again
#   pg-test-cluster.sh remove FOLDER  stops the server at once and removes the folder
#
# Clients connect as the user "tavrin" without a password; the role "tavrin_password" must give
# one. TAVRIN_PG_DURABLE=1 keeps the server's own flushing to disk (for measurements).
# Exit code 3: the server's programs, or a user to run them, are missing (the message says which).
set -euo pipefail

find_bindir() {
    if [ -n "${TAVRIN_PG_BINDIR:-}" ]; then
        echo "$TAVRIN_PG_BINDIR"
        return
    fi
    local dir
    for dir in $(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V -r); do
        if [ -x "$dir/initdb" ] && [ -x "$dir/pg_ctl" ]; then
            echo "$dir"
            return
        fi
    done
    dir="$(dirname "$(command -v initdb 2>/dev/null || echo /nonexistent/initdb)")"
    [ -x "$dir/initdb" ] && echo "$dir"
}

bindir="$(find_bindir || true)"
if [ -z "$bindir" ] || [ ! -x "$bindir/pg_ctl" ]; then
    echo "The PostgreSQL server programs (initdb, pg_ctl) are not installed: install the package postgresql (scripts/install-deps.sh does)." >&2
    exit 3
fi

# The server's user: the caller, unless the caller is root.
server_user=""
if [ "$(id -u)" -eq 0 ]; then
    for candidate in tavrin-pg postgres; do
        if id -u "$candidate" >/dev/null 2>&1; then
            server_user="$candidate"
            break
        fi
    done
    if [ -z "$server_user" ]; then
        echo "The database server refuses to run as root and there is no user tavrin-pg to run it: run scripts/install-deps.sh." >&2
        exit 3
    fi
fi

as_server() {
    if [ -n "$server_user" ]; then
        runuser -u "$server_user" -- "$@"
    else
        "$@"
    fi
}

start_server() {
    local folder="$1" settings="-c fsync=off -c full_page_writes=off"
    [ "${TAVRIN_PG_DURABLE:-0}" = 1 ] && settings=""
    as_server "$bindir/pg_ctl" -D "$folder/data" -l "$folder/server.log" -w -t 120 \
        -o "-k $folder -c listen_addresses= -c max_connections=60 -c shared_buffers=32MB $settings" \
        start >/dev/null || {
        cat "$folder/server.log" >&2 2>/dev/null || true
        return 1
    }
}

stop_server() {
    local folder="$1" mode="$2"
    [ -f "$folder/data/postmaster.pid" ] || return 0
    as_server "$bindir/pg_ctl" -D "$folder/data" -m "$mode" -w -t 60 stop >/dev/null 2>&1 || true
}

# Only the folders this script makes are touched.
check_folder() {
    case "$1" in
    /tmp/tavrin-pg.*) [ -d "$1/data" ] || { echo "No cluster in '$1'." >&2; exit 2; } ;;
    *) echo "'$1' is not a folder of this script." >&2; exit 2 ;;
    esac
}

case "${1:-}" in
start)
    folder="$(mktemp -d /tmp/tavrin-pg.XXXXXX)"
    chmod 700 "$folder"
    [ -n "$server_user" ] && chown "$server_user" "$folder"
    if ! as_server "$bindir/initdb" -D "$folder/data" -U tavrin --auth=trust --encoding=UTF8 --locale=C \
        --no-sync >"$folder/initdb.log" 2>&1; then
        cat "$folder/initdb.log" >&2
        rm -rf "$folder"
        exit 1
    fi
    # The first matching line counts: this role must give its password.
    sed -i '1i local all tavrin_password scram-sha-256' "$folder/data/pg_hba.conf"
    if ! start_server "$folder"; then
        rm -rf "$folder"
        exit 1
    fi
    if [ -n "${2:-}" ]; then
        watched="$2"
        setsid bash -c "while kill -0 $watched 2>/dev/null && [ -d '$folder' ]; do sleep 1; done
            [ -d '$folder' ] && exec '$0' remove '$folder'" </dev/null >/dev/null 2>&1 &
    fi
    echo "$folder"
    ;;
stop)
    check_folder "${2:-}"
    stop_server "$2" fast
    ;;
restart)
    check_folder "${2:-}"
    start_server "$2"
    ;;
remove)
    check_folder "${2:-}"
    stop_server "$2" immediate
    rm -rf "$2"
    ;;
*)
    echo "usage: $0 start [PID] | stop FOLDER | restart FOLDER | remove FOLDER" >&2
    exit 2
    ;;
esac
