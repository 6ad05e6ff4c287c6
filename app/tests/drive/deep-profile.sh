#!/usr/bin/env bash
# A stored profile with a member nested 100,000 deep: the game plays with the rest of it,
# and the script's profile lines read and print it without running out of stack.
#   deep-profile.sh VORBEL
set -u
vorbel=$1
data=$(mktemp -d /tmp/vorbel-deep-profile-XXXXXX)
trap 'rm -rf "$data"' EXIT
python3 - "$data/storage.db" <<'PY'
import sqlite3, sys
deep = "[" * 100000 + "]" * 100000
db = sqlite3.connect(sys.argv[1])
db.execute("CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, text_value TEXT, int_value INTEGER)")
db.execute("INSERT INTO kv VALUES ('vorbel_player_key', ?, NULL)",
           ('{"level":5,"diamonds":300,"junk":' + deep + '}',))
db.commit()
PY
out=$(printf 'profile-set /diamonds 310\nframes 2\nexpect-profile /level == 5\nprint-profile\n' |
      "$vorbel" --data-dir "$data" drive - 2>&1)
code=$?
if [ "$code" -ne 0 ] || ! grep -q '"diamonds":310' <<<"$out" || ! grep -q '"level":5' <<<"$out"; then
  grep -v '^\[info\]' <<<"$out" | cut -c1-300 | tail -15
  echo "FAILED: exit $code; expected exit 0 and the profile printed with level 5 and 310 diamonds"
  exit 1
fi
echo "the deep profile was read, edited and printed"
