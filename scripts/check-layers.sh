#!/usr/bin/env bash
# Checks that the game's libraries follow their layers: a folder under game/ includes
# and links only folders listed before it, and the engine includes nothing of the game.
# Usage: scripts/check-layers.sh [REPO]   (exit 1 and one line per fault when one is found)
set -u
repo="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$repo" || exit 2
order=(core shell data level gameplay progression editor online platform screens)
declare -A rank
for i in "${!order[@]}"; do rank[${order[$i]}]=$i; done
# The library each folder builds, by its target name.
declare -A lib_folder=([vorbel_core]=core [vorbel_shell]=shell [vorbel_data]=data
  [vorbel_level_content]=level [vorbel_gameplay]=gameplay [vorbel_progression]=progression
  [vorbel_editor]=editor [vorbel_online]=online [vorbel_platform]=platform [vorbel_screens]=screens)
faults=0

while IFS= read -r f; do
  src=$(cut -d/ -f2 <<<"$f")
  [[ -n "${rank[$src]:-}" ]] || continue
  while IFS= read -r dep; do
    [[ -n "$dep" && "$dep" != "$src" && -n "${rank[$dep]:-}" ]] || continue
    if (( rank[$dep] > rank[$src] )); then
      echo "upward include: $f includes game/$dep"
      faults=$((faults + 1))
    fi
  done < <(grep -o '#include "game/[a-z]*/' "$f" | cut -d/ -f2 | sort -u)
done < <(find game -path '*/tests' -prune -o -path '*/bench' -prune -o -path '*/fuzz' -prune -o \
           \( -name '*.h' -o -name '*.cpp' \) -print | sort)

if grep -rln '#include "game/' engine >/dev/null 2>&1; then
  grep -rln '#include "game/' engine | sed 's/^/engine includes the game: /'
  faults=$((faults + 1))
fi

for cml in game/*/CMakeLists.txt; do
  src=$(cut -d/ -f2 <<<"$cml")
  [[ -n "${rank[$src]:-}" ]] || continue
  for lib in $(grep -o 'vorbel_[a-z_]*' "$cml" | sort -u); do
    dep="${lib_folder[$lib]:-}"
    [[ -n "$dep" && "$dep" != "$src" ]] || continue
    if (( rank[$dep] > rank[$src] )); then
      echo "upward link: $cml links $lib"
      faults=$((faults + 1))
    fi
  done
done

(( faults == 0 )) || exit 1
