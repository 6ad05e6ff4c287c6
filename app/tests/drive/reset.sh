#!/usr/bin/env bash
# `vorbel reset` erases the stored profile only on purpose: a "no" (or no answer) keeps
# it, "y" and --yes erase it.
#   reset.sh VORBEL DRIVE_DIR
set -u
vorbel=$1 dir=$2
data=$(mktemp -d /tmp/vorbel-reset-test-XXXXXX)
trap 'rm -rf "$data"' EXIT
run() { "$vorbel" --data-dir "$data" "$@" 2>&1; }
level_is() {
  printf 'expect-profile /level == %s\n' "$1" | run drive - --level 1 >/dev/null ||
    { echo "$2: the stored level is not $1"; exit 1; }
}
store_level_5() { printf 'profile-set /level 5\nframes 1\n' | run drive - --level 1 >/dev/null; }

store_level_5
level_is 5 "stored"
out=$(echo n | run reset) && { echo "a declined reset exits 0"; exit 1; }
grep -qF "Erase them? [y/N]" <<<"$out" || { echo "reset did not ask: $out"; exit 1; }
grep -qF "Nothing was erased." <<<"$out" || { echo "no word of keeping: $out"; exit 1; }
level_is 5 "after answering no"
run reset </dev/null >/dev/null && { echo "a reset without an answer exits 0"; exit 1; }
level_is 5 "after no answer"
out=$(echo y | run reset) || { echo "reset with y failed: $out"; exit 1; }
level_is 1 "after answering y"
store_level_5
out=$(run reset --yes </dev/null) || { echo "reset --yes failed: $out"; exit 1; }
grep -qF "Erase them?" <<<"$out" && { echo "--yes still asked"; exit 1; }
level_is 1 "after --yes"
