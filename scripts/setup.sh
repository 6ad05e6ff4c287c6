#!/usr/bin/env bash
# Installs the Debian packages the project builds and tests with. Idempotent and
# quiet when everything is already there.
set -euo pipefail

PACKAGES=(
  cmake g++ pkg-config ninja-build
  libbox2d-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-gfx-dev
  nlohmann-json3-dev libsqlite3-dev libmd-dev libssl-dev libcurl4-openssl-dev libcpp-httplib-dev
  libgif-dev libseccomp-dev libpng-dev
  fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth wrk curl python3 sqlite3
  postgresql libpq-dev nginx
  clang libclang-rt-14-dev
  appstream desktop-file-utils help2man
  emscripten dpkg-dev tcl brotli fonttools chromium
)

# The browser tests' npm packages, as the lock file names them.
web_tests_npm() {
  local dir
  dir="$(dirname "$0")/../web/tests"
  if [ ! -d "$dir/node_modules/puppeteer-core" ] || [ "$dir/package-lock.json" -nt "$dir/node_modules" ]; then
    echo "setup: installing the browser tests' npm packages"
    (cd "$dir" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
    touch "$dir/node_modules"
  fi
}

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  web_tests_npm
  exit 0
fi

echo "setup: installing ${missing[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
# A fresh machine's package lists may be empty; refresh once before installing.
$SUDO apt-get update -qq >/dev/null
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
web_tests_npm
echo "setup: done"
