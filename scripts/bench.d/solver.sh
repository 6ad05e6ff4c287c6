#!/usr/bin/env bash
# The level solver: shots per second on one core, scaling over 15 workers, a small level
# solved in parallel, and every built-in level solved. Run by scripts/bench.sh, which
# builds $VORBEL_BENCH_BUILD first and sources bench-lib.sh.
set -uo pipefail
cd "$(dirname "$0")/../.."
source scripts/bench-lib.sh
build=${VORBEL_BENCH_BUILD:-build-bench}
vorbel=$build/app/vorbel
bench=$build/tools/solver/solver_bench
status=0
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

# Figures from a shared machine: the load average says how many cores others were using.
note="load $(cut -d' ' -f1 /proc/loadavg) on $(nproc) cores"

json=$("$bench" --benchmark_format=json --benchmark_min_time=1 2>/dev/null) || {
  echo "solver: $bench failed" >&2
  exit 1
}
for level in 1 30 60; do
  rate=$(printf '%s' "$json" | python3 -c '
import json, sys
level = sys.argv[1]
for b in json.load(sys.stdin)["benchmarks"]:
    if b["name"] == "BM_SolverShots/" + level:
        print(round(b["shots_per_second"]))' "$level")
  bench_report "solver shots/s/core, level $level" "$rate" "shots/s" ">=" 4000 || status=1
done

# The solve's own wall time, as `vorbel solve` reports it ("seconds").
solve_seconds() {
  "$vorbel" solve "$@" | python3 -c '
import json, sys
print(json.loads(sys.stdin.readline())["seconds"])'
}
one=$(solve_seconds --level 7 --threads 1)
many=$(solve_seconds --level 7 --threads 15)
ratio=$(awk -v a="$one" -v b="$many" 'BEGIN { if (b > 0) printf "%.1f", a / b }')
bench_report "solver level 7, 15 workers against 1" "$ratio" "x" ">=" 12 "$one s / $many s, $note" || status=1

bench_report "solver level 30 on 15 workers" "$(solve_seconds --level 30 --threads 15)" "s" "<=" 0.1 "$note" ||
  status=1

# Wall and system seconds: the kernel's share stays small when no shot touches a file and
# the workers are forked once per level.
TIMEFORMAT='%R %S'
times=$({ time "$vorbel" solve --all --threads 15 >/dev/null 2>&1; } 2>&1)
bench_report "solve --all --threads 15" "${times%% *}" "s" "<=" 10 "system ${times##* } s, $note" || status=1
exit $status
