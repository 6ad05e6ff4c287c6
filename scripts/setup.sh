#!/usr/bin/env bash
# Installs the Debian packages the project builds and tests with. Idempotent and
# quiet when everything is already there.
set -euo pipefail

PACKAGES=(
  cmake g++ pkg-config ninja-build
  libbox2d-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-gfx-dev
  nlohmann-json3-dev libsqlite3-dev libmd-dev libssl-dev libcurl4-openssl-dev libcpp-httplib-dev
  libgif-dev
  fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth wrk curl python3
  postgresql libpq-dev
  clang libclang-rt-14-dev
  appstream desktop-file-utils
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
# A fresh machine's package lists may be empty; refresh once before installing.
$SUDO apt-get update -qq >/dev/null
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
echo "setup: done"
