#!/usr/bin/env bash
# `vorbel play --headless --level N --from-hint` wins every built-in level.
#   play-every-level-from-hint.sh VORBEL LEVELS
set -u
vorbel=$1 levels=$2
data=$(mktemp -d /tmp/vorbel-play-hint-XXXXXX)
trap 'rm -rf "$data"' EXIT
failed=0
for ((n = 1; n <= levels; n++)); do
  out=$("$vorbel" --data-dir "$data" play --headless --level "$n" --from-hint 2>&1)
  if ! grep -q '"result":"win"' <<<"$out"; then
    echo "level $n is not won from its hint line: $(grep -v '^\[' <<<"$out" | head -c 300)"
    failed=1
  fi
done
exit $failed
