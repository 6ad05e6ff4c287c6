#!/usr/bin/env bash
# Installs what is missing, builds, starts the local level service when none is
# running, and starts the game. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"
# --web [--host HOST]: the game in the browser, served without a window.
[ "${1:-}" = "--web" ] && scripts/web/build.sh
exec ./scripts/start-game.sh "$@"
