#!/usr/bin/env bash
# Verified score posts a second on one node: starts quillrun-server on 127.0.0.1 (a free
# port, a certificate made for the run) over a fresh SQLite file or a throwaway PostgreSQL
# cluster, and runs quillrun-load against it with real move logs, so the node replays
# every post. Prints the load tool's line; everything it made is removed at the end.
#   scripts/bench-backend.sh sqlite|postgresql [RATE] [SECONDS]
# Needs the release build (scripts/bench.sh makes it).
set -euo pipefail
cd "$(dirname "$0")/.."

kind=${1:?sqlite or postgresql}
rate=${2:-2000}
seconds=${3:-15}
bin=$PWD/build/release/bin
work=$(mktemp -d -t quillrun-bench-backend-XXXXXX)
server=
pgctl=
cleanup() {
    [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
    [ -n "$pgctl" ] && runuser -u postgres -- "$pgctl" -D "$work/pg" -m immediate -w stop >/dev/null 2>&1
    rm -rf "$work"
}
trap cleanup EXIT

free_port() {
    python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 \
    -addext subjectAltName=IP:127.0.0.1 -keyout "$work/key.pem" -out "$work/cert.pem" >/dev/null 2>&1
mkdir -p "$work/www"

case "$kind" in
sqlite)
    database="sqlite:$work/quillrun.db"
    ;;
postgresql)
    pgbin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
    [ -x "$pgbin/initdb" ] || { echo "bench-backend: PostgreSQL is not installed (scripts/setup.sh)" >&2; exit 1; }
    pgctl=$pgbin/pg_ctl
    pgport=$(free_port)
    # PostgreSQL refuses to run as root: the cluster belongs to the postgres user.
    chown postgres "$work"
    runuser -u postgres -- "$pgbin/initdb" -D "$work/pg" -A trust -U postgres --no-sync -E UTF8 >/dev/null
    runuser -u postgres -- "$pgctl" -D "$work/pg" -l "$work/pg.log" -w -t 60 \
        -o "-p $pgport -k $work -c listen_addresses=127.0.0.1 -c max_connections=300" start >/dev/null
    database="postgresql://postgres@127.0.0.1:$pgport/postgres"
    ;;
*)
    echo "bench-backend: sqlite or postgresql, not $kind" >&2
    exit 2
    ;;
esac

# More threads than the load tool's connections: each open connection holds one.
connections=$(( (rate + 24) / 25 ))
connections=$(( connections < 16 ? 16 : connections > 250 ? 250 : connections ))
port=$(free_port)
"$bin/quillrun-server" --settings deploy/settings.json --listen "127.0.0.1:$port" --cert "$work/cert.pem" \
    --key "$work/key.pem" --database "$database" --static "$work/www" --threads $((connections + 6)) \
    2>"$work/server.log" &
server=$!
for _ in $(seq 100); do
    grep -q serving "$work/server.log" 2>/dev/null && break
    kill -0 "$server" 2>/dev/null || { cat "$work/server.log" >&2; exit 1; }
    sleep 0.1
done
"$bin/quillrun-load" --settings deploy/settings.json --database "$database" --port "$port" \
    --ca "$work/cert.pem" --rate "$rate" --seconds "$seconds" --connections "$connections" --moves
