#!/usr/bin/env bash
# The real game under Xvfb started without /NOSPLASH: a window standing in for the desktop,
# then the opening show. Mid-slide the lower part of the screen is the desktop as it was,
# moved down, and the upper part the splash picture on black; a click ends the show and the
# game screen follows. With SHOTS_DIR set the two screenshots are kept there.
set -euo pipefail
game_dir=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
game_workspace "$game_dir"
font=/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf
# Effects off: the slide starts at once and would run its full length; Music off keeps it short.
printf '[Options]\nEffects=0\nMusic=0\nResolution=3\n' > "$work/game/quorvan.ini"
start_xvfb 1024 768

# The desktop: a picture in a window of its own covering the screen.
convert -size 1024x768 gradient:'#2d5f8a'-'#89b4d8' -font "$font" -fill white -pointsize 36 \
  -annotate +40+80 'A desktop before the game' -fill '#c04020' -draw 'rectangle 600,300 900,600' \
  -depth 8 "$work/desk.png"
display -geometry +0+0 -borderwidth 0 "$work/desk.png" &
DESK_PID=$!
OTHER_PIDS=$DESK_PID  # stopped with the game on the way out
sleep 2

"$work/game/quorvan" &
GAME_PID=$!
window_of $GAME_PID >/dev/null || { echo "no window appeared"; exit 1; }
sleep 4
import -display "$DISPLAY" -window root "$work/slide.png"

# The top of the slide: the first row at x = 5 that is not the splash's black.
convert "$work/slide.png" -crop 1x768+5+0 +repage -depth 8 txt:"$work/column.txt"
top=$(awk -F'[,:]' 'NR > 1 && $0 !~ /#000000/ { print $2; exit }' "$work/column.txt")
echo "mid-slide the desktop's top stands at y = $top"
[ -n "$top" ] && [ "$top" -gt 20 ] && [ "$top" -lt 700 ] || { echo "the slide is not moving"; exit 1; }

# Below it, the desktop moved down by `top` pixels.
h=$(( 768 - top ))
convert "$work/slide.png" -crop "1024x$h+0+$top" +repage "$work/lower.png"
convert "$work/desk.png" -crop "1024x$h+0+0" +repage "$work/deskTop.png"
diff=$(compare -metric AE -fuzz 3% "$work/lower.png" "$work/deskTop.png" null: 2>&1 || true)
echo "desktop below the slide's top: ${diff%%.*} of $(( 1024 * h )) pixels differ"
[ "${diff%%.*}" -lt $(( 1024 * h / 100 )) ] || { cp "$work/slide.png" ./splash-slide-failed.png; exit 1; }

# Above it, the splash picture at (112, 95) on black.
if [ "$top" -gt 120 ]; then
  ph=$(( top - 95 ))
  convert "$work/slide.png" -crop "799x$ph+112+95" +repage "$work/upper.png"
  convert "$game_dir/grf/splash.grf" -crop "799x$ph+0+0" +repage "$work/pic.png"
  diff=$(compare -metric AE -fuzz 3% "$work/upper.png" "$work/pic.png" null: 2>&1 || true)
  echo "splash picture above it: ${diff%%.*} of $(( 799 * ph )) pixels differ"
  [ "${diff%%.*}" -lt $(( 799 * ph / 100 )) ] || { cp "$work/slide.png" ./splash-slide-failed.png; exit 1; }
fi
[ -n "${SHOTS_DIR:-}" ] && cp "$work/slide.png" "$SHOTS_DIR/splash-slide.png"

# A click ends the show; the game screen comes up.
xdotool mousemove 512 700 click 1
sleep 3
import -display "$DISPLAY" -window root "$work/game.png"
convert "$work/game.png" -crop 1024x768+0+0 +repage "$work/gameCrop.png"
diff=$(compare -metric AE -fuzz 2% "$work/gameCrop.png" "$game_dir/grf/bkgnd10.grf" null: 2>&1 || true)
echo "after the click: ${diff%%.*} of $(( 1024 * 768 )) pixels differ from the backdrop"
[ "${diff%%.*}" -lt $(( 1024 * 768 / 3 )) ] || { cp "$work/game.png" ./splash-game-failed.png; exit 1; }
stop_game
kill $DESK_PID 2>/dev/null || true
wait $DESK_PID 2>/dev/null || true
echo "splash checks passed"
