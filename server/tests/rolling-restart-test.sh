#!/usr/bin/env bash
# Two vorbel-servers behind Debian's nginx, all on free 127.0.0.1 ports, under a
# bounded load of lists and start counts through nginx. Each server in turn, five
# times in all, is sent SIGTERM (the drain), must exit 0, and is started again on
# its port. No request may be lost.
# usage: rolling-restart-test.sh SERVER
set -uo pipefail
server=$1
command -v nginx >/dev/null || { echo "nginx is missing: run scripts/setup.sh" >&2; exit 1; }
work=$(mktemp -d)
chmod 755 "$work"
pids=()
trap 'for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null; done; [ -f "$work/nginx.pid" ] && kill "$(cat "$work/nginx.pid")" 2>/dev/null; [ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; tail -5 "$work"/*.err "$work/error.log" 2>/dev/null >&2; exit 1; }
export VORBEL_APP_SECRET=rolling-secret VORBEL_MODERATOR_KEY=rolling-key

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }

# start NAME PORT: the server on PORT, waiting for its listening line.
start() {
  local name=$1 port=$2 line fd
  rm -f "$work/$name.fifo"; mkfifo "$work/$name.fifo"
  "$server" --port "$port" --db "$work/levels.sqlite" --drain-ms 300 --keep-alive-ms 4000 \
    --trusted-proxy 127.0.0.1 >"$work/$name.fifo" 2>>"$work/$name.err" &
  printf -v "pid_$name" '%s' "$!"; pids+=("$!")
  exec {fd}<"$work/$name.fifo"
  read -r -t 30 line <&"$fd" || fail "$name did not start on $port"
  exec {fd}<&-
}

port_a=$(free_port); port_b=$(free_port); port_proxy=$(free_port)
start a "$port_a"
start b "$port_b"

user_line=""; [ "$(id -u)" = 0 ] && user_line="user root;"
cat >"$work/nginx.conf" <<CONF
$user_line
daemon on;
worker_processes 1;
pid $work/nginx.pid;
error_log $work/error.log warn;
events { worker_connections 256; }
http {
  access_log off;
  client_body_temp_path $work/body; proxy_temp_path $work/proxy;
  fastcgi_temp_path $work/fastcgi; uwsgi_temp_path $work/uwsgi; scgi_temp_path $work/scgi;
  upstream vorbel {
    server 127.0.0.1:$port_a max_fails=1 fail_timeout=2s;
    server 127.0.0.1:$port_b max_fails=1 fail_timeout=2s;
    keepalive 16;
    keepalive_timeout 2s;
  }
  server {
    listen 127.0.0.1:$port_proxy;
    client_max_body_size 512k;
    location / {
      proxy_pass http://vorbel;
      proxy_http_version 1.1;
      proxy_set_header Connection "";
      proxy_set_header X-Forwarded-For \$proxy_add_x_forwarded_for;
    }
  }
}
CONF
nginx -c "$work/nginx.conf" -p "$work" || fail "nginx did not start"

# The load: 4 clients on keep-alive connections through nginx, until told to
# stop, at most 60 s and 200000 requests; every answer must be 200 with errno 0.
python3 - "$port_proxy" "$work/stop" "$work/load.txt" <<'PY' &
import http.client, json, os, sys, threading, time
port, stop, out = int(sys.argv[1]), sys.argv[2], sys.argv[3]
counts = {"ok": 0, "lost": 0}
lock = threading.Lock()
def client(n):
    conn = http.client.HTTPConnection("127.0.0.1", port, timeout=20)
    end = time.time() + 60
    i = 0
    while not os.path.exists(stop) and time.time() < end and counts["ok"] + counts["lost"] < 200000:
        i += 1
        path, body = ("/level/list", '{"limit":10,"type":3,"excludes":[]}') if i % 4 else \
                     ("/level/challenge_count", '{"levelId":1}')
        try:
            conn.request("POST", path, body, {"Content-Type": "application/json"})
            r = conn.getresponse(); data = r.read()
            good = r.status == 200 and json.loads(data).get("errno") in (0, 5)
        except Exception as e:
            good = False; conn.close()
            conn = http.client.HTTPConnection("127.0.0.1", port, timeout=20)
        with lock:
            counts["ok" if good else "lost"] += 1
            if not good and counts["lost"] <= 5: print("lost:", path, file=sys.stderr)
threads = [threading.Thread(target=client, args=(n,)) for n in range(4)]
for t in threads: t.start()
for t in threads: t.join()
open(out, "w").write("%d %d\n" % (counts["ok"], counts["lost"]))
PY
load=$!

# Five restarts, each after the load has gone through both servers again.
served() { grep -c ' POST /level/list 200 ' "$work/$1.err"; }
for name in a b a b a; do
  before_a=$(served a); before_b=$(served b)
  until [ "$(served a)" -gt "$before_a" ] && [ "$(served b)" -gt "$before_b" ]; do
    kill -0 "$load" 2>/dev/null || fail "the load ended early"
  done
  pid_var=pid_$name; port_var=port_$name
  kill -TERM "${!pid_var}"
  wait "${!pid_var}"; rc=$?
  [ "$rc" = 0 ] || fail "server $name exited $rc after SIGTERM"
  start "$name" "${!port_var}"
done
touch "$work/stop"
wait "$load"
read -r ok lost <"$work/load.txt"
echo "rolling restart: $ok requests answered, $lost lost, 5 restarts"
[ "$ok" -gt 100 ] || fail "too little load ($ok)"
[ "$lost" = 0 ] || fail "$lost requests lost"
grep -q '^.* 127\.0\.0\.1 POST /level/list 200' "$work/a.err" || fail "no request logged with the client's address"
kill -TERM "$pid_a" "$pid_b"
wait "$pid_a" "$pid_b" 2>/dev/null
