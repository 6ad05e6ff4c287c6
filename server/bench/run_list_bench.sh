#!/usr/bin/env bash
# Requests/s and p99 latency of "/level/list" with 30 levels on loopback, measured
# by wrk in a separate process, next to the same answer bytes served statically by
# the same HTTP server type (an upper bound).
# usage: server/bench/run_list_bench.sh [BUILD_DIR] [DURATION] [CONNECTIONS] [WRK_THREADS]
set -euo pipefail

build=${1:-build}
duration=${2:-10s}
connections=${3:-8}
wrk_threads=${4:-2}
here=$(cd "$(dirname "$0")" && pwd)
server_bin="$build/server/vorbel-server"
seed_bin="$build/server/bench/vorbel-bench-seed"
static_bin="$build/server/bench/vorbel-static-bytes"
for bin in "$server_bin" "$seed_bin" "$static_bin"; do
  [ -x "$bin" ] || { echo "missing $bin (build the server targets first)" >&2; exit 1; }
done
command -v wrk >/dev/null || { echo "wrk is not installed" >&2; exit 1; }

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Benchmark-only secrets, generated per run.
app_secret=$(head -c 16 /dev/urandom | od -An -tx1 | tr -d ' \n')
moderator_key=$(head -c 16 /dev/urandom | od -An -tx1 | tr -d ' \n')
list_body='{"limit":30,"type":1,"excludes":[]}'
# Workers at least as many as connections: the server holds one per keep-alive connection.
threads=$(( connections > 8 ? connections : 8 ))

wait_for_line() {  # file pattern
  for _ in $(seq 100); do
    grep -q "$2" "$1" 2>/dev/null && return 0
    sleep 0.1
  done
  echo "no '$2' in $1" >&2; cat "$1" >&2; exit 1
}

VORBEL_APP_SECRET=$app_secret VORBEL_MODERATOR_KEY=$moderator_key \
  "$server_bin" --port 0 --db "$work/levels.sqlite" --threads "$threads" >"$work/server.out" 2>/dev/null &
pids+=($!)
wait_for_line "$work/server.out" "listening on"
port=$(sed -n 's/.*listening on 127.0.0.1:\([0-9]*\).*/\1/p' "$work/server.out")

"$seed_bin" "$port" "$app_secret" "$moderator_key" 30 "$list_body" "$work/list.json"

"$static_bin" 0 "$work/list.json" "$threads" >"$work/static.out" 2>&1 &
pids+=($!)
wait_for_line "$work/static.out" "static bytes"
static_port=$(sed -n 's/.*on 127.0.0.1:\([0-9]*\).*/\1/p' "$work/static.out")

run() {  # name port
  local line
  line=$(VORBEL_LIST_BODY=$list_body wrk -t"$wrk_threads" -c"$connections" -d"$duration" \
    -s "$here/list.lua" "http://127.0.0.1:$2" | grep '^RESULT')
  echo "$1 ${line#RESULT }"
}
echo "answer: $(wc -c <"$work/list.json") bytes, $connections connections, $wrk_threads wrk threads, $duration"
run "level-server /level/list:" "$port"
run "static bytes (same server type):" "$static_port"
