#!/usr/bin/env bash
# The game: the engine's physics step against bare Box2D, software rendering of the real
# screens, start-up to the first frame in a window under Xvfb, and whole headless plays.
# Run by scripts/bench.sh, which builds $VORBEL_BENCH_BUILD first and sources bench-lib.sh.
set -uo pipefail
cd "$(dirname "$0")/../.."
source scripts/bench-lib.sh
build=${VORBEL_BENCH_BUILD:-build-bench}
vorbel=$build/app/vorbel
status=0
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

# Figures from a shared machine: the load average says how many cores others were using.
note="load $(cut -d' ' -f1 /proc/loadavg) on $(nproc) cores"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

# One value of a Google Benchmark run's JSON: the benchmark's name, then the field.
bench_value() {
  python3 -c '
import json, sys
name, field = sys.argv[1], sys.argv[2]
for b in json.load(sys.stdin)["benchmarks"]:
    if b["name"] == name:
        print(b[field])' "$1" "$2"
}

# Physics: engine frame over a bare Box2D copy of the same world (both with Box2D's own
# profiling timers, which cost them alike).
json=$("$build/engine/physics/bench/physics_ratio_bench" --benchmark_format=json --benchmark_min_time=1 2>/dev/null) || {
  echo "game: physics_ratio_bench failed" >&2
  exit 1
}
for bodies in 10 50 200 1000; do
  name="BM_EngineOverBareBox2D/$bodies"
  ratio=$(printf '%s' "$json" | bench_value "$name" ratio | awk '{ printf "%.2f", $1 }')
  detail=$(printf '%s' "$json" | python3 -c '
import json, sys
for b in json.load(sys.stdin)["benchmarks"]:
    if b["name"] == sys.argv[1]:
        print("%.2f us against %.2f us" % (b["engine_us"], b["bare_us"]))' "$name")
  bench_report "physics frame over bare Box2D, $bodies bodies" "$ratio" "x" "<=" 1.15 "$detail, $note" || status=1
done

# Rendering at 720 x 1280 with the software renderer: mean of the frames after the first
# (which also makes the textures), as `vorbel screenshot --timing` prints it.
render_ms() {
  "$vorbel" --data-dir "$data" screenshot "$@" --frames 120 --timing --out "$data/frame.png" 2>/dev/null |
    sed -n 's/.*, then \([0-9.]*\) ms a frame.*/\1/p'
}
for level in 1 30 60; do
  bench_report "render play scene, level $level" "$(render_ms --scene Vorbel_GameScene --level "$level")" "ms" "<=" 2 \
    "$note" || status=1
done
bench_report "render level select" "$(render_ms --scene Vorbel_LevelScene)" "ms" "<=" 2 "$note" || status=1
bench_report "render a notice over level 30" \
  "$(render_ms --scene Vorbel_GameScene --level 30 --notice "Bench")" "ms" "<=" 2 "$note" || status=1

# Start-up: from the program's start to the first frame presented in a window under
# Xvfb, the median of five runs.
if command -v xvfb-run >/dev/null; then
  times=()
  for _ in 1 2 3 4 5; do
    t=$(env -u SDL_VIDEODRIVER timeout 60 xvfb-run -a "$vorbel" --data-dir "$data" --timing --frames 3 2>/dev/null |
      sed -n 's/^first frame presented after \([0-9.]*\) ms/\1/p')
    [ -n "$t" ] && times+=("$t")
  done
  median=$(printf '%s\n' "${times[@]}" | sort -n | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)] }')
  bench_report "start to first frame under Xvfb" "$median" "ms" "<=" 200 "median of ${#times[@]}, $note" || status=1
else
  bench_report "start to first frame under Xvfb" "" "ms" "<=" 200 "xvfb-run is missing" || status=1
fi

# Whole headless attempts at level 1 (load, aim, flight, win delay) in one process.
json=$("$build/game/gameplay/tests/gameplay_bench" --benchmark_filter=BM_LevelOneShot --benchmark_format=json \
  --benchmark_min_time=1 2>/dev/null) || {
  echo "game: gameplay_bench failed" >&2
  exit 1
}
plays=$(printf '%s' "$json" | bench_value BM_LevelOneShot real_time | awk '{ if ($1 > 0) printf "%.0f", 1000 / $1 }')
bench_report "headless plays of level 1 per second" "$plays" "plays/s" ">=" 1000 "$note" || status=1
exit $status
