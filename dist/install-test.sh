#!/usr/bin/env bash
# Installs the build into a temporary prefix and runs the installed program headless from
# there: it must report its version, play a level and draw a picture with the installed
# assets alone, and fail once an installed level is taken away (so it never reads the
# build tree's copy); no build folder is named in an installed program.
#   install-test.sh CMAKE BUILD_DIR APP_ID VERSION GENERATED_ASSETS SOURCE_ASSETS
set -euo pipefail
cmake_bin=$1 build=$2 app_id=$3 version=$4 generated=$5 sources=$6
work=$(mktemp -d /tmp/vorbel-install-XXXXXX)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
export VORBEL_DATA_DIR=$work/data
unset VORBEL_ASSETS

fail() { echo "install test: $*" >&2; exit 1; }

"$cmake_bin" --install "$build" --prefix "$prefix" > "$work/install.log" || fail "cmake --install failed"

for f in bin/vorbel bin/vorbel-server share/applications/$app_id.desktop share/metainfo/$app_id.metainfo.xml \
         share/icons/hicolor/48x48/apps/$app_id.png share/icons/hicolor/512x512/apps/$app_id.png \
         share/vorbel/assets/Vorbel/UI.png share/vorbel/assets/Vorbel/Prefabs/SettingView.json \
         share/vorbel/assets/Vorbel/Sounds/button.wav "share/vorbel/assets/Vorbel/Prefabs/Levels/Level 1.json" \
         share/vorbel/assets/icons/hicolor/64x64/apps/vorbel.png share/man/man1/vorbel.1 \
         share/man/man1/vorbel-server.1 share/doc/Vorbel/LICENSE; do
  [ -e "$prefix/$f" ] || fail "missing $f"
done
grep -q '^\.TH VORBEL ' "$prefix/share/man/man1/vorbel.1" || fail "vorbel.1 is no manual page"
grep -q 'drive' "$prefix/share/man/man1/vorbel.1" || fail "vorbel.1 does not list the commands"
grep -q '\-\\-port' "$prefix/share/man/man1/vorbel-server.1" || fail "vorbel-server.1 does not list the options"
grep -q '<screenshot type="default">' "$prefix/share/metainfo/$app_id.metainfo.xml" || fail "metainfo has no screenshot"
for program in bin/vorbel bin/vorbel-server libexec/vorbel/vorbel-replay; do
  [ -x "$prefix/$program" ] || fail "missing $program"
  # (The debug information names the folder it was compiled in; the asset folders are named nowhere.)
  for folder in "$generated" "$sources"; do
    if grep -qaF "$folder" "$prefix/$program"; then fail "$program names the build's asset folder $folder"; fi
  done
done
grep -q "release version=\"$version\"" "$prefix/share/metainfo/$app_id.metainfo.xml" || fail "metainfo has no release $version"
unit=$prefix/lib/systemd/system/vorbel-server.service
[ -x "$prefix/bin/vorbel-backup" ] || fail "missing bin/vorbel-backup"
grep -q '^ExecStart=/.*/bin/vorbel-server ' "$unit" || fail "the unit does not start vorbel-server"
for line in StateDirectory=vorbel DynamicUser=yes ProtectSystem=strict EnvironmentFile=/etc/vorbel/server.env; do
  grep -qx "$line" "$unit" || fail "the unit lacks $line"
done
if command -v systemd-analyze >/dev/null; then
  systemd-analyze verify "$unit" 2>&1 | grep -v "Command .* is not executable\|not found" | grep -q . &&
    fail "systemd-analyze: $(systemd-analyze verify "$unit" 2>&1 | head -3)"
fi

# Moved away from where it was installed, the copy still finds its own assets.
mv "$prefix" "$work/moved"
prefix=$work/moved
vorbel=$prefix/bin/vorbel

[ "$("$vorbel" --version)" = "vorbel $version" ] || fail "--version printed '$("$vorbel" --version)'"

out=$("$vorbel" play --headless --level 1 --from-hint 2>"$work/play.err") || fail "play failed: $(tail -3 "$work/play.err")"
echo "$out" | grep -q '"result":"win"' || fail "level 1 was not won: $out"

"$vorbel" screenshot --scene Vorbel_GameScene --level 1 --out "$work/shot.png" > /dev/null 2>"$work/shot.err" ||
  fail "screenshot failed: $(tail -3 "$work/shot.err")"
[ "$(head -c 8 "$work/shot.png" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "the picture is no PNG"
if grep -q "no template\|no atlas\|cannot be built" "$work/shot.err"; then fail "assets missing: $(grep -m3 'no template\|no atlas\|cannot be built' "$work/shot.err")"; fi

rm "$prefix/share/vorbel/assets/Vorbel/Prefabs/Levels/Level 1.json"
if "$vorbel" play --headless --level 1 --from-hint > "$work/play2.out" 2>&1; then
  fail "level 1 still played without its installed template: the build tree's assets were used"
fi

server_help=$("$prefix/bin/vorbel-server" --help 2>&1) || fail "vorbel-server does not start"
[[ $server_help == *"usage: vorbel-server"* ]] || fail "vorbel-server printed no usage"
echo "install test: the installed copy runs from $prefix"
