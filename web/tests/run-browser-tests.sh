#!/usr/bin/env bash
# Runs browser-test.js: the web build's site in headless Chromium against vorbel-server.
#   run-browser-tests.sh VORBEL_SERVER SITE_DIR DRIVE_DIR SHOT_DIR
set -u
here=$(cd "$(dirname "$0")" && pwd)
[ -f "$2/index.html" ] || { echo "no web build in $2: run scripts/web/build.sh (./test.sh does)"; exit 1; }
[ -d "$here/node_modules/puppeteer-core" ] || { echo "puppeteer-core is missing: run scripts/setup.sh"; exit 1; }
command -v chromium >/dev/null || [ -n "${VORBEL_CHROMIUM:-}" ] || { echo "chromium is missing: run scripts/setup.sh"; exit 1; }
exec node "$here/browser-test.js" "$@"
