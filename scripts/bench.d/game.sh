#!/usr/bin/env bash
# The game: the engine's physics step against bare Box2D, rendering of the real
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

# Physics: engine frame over a bare Box2D copy of the same world. The headline runs with
# Box2D's profiling timers stubbed out in both, since the timers cost them alike and hide
# the engine's own overhead; the figure with the timers follows for comparison.
physics_ratios() {
  local bench=$1 label=$2 goal=$3 json
  json=$("$build/engine/physics/bench/$bench" --benchmark_format=json --benchmark_min_time=1 2>/dev/null) || {
    echo "game: $bench failed" >&2
    return 1
  }
  local bodies name ratio detail rc=0
  for bodies in 10 50 200 1000; do
    name="BM_EngineOverBareBox2D/$bodies"
    ratio=$(printf '%s' "$json" | bench_value "$name" ratio | awk '{ printf "%.2f", $1 }')
    detail=$(printf '%s' "$json" | python3 -c '
import json, sys
for b in json.load(sys.stdin)["benchmarks"]:
    if b["name"] == sys.argv[1]:
        print("%.2f us against %.2f us" % (b["engine_us"], b["bare_us"]))' "$name")
    bench_report "physics over bare Box2D$label, $bodies bodies" "$ratio" "x" "<=" "$goal" "$detail, $note" || rc=1
  done
  return $rc
}
physics_ratios physics_ratio_bench_no_timers "" 1.20 || status=1
physics_ratios physics_ratio_bench " with its timers" 1.20 || status=1

# Rendering at 720 x 1280: a player's own play, with the help already seen and no daily
# bonus due, the level's hint shot fired after a second, then the win dialog popping in.
# Each kind of frame is reported apart, on the off-screen canvas and on the window's own
# path (a hidden window under the dummy driver, drawn with the renderer the window makes
# and presented).
render_profile() {
  rm -rf "$data/render" && mkdir -p "$data/render"
  # A player past level 1 has seen the help.
  printf 'profile-set /level %s\nprofile-set /lastClaimDailyBonusId 24\nframes 1\n' "$(( $1 < 2 ? 2 : $1 ))" |
    "$vorbel" --data-dir "$data/render" drive - --level "$1" >/dev/null 2>&1
}
render_frames() {  # LEVEL PATH [screenshot flags]: the --timing lines
  local level=$1 path=$2
  shift 2
  "$vorbel" --data-dir "$data/render" screenshot --scene Vorbel_GameScene --level "$level" --path "$path" \
    --frames 420 --timing --out "$data/frame.png" "$@" 2>/dev/null
}
kind_ms() {  # KIND < timing lines: "MEAN P95"
  sed -n "s/^frames $1: \([0-9.]*\) ms a frame, p95 \([0-9.]*\) ms.*/\1 \2/p"
}
for level in 1 30 60; do
  for path in canvas window; do
    render_profile "$level"  # each path wins the level for the first time
    timing=$(render_frames "$level" "$path" --from-hint)
    # The floor of a dialog opening: the same dialog once it has settled, in the same run.
    read -r settled _ <<<"$(printf '%s\n' "$timing" | kind_ms "dialog open")"
    for kind in still "in flight" "dialog opening"; do
      read -r mean p95 <<<"$(printf '%s\n' "$timing" | kind_ms "$kind")"
      floor=""
      [ "$kind" = "dialog opening" ] && floor="settled ${settled:-?} ms, "
      bench_report "render level $level $kind, $path" "${mean:-}" "ms" "<=" 2 "${floor}p95 ${p95:-?} ms, $note" ||
        status=1
    done
  done
done
render_profile 30
for path in canvas window; do
  timing=$(render_frames 30 "$path" --notice Bench)
  read -r mean p95 <<<"$(printf '%s\n' "$timing" | kind_ms "dialog open")"
  bench_report "render a notice over level 30, $path" "${mean:-}" "ms" "<=" 2 "p95 ${p95:-?} ms, $note" ||
    status=1
done
timing=$("$vorbel" --data-dir "$data" screenshot --scene Vorbel_LevelScene --frames 120 --timing \
  --out "$data/frame.png" 2>/dev/null)
bench_report "render level select" "$(printf '%s\n' "$timing" | kind_ms still | cut -d' ' -f1)" "ms" "<=" 2 \
  "$note" || status=1

# Start-up: from exec to the first frame presented in a window under Xvfb, against a bare
# SDL2 program that opens the same window and presents one frame, the median of five
# runs of each, taken in turns.
median() { sort -n | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)] }'; }
proc=scripts/bench-proc.py
if command -v xvfb-run >/dev/null; then
  render_profile 30
  game=() bare=()
  for _ in 1 2 3 4 5; do
    game+=("$(env -u SDL_VIDEODRIVER timeout 60 xvfb-run -a "$proc" first-frame "$vorbel" \
      --data-dir "$data/render" --timing --frames 3 2>/dev/null)")
    bare+=("$(env -u SDL_VIDEODRIVER timeout 60 xvfb-run -a "$proc" first-frame "$build/bench/minimal_window" \
      2>/dev/null)")
  done
  g=$(printf '%s\n' "${game[@]}" | median) b=$(printf '%s\n' "${bare[@]}" | median)
  ratio=$(awk -v g="$g" -v b="$b" 'BEGIN { if (g > 0 && b > 0) printf "%.2f", g / b }')
  bench_report "exec to first frame over bare SDL2" "$ratio" "x" "<=" 1.5 \
    "$g ms against $b ms, medians of 5, $note" || status=1

  # Memory: the peak resident size of the window playing level 30 for five seconds, against
  # the bare window presenting as many frames.
  g=$(env -u SDL_VIDEODRIVER timeout 60 xvfb-run -a "$proc" peak-rss "$vorbel" --data-dir "$data/render" \
    --level 30 --frames 300 2>/dev/null)
  b=$(env -u SDL_VIDEODRIVER timeout 60 xvfb-run -a "$proc" peak-rss "$build/bench/minimal_window" 300 \
    2>/dev/null)
  ratio=$(awk -v g="$g" -v b="$b" 'BEGIN { if (g > 0 && b > 0) printf "%.2f", g / b }')
  bench_report "window memory, level 30, over bare SDL2" "$ratio" "x" "<=" 1.3 \
    "$g MB against $b MB, $note" || status=1
else
  bench_report "exec to first frame over bare SDL2" "" "x" "<=" 1.5 "xvfb-run is missing" || status=1
fi
# The headless game's peak memory in `vorbel drive` at level 30, with a shot: reported.
rss=$(printf 'frames 60\ndrag-from-node StartPlayer 0 95\nseconds 5\n' |
  "$proc" peak-rss "$vorbel" --data-dir "$data/render" drive - --level 30)
printf '%-44s %12s %-8s %s\n' "headless drive peak memory at level 30" "$rss" "MB" "(reported, no goal)"

# Whole headless attempts at level 1 (load, aim, flight, win delay) in one process.
json=$("$build/game/gameplay/tests/gameplay_bench" --benchmark_filter=BM_LevelOneShot --benchmark_format=json \
  --benchmark_min_time=1 2>/dev/null) || {
  echo "game: gameplay_bench failed" >&2
  exit 1
}
plays=$(printf '%s' "$json" | bench_value BM_LevelOneShot real_time | awk '{ if ($1 > 0) printf "%.0f", 1000 / $1 }')
bench_report "headless plays of level 1 per second" "$plays" "plays/s" ">=" 1000 "$note" || status=1
exit $status
