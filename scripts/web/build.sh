#!/usr/bin/env bash
# Builds the game for the browser into build-web: the libraries from Debian's source
# packages (once; scripts/web/build-deps.sh), then the web preset of the tree, whose site
# folder (build-web/game/site) `vorbel-server --web-dir` serves. It needs the desktop
# build's generated art (NATIVE/generated-assets, NATIVE being build unless named).
#   scripts/web/build.sh [--jobs N] [--native DIR]
set -euo pipefail
cd "$(dirname "$0")/../.."
JOBS=$(( $(nproc) < 6 ? $(nproc) : 6 ))
NATIVE=build
while [ $# -gt 0 ]; do
  case "$1" in
    --jobs) JOBS="$2"; shift 2 ;;
    --native) NATIVE="$2"; shift 2 ;;
    *) echo "usage: scripts/web/build.sh [--jobs N] [--native DIR]" >&2; exit 2 ;;
  esac
done
scripts/web/build-deps.sh --jobs "$JOBS"
# emcc is not a compiler the shared compiler cache knows; its link needs Debian's node modules.
unset CMAKE_C_COMPILER_LAUNCHER CMAKE_CXX_COMPILER_LAUNCHER
export NODE_PATH=/usr/share/nodejs
[ -d "$NATIVE/generated-assets" ] || { echo "no desktop build with generated art in $NATIVE" >&2; exit 1; }
cmake --preset web -DVORBEL_NATIVE_BUILD="$(cd "$NATIVE" && pwd)" >/dev/null
cmake --build --preset web -j "$JOBS"
