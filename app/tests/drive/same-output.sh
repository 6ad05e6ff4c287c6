#!/usr/bin/env bash
# Runs a drive script twice, each time with a fresh data folder: the standard output must
# be the same and not empty.
set -u
vorbel=$1 script=$2
runs=()
for i in 1 2; do
  data=$(mktemp -d /tmp/vorbel-drive-test-XXXXXX)
  runs+=("$("$vorbel" --data-dir "$data" drive "$script" 2>/dev/null)") || { echo "run $i failed"; rm -rf "$data"; exit 1; }
  rm -rf "$data"
done
[ -n "${runs[0]}" ] || { echo "the script printed nothing"; exit 1; }
if [ "${runs[0]}" != "${runs[1]}" ]; then
  diff <(printf '%s\n' "${runs[0]}") <(printf '%s\n' "${runs[1]}") | head -20
  exit 1
fi
