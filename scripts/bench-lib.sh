# Shared by scripts/bench.sh and its groups in scripts/bench.d.
#   bench_report NAME VALUE UNIT OP GOAL [NOTE]
# prints one aligned line "NAME  VALUE UNIT  goal OP GOAL  ok|short  NOTE" and returns 1
# when the figure misses its goal. OP is one of >= <= > <.
bench_report() {
  local name=$1 value=$2 unit=$3 op=$4 goal=$5 note=${6:-}
  local verdict
  if awk -v v="$value" -v g="$goal" -v op="$op" 'BEGIN {
        if (v == "" || v !~ /^-?[0-9.eE+-]+$/) exit 1
        if (op == ">=") exit !(v >= g); if (op == "<=") exit !(v <= g)
        if (op == ">") exit !(v > g);   if (op == "<") exit !(v < g); exit 1 }'; then
    verdict=ok
  else
    verdict=short
  fi
  printf '%-44s %12s %-8s goal %s %-10s %-5s %s\n' "$name" "$value" "$unit" "$op" "$goal" "$verdict" "$note"
  [ "$verdict" = ok ]
}
