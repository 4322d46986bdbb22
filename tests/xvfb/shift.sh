#!/usr/bin/env bash
# The real game under Xvfb plays a shift: New Game by keys, then screenshots a few seconds
# apart (the clock skipped ahead with Space) in which the traffic on the radar, the clock and
# the radio line all change.
set -euo pipefail
game_dir=$1
out_dir=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
game_workspace "$game_dir"
# No sweep and no storms, so the radar changes only by its traffic; Hard, so planes come at once.
printf '[Options]\nMusic=0\nResolution=3\nRadarSweep=0\nStormTrak=0\n[Game]\nSkill=3\n' > "$work/game/quorvan.ini"
start_xvfb 1024 768
"$work/game/quorvan" /NOSPLASH &
GAME_PID=$!
window_of $GAME_PID >/dev/null || { echo "no window appeared"; exit 1; }
sleep 1.5
new_game_by_keys Tester

# region NAME GEOMETRY SHOT: the part of a screenshot a display covers.
region() { convert "$3" -crop "$2" +repage "$work/$1.png"; }
shot() { import -display "$DISPLAY" -window root "$work/$1.png"; }
differs() {  # pixels that differ between two crops
  compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1 || true
}

# space: skips the clock ahead to the next step, N times.
space() { for _ in $(seq "$1"); do xdotool key space; sleep 0.25; done; }
shot a
sleep 1
shot b
space 12   # three game minutes on: planes have come in
sleep 1
shot c
space 3    # three more steps: the planes in the air have moved
sleep 1
shot d
kill -0 $GAME_PID || { echo "the game ended during the shift"; exit 1; }

# 1024 x 768 layout: radar, clock and ticker rectangles.
for s in a b c d; do
  region radar-$s 686x686+70+70 "$work/$s.png"
  region clock-$s 51x15+261+21 "$work/$s.png"
  region ticker-$s 562x20+443+19 "$work/$s.png"
done
ticker=$(differs ticker-a ticker-b)
clock=$(differs clock-a clock-c)
radar=$(differs radar-c radar-d)
echo "ticker moved $ticker px in 1 s, clock changed $clock px, radar $radar px in three steps"
[ -n "$out_dir" ] && cp "$work/c.png" "$out_dir/xvfb-shift-c.png" && cp "$work/d.png" "$out_dir/xvfb-shift-d.png"
status=0
[ "${ticker%%.*}" -gt 50 ] || { echo "the radio line did not scroll"; status=1; }
[ "${clock%%.*}" -gt 10 ] || { echo "the clock did not change"; status=1; }
[ "${radar%%.*}" -gt 30 ] || { echo "nothing moved on the radar"; status=1; }
if [ $status -ne 0 ]; then cp "$work/c.png" ./shift-c-failed.png; cp "$work/d.png" ./shift-d-failed.png; fi
kill $GAME_PID 2>/dev/null || true
wait $GAME_PID 2>/dev/null || true
[ $status -eq 0 ] && echo "shift checks passed"
exit $status
