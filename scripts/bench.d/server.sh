#!/usr/bin/env bash
# Level server figures, all on 127.0.0.1 and bounded in time: "/level/list" at 64
# connections with 100, 10k and 100k stored levels next to the same answer bytes
# served statically by the same HTTP front (both loaded at once, 64 connections
# each, so that a busy machine slows both alike), one-connection latency, ordinary
# clients while 500 trickling and 500 idle connections are held, writes, and
# the server's memory under list load; then every order at 100k levels under
# counts and with the list cache off, the database's size, and uploads.
#   VORBEL_BENCH_SECONDS   length of each wrk run (default 10)
set -uo pipefail
cd "$(dirname "$0")/../.."
source scripts/bench-lib.sh
build=${VORBEL_BENCH_BUILD:-build-bench}
seconds=${VORBEL_BENCH_SECONDS:-10}
server_bin=$build/server/vorbel-server
seed_bin=$build/server/bench/vorbel-bench-seed
static_bin=$build/server/bench/vorbel-static-bytes
hold_bin=$build/server/bench/vorbel-bench-hold
lua=server/bench/list.lua
for bin in "$server_bin" "$seed_bin" "$static_bin" "$hold_bin"; do
  [ -x "$bin" ] || { echo "server bench: missing $bin" >&2; exit 1; }
done
command -v wrk >/dev/null || { echo "server bench: wrk is not installed" >&2; exit 1; }

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# Benchmark-only secrets, made for this run.
export VORBEL_APP_SECRET=$(head -c 16 /dev/urandom | od -An -tx1 | tr -d ' \n')
export VORBEL_MODERATOR_KEY=$(head -c 16 /dev/urandom | od -An -tx1 | tr -d ' \n')
list_body='{"limit":30,"type":1,"excludes":[]}'
status=0
report() { bench_report "$@" || status=1; }

