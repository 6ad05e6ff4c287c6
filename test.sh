#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test through CTest.
#   VORBEL_SANITIZE=1 ./test.sh   builds into build-asan with AddressSanitizer and UBSan
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh

BUILD_DIR=build
EXTRA=()
if [ "${VORBEL_SANITIZE:-0}" = "1" ]; then
  BUILD_DIR=build-asan
  EXTRA+=(-DVORBEL_SANITIZE=ON)
  # Any sanitizer report fails the test it happens in.
  export ASAN_OPTIONS=${ASAN_OPTIONS:-halt_on_error=1}
  export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
fi
JOBS=$(nproc)
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${EXTRA[@]}" >/dev/null
cmake --build "$BUILD_DIR" -j "$JOBS"
# The web build, which the browser tests load (its libraries are built once).
scripts/web/build.sh --jobs "$(( JOBS < 6 ? JOBS : 6 ))" --native "$BUILD_DIR"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$JOBS" --timeout 600
