#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (into build-fuzz) and runs each one,
# all at once, on a copy of its corpus from the repository. New inputs stay in
# build-fuzz/corpus/NAME; a crash leaves its input in build-fuzz/findings/.
#   scripts/fuzz.sh [RUNS] [TARGET...]   RUNS inputs per target (default 1000000)
# Add an input worth keeping to the target's corpus folder in the repository:
# ./test.sh replays every corpus as an ordinary test.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-1000000}
[ $# -gt 0 ] && shift
declare -A corpus=(
  [level_content_fuzzer]=game/level/fuzz/corpus
  [profile_fuzzer]=game/data/fuzz/corpus/profile
  [config_table_fuzzer]=game/data/fuzz/corpus/config
  [template_fuzzer]=engine/scene/fuzz/corpus
  [server_request_fuzzer]=server/fuzz/corpus
)
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=("${!corpus[@]}")
command -v clang++ >/dev/null || { echo "fuzz: clang++ is not installed (scripts/setup.sh)" >&2; exit 1; }

build=build-fuzz
if [ ! -f "$build/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORBEL_FUZZ=ON >/dev/null
fi
cmake --build "$build" -j "${VORBEL_FUZZ_JOBS:-5}" --target "${targets[@]}"

mkdir -p "$build/findings"
pids=()
for t in "${targets[@]}"; do
  mkdir -p "$build/corpus/$t"
  bin=$(find "$build" -name "$t" -type f -perm -u+x | head -1)
  "$bin" -runs="$runs" -print_final_stats=1 -artifact_prefix="$build/findings/$t-" \
    "$build/corpus/$t" "${corpus[$t]}" >"$build/$t.log" 2>&1 &
  pids+=($!)
done
status=0
for i in "${!pids[@]}"; do
  t=${targets[$i]}
  if wait "${pids[$i]}"; then
    echo "$t: $(grep -m1 'stat::number_of_executed_units' "$build/$t.log" | awk '{print $2}') inputs, no finding"
  else
    echo "$t: FINDING, see $build/$t.log and $build/findings/" >&2
    status=1
  fi
done
exit $status
