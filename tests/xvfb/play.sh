#!/usr/bin/env bash
# The real game under Xvfb played for a minute as a player plays it: New Game and OK by keys,
# Space to bring the traffic in, a click on a plane found on the radar, keypad orders, Enter.
# Each step is checked on a screenshot at the places the screen layout gives: the selected
# plane drawn in the airport's selection colour, its flight strip's selector lit, its call
# sign on the control panel's status line, the direct course drawn in the route colour along
# the headings the plane must take, the plane then turned onto the first of them, and the
# clock running between shots.
#
#   play.sh GAME_DIR SHOTS_DIR            started with /NOSPLASH, the whole minute
#   play.sh GAME_DIR SHOTS_DIR splash     the opening show clicked away first; then the game
#                                         screen and a shift started by keys
# The screenshots are kept in SHOTS_DIR (a failed check keeps the last one as *-failed.png).
set -euo pipefail
game_dir=$1
shots_dir=${2:-.}
mode=${3:-nosplash}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
game_workspace "$game_dir"
mkdir -p "$shots_dir"
pixels() { "${PYTHON:-python3}" "$here/pixels.py" "$@"; }

# The 1024 x 768 layout: screen rectangles as x,y,w,h.
RADAR_X=70 RADAR_Y=70 RADAR=70,70,686,686 CELL=14
CLOCK=261,21,51,15
TICKER=443,19,562,20
CENTRE=362,234,300,300              # where the New Game dialog opens
STATUS_LINE=826,733,165,12          # the control panel's status line
TARGET_FIELD=876,716,24,13          # the control panel's target name field
ALTITUDES=935,640,50,89             # the control panel's altitude column
ROWS=14
selector() { echo "834,$(( 81 + 37 * $1 )),20,12"; }   # row i's selector button
strip() { echo "869,$(( 73 + 37 * $1 )),139,28"; }     # row i's two lines of text
ORANGE=255,159,82                   # the control panel's text
PANEL_BACK=64,8,0                   # the flight panel's background

# One airport, so New Game's default is known and its colours can be read from its file.
apts=("$work"/game/apt/*10.apt)
apt=${apts[0]##*/}
find "$work/game/apt" -name '*.apt' ! -name "$apt" -delete
{ read -r ROUTE; read -r SELECTED; read -r PLANE; } < <(pixels colours "$work/game/apt/$apt")
# No sweep, storms or demo to cover the planes; planes enter on a heading, so the only route
# on the radar is the one ordered here; no automatic selection; Hard, so planes come at once.
printf '[Options]\nMusic=0\nEffects=0\nResolution=3\nRadarSweep=0\nStormTrak=0\nAttractMode=0\n%s\n' \
  'DirectEntry=0' > "$work/game/quorvan.ini"
printf 'AutoSelect=0\n[Game]\nSkill=3\n' >> "$work/game/quorvan.ini"

