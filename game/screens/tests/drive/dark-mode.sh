#!/usr/bin/env bash
# Runs dark-mode.drive and compares its two pictures: the background turns from light to
# dark, and the level title from dark ink to light text.
#   dark-mode.sh VORBEL PNG_LIGHT SCRIPT
set -euo pipefail
vorbel=$1 light=$2 script=$3
work=$(mktemp -d /tmp/vorbel-dark-XXXXXX)
trap 'rm -rf "$work"' EXIT
(cd "$work" && "$vorbel" --data-dir "$work/data" drive "$script" > "$work/out.txt" 2>&1) ||
  { grep -v '^\[info\]' "$work/out.txt" | tail -5; exit 1; }
# A strip of background below the play area, and the box of the title "Level 2".
read -r day_bg_lo _ < <("$light" "$work/day.png" 300 1180 120 40)
read -r _ dark_bg_hi < <("$light" "$work/dark.png" 300 1180 120 40)
read -r day_title_lo _ < <("$light" "$work/day.png" 300 150 120 44)
read -r dark_title_lo dark_title_hi < <("$light" "$work/dark.png" 300 150 120 44)
check() { awk "BEGIN { exit !($1) }" || { echo "dark mode: expected $2"; exit 1; }; }
check "$day_bg_lo > 0.8" "a light background by day (darkest $day_bg_lo)"
check "$dark_bg_hi < 0.3" "a dark background in dark mode (brightest $dark_bg_hi)"
check "$day_title_lo < 0.35" "dark title ink by day (darkest $day_title_lo)"
check "$dark_title_hi > 0.85 && $dark_title_lo < 0.3" "light title text on the dark background ($dark_title_lo..$dark_title_hi)"
echo "dark mode: background and title re-themed"
