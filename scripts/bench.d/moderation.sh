#!/usr/bin/env bash
# Lobby and uploads: the lobby's grid of 30 live thumbnails scrolled and drawn by the
# software renderer, and the server's replay of one upload's recorded shot (a whole
# vorbel-replay process, as the server runs it): a won try, and a forged shot that wins
# at no moment (every release tried until the frame budget is spent). Run by scripts/bench.sh, which builds
# $VORBEL_BENCH_BUILD first and sources bench-lib.sh.
set -uo pipefail
cd "$(dirname "$0")/../.."
source scripts/bench-lib.sh
build=${VORBEL_BENCH_BUILD:-build-bench}
status=0
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
note="load $(cut -d' ' -f1 /proc/loadavg) on $(nproc) cores"

json=$("$build/game/screens/bench/thumbnail_grid_bench" --benchmark_format=json 2>/dev/null) || {
  echo "moderation: thumbnail_grid_bench failed" >&2
  exit 1
}
fps=$(printf '%s' "$json" | python3 -c '
import json, sys
for b in json.load(sys.stdin)["benchmarks"]:
    if b["name"].startswith("BM_ScrollThumbnailGrid"):
        print(round(b["fps"], 1))')
bench_report "lobby, 30 live thumbnails scrolling, software" "$fps" "fps" ">=" 60 "720x1280, $note" || status=1

# Median wall time of 21 replays of one level content.
replay_ms() {
  for _ in $(seq 1 21); do
    start=$(date +%s%N)
    "$build/server/vorbel-replay" <"$1" >/dev/null 2>&1
    echo $((($(date +%s%N) - start) / 1000))
  done | sort -n | sed -n 11p | awk '{ printf "%.1f", $1 / 1000 }'
}
bench_report "server replay of a won upload" "$(replay_ms server/tests/data/won-try.json)" "ms" "<=" 250 \
  "process start, engine, 134 frames; $note" || status=1
bench_report "server replay of a forged upload" "$(replay_ms server/tests/data/lost-shot.json)" "ms" "<=" 2000 \
  "no release wins: the whole search; $note" || status=1
exit $status
