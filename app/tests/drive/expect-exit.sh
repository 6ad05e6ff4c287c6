#!/usr/bin/env bash
# Runs the program with a fresh data folder and checks its exit code and what it said.
#   expect-exit.sh CODE PATTERN VORBEL [ARGS...]   (ARGS "<FILE" feeds FILE on standard input)
# Each part of PATTERN between "^" (fixed text; the whole may be empty) must appear in the
# output (standard output and error together).
set -u
code=$1 pattern=$2 vorbel=$3
shift 3
data=$(mktemp -d /tmp/vorbel-drive-test-XXXXXX)
trap 'rm -rf "$data"' EXIT
input=/dev/null
args=()
for a in "$@"; do
  if [[ $a == \<* ]]; then input=${a#<}; else args+=("$a"); fi
done
out=$("$vorbel" --data-dir "$data" "${args[@]}" <"$input" 2>&1)
got=$?
if [ "$got" -ne "$code" ]; then
  printf '%s\n' "$out" | grep -v '^\[info\]' | tail -20
  echo "expected exit $code, got $got"
  exit 1
fi
IFS='^' read -ra parts <<<"$pattern"
for part in "${parts[@]}"; do
  if ! grep -qF -- "$part" <<<"$out"; then
    printf '%s\n' "$out" | grep -v '^\[info\]' | tail -20
    echo "expected the output to contain: $part"
    exit 1
  fi
done
