#!/usr/bin/env bash
# Moderation against a real level service on a free loopback port: two won tries are
# uploaded, the review screens approve one and delete the other, the tools screen sends
# its three requests; then the service is asked what became of them. The pictures of the
# list and the play screen go to SHOTS_DIR (a build folder).
#   review.sh VORBEL VORBEL_SERVER DRIVE_DIR SHOTS_DIR
set -u
vorbel=$1 server=$2 drive=$(cd "$3" && pwd) shots=$4
data=$(mktemp -d /tmp/vorbel-review-XXXXXX)
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  rm -rf "$data"
}
trap cleanup EXIT
fail() {
  echo "$*"
  tail -20 "$data/server.err"
  exit 1
}
secret=review-test-secret key=review-test-moderator-key
"$server" --host 127.0.0.1 --port 0 --db "$data/levels.db" --app-secret "$secret" --moderator-key "$key" \
  >"$data/server.out" 2>"$data/server.err" &
pid=$!
for _ in $(seq 1 100); do
  grep -q listening "$data/server.out" 2>/dev/null && break
  sleep 0.05
done
port=$(sed -n 's/^vorbel-server listening on 127.0.0.1:\([0-9]*\)$/\1/p' "$data/server.out")
[ -n "$port" ] || fail "the level service did not start"
url=http://127.0.0.1:$port
client="python3 $drive/level-service.py $url $secret"
first=$($client upload "$drive/../../../server/tests/data/won-try.json") || fail "upload refused"
second=$($client upload "$drive/../../../server/tests/data/still-balloon.json") || fail "upload refused"

run() {
  (cd "$shots" && VORBEL_SERVER_URL=$url VORBEL_MODERATOR_KEY=$key "$vorbel" --data-dir "$data/game" drive "$@") \
    >"$data/drive.out" 2>&1 ||
    { grep -v '^\[info\]' "$data/drive.out" | tail -20; fail "vorbel drive $*"; }
}
# The layout of the list and of a level under review, in day and dark mode, before any
# decision changes the list.
VORBEL_SERVER_URL=$url VORBEL_MODERATOR_KEY=$key bash "$drive/layout.sh" "$vorbel" "$drive/layout-review.drive" \
  --scene ReviewScene >"$data/layout.out" 2>&1 || { tail -20 "$data/layout.out"; fail "layout-review.drive"; }
run "$drive/review.drive" --scene ReviewScene
$client listed 3 "$first" || fail "the approved level is not listed"
$client listed 3 "$second" 2>/dev/null && fail "the deleted level is listed"
run "$drive/review-tools.drive" --scene ReviewToolsScene
for path in /tools/fix_win_rate /tools/fix_like_rate /tools/cancel_recommend; do
  grep -q "POST $path 200 errno=0" "$data/server.err" || fail "$path did not reach the service with the key"
done
exit 0
