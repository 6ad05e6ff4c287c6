#!/usr/bin/env bash
# Runs each drive script of the table once, with a fresh data folder (and the host
# settings the row names), and checks that its analytics file holds every line the table
# gives for it. Rows whose server column says "service" run against one vorbel-server on a
# free loopback port, started for them: it serves a copy of the sample promotion folder
# and lists two approved levels, the lost one (still-balloon) older than the won one.
#   analytics-events.sh VORBEL DRIVE_DIR TABLE [VORBEL_SERVER PROMO_FOLDER]
set -u
vorbel=$1 dir=$2 table=$3 server=${4:-} promo=${5:-}
declare -A data
failed=0
work=$(mktemp -d /tmp/vorbel-analytics-test-XXXXXX)
server_pid=""
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
url=""

start_service() {
  [ -n "$server" ] || { echo "a row needs the level service, but no vorbel-server was given"; exit 1; }
  local secret=analytics-test-secret key=analytics-test-moderator-key
  cp -r "$promo" "$work/promo"
  "$server" --host 127.0.0.1 --port 0 --db "$work/levels.db" --app-secret "$secret" --moderator-key "$key" \
    --promo-dir "$work/promo" >"$work/server.out" 2>"$work/server.err" &
  server_pid=$!
  local port=""
  for _ in $(seq 100); do
    port=$(sed -n 's/^vorbel-server listening on 127.0.0.1:\([0-9]*\)$/\1/p' "$work/server.out")
    [ -n "$port" ] && break
    sleep 0.05
  done
  [ -n "$port" ] || { echo "the level service did not start"; tail -20 "$work/server.err"; exit 1; }
  url=http://127.0.0.1:$port
  local client="python3 $dir/level-service.py $url $secret" id
  for level in still-balloon won-try; do
    id=$($client upload "$dir/../../../server/tests/data/$level.json") || { echo "upload of $level refused"; exit 1; }
    $client approve "$id" "$key" || exit 1
  done
}

while IFS= read -r row; do
  [[ -z ${row// /} || $row == \#* ]] && continue
  run=$(cut -d'|' -f1 <<<"$row")
  settings=$(cut -d'|' -f2 <<<"$row" | tr -d ' ')
  service=$(cut -d'|' -f3 <<<"$row" | tr -d ' ')
  expected=$(sed -E 's/^[^|]*\|[^|]*\|[^|]*\| *//' <<<"$row")
  read -r -a words <<<"$run"
  key="${words[*]}|$settings|$service"
  if [ -z "${data[$key]:-}" ]; then
    d=$(mktemp -d "$work/run-XXXXXX")
    data[$key]=$d
    [ "$settings" != "-" ] && cp "$dir/$settings" "$d/host-settings.json"
    extra=()
    if [ "$service" = service ]; then
      [ -n "$url" ] || start_service
      extra=(--server "$url")
    fi
    cross=${VORBEL_CROSS_URL:-}
    [ -n "$url" ] && [ "$service" = service ] && cross=$url/promo/config
    if ! XDG_CACHE_HOME="$d/cache" VORBEL_CROSS_URL=$cross "$vorbel" --data-dir "$d" "${extra[@]}" drive "$dir/${words[0]}" "${words[@]:1}" \
      >"$d/out.txt" 2>&1; then
      grep -v '^\[info\]' "$d/out.txt" | tail -20
      echo "${words[*]} failed"
      exit 1
    fi
  fi
  if ! grep -qF -- "$expected" "${data[$key]}/analytics.jsonl" 2>/dev/null; then
    echo "${words[*]}: the analytics file has no line starting $expected; it holds:"
    cat "${data[$key]}/analytics.jsonl" 2>/dev/null
    failed=1
  fi
done <"$table"
exit $failed
