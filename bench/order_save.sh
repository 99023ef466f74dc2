#!/usr/bin/env bash
# The order-save benchmark on both engines: SQLite, and a PostgreSQL server of
# its own (durable, as a shop would run it), started here and stopped after.
#   bench/order_save.sh [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
state=$(mktemp -d /tmp/zado-bench-pg.XXXXXX)
trap 'bash tests/pg/pg_server.sh stop "$state"' EXIT
ZADO_PG_DURABLE=1 bash tests/pg/pg_server.sh start "$state" >/dev/null
ZADO_PG_STATE="$state" build/bench/bench_order_save "$@"
