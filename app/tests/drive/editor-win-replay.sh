#!/usr/bin/env bash
# A won try in the editor, then its content played again headless with the recorded shot.
#   editor-win-replay.sh VORBEL SCRIPT
set -u
vorbel=$1 script=$2
data=$(mktemp -d /tmp/vorbel-editor-replay-XXXXXX)
trap 'rm -rf "$data"' EXIT
if ! out=$("$vorbel" --data-dir "$data" drive "$script" --scene Vorbel_EditorScene 2>&1); then
  printf '%s\n' "$out" | grep -v '^\[info\]' | tail -20
  echo "the editor's try did not win"
  exit 1
fi
content=$(printf '%s\n' "$out" | sed -n 's/^\[info\] editor try won in .* s; content: //p' | tail -1)
if [ -z "$content" ]; then
  echo "the won try left no content"
  exit 1
fi
printf '%s' "$content" >"$data/level.json"
replay=$("$vorbel" --data-dir "$data" play --headless --content "$data/level.json" --from-hint 2>&1)
if ! grep -qF '"result":"win"' <<<"$replay"; then
  printf '%s\n' "$replay" | tail -5
  echo "the saved content does not win with its recorded shot"
  exit 1
fi
