#!/usr/bin/env bash
# The game in the browser: headless Chromium against vorbel-server --web-dir, unthrottled
# and with the CPU 4x slower (a phone-class CPU): navigation to the first game frame on a
# cold cache, next to the page's own load (its floor), and the p95 of the frames' work
# during a flight on level 30 and its win, next to the idle frames before the shot; the
# desktop build's start to first frame and frame of level 30 stand beside them. The
# first load's compressed size is reported against its 4 MB. Run by scripts/bench.sh.
set -uo pipefail
cd "$(dirname "$0")/../.."
source scripts/bench-lib.sh
build=${VORBEL_BENCH_BUILD:-build-bench}
site=build-web/game/site
status=0
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
note="load $(cut -d' ' -f1 /proc/loadavg) on $(nproc) cores"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

scripts/web/build.sh --native "$build" >/dev/null || { echo "web: the web build failed" >&2; exit 1; }

# What a first visit transfers with brotli: the page, its script, the program and its data.
first_load=$(cd "$site" && for f in index.html vorbel-page.*.js vorbel.*.js vorbel.*.wasm vorbel.*.data; do
  [ -f "$f.br" ] && stat -c %s "$f.br" || stat -c %s "$f"; done | awk '{ s += $1 } END { printf "%.2f", s / 1048576 }')
gz_load=$(cd "$site" && for f in index.html vorbel-page.*.js vorbel.*.js vorbel.*.wasm vorbel.*.data; do
  stat -c %s "$f.gz"; done | awk '{ s += $1 } END { printf "%.2f", s / 1048576 }')
bench_report "web: first load, brotli" "$first_load" "MB" "<=" 4 "gzip $gz_load MB" || status=1

# The desktop build's figures for the same things.
desktop_first=""
if command -v xvfb-run >/dev/null; then
  desktop_first=$(env -u SDL_VIDEODRIVER timeout 60 xvfb-run -a "$build/app/vorbel" --data-dir "$data" --timing --frames 3 \
    2>/dev/null | sed -n 's/^first frame presented after \([0-9.]*\) ms/\1/p')
fi
desktop_frame=$("$build/app/vorbel" --data-dir "$data" screenshot --scene Vorbel_GameScene --level 30 --frames 120 --timing \
  --out "$data/frame.png" 2>/dev/null | sed -n 's/.*, then \([0-9.]*\) ms a frame.*/\1/p')

# The winning drag of level 30 from the solver (its y points up, the screen's down).
drag=$("$build/app/vorbel" --data-dir "$data" solve --level 30 --quick 2>/dev/null |
  python3 -c 'import json, sys; d = json.loads(sys.stdin.readline())["drag"]; print(d[0], -d[1])')
[ -n "$drag" ] || { echo "web: no drag for level 30" >&2; exit 1; }

# shellcheck disable=SC2086
lines=$(timeout 600 node web/tests/bench.js "$build/server/vorbel-server" "$site" $drag) || {
  echo "web: the browser benchmark failed" >&2
  exit 1
}
field() { printf '%s\n' "$lines" | python3 -c '
import json, sys
rate, key = int(sys.argv[1]), sys.argv[2]
for line in sys.stdin:
    d = json.loads(line)
    if d["rate"] == rate:
        print("%.1f" % d[key] if isinstance(d[key], (int, float)) and not isinstance(d[key], bool) else d[key])' "$1" "$2"; }
# The page's own requests; the worker's fetch of the page itself (index.html, about 1 KB
# with brotli) is not among them.
bench_report "web: repeat visit transfers" "$(field 1 repeatVisitKB)" "KB" "<" 50 \
  "page requests only; the page itself $(stat -c %s "$site/index.html.br") bytes more" || status=1
for rate in 1 4; do
  label=$([ "$rate" = 1 ] && echo "unthrottled" || echo "CPU 4x slower")
  bench_report "web: navigation to first game frame, $label" "$(field $rate navigationMs)" "ms" "<=" 3000 \
    "page alone $(field $rate pageLoadMs) ms; desktop start to first frame ${desktop_first:-?} ms; $note" || status=1
  bench_report "web: frame work p95, level 30 flight, $label" "$(field $rate flightWorkP95)" "ms" "<=" 16.7 \
    "won: $(field $rate won); idle before the shot $(field $rate idleWorkP95) ms; frame interval p95 $(field $rate flightIntervalP95) ms (software GL); desktop software frame ${desktop_frame:-?} ms; $note" ||
    status=1
done
exit $status
