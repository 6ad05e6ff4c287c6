#!/usr/bin/env bash
# Runs every benchmark group in scripts/bench.d (in name order) and prints each figure
# next to its goal, marked "ok" or "short". A benchmark, not a test: CI does not run it.
#   scripts/bench.sh            every group
#   scripts/bench.sh server     only the groups whose file name contains "server"
# Exit status: 0 when every figure met its goal, 1 when one fell short or a group failed.
set -uo pipefail
cd "$(dirname "$0")/.."
export VORBEL_BENCH_BUILD="${VORBEL_BENCH_BUILD:-build-bench}"
source scripts/bench-lib.sh

if [ ! -f "$VORBEL_BENCH_BUILD/build.ninja" ]; then
  ./scripts/setup.sh
  cmake -S . -B "$VORBEL_BENCH_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$VORBEL_BENCH_BUILD" -j "$(nproc)" >/dev/null || { echo "bench: build failed" >&2; exit 1; }

status=0
for group in scripts/bench.d/*.sh; do
  [ -e "$group" ] || continue
  [ $# -gt 0 ] && [[ "$(basename "$group")" != *"$1"* ]] && continue
  echo "== $(basename "$group" .sh)"
  bash "$group" || status=1
done
exit $status
