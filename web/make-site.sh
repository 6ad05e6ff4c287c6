#!/usr/bin/env bash
# Assembles the site that `vorbel-server --web-dir` serves:
#   make-site.sh PROGRAM-DIR PAGE-DIR ICON-DIR SITE-DIR
# The program (vorbel.js, .wasm, .data), the page's script and the icons get their content
# hash in their name (NAME.HASH.EXT, cached for good); the page, the manifest and the
# service worker keep theirs (cached briefly) and name the others. Text, wasm and data also
# go as .gz and .br beside the original.
set -euo pipefail
program="$1" page="$2" icons="$3" site="$4"
rm -rf "$site.new"
mkdir -p "$site.new"

hashed() {  # hashed SOURCE NAME EXT: copies SOURCE as NAME.HASH.EXT, prints that name
  local hash
  hash=$(sha256sum "$1" | cut -c1-16)
  cp "$1" "$site.new/$2.$hash.$3"
  echo "$2.$hash.$3"
}

js=$(hashed "$program/vorbel.js" vorbel js)
wasm=$(hashed "$program/vorbel.wasm" vorbel wasm)
data=$(hashed "$program/vorbel.data" vorbel data)
page_js=$(hashed "$page/vorbel-page.js" vorbel-page js)
icon192=$(hashed "$icons/192x192/apps/vorbel.png" icon-192 png)
icon512=$(hashed "$icons/512x512/apps/vorbel.png" icon-512 png)

files="{\"vorbel.js\":\"$js\",\"vorbel.wasm\":\"$wasm\",\"vorbel.data\":\"$data\"}"
sed -e "s|@FILES@|$files|" -e "s|@PAGE_JS@|$page_js|" -e "s|@ICON_192@|$icon192|g" \
  "$page/index.html" >"$site.new/index.html"
sed -e "s|@ICON_192@|$icon192|" -e "s|@ICON_512@|$icon512|" \
  "$page/manifest.webmanifest" >"$site.new/manifest.webmanifest"
list="['./', './manifest.webmanifest', './$page_js', './$js', './$wasm', './$data', './$icon192', './$icon512']"
version=$(echo "$list" | sha256sum | cut -c1-16)
sed -e "s|@FILE_LIST@|$list|" -e "s|@VERSION@|$version|" "$page/sw.js" >"$site.new/sw.js"

for f in "$site.new"/*; do
  case "$f" in
    *.js | *.wasm | *.data | *.html | *.webmanifest)
      gzip -9 -n -k "$f"
      brotli -q 11 -k "$f"
      ;;
  esac
done

rm -rf "$site"
mv "$site.new" "$site"
