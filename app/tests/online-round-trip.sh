#!/usr/bin/env bash
# A level all the way round against a real vorbel-server on a free loopback port: built,
# won and uploaded in the editor (device-only sign-in), waiting in my levels, approved on
# the review screens, listed in the lobby with its thumbnail, played and won (the start and
# the win reach the server) and liked once; a social sign-in from the settings; then, with
# the server stopped, the lobby's no-network overlay.
#   online-round-trip.sh VORBEL VORBEL_SERVER DRIVE_DIR SHOT_DIR
set -u
vorbel=$1 server=$2 drive=$3 shots=$4
work=$(mktemp -d /tmp/vorbel-online-XXXXXX)
server_pid=""
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "$*"; exit 1; }

secret=$(sed -n 's/.*"release".*"secret": *"\([^"]*\)".*/\1/p' "$(dirname "$0")/../../assets/Vorbel/Config/ServerConfigs.json")
key="round-trip-$$-$RANDOM"
# Counts show in a kept list only once it ages out: this server keeps none, so that
# the lobby's list shows them at once.
VORBEL_APP_SECRET=$secret VORBEL_MODERATOR_KEY=$key "$server" --host 127.0.0.1 --port 0 --db "$work/levels.db" \
  --list-cache-ms 0 >"$work/server.out" 2>"$work/server.log" &
server_pid=$!
for _ in $(seq 100); do
  grep -q 'listening on' "$work/server.out" 2>/dev/null && break
  sleep 0.1
done
url=http://$(sed -n 's/^vorbel-server listening on //p' "$work/server.out")
[ "$url" != "http://" ] || fail "the server did not start: $(cat "$work/server.log")"

post() {  # PATH BODY [moderator]
  local headers=(-H "Content-Type: application/json")
  [ "${3:-}" = moderator ] && headers+=(-H "X-Moderator-Key: $key")
  curl -s "${headers[@]}" -d "$2" "$url$1"
}
run() {  # DRIVE [ARGS...]
  local script=$1
  shift
  out=$(cd "$shots" && "$vorbel" --data-dir "$work/game" --server "$url" drive "$drive/$script" "$@" 2>&1) ||
    { printf '%s\n' "$out" | grep -v '^\[info\]' | tail -15; fail "$script failed"; }
}

# 1. editor -> upload -> my levels (in review)
run online-upload.drive --scene Vorbel_EditorScene
review=$(post /level/review_list '{"token":""}' moderator)
id=$(python3 -c 'import json,sys; d=json.loads(sys.argv[1])["data"]; print(d[0]["_id"] if len(d)==1 else "")' "$review")
[ -n "$id" ] || fail "the review list does not hold the one upload: $review"
python3 - "$review" <<'PY' || fail "the upload's author is not User_ and the player id: $review"
import json, sys
level = json.loads(sys.argv[1])["data"][0]
sys.exit(0 if level["playerName"] == "User_%d" % level["playerId"] else 1)
PY

# 2. a moderator approves it on the review screens
VORBEL_MODERATOR_KEY=$key run online-review.drive --scene ReviewScene
grep -q "POST /tools/review 200 errno=0" "$work/server.log" || fail "the approval did not reach the server"

# 3. lobby -> Newest -> play and win -> like, unlike, like (one vote) -> back to the lobby
run online-lobby-play.drive --scene Vorbel_EditorLevelScene
listed=$(post /level/list '{"limit":30,"type":3,"excludes":[]}')
python3 - "$listed" "$id" <<'PY' || fail "the server did not count one start, one win and one like: $listed"
import json, sys
level = [l for l in json.loads(sys.argv[1])["data"] if l["_id"] == int(sys.argv[2])][0]
sys.exit(0 if level["challengeCount"] == 1 and level["winCount"] == 1 and level["likeCount"] == 1 else 1)
PY

# The lobby and my levels in day and dark mode, with the approved level listed.
out=$(cd "$shots" && bash "$drive/layout.sh" "$vorbel" "$drive/layout-lobby.drive" --server "$url" --scene Vorbel_EditorLevelScene 2>&1) ||
  { printf '%s\n' "$out" | tail -15; fail "layout-lobby.drive failed"; }

# 4. another player binds a social account from the settings (the host's test identity)
mkdir -p "$work/social"
printf '{"testIdentity":{"id":"fb-7","token":"social-token-7","email":"ada@example.org","name":"Ada Lovelace"}}\n' \
  >"$work/social/host-settings.json"
out=$(cd "$shots" && "$vorbel" --data-dir "$work/social" --server "$url" drive "$drive/online-bind.drive" --scene Vorbel_GameScene 2>&1) ||
  { printf '%s\n' "$out" | grep -v '^\[info\]' | tail -15; fail "online-bind.drive failed"; }

# 5. the service stops: the lobby says so and the game goes on
kill "$server_pid" && wait "$server_pid" 2>/dev/null
server_pid=""
run online-offline.drive --scene Vorbel_EditorLevelScene
echo "round trip of level $id passed"
