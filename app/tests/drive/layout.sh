#!/usr/bin/env bash
# Runs a drive script of `check-layout` lines twice, in day and in dark mode, each with a
# fresh data folder; with SHOT_DIR set, a picture of the frame each check looked at lands
# there as NAME-day-K.png / NAME-dark-K.png.
#   layout.sh VORBEL SCRIPT [ARGS...]
set -u
vorbel=$1 script=$2
shift 2
name=$(basename "$script" .drive)
data=$(mktemp -d /tmp/vorbel-layout-XXXXXX)
trap 'rm -rf "$data"' EXIT
status=0
for mode in day dark; do
  {
    [ "$mode" = dark ] && echo "profile-set /darkMode true"
    if [ -n "${SHOT_DIR:-}" ]; then
      awk -v at="$SHOT_DIR/$name-$mode-" '/^check-layout/ { print "shot " at (++k) ".png" } { print }' "$script"
    else
      cat "$script"
    fi
  } >"$data/$mode.drive"
  if ! out=$("$vorbel" --data-dir "$data/$mode" drive "$data/$mode.drive" "$@" 2>&1); then
    printf '%s\n' "$out" | grep -v '^\[info\]\|^\[warning\]' | tail -30
    echo "$name failed in $mode mode"
    status=1
  fi
done
exit $status
