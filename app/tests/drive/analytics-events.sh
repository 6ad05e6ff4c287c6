#!/usr/bin/env bash
# Runs each drive script of the table once, with a fresh data folder (and the host
# settings the row names), and checks that its analytics file holds every line the table
# gives for it.
#   analytics-events.sh VORBEL DRIVE_DIR TABLE
set -u
vorbel=$1 dir=$2 table=$3
declare -A data
failed=0
cleanup() { for d in "${data[@]}"; do rm -rf "$d"; done; }
trap cleanup EXIT
while IFS= read -r row; do
  [[ -z ${row// /} || $row == \#* ]] && continue
  script=$(sed -E 's/^ *([^|]*[^| ]) *\|.*/\1/' <<<"$row")
  settings=$(cut -d'|' -f2 <<<"$row" | tr -d ' ')
  expected=$(sed -E 's/^[^|]*\|[^|]*\| *//' <<<"$row")
  key="$script|$settings"
  if [ -z "${data[$key]:-}" ]; then
    d=$(mktemp -d /tmp/vorbel-analytics-test-XXXXXX)
    data[$key]=$d
    [ "$settings" != "-" ] && cp "$dir/$settings" "$d/host-settings.json"
    if ! "$vorbel" --data-dir "$d" drive "$dir/$script" >"$d/out.txt" 2>&1; then
      grep -v '^\[info\]' "$d/out.txt" | tail -20
      echo "$script failed"
      exit 1
    fi
  fi
  if ! grep -qF -- "$expected" "${data[$key]}/analytics.jsonl" 2>/dev/null; then
    echo "$script: the analytics file has no line starting $expected; it holds:"
    cat "${data[$key]}/analytics.jsonl" 2>/dev/null
    failed=1
  fi
done <"$table"
exit $failed
