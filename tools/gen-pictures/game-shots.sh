#!/usr/bin/env bash
# Screenshots of the real game at both sizes (docs/look/game-800.png, game-1024.png),
# started under Xvfb with /NOSPLASH so it shows the console before a shift.
# Usage: tools/gen-pictures/game-shots.sh BUILD_DIR. Needs xvfb, xdotool and imagemagick.
# Not part of make data: the picture follows whatever the game draws today.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
. "$root/tests/xvfb/lib.sh"
work=$(mktemp -d)
trap 'kill ${GAME_PID:-} ${XVFB_PID:-} 2>/dev/null || true; rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR=$work SDL_AUDIODRIVER=dummy

# shot WIDTH HEIGHT INI OUT
shot() {
  rm -rf "$work/game"
  copy_game "$build/game" "$work/game"
  printf '%b' "$3" > "$work/game/quorvan.ini"
  start_xvfb "$1" "$2"
  "$work/game/quorvan" /NOSPLASH &
  GAME_PID=$!
  window_of $GAME_PID > /dev/null
  sleep 3
  import -display "$DISPLAY" -window root "$4"
  kill $GAME_PID; wait $GAME_PID 2>/dev/null || true
  kill $XVFB_PID; wait $XVFB_PID 2>/dev/null || true
}

shot 1024 768 '[Options]\nMusic=0\n' "$root/docs/look/game-1024.png"
shot 800 600 '[Options]\nMusic=0\nResolution=2\n' "$root/docs/look/game-800.png"
