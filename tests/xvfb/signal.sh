#!/usr/bin/env bash
# The real game under Xvfb ends at once on SIGTERM with the Options menu open: exit status
# 128 + 15, the options written. When its X server goes away it ends too, without aborting.
set -euo pipefail
game_dir=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
game_workspace "$game_dir"
printf '[Options]\nMusic=0\nResolution=3\n' > "$work/game/quorvan.ini"
start_xvfb 1024 768
"$work/game/quorvan" /NOSPLASH &
GAME_PID=$!
window_of $GAME_PID >/dev/null || { echo "no window appeared"; exit 1; }
sleep 1
# A point the Options menu covers when it opens from its button.
pixel() { import -display "$DISPLAY" -window root "$work/shot.png"; convert "$work/shot.png" -format '%[pixel:p{150,180}]' info:; }
before=$(pixel)
xdotool mousemove 119 29 click 1
sleep 0.5
after=$(pixel)
[ "$before" != "$after" ] || { echo "the Options menu did not open"; exit 1; }
# await_end WHAT: the game must end by itself within 10 s of WHAT; its exit status goes to
# `status`.
await_end() {
  for _ in $(seq 100); do kill -0 $GAME_PID 2>/dev/null || break; sleep 0.1; done
  kill -0 $GAME_PID 2>/dev/null && { echo "still running 10 s after $1"; exit 1; }
  status=0
  wait $GAME_PID || status=$?
  GAME_PID=
  echo "exit status $status after $1"
}
kill -TERM $GAME_PID
await_end SIGTERM
[ "$status" -eq 143 ] || { echo "expected 143"; exit 1; }
grep -q '^DirectEntry=' "$work/game/quorvan.ini" || { echo "options not written"; exit 1; }

# The display lost: the game is ended by the X library's exit, which must not abort (134).
"$work/game/quorvan" /NOSPLASH &
GAME_PID=$!
window_of $GAME_PID >/dev/null || { echo "no window appeared"; exit 1; }
kill "$XVFB_PID"
wait "$XVFB_PID" 2>/dev/null || true
await_end "its X server went"
[ "$status" -eq 1 ] || { echo "expected 1"; exit 1; }
echo "signal check passed"