last=""
shot() { import -display "$DISPLAY" -window root "$work/$1.png"; last=$1; }
keep() { cp "$work/$1.png" "$shots_dir/$2"; }
fail() {
  echo "FAILED: $*"
  [ -n "$last" ] && cp "$work/$last.png" "$shots_dir/play-$mode-failed.png"
  exit 1
}
# differs A B RECT: pixels that differ between the same rectangle of two shots.
differs() {
  local r=$3
  IFS=, read -r x y w h <<< "$r"
  convert "$work/$1.png" -crop "${w}x$h+$x+$y" +repage "$work/crop-a.png"
  convert "$work/$2.png" -crop "${w}x$h+$x+$y" +repage "$work/crop-b.png"
  local n
  n=$(compare -metric AE "$work/crop-a.png" "$work/crop-b.png" null: 2>&1 || true)
  echo "${n%%.*}"
}
count() { pixels count "$work/$1.png" "$2" "$3" "${4:-0}"; }
# until SECONDS TEST...: runs TEST (which takes its own shots) until it succeeds; false when
# the time runs out. Polling keeps the script quick on an idle machine and patient on a busy one.
until_ok() {
  local end=$(( $(date +%s) + $1 )); shift
  while ! "$@"; do
    [ "$(date +%s)" -lt "$end" ] || return 1
    sleep 0.2
  done
}
alive() { kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended"; }

start_xvfb 1024 768
if [ "$mode" = splash ]; then
  "$work/game/quorvan" &
else
  "$work/game/quorvan" /NOSPLASH &
fi
GAME_PID=$!
window_of $GAME_PID >/dev/null || fail "no window appeared"

# The game screen is up when the flight panel shows its background colour.
screen_up() { shot idle; [ "$(count idle 900,300,60,60 "$PANEL_BACK")" -eq 3600 ]; }
if [ "$mode" = splash ]; then
  # Effects off: the curtain slides at once, a pixel each 20 ms, uncovering the splash
  # picture at (112, 95). Once its top rows show, a click ends the show; without the click
  # the slide would run for 15 s more.
  convert "$game_dir/grf/splash.grf" -crop 799x24+0+0 +repage "$work/picture-top.png"
  uncovered() {
    shot show
    convert "$work/show.png" -crop 799x24+112+95 +repage "$work/show-top.png"
    local d
    d=$(compare -metric AE -fuzz 3% "$work/show-top.png" "$work/picture-top.png" null: 2>&1 || true)
    [ "${d%%.*}" -lt 200 ]
  }
  until_ok 20 uncovered || fail "the splash picture did not show"
  keep show splash-show.png
  xdotool mousemove 512 700 click 1
  until_ok 5 screen_up || fail "a click did not end the splash"
else
  until_ok 20 screen_up || fail "the game screen did not come up"
fi
keep idle "play-$mode-idle.png"
# Before any shift every selector shows the unlit picture: row 0's is the reference.
convert "$work/idle.png" -crop "20x12+834+81" +repage "$work/unlit.png"
lit() {  # lit SHOT ROW: the selector differs from the unlit picture in most of its pixels
  local r
  IFS=, read -r x y w h <<< "$(selector "$2")"
  convert "$work/$1.png" -crop "${w}x$h+$x+$y" +repage "$work/sel.png"
  r=$(compare -metric AE "$work/sel.png" "$work/unlit.png" null: 2>&1 || true)
  [ "${r%%.*}" -gt 40 ]
}
for i in $(seq 0 $(( ROWS - 1 ))); do
  ! lit idle "$i" || fail "selector $i is lit with no shift running"
done

# File menu by Alt+F, New Game by its letter, the controller's name and OK by Enter.
xdotool key alt+f
menu_open() { shot menu; [ "$(differs idle menu 31,39,150,60)" -gt 500 ]; }
until_ok 10 menu_open || fail "Alt+F opened no File menu"
xdotool key n
dialog_open() { shot dialog; [ "$(differs idle dialog "$CENTRE")" -gt 30000 ]; }
until_ok 10 dialog_open || fail "no New Game dialog"
xdotool type --delay 30 Tester
xdotool key Return
started=$(date +%s)
# The welcome line scrolls through the radio line; the dialog is gone.
welcome() { shot welcome; [ "$(differs idle welcome "$TICKER")" -gt 200 ] && [ "$(differs dialog welcome "$CENTRE")" -gt 30000 ]; }
until_ok 10 welcome || fail "the shift did not start: no welcome line on the radio"
clock_runs() { shot clock; [ "$(differs welcome clock "$CLOCK")" -gt 10 ]; }
until_ok 10 clock_runs || fail "the game clock does not run"
echo "shift started; the clock runs"

if [ "$mode" = splash ]; then
  alive
  stop_game
  echo "play checks passed (after the splash)"
  exit 0
fi

# Space until a plane shows on the radar in the plane colour (new planes blink at first).
plane=""
find_plane() {
  shot traffic
  plane=$(pixels glyphs "$work/traffic.png" "$RADAR" "$PLANE" | head -1)
  [ -n "$plane" ] && return 0
  xdotool key space
  return 1
}
# look NAME: a shot, and in it the selected plane's place and heading as gx, gy, gh; false
# when it is not drawn (a plane that has just come in blinks).
look() {
  shot "$1"
  local g
  g=$(pixels glyphs "$work/$1.png" "$RADAR" "$SELECTED" | head -1)
  [ -n "$g" ] && read -r gx gy gh <<< "$g"
}
# strip_lit SHOT: the selected plane's strip is the one written in the selection colour (its
# row goes to `row`), and that row's selector alone is lit.
row=-1
strip_lit() {
  local best=0 n i
  row=-1
  for i in $(seq 0 $(( ROWS - 1 ))); do
    n=$(count "$1" "$(strip "$i")" "$SELECTED" 40)
    [ "$n" -gt "$best" ] && { best=$n; row=$i; }
  done
  [ "$best" -gt 15 ] || return 1
  for i in $(seq 0 $(( ROWS - 1 ))); do
    if [ "$i" -eq "$row" ]; then lit "$1" "$i" || return 1; else ! lit "$1" "$i" || return 1; fi
  done
}
# The clicked plane is drawn in the selection colour where it was (or a cell on), its strip lit.
selected_shown() {
  look selected || return 1
  sx=$gx sy=$gy sh=$gh
  [ $(( (sx - px) * (sx - px) + (sy - py) * (sy - py) )) -le $(( 2 * CELL * CELL )) ] || return 1
  strip_lit selected
}
# A plane that moved on between the shot and the click is missed: then look again.
click_a_plane() {
  until_ok 30 find_plane || fail "no plane came onto the radar"
  read -r px py heading <<< "$plane"
  echo "a plane at radar ($px, $py) heading $heading: clicked"
  xdotool mousemove $(( RADAR_X + px )) $(( RADAR_Y + py )) click 1
  until_ok 4 selected_shown
}
tries=1
until click_a_plane; do
  [ $tries -lt 3 ] || fail "three clicks on planes selected none (strip row $row)"
  tries=$(( tries + 1 ))
done
[ "$(count idle "$STATUS_LINE" "$ORANGE" 60)" -lt 5 ] || fail "the empty control panel shows a status line"
status=$(count selected "$STATUS_LINE" "$ORANGE" 60)
[ "$status" -gt 40 ] || fail "the control panel's status line is empty ($status px)"
keep selected xvfb-select.png
echo "selected: strip row $row lit, $status px of status line"

# Keypad orders: 5 for a direct course (to the first map object), * to step on to a VOR the
# plane must turn for, - for a thousand feet more; then Enter.
read -r tindex tname tx ty <<< "$(pixels target "$work/game/apt/$apt" $CELL "$sx" "$sy" "$sh")"
xdotool key KP_5
for _ in $(seq "$tindex"); do xdotool key KP_Multiply; done
xdotool key KP_Subtract
before=""
composed() {
  look composed || return 1
  [ "$(count composed "$TARGET_FIELD" "$ORANGE" 60)" -gt 10 ] || return 1
  [ "$(differs selected composed "$ALTITUDES")" -gt 20 ] || return 1   # the marker moved up
  before=$(pixels route "$work/composed.png" $RADAR_X,$RADAR_Y $CELL "$gx" "$gy" "$gh" "$tx,$ty" "$ROUTE")
  before=${before##* }
}
until_ok 10 composed || fail "the keypad's orders do not show on the control panel"
# Nothing is drawn before EXEC: the plane still flies its heading.
[ "$before" -lt 20 ] || fail "a route along the course is drawn before EXEC ($before %)"

xdotool key Return
course=""
route_drawn() {
  look turned || return 1
  rx=$gx ry=$gy rh=$gh
  course=$(pixels route "$work/turned.png" $RADAR_X,$RADAR_Y $CELL "$rx" "$ry" "$rh" "$tx,$ty" "$ROUTE")
  [ "${course##* }" -ge 70 ] && strip_lit turned
}
until_ok 10 route_drawn || fail "no route drawn towards $tname after Enter (headings and share: $course)"
keep turned xvfb-turn.png
read -r h1 _ <<< "$course"
echo "direct to $tname ($tx, $ty): route along headings ${course% *} covers ${course##* } % of its line"

# The plane turns: at its next cell it points along the first heading of the route.
turned_onto_course() {
  look moved || return 1
  mx=$gx my=$gy mh=$gh
  [ "$mx" -ne "$rx" ] || [ "$my" -ne "$ry" ] && return 0
  # Still where it was: on to the next step, one at a time, so that it moves one cell.
  xdotool key space
  return 1
}
until_ok 20 turned_onto_course || fail "the plane did not move on"
read -r dx dy <<< "$(pixels step "$h1")"
[ "$mh" -eq "$h1" ] && [ "$mx" -eq $(( rx + CELL * dx )) ] && [ "$my" -eq $(( ry + CELL * dy )) ] ||
  fail "the plane went to ($mx, $my) heading $mh, not one cell on at heading $h1 from ($rx, $ry)"
[ "$h1" -ne "$rh" ] || echo "(no turn was needed: every VOR lies ahead)"
echo "the plane turned from $rh onto $h1 at ($mx, $my)"

# Play on to the end of the minute at the game's own pace (the traffic left to itself, so no
# more skipping ahead): the clock changes between shots, the game keeps running.
prev=moved
n=0
while [ $(( $(date +%s) - started )) -lt 60 ]; do
  sleep 2
  shot "later$n"
  alive
  [ "$(differs "$prev" "later$n" "$CLOCK")" -gt 10 ] || fail "the clock stood still between two shots"
  prev=later$n
  n=$(( n + 1 ))
done
keep "$prev" play-later.png
alive
stop_game
echo "play checks passed"
