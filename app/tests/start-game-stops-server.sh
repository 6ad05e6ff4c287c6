#!/usr/bin/env bash
# scripts/start-game.sh on a free port: the level server it starts is gone once the game
# has ended (here after a few frames in a window of the dummy video driver).
set -u
repo=$1
data=$(mktemp -d /tmp/vorbel-start-test-XXXXXX)
trap 'rm -rf "$data"' EXIT
# Below the ephemeral range (32768 up), where the other tests' servers and clients take
# their ports, and free now: a port taken by another would end the server at once.
port=$((20000 + $$ % 12000))
while (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; do port=$((20000 + (port - 19999) % 12000)); done
out=$(VORBEL_DATA_DIR="$data" VORBEL_SERVER_PORT=$port "$repo/scripts/start-game.sh" --frames 3 2>&1)
code=$?
printf '%s\n' "$out" | grep -v '^\[info\]' | tail -5
[ "$code" -eq 0 ] || { echo "start-game.sh ended with $code"; exit 1; }
grep -q "level server started on 127.0.0.1:$port" <<<"$out" || { echo "no server was started"; exit 1; }
grep -q "level server stopped" <<<"$out" || { echo "the server was not stopped"; exit 1; }
if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
  echo "something still answers on port $port"
  exit 1
fi
