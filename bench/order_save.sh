#!/usr/bin/env bash
# The order-save benchmark on both engines: SQLite, and two PostgreSQL servers
# of its own (durable, as a shop would run one), one on the disk and one on
# tmpfs, started here and stopped after.
#   bench/order_save.sh [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
disk=$(mktemp -d /tmp/zado-bench-pg.XXXXXX)
tmpfs=$(mktemp -d /tmp/zado-bench-pg.XXXXXX)
trap 'bash tests/pg/pg_server.sh stop "$disk"; bash tests/pg/pg_server.sh stop "$tmpfs"' EXIT
ZADO_PG_DURABLE=1 bash tests/pg/pg_server.sh start "$disk" >/dev/null
ZADO_PG_DURABLE=1 ZADO_PG_PARENT=/dev/shm bash tests/pg/pg_server.sh start "$tmpfs" >/dev/null
ZADO_PG_STATE="$disk" ZADO_PG_STATE_TMPFS="$tmpfs" build/bench/bench_order_save "$@"