wait_for_port() {  # file -> prints the port of its "listening on"/"static bytes on" line
  for _ in $(seq 200); do
    local port
    port=$(sed -n 's/.* on 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$1" 2>/dev/null | head -1)
    [ -n "$port" ] && { echo "$port"; return 0; }
    sleep 0.05
  done
  echo "server bench: no port in $1" >&2; cat "$1" >&2; return 1
}

start_server() {  # db [options...] -> sets server_pid server_port
  local db=$1; shift
  "$server_bin" --port 0 --db "$db" "$@" >"$work/server.out" 2>/dev/null &
  server_pid=$!; pids+=("$server_pid")
  server_port=$(wait_for_port "$work/server.out") || exit 1
}

stop() { kill "$1" 2>/dev/null; wait "$1" 2>/dev/null; }

field() { sed -n "s/.* $1=\([0-9.]*\).*/\1/p" <<<"$2"; }

wrk_run() {  # port connections [env assignments...] -> RESULT line
  local port=$1 connections=$2; shift 2
  local threads=$(( connections < 4 ? connections : 4 ))
  env "$@" wrk -t"$threads" -c"$connections" -d"${seconds}s" --timeout 5s -s "$lua" \
    "http://127.0.0.1:$port" | grep '^RESULT'
}

for levels in 100 10000 100000; do
  db=$work/levels-$levels.sqlite
  "$seed_bin" "$db" "$levels" || exit 1
  start_server "$db"
  curl -s -X POST -H 'Content-Type: application/json' -d "$list_body" \
    "http://127.0.0.1:$server_port/level/list" >"$work/list.json"
  "$static_bin" 0 "$work/list.json" >"$work/static.out" 2>&1 &
  static_pid=$!; pids+=("$static_pid")
  static_port=$(wait_for_port "$work/static.out") || exit 1

  # Both at once, so that both see the same load of a shared machine.
  wrk_run "$server_port" 64 VORBEL_BODY="$list_body" >"$work/served.txt" &
  served_wrk=$!
  wrk_run "$static_port" 64 VORBEL_BODY="$list_body" >"$work/static.txt"
  wait "$served_wrk"
  served=$(cat "$work/served.txt"); static=$(cat "$work/static.txt")
  rss_kb=$(awk '/VmRSS/ {print $2}' "/proc/$server_pid/status")
  rps=$(field req_per_s "$served"); p99=$(field p99_ms "$served"); errors=$(field errors "$served")
  srps=$(field req_per_s "$static"); sp99=$(field p99_ms "$static")
  echo "   $levels levels, answer $(wc -c <"$work/list.json") bytes; server: ${served#RESULT }; static: ${static#RESULT }"
  report "list $levels levels, 64 conn" "$rps" "req/s" ">=" 1000
  report "list $levels levels / static throughput" "$(awk -v a="$rps" -v b="$srps" 'BEGIN{printf "%.2f", a/b}')" "ratio" ">=" 0.5
  report "list $levels levels p99" "$p99" "ms" "<=" "$(awk -v b="$sp99" 'BEGIN{printf "%.3f", 2*b}')" "(2x static p99 $sp99 ms)"
  report "list $levels levels errors" "$errors" "answers" "<=" 0
  if [ "$levels" = 100000 ]; then
    report "server RSS after list load, 64 conn" "$(awk -v k="$rss_kb" 'BEGIN{printf "%.1f", k/1024}')" "MB" "<=" 30
  fi
  stop "$static_pid"

  if [ "$levels" = 100 ]; then
    one=$(wrk_run "$server_port" 1 VORBEL_BODY='{"limit":1,"type":3,"excludes":[]}')
    report "one connection, small list, median" "$(field p50_ms "$one")" "ms" "<=" 1 "(TCP_NODELAY)"

    "$hold_bin" "$server_port" 500 500 $((seconds + 4)) >"$work/hold.out" &
    hold_pid=$!; pids+=("$hold_pid")
    sleep 2  # let the held connections open
    probed=$(wrk_run "$server_port" 8 VORBEL_BODY='{"limit":1,"type":3,"excludes":[]}')
    wait "$hold_pid"
    echo "   with 500 trickling + 500 idle connections ($(cat "$work/hold.out")): ${probed#RESULT }"
    report "p99 beside 500 slow + 500 idle conn" "$(field p99_ms "$probed")" "ms" "<" 50
    report "errors beside 500 slow + 500 idle conn" "$(field errors "$probed")" "answers" "<=" 0

    # Writes: sign-ins of 1000 devices in turn, and start counts, each committed to disk.
    for i in $(seq 1000); do
      sum=$(printf '%s%s' "bench-device-$i" "$VORBEL_APP_SECRET" | sha1sum | cut -d' ' -f1)
      printf '{"facebookToken":"","deviceId":"bench-device-%d","platform":3,"checksum":"%s"}\n' "$i" "$sum"
    done >"$work/logins.txt"
    logins=$(wrk_run "$server_port" 64 VORBEL_PATH=/session/login VORBEL_BODIES="$work/logins.txt")
    echo "   sign-in: ${logins#RESULT }"
    report "/session/login, 64 conn" "$(field req_per_s "$logins")" "req/s" ">=" 1000
    report "/session/login p99" "$(field p99_ms "$logins")" "ms" "<=" 200
    counts=$(wrk_run "$server_port" 64 VORBEL_PATH=/level/challenge_count VORBEL_BODY='{"levelId":1}')
    echo "   start counts: ${counts#RESULT }"
    report "/level/challenge_count, 64 conn" "$(field req_per_s "$counts")" "req/s" ">=" 1000
  fi
  stop "$server_pid"
  rm -f "$db" "$db-wal" "$db-shm"
done
# The p99 of a run in which more than 1 % of the requests failed (wrk gives up on
# a request after 5 s and leaves it out of its percentiles) is at least that 5 s.
p99_counting_failures() {  # RESULT line
  local p99 errors requests
  p99=$(field p99_ms "$1"); errors=$(field errors "$1"); requests=$(sed -n 's/.*requests=\([0-9]*\).*/\1/p' <<<"$1")
  if [ "$(awk -v e="${errors:-0}" -v r="${requests:-0}" 'BEGIN{print (r == 0 || e * 100 > r) ? 1 : 0}')" = 1 ]; then
    echo 5000
  else
    echo "$p99"
  fi
}

# Lists while clients try to take every worker: 16 costly uploads at once, each
# replayed by a stand-in that spins 3 s of processor time, and 16 connections that
# pipeline lists and never read their answers.
db=$work/starve.sqlite
"$seed_bin" "$db" 1000 || exit 1
cat >"$work/costly-replay.sh" <<'SH'
#!/bin/sh
cat >/dev/null
end=$(( $(date +%s) + 3 ))
while [ "$(date +%s)" -lt "$end" ]; do :; done
echo '{"result":"win"}'
SH
chmod +x "$work/costly-replay.sh"
start_server "$db" --replay-program "$work/costly-replay.sh"
upload_loop() {  # player index; uploads until the deadline file is gone
  local dev="bench-uploader-$1" sum login token secret body
  sum=$(printf '%s%s' "$dev" "$VORBEL_APP_SECRET" | sha1sum | cut -d' ' -f1)
  login=$(curl -s -X POST -d "{\"facebookToken\":\"\",\"deviceId\":\"$dev\",\"platform\":3,\"checksum\":\"$sum\"}" \
    "http://127.0.0.1:$server_port/session/login")
  token=$(sed -n 's/.*"token":"\([0-9a-f]*\)".*/\1/p' <<<"$login")
  secret=$(sed -n 's/.*"secret":"\([0-9a-f]*\)".*/\1/p' <<<"$login")
  body=$(python3 -c 'import json,sys; print(json.dumps({"token":sys.argv[1],"content":open(sys.argv[2]).read(),"playerName":"Bench"}))' \
    "$token" server/tests/data/won-try.json)
  sum=$(printf '%s%s' "$body" "$secret" | sha1sum | cut -d' ' -f1)
  while [ -e "$work/uploading" ]; do
    curl -s --max-time 30 -X POST -d "$body" "http://127.0.0.1:$server_port/level_auth/upload?checksum=$sum" >/dev/null
  done
}
touch "$work/uploading"
uploaders=()
for i in $(seq 16); do upload_loop "$i" & uploaders+=($!); done
sleep 1  # the uploads are in their replays
during=$(wrk_run "$server_port" 8 VORBEL_BODY="$list_body")
rm -f "$work/uploading"
for pid in "${uploaders[@]}"; do kill "$pid" 2>/dev/null; done
wait "${uploaders[@]}" 2>/dev/null
echo "   beside 16 costly uploads (3 s replays, --replays 4): ${during#RESULT }"
report "list p99 beside 16 costly uploads" "$(p99_counting_failures "$during")" "ms" "<=" 250
report "list errors beside 16 costly uploads" "$(field errors "$during")" "answers" "<=" 0

python3 - "$server_port" "$((seconds + 3))" <<'PY' &
import socket, sys, time
port, seconds = int(sys.argv[1]), float(sys.argv[2])
body = b'{"limit":30,"type":1,"excludes":[]}'
one = b"POST /level/list HTTP/1.1\r\nHost: b\r\nContent-Length: %d\r\n\r\n%s" % (len(body), body)
held = []
for _ in range(16):
    s = socket.socket()
    s.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
    s.connect(("127.0.0.1", port))
    s.setblocking(False)
    try:
        s.send(one * 200)
    except BlockingIOError:
        pass
    held.append(s)
time.sleep(seconds)
PY
pipeliners=$!; pids+=("$pipeliners")
sleep 1
during=$(wrk_run "$server_port" 8 VORBEL_BODY="$list_body")
wait "$pipeliners"
echo "   beside 16 pipelining connections that never read: ${during#RESULT }"
report "list p99 beside 16 non-reading pipeliners" "$(p99_counting_failures "$during")" "ms" "<=" 250
report "list errors beside 16 non-reading pipeliners" "$(field errors "$during")" "answers" "<=" 0
stop "$server_pid"

# Lists at 100k levels under real traffic. Each order is loaded at 64 connections
# beside the same answer bytes served statically (both at once, as above) while
# start, win and like counts arrive at about 500 a second; then orders 1-6 with the
# list cache off; the server's memory once all seven have been listed; the size of
# the database next to the content it holds; and uploads with the real replay.
db=$work/lists.sqlite
"$seed_bin" "$db" 100000 || exit 1
content_mb=$(sqlite3 "$db" 'SELECT sum(length(content_json)) / 1048576.0 FROM levels' | awk '{printf "%.1f", $1}')
db_mb=$(du -m "$db" | cut -f1)
report "database at 100k levels / content held" "$(awk -v a="$db_mb" -v b="$content_mb" 'BEGIN{printf "%.2f", a/b}')" \
  "ratio" "<=" 1.25 "($db_mb MB for $content_mb MB of content: stored once)"

side_by_side() {  # name body goal-ratio [server options...]: one order, server beside static
  local name=$1 body=$2 goal=$3; shift 3
  curl -s -X POST -H 'Content-Type: application/json' -d "$body" \
    "http://127.0.0.1:$server_port/level/list" >"$work/order.json"
  "$static_bin" 0 "$work/order.json" >"$work/static.out" 2>&1 &
  local spid=$!; pids+=("$spid")
  local sport; sport=$(wait_for_port "$work/static.out") || exit 1
  if [ "$with_counts" = 1 ]; then
    # 100 connections, each waiting 190 ms after an answer: about 500 a second.
    env VORBEL_COUNTS=100000 VORBEL_DELAY_MS=190 VORBEL_LABEL=COUNTS wrk -t1 -c100 -d"${seconds}s" --timeout 5s \
      -s "$lua" "http://127.0.0.1:$server_port" | grep '^COUNTS' >"$work/counts.txt" &
    local cwrk=$!
  fi
  wrk_run "$server_port" 64 VORBEL_BODY="$body" >"$work/served.txt" &
  local swrk=$!
  wrk_run "$sport" 64 VORBEL_BODY="$body" >"$work/static.txt"
  wait "$swrk"
  local served static counts=""
  served=$(cat "$work/served.txt"); static=$(cat "$work/static.txt")
  if [ "$with_counts" = 1 ]; then wait "$cwrk"; counts=$(cat "$work/counts.txt"); fi
  echo "   $name: server: ${served#RESULT }; static: ${static#RESULT }${counts:+; ${counts}}"
  local rps srps p99 sp99
  rps=$(field req_per_s "$served"); srps=$(field req_per_s "$static")
  p99=$(field p99_ms "$served"); sp99=$(field p99_ms "$static")
  report "$name / static throughput" "$(awk -v a="$rps" -v b="$srps" 'BEGIN{printf "%.2f", a/b}')" "ratio" ">=" "$goal" \
    "($rps against $srps req/s)"
  if [ "$with_counts" = 1 ]; then
    report "$name p99" "$p99" "ms" "<=" "$(awk -v b="$sp99" 'BEGIN{printf "%.3f", 2*b}')" "(2x static p99 $sp99 ms)"
    report "$name: counts arriving" "$(field req_per_s "$counts")" "req/s" ">=" 450 "(errors $(field errors "$counts"))"
  fi
  report "$name errors" "$(field errors "$served")" "answers" "<=" 0
  stop "$spid"
}

start_server "$db"
with_counts=1
for order in 1 2 3 4 5 6 7; do
  side_by_side "list order $order, 100k levels, under counts" "{\"limit\":30,\"type\":$order,\"excludes\":[]}" 0.5
done
rss_kb=$(awk '/VmRSS/ {print $2}' "/proc/$server_pid/status")
report "server RSS after all seven orders under load" "$(awk -v k="$rss_kb" 'BEGIN{printf "%.1f", k/1024}')" "MB" "<=" 30
stop "$server_pid"

"$server_bin" --port 0 --db "$db" --list-cache-ms 0 >"$work/server.out" 2>/dev/null &
server_pid=$!; pids+=("$server_pid")
server_port=$(wait_for_port "$work/server.out") || exit 1
with_counts=0
for order in 1 2 3 4 5 6; do
  side_by_side "list order $order, 100k levels, cache off" "{\"limit\":30,\"type\":$order,\"excludes\":[]}" 0.4
done
stop "$server_pid"
rm -f "$db" "$db-wal" "$db-shm"

# What the replay program loads: it draws nothing, plays no sound and opens no
# connection, so the floor is the server's own libraries, which need none of those.
replay_libs=$(ldd "$build/server/vorbel-replay" | wc -l)
server_libs=$(ldd "$server_bin" | wc -l)
report "vorbel-replay shared libraries" "$replay_libs" "libs" "<=" "$((server_libs + 4))" \
  "(vorbel-server: $server_libs)"
# Its start: exec to exit on a won try, the median of 11 runs, beside the server
# program's own start (exec to exit of --version), measured here too.
exec_ms() {  # input command... -> median milliseconds of 11 runs
  local input=$1; shift
  for _ in $(seq 11); do
    local start; start=$(date +%s%N)
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$@" <"$input" >/dev/null 2>&1
    echo $((($(date +%s%N) - start) / 1000))
  done | sort -n | sed -n 6p | awk '{printf "%.1f", $1 / 1000}'
}
server_start_ms=$(exec_ms /dev/null "$server_bin" --version)
replay_start_ms=$(exec_ms server/tests/data/won-try.json "$build/server/vorbel-replay")
report "vorbel-replay exec to exit, won-try.json" "$replay_start_ms" "ms" "<=" \
  "$(awk -v s="$server_start_ms" 'BEGIN{printf "%.1f", 2 * s}')" "(twice vorbel-server --version: $server_start_ms ms)"

# Uploads: each a content of its own from a player of its own, so that every one is
# replayed; the floor is what --replays replays at once take, one replay's median
# time each, measured here too.
db=$work/uploads.sqlite
replays=4
"$server_bin" --port 0 --db "$db" --replays "$replays" >"$work/server.out" 2>/dev/null &
server_pid=$!; pids+=("$server_pid")
server_port=$(wait_for_port "$work/server.out") || exit 1
python3 server/bench/upload-bodies.py "$server_port" "$VORBEL_APP_SECRET" server/tests/data/won-try.json 32 200 \
  "$work/uploads.txt" || exit 1
one_ms=$(exec_ms server/tests/data/won-try.json "$build/server/vorbel-replay")
most=0
( while kill -0 "$server_pid" 2>/dev/null; do
    n=$(pgrep -c -P "$server_pid" 2>/dev/null || true)
    echo "${n:-0}"
    sleep 0.02
  done ) >"$work/children.txt" &
watcher=$!
# Taken: stored (errno 0 with a new level id), or replayed and refused (errno 10).
# Uploads turned away because the replay queue is full (errno 11, "server busy"), and
# repeats answered with the level already stored, are counted apart.
uploads=$(env VORBEL_REQUESTS="$work/uploads.txt" VORBEL_THREADS=4 VORBEL_OK_ERRNOS=0,10 VORBEL_REFUSED_ERRNOS=11 \
  VORBEL_NEW_IDS=1 VORBEL_LABEL=UPLOADS wrk -t4 -c16 -d"${seconds}s" --timeout 10s -s "$lua" "http://127.0.0.1:$server_port" |
  grep '^UPLOADS')
stop "$server_pid"
wait "$watcher" 2>/dev/null
most=$(sort -n "$work/children.txt" | tail -1)
echo "   uploads at 16 connections, --replays $replays, one replay ${one_ms} ms: ${uploads#UPLOADS }"
report "uploads taken, real replay, --replays $replays" "$(field ok_per_s "$uploads")" "per s" ">=" \
  "$(awk -v r="$replays" -v ms="$one_ms" 'BEGIN{printf "%.1f", 0.5 * r * 1000 / ms}')" \
  "(half of $replays replays at once, $one_ms ms each; $(field refused "$uploads") refused as busy, $(field repeats "$uploads") repeats)"
report "replays at once, most seen" "${most:-0}" "replays" "<=" "$replays"
report "upload errors" "$(field errors "$uploads")" "answers" "<=" 0
rm -f "$db" "$db-wal" "$db-shm"
exit $status
