#!/usr/bin/env bash
# Builds the libraries of the web build from Debian's source packages with Debian's
# emscripten, into build-web/deps (headers, static libraries, pkg-config and CMake files).
# Only what is missing is built: each library leaves a stamp naming its source version and
# its recipe.
#   scripts/web/build-deps.sh [--jobs N]
# The sources come through a private apt state under build-web/deps/apt, made from the
# machine's own Debian source list, so the system's apt state is left as it is.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
JOBS=$(( $(nproc) < 6 ? $(nproc) : 6 ))
[ "${1:-}" = "--jobs" ] && JOBS="$2"
# Libraries build two or more at a time; each takes a share of the jobs.
LIB_JOBS=$(( JOBS > 2 ? JOBS / 2 : 1 ))

DEPS="${VORBEL_WEB_DEPS:-$ROOT/build-web/deps}"
PREFIX="$DEPS/prefix"
SRC="$DEPS/src"
WORK="$DEPS/work"
STAMPS="$DEPS/stamps"
LOGS="$DEPS/logs"
APT_STATE="$DEPS/apt"
mkdir -p "$PREFIX/lib/pkgconfig" "$PREFIX/include" "$SRC" "$WORK" "$STAMPS" "$LOGS"

# emcc's link step needs Debian's node modules; the build must not reach for "ports".
export NODE_PATH=/usr/share/nodejs
export EM_FROZEN_CACHE=1
unset CMAKE_C_COMPILER_LAUNCHER CMAKE_CXX_COMPILER_LAUNCHER
OPT="-O2"
EMCMAKE_ARGS=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX"
  -DCMAKE_FIND_ROOT_PATH="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX"
  -DCMAKE_C_FLAGS_RELEASE="$OPT" -DCMAKE_CXX_FLAGS_RELEASE="$OPT"
  -DBUILD_SHARED_LIBS=OFF)

apt_opts() {
  echo -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$APT_STATE/sources.list.d" \
    -o Dir::State::Lists="$APT_STATE/lists" -o Dir::Cache="$APT_STATE/cache" \
    -o Debug::NoLocking=1
}

apt_ready() {
  [ -n "$(ls "$APT_STATE"/lists/*Sources* 2>/dev/null)" ] && return 0
  mkdir -p "$APT_STATE/sources.list.d" "$APT_STATE/lists/partial" "$APT_STATE/cache/archives/partial"
  local list=/etc/apt/sources.list.d/debian.sources
  [ -f "$list" ] || { echo "build-deps: $list is missing: no Debian archive to take sources from" >&2; exit 1; }
  # The same archives and keys as the machine's binary packages, as source entries.
  sed -e 's/^Types:.*/Types: deb-src/' "$list" >"$APT_STATE/sources.list.d/debian-src.sources"
  # shellcheck disable=SC2046
  apt-get -qq $(apt_opts) update >"$LOGS/apt-update.log" 2>&1 ||
    { cat "$LOGS/apt-update.log" >&2; exit 1; }
}

# The version of the source package the archive has now.
source_version() {
  local version
  # shellcheck disable=SC2046
  version=$(apt-cache $(apt_opts) showsrc "$1" 2>/dev/null | awk '/^Version:/ {print $2; exit}')
  [ -n "$version" ] || { echo "build-deps: no source package $1" >&2; exit 1; }
  echo "$version"
}

