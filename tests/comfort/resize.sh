#!/bin/bash
# The real game in a window under a virtual X server: on a dense screen the window opens at a
# whole multiple of the game's size; resized by the player, the picture stays a whole multiple,
# centred with black bars; a click lands where the picture shows it (the File menu opens).
# With SHOTS_DIR set, the resized window is saved there as window-resized.png.
set -eu
here=$(dirname "$0")
. "$here/../xvfb/lib.sh"
game_dir=$1
game_workspace "$game_dir"
start_xvfb 2000 1400
printf '[Options]\nWindowed=1\nResolution=2\nMusic=0\nEffects=0\nVoice=0\n' > "$work/game/quorvan.ini"
"$work/game/quorvan" /NOSPLASH &
GAME_PID=$!
win=$(window_of "$GAME_PID")
sleep 1
size() { xdotool getwindowgeometry "$win" | sed -n 's/.*Geometry: //p'; }
[ "$(size)" = "1600x1200" ] || { echo "window opened at $(size), not twice 800 x 600" >&2; exit 1; }
xdotool windowmove "$win" 0 0
xdotool windowsize "$win" 1900 1300
sleep 1
[ "$(size)" = "1900x1300" ] || { echo "window not resized: $(size)" >&2; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$win")"  # X, Y of the window
import -window root "$work/shot.png"
pixel() { convert "$work/shot.png" -format "%[pixel:p{$(( X + $1 )),$(( Y + $2 ))}]" info:; }
# Twice 800 x 600 is 1600 x 1200: bars of 150 left and right, 50 above and below.
for at in "10 10" "140 650" "1760 650" "950 1260"; do
  p=$(pixel $at)
  case "$p" in srgb\(0,0,0\)|black) ;; *) echo "bar at $at is $p" >&2; exit 1 ;; esac
done
[ -n "${SHOTS_DIR:-}" ] && convert "$work/shot.png" -crop "1900x1300+$X+$Y" +repage "$SHOTS_DIR/window-resized.png"
# The File button is centred at (57, 29) of the game's picture: at twice, (150 + 114, 50 + 58).
xdotool mousemove "$(( X + 150 + 114 ))" "$(( Y + 50 + 58 ))" click 1
sleep 1
import -window root "$work/menu.png"
changed=$(compare -metric AE "$work/shot.png" "$work/menu.png" null: 2>&1 || true)
[ "${changed%% *}" -gt 2000 ] || { echo "the click on File opened nothing ($changed pixels changed)" >&2; exit 1; }
echo "resized window: picture centred by whole steps, click mapped"
