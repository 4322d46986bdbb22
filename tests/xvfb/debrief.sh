#!/usr/bin/env bash
# The real game under Xvfb plays a short shift to its end with the hint key, closes the
# celebration and the table, and shows the debrief; "Replay from Here" then replays the
# shift from just before its first line, at 1x, then at 4x (key 3), with screenshots 2 s
# apart at each speed, to look at: the clock on them moves about four times as far at 4x.
# It checks that the shift ends and the debrief opens; the replay speeds themselves are
# checked headless (tests/debrief).
# Usage: debrief.sh GAME_DIR [OUT_DIR]   (OUT_DIR keeps table.png, debrief.png and
# replay-1a, -1b, -4a, -4b.png)
set -euo pipefail
game_dir=$1
out_dir=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
game_workspace "$game_dir"
# Four planes in two minutes: the shift is over in a few game minutes.
printf '[Options]\nMusic=0\nResolution=3\nRadarSweep=0\nStormTrak=0\nAttractMode=0\nCustomPlanes=4\nCustomSched=120\nCustomBonus=200\n[Game]\nSkill=4\n' \
  > "$work/game/quorvan.ini"
start_xvfb 1024 768
"$work/game/quorvan" /NOSPLASH &
GAME_PID=$!
window_of $GAME_PID >/dev/null || { echo "no window appeared"; exit 1; }
sleep 1.5
new_game_by_keys Tester
xdotool key Return; sleep 1   # the custom level's own dialog
shot() { import -display "$DISPLAY" -window root "$work/$1.png"; }

# The hint's order carried out, then the clock on to the next step, until the log ends.
for i in $(seq 200); do
  if [ $((i % 2)) -eq 0 ]; then xdotool key h; sleep 0.1; xdotool key Return; sleep 0.1; fi
  xdotool key space; sleep 0.2
  grep -q " END " "$work/game/last.qvr" 2>/dev/null && break
done
grep -q " END " "$work/game/last.qvr" || { shot stuck; cp "$work/stuck.png" ./debrief-stuck.png; echo "the shift did not end"; exit 1; }
# The final line scrolls past, the celebration stands five seconds, then the table: Space
# closes each (on the table it presses the focused OK) until the debrief's grey face is up.
face() { convert "$work/$1.png" -fill black +opaque "#c0c0c0" -fill white -opaque "#c0c0c0" -format "%[fx:int(mean*1000)]" info:; }
for i in $(seq 30); do
  sleep 1.5
  shot debrief
  [ "$(face debrief)" -gt 40 ] && break
  cp "$work/debrief.png" "$work/table.png"
  xdotool key space
done
[ "$(face debrief)" -gt 40 ] || { cp "$work/debrief.png" ./debrief-missing.png; echo "no debrief"; exit 1; }
echo "debrief shown"
# Alt+R: Replay from Here, on the first line (selected as it opens).
xdotool key alt+r; sleep 1
# two shots and the real seconds between them
pair() {
  local a b
  a=$(date +%s.%N); shot "$1"; sleep 2; shot "$2"; b=$(date +%s.%N)
  echo "$1 to $2: $(echo "$b - $a" | bc) s"
}
pair replay-1a replay-1b
xdotool key 3; sleep 0.5
pair replay-4a replay-4b
if [ -n "$out_dir" ]; then
  for s in table debrief replay-1a replay-1b replay-4a replay-4b; do cp "$work/$s.png" "$out_dir/"; done
fi
kill $GAME_PID 2>/dev/null || true
wait $GAME_PID 2>/dev/null || true