# Unpacks the source package into $SRC/<name>-<version> (once) and prints that folder.
fetch() {
  local pkg="$1" name="$2" version="$3" dir
  dir="$SRC/$name-$version"
  if [ ! -f "$dir/.unpacked" ]; then
    rm -rf "$dir" "$SRC/dl-$name"
    mkdir -p "$SRC/dl-$name"
    # shellcheck disable=SC2046
    (cd "$SRC/dl-$name" && apt-get -qq $(apt_opts) source --download-only "$pkg=$version" >/dev/null 2>&1 &&
      dpkg-source -q --no-check -x ./*.dsc "$dir" >/dev/null) ||
      { echo "build-deps: cannot fetch $pkg $version" >&2; exit 1; }
    rm -rf "$SRC/dl-$name"
    touch "$dir/.unpacked"
  fi
  echo "$dir"
}

cmake_lib() {  # cmake_lib NAME SOURCE-DIR ARGS...
  local name="$1" src="$2"
  shift 2
  rm -rf "$WORK/$name"
  emcmake cmake -S "$src" -B "$WORK/$name" "${EMCMAKE_ARGS[@]}" "$@"
  cmake --build "$WORK/$name" -j "$LIB_JOBS"
  cmake --install "$WORK/$name"
}

build_sdl2() {
  # The game opens video and audio only: the other subsystems stay out.
  cmake_lib sdl2 "$1" -DSDL_STATIC=ON -DSDL_SHARED=OFF -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON \
    -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF
}
build_freetype() {
  cmake_lib freetype "$1" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_HARFBUZZ=ON
}
build_sdl2_image() {
  cmake_lib sdl2_image "$1" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_SAMPLES=OFF \
    -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF \
    -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_BMP=ON -DSDL2IMAGE_GIF=ON \
    -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF \
    -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
}
build_sdl2_ttf() {
  cmake_lib sdl2_ttf "$1" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
}
build_sdl2_mixer() {
  cmake_lib sdl2_mixer "$1" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_WAVE=ON
}
build_box2d() {
  cmake_lib box2d "$1" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
}
# SDL2_gfx has only autotools; its four sources compile as they are.
build_sdl2_gfx() {
  local src="$1" out="$WORK/sdl2_gfx" f
  rm -rf "$out" && mkdir -p "$out" "$PREFIX/include/SDL2"
  for f in SDL2_framerate SDL2_gfxPrimitives SDL2_imageFilter SDL2_rotozoom; do
    emcc $OPT -I"$PREFIX/include/SDL2" -c "$src/$f.c" -o "$out/$f.o"
  done
  emar rcs "$PREFIX/lib/libSDL2_gfx.a" "$out"/*.o
  cp "$src"/SDL2_framerate.h "$src"/SDL2_gfxPrimitives.h "$src"/SDL2_imageFilter.h "$src"/SDL2_rotozoom.h \
    "$PREFIX/include/SDL2/"
}
# The amalgamation is made by a native configure (it needs tclsh), then compiled once.
build_sqlite() {
  local src="$1" out="$WORK/sqlite"
  rm -rf "$out" && mkdir -p "$out"
  (cd "$out" && "$src/configure" --disable-tcl --disable-readline >/dev/null && make -j "$LIB_JOBS" sqlite3.c >/dev/null)
  emcc $OPT -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_OMIT_DEPRECATED \
    -DSQLITE_DEFAULT_MEMSTATUS=0 -c "$out/sqlite3.c" -o "$out/sqlite3.o"
  emar rcs "$PREFIX/lib/libsqlite3.a" "$out/sqlite3.o"
  cp "$out/sqlite3.h" "$out/sqlite3ext.h" "$PREFIX/include/"
}
# giflib has a plain Makefile; its library's sources compile as they are.
build_giflib() {
  local src="$1" out="$WORK/giflib" f
  rm -rf "$out" && mkdir -p "$out"
  for f in dgif_lib egif_lib gifalloc gif_err gif_hash openbsd-reallocarray; do
    emcc $OPT -c "$src/$f.c" -o "$out/$f.o"
  done
  emar rcs "$PREFIX/lib/libgif.a" "$out"/*.o
  cp "$src/gif_lib.h" "$PREFIX/include/"
}
build_libmd() {
  local src="$1" out="$WORK/libmd"
  rm -rf "$out" && mkdir -p "$out"
  (cd "$out" && emconfigure "$src/configure" --host=wasm32-unknown-none --prefix="$PREFIX" --disable-shared --enable-static \
    CFLAGS="$OPT" >/dev/null && emmake make -j "$LIB_JOBS" >/dev/null && emmake make install >/dev/null)
}

# What a library's stamp holds: its source version and a digest of how it is built, so a
# changed recipe (flags, options) builds it again.
stamp_of() {  # stamp_of NAME VERSION
  echo "$1-$2 $( (declare -f "build_$1"; declare -f cmake_lib; echo "$OPT") | sha256sum | cut -c1-16)"
}

build_one() {  # build_one PACKAGE NAME: fetches and builds unless its stamp is this one
  local pkg="$1" name="$2" version dir
  version=$(source_version "$pkg")
  if [ "$(cat "$STAMPS/$name" 2>/dev/null)" = "$(stamp_of "$name" "$version")" ]; then return 0; fi
  dir=$(fetch "$pkg" "$name" "$version")
  local start=$SECONDS
  if ! "build_$name" "$dir" >"$LOGS/$name.log" 2>&1; then
    echo "build-deps: $name failed; the last lines of $LOGS/$name.log:" >&2
    tail -30 "$LOGS/$name.log" >&2
    return 1
  fi
  stamp_of "$name" "$version" >"$STAMPS/$name"
  # The sources and the build folder are not needed again (a new version is fetched anew).
  rm -rf "$dir" "$WORK/$name"
  echo "build-deps: $name built in $((SECONDS - start)) s"
}

command -v emcc >/dev/null || { echo "build-deps: emcc is missing: run scripts/setup.sh" >&2; exit 1; }
apt_ready

# Source package name:library name. SDL2 and the libraries that need nothing else first,
# side by side; then those built on them.
run_group() {
  local pids=() entry failed=0
  for entry in "$@"; do
    build_one "${entry%%:*}" "${entry#*:}" &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
  return $failed
}
run_group libsdl2:sdl2 freetype:freetype box2d:box2d sqlite3:sqlite libmd:libmd giflib:giflib
run_group libsdl2-image:sdl2_image libsdl2-ttf:sdl2_ttf libsdl2-mixer:sdl2_mixer libsdl2-gfx:sdl2_gfx
