#!/usr/bin/env bash
# vorbel-server as a process, as an operator runs it: --version, the log reopened
# on SIGHUP (and JSON lines), a hot backup restored and served, and the drain on
# SIGTERM: /readyz turns 503 while lists are still served, the listener closes, an
# upload held in its replay is answered, then exit 0.
# usage: process-test.sh SERVER VERSION BACKUP-SCRIPT WON-TRY-CONTENT
set -uo pipefail
server=$1 version=$2 backup=$3 content_file=$4
work=$(mktemp -d)
pids=()
trap 'for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null; done; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; [ -f "$work/log" ] && tail -5 "$work/log" >&2; exit 1; }
export VORBEL_APP_SECRET=process-test-secret VORBEL_MODERATOR_KEY=process-test-key

# start NAME ARGS...: sets port_NAME and pid_NAME; waits for the listening line.
start() {
  local name=$1; shift
  mkfifo "$work/$name.fifo"
  "$server" --port 0 "$@" >"$work/$name.fifo" 2>>"$work/$name.err" &
  local pid=$!; pids+=("$pid")
  local line
  exec {fd}<"$work/$name.fifo"
  read -r -t 30 line <&"$fd" || fail "$name did not start: $(cat "$work/$name.err")"
  exec {fd}<&-
  rm -f "$work/$name.fifo"
  printf -v "port_$name" '%s' "${line##*:}"
  printf -v "pid_$name" '%s' "$pid"
}
post() {  # port path body [query] -> answer body
  curl -s --max-time 20 -X POST -H 'Content-Type: application/json' ${5:+-H "$5"} -d "$3" \
    "http://127.0.0.1:$1$2${4:-}"
}
sha1() { printf '%s' "$1" | sha1sum | cut -d' ' -f1; }
status() { curl -s --max-time 10 -o /dev/null -w '%{http_code}' "http://127.0.0.1:$1$2"; }

out=$("$server" --version) || fail "--version exited non-zero"
[ "$out" = "vorbel-server $version" ] || fail "--version said '$out'"

db=$work/levels.sqlite
# A stand-in replay that wins once the test writes a line into its pipe, so that
# an upload can be held in its replay across the drain.
mkfifo "$work/go"
printf '#!/bin/sh\ncat >/dev/null\nread -r go <"%s"\necho '"'"'{"result":"win"}'"'"'\n' "$work/go" >"$work/replay.sh"
chmod +x "$work/replay.sh"
release() { echo go >"$work/go"; }
start a --db "$db" --log-file "$work/log" --log-format json --drain-ms 400 --replay-program "$work/replay.sh"
p=$port_a
# A level: sign in, upload a shot that wins, approve it.
login=$(post "$p" /session/login "{\"facebookToken\":\"\",\"deviceId\":\"dev\",\"platform\":3,\"checksum\":\"$(sha1 "dev$VORBEL_APP_SECRET")\"}")
token=$(python3 -c 'import json,sys; print(json.load(sys.stdin)["data"]["token"])' <<<"$login")
secret=$(python3 -c 'import json,sys; print(json.load(sys.stdin)["data"]["secret"])' <<<"$login")
body=$(python3 -c 'import json,sys; print(json.dumps({"token":sys.argv[1],"content":open(sys.argv[2]).read(),"playerName":"Ops"}))' "$token" "$content_file")
post "$p" /level_auth/upload "$body" "?checksum=$(sha1 "$body$secret")" >"$work/upload1" &
release; wait $!
upload=$(cat "$work/upload1")
id=$(python3 -c 'import json,sys; print(json.load(sys.stdin)["data"]["_id"])' <<<"$upload") || fail "upload: $upload"
post "$p" /tools/review "{\"levelId\":$id,\"approved\":true,\"deleted\":false}" "" "X-Moderator-Key: $VORBEL_MODERATOR_KEY" | grep -q '"errno":0' || fail "review"
list='{"limit":10,"type":3,"excludes":[]}'
post "$p" /level/list "$list" | grep -q "\"_id\":$id" || fail "the level is not listed"

# SIGHUP: the log is opened again (after it was moved away), the server lives on.
mv "$work/log" "$work/log.1"
kill -HUP "$pid_a"
until [ -s "$work/log" ]; do post "$p" /level/list "$list" >/dev/null; done
kill -0 "$pid_a" || fail "SIGHUP stopped the server"
grep -q '"path":"/level/list"' "$work/log.1" || fail "no request in the moved log"
python3 -c '
import json, sys
for line in open(sys.argv[1]):
    entry = json.loads(line)
    assert entry["time"].endswith("Z"), entry
    if entry.get("path") == "/level/list":
        assert entry["status"] == 200 and entry["errno"] == 0 and entry["client"] == "127.0.0.1", entry
' "$work/log" || fail "log lines are not the JSON expected"

# Hot backup while the server runs; the copy is private; a server serves it.
"$backup" "$db" "$work/copy.sqlite" || fail "backup failed"
[ "$(stat -c %a "$work/copy.sqlite")" = 600 ] || fail "backup mode $(stat -c %a "$work/copy.sqlite")"
start b --db "$work/copy.sqlite"
post "$port_b" /level/list "$list" | grep -q "\"_id\":$id" || fail "the restored copy does not list the level"
kill -TERM "$pid_b"

# SIGTERM: not ready at once, lists still served; the listener closes; the upload
# held in its replay is still answered; then exit 0.
[ "$(status "$p" /readyz)" = 200 ] || fail "not ready before the drain"
# From another player: the same content again from the first would be answered at once
# with the level it repeats, never reaching a replay.
login2=$(post "$p" /session/login "{\"facebookToken\":\"\",\"deviceId\":\"dev2\",\"platform\":3,\"checksum\":\"$(sha1 "dev2$VORBEL_APP_SECRET")\"}")
token2=$(python3 -c 'import json,sys; print(json.load(sys.stdin)["data"]["token"])' <<<"$login2")
secret2=$(python3 -c 'import json,sys; print(json.load(sys.stdin)["data"]["secret"])' <<<"$login2")
body2=$(python3 -c 'import json,sys; print(json.dumps({"token":sys.argv[1],"content":open(sys.argv[2]).read(),"playerName":"Ops2"}))' "$token2" "$content_file")
post "$p" /level_auth/upload "$body2" "?checksum=$(sha1 "$body2$secret2")" >"$work/upload2" &
held=$!
until curl -s "http://127.0.0.1:$p/metrics" | grep -qx 'vorbel_replays_running 1'; do :; done
kill -TERM "$pid_a"
for _ in $(seq 2000); do [ "$(status "$p" /readyz)" = 503 ] && break; done
[ "$(status "$p" /readyz)" = 503 ] || fail "/readyz did not turn 503 on SIGTERM"
post "$p" /level/list "$list" | grep -q '"errno":0' || fail "lists not served while draining"
until [ "$(status "$p" /readyz)" = 000 ]; do :; done  # the listener is closed
kill -0 "$pid_a" || fail "the server did not wait for the upload in its replay"
release
wait "$held"
grep -q '"errno":0' "$work/upload2" || fail "the upload held across the drain: $(cat "$work/upload2")"
wait "$pid_a"; rc=$?
[ "$rc" = 0 ] || fail "exit code $rc after the drain"
grep -q '"message":"vorbel-server: stopped"' "$work/log" || fail "no stop line"
wait "$pid_b" || fail "the second server did not exit 0"

echo "process test: passed"
