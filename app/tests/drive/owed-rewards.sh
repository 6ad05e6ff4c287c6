#!/usr/bin/env bash
# A reward that is flying to the counter when the game ends is not lost: each case plays
# to a reward and quits before it lands (the program ends with the script), then starts
# the game again on the same data folder and finds the reward paid, once.
#   owed-rewards.sh VORBEL
set -u
vorbel=$1
work=$(mktemp -d /tmp/vorbel-owed-XXXXXX)
trap 'rm -rf "$work"' EXIT
win1='frames 30\ntap-text Got it\ndrag-from-node StartPlayer 0 95\nseconds 3\nexpect-component VorbelSuccessComponent\n'
# name | the first run, up to the quit
cases=(
  "the win dialog open|${win1}expect-profile /level == 2\n"
  "10 frames after the plain claim|${win1}tap-handler OnNextClicked\nframes 10\n"
  "the video claim just answered|frames 30\ntap-text Got it\ndrag-from-node StartPlayer 0 95\nseconds 2\nframes 44\nexpect-text +100\nads ready\ntap-handler WatchAdsClaimClicked\nseconds 5.6\nexpect-profile /rewardedAdCount == 1\n"
  "the key box closing|profile-set /level 5\nprofile-set /lastClaimDailyBonusId 24\nframes 30\ndrag-from-node StartPlayer 0 95\nseconds 3\ntap-handler OnNextClicked\nseconds 3\ntap-handler BoxClicked 1\ntap-handler BoxClicked 5\ntap-handler BoxClicked 9\nframes 30\ntap-handler CloseClicked\nframes 10\n"
  "the daily bonus shown|profile-set /level 4\nframes 40\nexpect-component GetItemComponent\n"
)
# The number at a key of the printed profile ("diamonds", "DIAMOND" inside owedMap), or 0.
field() { grep -o "\"$1\":[0-9-]*" <<<"$2" | head -1 | cut -d: -f2; }
owed() { grep -o '"owedMap":{[^}]*}' <<<"$1" | grep -o '"DIAMOND":[0-9]*' | cut -d: -f2; }
status=0
for row in "${cases[@]}"; do
  name=${row%%|*}
  data="$work/${name// /-}"
  mkdir -p "$data"
  first=$(printf "${row#*|}print-profile\n" | "$vorbel" --data-dir "$data" drive - --scene Vorbel_GameScene 2>&1)
  code=$?
  profile=$(grep '^{.*"diamonds":' <<<"$first" | tail -1)
  had=$(field diamonds "$profile") due=$(owed "$profile")
  if [ "$code" -ne 0 ] || [ -z "$due" ] || [ "$due" -le 0 ]; then
    grep -v '^\[info\]' <<<"$first" | tail -10
    echo "FAILED: $name: the first run (exit $code) should end with a reward owed; profile: $profile"
    status=1
    continue
  fi
  want=$((had + due))
  second=$(printf 'seconds 3\nexpect-profile /diamonds == %s\nexpect-text %s\nprint-profile\nseconds 1\nexpect-profile /diamonds == %s\n' \
             "$want" "$want" "$want" | "$vorbel" --data-dir "$data" drive - 2>&1)
  code=$?
  if [ "$code" -ne 0 ] || grep '^{.*"diamonds":' <<<"$second" | grep -q '"owedMap"'; then
    grep -v '^\[info\]' <<<"$second" | tail -10
    echo "FAILED: $name: the next start should pay the $due owed diamonds once ($had + $due)"
    status=1
    continue
  fi
  echo "$name: $due diamonds owed at the quit, paid at the next start ($had -> $want)"
done
exit $status
