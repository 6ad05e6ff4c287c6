#!/usr/bin/env bash
# Runs a drive script with a fresh data folder and compares a file it leaves there with
# the expected one.
#   drive-golden.sh VORBEL SCRIPT FILE EXPECTED
set -u
vorbel=$1 script=$2 file=$3 expected=$4
data=$(mktemp -d /tmp/vorbel-drive-test-XXXXXX)
trap 'rm -rf "$data"' EXIT
if ! "$vorbel" --data-dir "$data" drive "$script" >"$data/out.txt" 2>&1; then
  grep -v '^\[info\]' "$data/out.txt" | tail -20
  echo "$script failed"
  exit 1
fi
if ! diff -u "$expected" "$data/$file"; then
  echo "$file differs from $expected"
  exit 1
fi
