#!/usr/bin/env bash
# For each dialog of the table: opens it, then once presses the back key and once taps the
# button the back key stands for (its close button, or its main button where it has no
# close button), and checks that both runs end in the same state: the same scene and
# dialogs, the same visible nodes and texts, the same stored profile.
#   dialog-back.sh VORBEL TABLE LEVEL_TABLE
# LAST in a row is the last built-in level (the highest id of LEVEL_TABLE), NEXT the one after.
set -u
vorbel=$1 table=$2 levels=$3
work=$(mktemp -d /tmp/vorbel-dialog-back-XXXXXX)
trap 'rm -rf "$work"' EXIT
last=$(python3 -c 'import json,sys; print(max(e["id"] for e in json.load(open(sys.argv[1]))))' "$levels") || exit 1
failed=0 checked=0

# run NAME ARGS SETUP ENDING: the set-up, the ending, 3 s and every answer of the network,
# then the state.
run() {
  local name=$1 args=$2 setup=$3 ending=$4
  local data="$work/$name.data" script="$work/$name.drive"
  rm -rf "$data"
  {
    sed 's/ *; */\n/g' <<<"$setup"
    printf '%s\nseconds 3\nwait-network\nframes 1\nprint-tree\nprint-profile\n' "$ending"
  } | sed "s/\bLAST\b/$last/g; s/\bNEXT\b/$((last + 1))/g" >"$script"
  # shellcheck disable=SC2086
  "$vorbel" --data-dir "$data" --server http://127.0.0.1:9 drive "$script" $(sed "s/\bLAST\b/$last/g" <<<"$args") \
    >"$work/$name.out" 2>"$work/$name.err"
}

while IFS='|' read -r name args setup button; do
  [[ $name =~ ^[[:space:]]*(#|$) ]] && continue
  name=${name//[[:space:]]/}
  button=$(sed 's/^ *//; s/ *$//' <<<"$button")
  checked=$((checked + 1))
  # The tap takes two frames and clicks on the second; the back key acts at once, so it
  # comes one frame later and both act on the same frame.
  if ! run "$name.button" "$args" "$setup" "tap-handler $button"; then
    echo "$name: the run with $button failed:"; grep -v '^\[' "$work/$name.button.err" | tail -5
    failed=1; continue
  fi
  if ! run "$name.back" "$args" "$setup" "frames 1
key back"; then
    echo "$name: the run with the back key failed:"; grep -v '^\[' "$work/$name.back.err" | tail -5
    failed=1; continue
  fi
  if ! diff -q "$work/$name.button.out" "$work/$name.back.out" >/dev/null; then
    echo "$name: the back key leads elsewhere than $button (< $button, > back):"
    diff "$work/$name.button.out" "$work/$name.back.out" | cut -c1-240 | head -12
    failed=1
  fi
done <"$table"
echo "$checked dialogs checked"
exit $failed
