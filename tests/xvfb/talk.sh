#!/usr/bin/env bash
# The real game under Xvfb takes a spoken order: SDL's disk driver stands in for the
# microphone (it reads a raw 16 kHz file while the game records), T is held over the
# utterance, and the controller's words come onto the radio line in the controller's white.
# Without a recording device (SDL's dummy driver) the Options item is greyed and says why.
set -euo pipefail
game_dir=$1
out_dir=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
command -v flite >/dev/null || { echo "no flite: skipped"; exit 0; }
[ -d /usr/share/pocketsphinx/model/en-us/en-us ] || { echo "no speech model: skipped"; exit 0; }
game_workspace "$game_dir"
start_xvfb 1024 768
shot() { import -display "$DISPLAY" -window root "$work/$1.png"; }
# start_game OPTIONS: the game with these options, its window up.
start_game() {
  printf '[Options]\nMusic=0\nResolution=3\nRadarSweep=0\nStormTrak=0\nAttractMode=0\n%b[Game]\nSkill=0\n' "$1" \
    > "$work/game/quorvan.ini"
  "$work/game/quorvan" /NOSPLASH &
  GAME_PID=$!
  window_of $GAME_PID >/dev/null || { echo "no window appeared"; exit 1; }
  sleep 1.5
}

# No microphone: the Options menu's last item.
SDL_AUDIODRIVER=dummy start_game ''
xdotool key alt+o
sleep 0.6
shot menu
stop_game

# A microphone that hears an order before any plane is on the radio: the words are shown
# (as the nearest call sign of the shift) and nobody takes the order. Half a second of
# silence first, for the key to go down.
flite -voice kal16 -t "american four four hold" -o "$work/said.wav"
python3 - "$work/said.wav" "$work/mic.raw" <<'PY'
import sys, wave
w = wave.open(sys.argv[1])
assert w.getframerate() == 16000 and w.getnchannels() == 1 and w.getsampwidth() == 2
open(sys.argv[2], "wb").write(b"\0\0" * 8000 + w.readframes(w.getnframes()) + b"\0\0" * 16000)
PY
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILEIN="$work/mic.raw" SDL_DISKAUDIOFILE=/dev/null start_game 'VoiceOrders=1\n'
new_game_by_keys Tester
sleep 0.5
# The ticker's pixels of one colour in a shot.
on_ticker() {
  convert "$work/$1.png" -crop 562x20+443+19 +repage -fill black +opaque "$2" \
    -fill white -opaque "$2" -format '%[fx:int(mean*w*h+0.5)]' info:
}
white_on_ticker() { on_ticker heard 'rgb(240,240,240)'; }
# While T is held the radio line's right end shows the talk tag's dark red box.
xdotool keydown t
sleep 1.5
shot talking
sleep 1.5
xdotool keyup t
talk_tag=$(on_ticker talking 'rgb(140,0,0)')
# The welcome line scrolls past first; the controller's words follow it.
white=0
for _ in $(seq 15); do
  sleep 1
  shot heard
  white=$(white_on_ticker)
  [ "$white" -gt 200 ] && break
done
kill -0 $GAME_PID || { echo "the game ended during the shift"; exit 1; }
stop_game
tag_after=$(on_ticker heard 'rgb(140,0,0)')
echo "controller's white on the radio line: $white px; talk tag: $talk_tag px held, $tag_after px after"
[ -n "$out_dir" ] && cp "$work/menu.png" "$out_dir/xvfb-talk-menu.png" && cp "$work/heard.png" "$out_dir/xvfb-talk-heard.png" \
  && cp "$work/talking.png" "$out_dir/xvfb-talk-talking.png"
status=0
[ "$white" -gt 200 ] || { echo "the controller's words were not on the radio line"; status=1; }
[ "$talk_tag" -gt 300 ] || { echo "no talk tag while T was held"; status=1; }
[ "$tag_after" -eq 0 ] || { echo "the talk tag stayed after T was let go"; status=1; }
if [ $status -ne 0 ]; then cp "$work/heard.png" ./talk-heard-failed.png; fi
[ $status -eq 0 ] && echo "talk checks passed"
exit $status
