#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (into build-fuzz) and runs each one on
# a copy of its corpus from the repository, at most JOBS at a time. New inputs
# stay in build-fuzz/corpus/NAME; a crash leaves its input in build-fuzz/findings/.
#   scripts/fuzz.sh [--seconds S | --runs N] [--jobs J] [TARGET...]
#     --seconds S  run each target for S seconds
#     --runs N     run each target for N inputs (default 1000000; a bare number
#                  as the first argument means the same)
#     --jobs J     targets run at once (default: all of them)
# Add an input worth keeping to the target's corpus folder in the repository:
# ./test.sh replays every corpus as an ordinary test.
set -euo pipefail
cd "$(dirname "$0")/.."
usage() { sed -n '5,9p' "$0" | sed 's/^# \{0,3\}//' >&2; exit 2; }
limit=(-runs=1000000)
jobs=0
targets=()
while [ $# -gt 0 ]; do
  case $1 in
    --seconds) [[ ${2:-} =~ ^[0-9]+$ ]] || usage; limit=(-max_total_time="$2"); shift 2 ;;
    --runs) [[ ${2:-} =~ ^[0-9]+$ ]] || usage; limit=(-runs="$2"); shift 2 ;;
    --jobs) [[ ${2:-} =~ ^[1-9][0-9]*$ ]] || usage; jobs=$2; shift 2 ;;
    -h|--help) usage ;;
    -*) usage ;;
    *) if [[ $1 =~ ^[0-9]+$ ]] && [ ${#targets[@]} -eq 0 ]; then limit=(-runs="$1"); else targets+=("$1"); fi; shift ;;
  esac
done
declare -A corpus=(
  [level_content_fuzzer]=game/level/fuzz/corpus
  [profile_fuzzer]=game/data/fuzz/corpus/profile
  [config_table_fuzzer]=game/data/fuzz/corpus/config
  [template_fuzzer]=engine/scene/fuzz/corpus
  [server_request_fuzzer]=server/fuzz/corpus
  [picture_fuzzer]=engine/render/fuzz/corpus
)
[ ${#targets[@]} -eq 0 ] && targets=("${!corpus[@]}")
for t in "${targets[@]}"; do [ -n "${corpus[$t]:-}" ] || { echo "fuzz: no target $t" >&2; exit 2; }; done
[ "$jobs" -eq 0 ] && jobs=${#targets[@]}
command -v clang++ >/dev/null || { echo "fuzz: clang++ is not installed (scripts/setup.sh)" >&2; exit 1; }

build=build-fuzz
if [ ! -f "$build/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORBEL_FUZZ=ON >/dev/null
fi
cmake --build "$build" -j "${VORBEL_FUZZ_JOBS:-5}" --target "${targets[@]}"

mkdir -p "$build/findings"
# Any sanitizer report is a finding: stop at the first one.
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
export ASAN_OPTIONS=${ASAN_OPTIONS:-halt_on_error=1}
status=0
report() {  # target, exit status of its run
  local log="$build/$1.log"
  if [ "$2" -eq 0 ]; then
    echo "$1: $(grep -m1 'stat::number_of_executed_units' "$log" | awk '{print $2}') inputs" \
      "in $(grep -m1 'Done [0-9]* runs in' "$log" | sed 's/.* in \([0-9]*\) second.*/\1/') s," \
      "$(find "$build/corpus/$1" -type f | wc -l) new corpus files, no finding"
  else
    echo "$1: FINDING, see $log and $build/findings/" >&2
    status=1
  fi
}
declare -A running=()
for t in "${targets[@]}"; do
  while [ ${#running[@]} -ge "$jobs" ]; do
    rc=0
    wait -n -p done_pid "${running[@]}" || rc=$?
    for n in "${!running[@]}"; do
      if [ "${running[$n]}" = "$done_pid" ]; then report "$n" "$rc"; unset "running[$n]"; fi
    done
  done
  mkdir -p "$build/corpus/$t"
  bin=$(find "$build" -name "$t" -type f -perm -u+x | head -1)
  "$bin" "${limit[@]}" -print_final_stats=1 -artifact_prefix="$build/findings/$t-" \
    "$build/corpus/$t" "${corpus[$t]}" >"$build/$t.log" 2>&1 &
  running[$t]=$!
done
for n in "${!running[@]}"; do
  rc=0
  wait "${running[$n]}" || rc=$?
  report "$n" "$rc"
done
exit $status
