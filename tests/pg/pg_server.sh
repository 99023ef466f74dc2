#!/usr/bin/env bash
# A PostgreSQL server of the tests' own, started before the tests that need it
# and stopped after them (also after a failure).
#   pg_server.sh start STATE   makes a cluster in a fresh temporary folder,
#                              starts it on a free port of 127.0.0.1 and writes
#                              "port", "user" and "password" files into STATE
#   pg_server.sh stop STATE    stops the server and removes its folder
# The server refuses to run as root: then it runs as the postgres system user.
# Tests run it without flushing to disk; ZADO_PG_DURABLE=1 (the benchmarks)
# keeps the server's durable default. The cluster goes into /tmp, or into
# the folder ZADO_PG_PARENT names (the benchmarks put one on tmpfs).
set -euo pipefail

action=${1:?start or stop}
state=${2:?state folder}
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
if [ -z "$bin" ] || [ ! -x "$bin/initdb" ]; then
  echo "PostgreSQL server programs are not installed (scripts/setup installs them)" >&2
  exit 1
fi

as_server() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

stop() {
  if [ -f "$state/cluster" ]; then
    cluster=$(cat "$state/cluster")
    if [ -d "$cluster/data" ]; then
      as_server "$bin/pg_ctl" -D "$cluster/data" -m immediate -w stop >/dev/null 2>&1 || true
    fi
    rm -rf "$cluster"
  fi
  rm -rf "$state"
}

if [ "$action" = stop ]; then
  stop
  exit 0
fi

stop
mkdir -p "$state"
cluster=$(mktemp -d "${ZADO_PG_PARENT:-/tmp}/zado-pg.XXXXXX")
echo "$cluster" > "$state/cluster"
chmod 755 "$cluster"
if [ "$(id -u)" -eq 0 ]; then chown postgres "$cluster"; fi

# The login's password holds the characters a connection text must quote.
user=zado
password='Till;pass}w=rd{1'
printf '%s\n' "$password" > "$cluster/pwfile"
if [ "$(id -u)" -eq 0 ]; then chown postgres "$cluster/pwfile"; fi
as_server "$bin/initdb" -D "$cluster/data" -U "$user" --pwfile="$cluster/pwfile" \
  --auth-local=trust --auth-host=scram-sha-256 -E UTF8 --locale=C.UTF-8 >"$cluster/initdb.log" 2>&1 \
  || { cat "$cluster/initdb.log" >&2; exit 1; }
rm -f "$cluster/pwfile"

# A free port: the system hands one out, the server takes it a moment later;
# when someone else took it in between, the next try gets another.
fsync="-c fsync=off"
if [ "${ZADO_PG_DURABLE:-0}" = 1 ]; then fsync=""; fi
for attempt in 1 2 3 4 5; do
  port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  if as_server "$bin/pg_ctl" -D "$cluster/data" -l "$cluster/server.log" -w -t 60 \
       -o "-p $port -c listen_addresses=127.0.0.1 -c unix_socket_directories=$cluster $fsync -c max_connections=50" \
       start >/dev/null; then
    echo "$port" > "$state/port"
    echo "$user" > "$state/user"
    printf '%s' "$password" > "$state/password"
    echo "PostgreSQL $($bin/postgres --version | awk '{print $3}') listening on 127.0.0.1:$port"
    exit 0
  fi
done
cat "$cluster/server.log" >&2
exit 1
