#!/usr/bin/env bash
# The data folder on a small tmpfs that fills up: progress made with space is kept, a run
# that starts on the full disk plays with it and says once that it cannot save, and the
# stored profile is intact (never replaced by what that run held) once space is free.
#   full-disk.sh VORBEL DRIVE_DIR
# Mounting needs root (as on CI); elsewhere the test reports itself skipped (exit 77).
set -u
vorbel=$1 drive=$2
work=$(mktemp -d /tmp/vorbel-full-disk-XXXXXX)
data="$work/data"
mkdir -p "$data"
if ! mount -t tmpfs -o size=1m vorbel-full-disk "$data" 2>/dev/null; then
  rmdir "$data" "$work"
  echo "SKIPPED: cannot mount a tmpfs here (needs root), so the full disk is not tested"
  exit 77
fi
trap 'umount "$data"; rm -rf "$work"' EXIT
run() {  # SCRIPT: one run of the game on the data folder; its output in $out
  out=$(XDG_CACHE_HOME="$work/cache" "$vorbel" --data-dir "$data" drive "$1" 2>&1)
  code=$?
  if [ "$code" -ne 0 ]; then
    grep -v '^\[info\]' <<<"$out" | tail -15
    echo "FAILED: $2 (exit $code)"
    exit 1
  fi
}
run "$drive/win-level-1.drive" "a win with space"
dd if=/dev/zero of="$data/filler" bs=4k 2>/dev/null
[ "$(df --output=avail "$data" | tail -1)" -eq 0 ] || { echo "FAILED: the tmpfs did not fill"; exit 1; }
run "$drive/full-disk.drive" "a run on the full disk"
grep -q 'storage falls back to memory' <<<"$out" || { echo "FAILED: the full disk was not noticed"; exit 1; }
rm "$data/filler"
printf 'expect-profile /level == 2\nexpect-profile /diamonds == 20\n' >"$work/check.drive"
run "$work/check.drive" "the stored profile after space is free again"
echo "full disk: progress kept, the player told once, the stored profile intact"
