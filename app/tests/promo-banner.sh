#!/usr/bin/env bash
# The promotion banner against a real promotion host: vorbel-server on a free loopback
# port serving a copy of the sample folder, changed between runs of the game.
#   promo-banner.sh VORBEL VORBEL_SERVER SAMPLE_FOLDER DRIVE_DIR
set -u
vorbel=$1 server=$2 sample=$3 drive=$4
work=$(mktemp -d /tmp/vorbel-promo-test-XXXXXX)
server_pid=""
stop_server() {
  if [ -n "$server_pid" ]; then
    kill "$server_pid" 2>/dev/null
    wait "$server_pid" 2>/dev/null
  fi
  server_pid=""
}
trap 'stop_server; rm -rf "$work"' EXIT
cp -r "$sample" "$work/promo"

start_server() {
  : >"$work/server.out"
  "$server" --host 127.0.0.1 --port 0 --db "$work/levels.db" --app-secret test-secret \
    --moderator-key test-key --promo-dir "$work/promo" >"$work/server.out" 2>>"$work/server.log" &
  server_pid=$!
  for _ in $(seq 100); do
    port=$(sed -n 's/.*listening on 127.0.0.1:\([0-9]*\).*/\1/p' "$work/server.out")
    [ -n "$port" ] && return 0
    sleep 0.05
  done
  echo "the promotion host did not start"
  exit 1
}

# run NAME DATA_DIR SCRIPT: the game with that data folder, pointed at the host.
run() {
  local name=$1 data=$2 script=$3 out
  if ! out=$(XDG_CACHE_HOME="$data-cache" VORBEL_CROSS_URL="http://127.0.0.1:$port/promo/config" "$vorbel" --data-dir "$data" \
        drive "$drive/$script" 2>&1); then
    printf '%s\n' "$out" | grep -v '^\[info\]' | tail -15
    echo "FAILED: $name"
    exit 1
  fi
  printf '%s\n' "$out" >"$work/$name.log"
}

cached_pictures() { find "$1" -maxdepth 1 -regextype posix-extended -regex '.*/[0-9a-f]{32}' | wc -l; }

start_server
data="$work/data"
run "open: the banner shows" "$data" promo-banner-shown.drive
[ "$(cached_pictures "$data-cache/vorbel")" -eq 4 ] || { echo "expected 4 cached pictures"; exit 1; }
[ "$(cached_pictures "$data")" -eq 0 ] || { echo "pictures were kept in the data folder"; exit 1; }
grep -q "Cross Prom UI Showed:" "$work/open: the banner shows.log" || { echo "no banner shown"; exit 1; }
run "open again: pictures come from the cache" "$data" promo-banner-shown.drive
grep -q "Cross Prom Cached:" "$work/open again: pictures come from the cache.log" ||
  { echo "the second run downloaded again"; exit 1; }

sed -i 's/"open": true/"open": false/' "$work/promo/config.json"
run "closed: hidden in this run" "$data" promo-banner-hidden.drive
stop_server
run "closed, host gone: hidden in the next run too" "$data" promo-banner-hidden.drive

start_server
for f in "$work"/promo/images/*.gif; do head -c 300 "$f" >"$f.cut" && mv "$f.cut" "$f"; done
sed -i 's/"open": false/"open": true/' "$work/promo/config.json"
run "damaged pictures: hidden" "$work/damaged" promo-banner-hidden.drive
grep -q "Cross Prom: picture refused:" "$work/damaged pictures: hidden.log" || { echo "no refusal logged"; exit 1; }
[ "$(cached_pictures "$work/damaged-cache/vorbel")" -eq 0 ] || { echo "a damaged picture was cached"; exit 1; }

printf 'not json {' >"$work/promo/config.json"
run "broken configuration: hidden" "$work/broken" promo-banner-hidden.drive
rm "$work/promo/config.json"
run "missing configuration: hidden" "$work/missing" promo-banner-hidden.drive
echo "promotion banner: every case held"
