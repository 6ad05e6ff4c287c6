#!/usr/bin/env bash
# The real program with one asset of each kind damaged, laid over the build's assets:
# it must play through the start, say once what it could not read, and exit 0.
#   damaged-assets.sh VORBEL SCRIPT ASSET_ROOT...
# Sound goes to SDL's file driver, so the mixer loads (and at exit releases) the clips.
set -u
vorbel=$1 script=$2
shift 2
roots=$(IFS=:; echo "$*")
work=$(mktemp -d /tmp/vorbel-damaged-XXXXXX)
trap 'rm -rf "$work"' EXIT
# 100 bytes that are no known format, the same on every run.
noise() { awk 'BEGIN { srand(21); for (i = 0; i < 100; i++) printf "%c", 1 + int(rand() * 255) }'; }
# kind | file under the overlay root | what the log line names
cases=(
  "sound|Vorbel/Sounds/button.wav|button.wav"
  "picture|Vorbel/Textures/bg.png|bg.png"
  "font|Vorbel/Fonts/DejaVuSans.ttf|DejaVuSans.ttf"
  "template|Vorbel/Prefabs/HelpView.json|Prefabs/HelpView"
  "level table|Vorbel/Config/LevelConfigs.json|Config/LevelConfigs"
)
status=0
for row in "${cases[@]}"; do
  IFS='|' read -r kind file named <<<"$row"
  overlay="$work/$kind/assets" data="$work/$kind/data"
  mkdir -p "$(dirname "$overlay/$file")" "$data"
  noise >"$overlay/$file"
  out=$(cd "$work/$kind" && SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/$kind/audio.raw" SDL_DISKAUDIODELAY=0 \
        VORBEL_ASSETS="$overlay:$roots" "$vorbel" --data-dir "$data" drive "$script" 2>&1)
  code=$?
  said=$(grep -E '^\[(warning|error)\]' <<<"$out" | grep -cF -- "$named")
  if [ "$code" -ne 0 ] || [ "$said" -ne 1 ]; then
    grep -v '^\[info\]' <<<"$out" | tail -15
    echo "FAILED: damaged $kind ($file): exit $code, $said log line(s) naming $named (expected exit 0, 1 line)"
    status=1
  else
    echo "damaged $kind: ran, one line: $(grep -E '^\[(warning|error)\]' <<<"$out" | grep -F -- "$named")"
  fi
done
exit $status
