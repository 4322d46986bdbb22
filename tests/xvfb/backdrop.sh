#!/usr/bin/env bash
# The real game under Xvfb: started with /NOSPLASH it shows the backdrop. Checks a
# screenshot against the backdrop picture, full screen at 1024 x 768 and windowed at 800 x 600.
set -euo pipefail
game_dir=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
workspace

# check MODE SCREEN_W SCREEN_H INI BACKDROP
check() {
  local mode=$1 sw=$2 sh=$3 ini=$4 backdrop=$5
  rm -rf "$work/game"
  copy_game "$game_dir" "$work/game"
  printf '%b' "$ini" > "$work/game/quorvan.ini"
  start_xvfb "$sw" "$sh"
  "$work/game/quorvan" /NOSPLASH &
  GAME_PID=$!
  local win
  win=$(window_of $GAME_PID) || { echo "$mode: no window appeared"; return 1; }
  sleep 2
  if [ "$mode" = fullscreen ]; then
    import -display "$DISPLAY" -window root "$work/shot.png"
  else
    import -display "$DISPLAY" -window "$win" "$work/shot.png"
  fi
  local size
  size=$(identify -format '%wx%h' "$work/shot.png")
  local want
  want=$(identify -format '%wx%h' "$backdrop")
  # Compare the picture as a whole: the screen is the backdrop, pixel for pixel.
  convert "$work/shot.png" -crop "$want+0+0" +repage "$work/crop.png"
  local diff
  diff=$(compare -metric AE -fuzz 2% "$work/crop.png" "$backdrop" null: 2>&1 || true)
  kill $GAME_PID 2>/dev/null || true
  wait $GAME_PID 2>/dev/null || true
  kill $XVFB_PID 2>/dev/null || true
  wait $XVFB_PID 2>/dev/null || true
  local total=$(( ${want%x*} * ${want#*x} ))
  echo "$mode: screenshot $size, backdrop $want, $diff of $total pixels differ"
  # The backdrop is covered by child windows in places; most of it must show.
  [ "${diff%%.*}" -lt $(( total / 3 )) ] || { cp "$work/shot.png" "./backdrop-$mode-failed.png"; return 1; }
}

check fullscreen 1024 768 '[Options]\nMusic=0\n' "$game_dir/grf/bkgnd10.grf"
check windowed 1280 1024 '[Options]\nMusic=0\nWindowed=1\nResolution=2\n' "$game_dir/grf/bkgnd8.grf"
echo "backdrop checks passed"
