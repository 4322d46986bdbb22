#!/usr/bin/env bash
# Whole-program measures of the real game under Xvfb (1024 x 768, full screen, /NOSPLASH), each
# taken RUNS times (5 unless told) with music off and on (SDL's dummy audio plays in real time):
#   first paint   ms from the start until the first picture is on the screen
#   peak memory   the most resident memory (VmHWM) after 13 s on the idle screen
#   idle CPU      % of one core over 10 s on the idle screen, from 3 s after the window appears
#   menu CPU      % of one core over 10 s with the File menu open and the mouse moving over it
# Usage: bench/whole-program.sh BUILD_DIR [RUNS]   (needs Xvfb, xdotool and the first_paint helper)
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
runs=${2:-5}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../tests/xvfb/lib.sh"
workspace
hz=$(getconf CLK_TCK)

# A black root, so the first lit pixel is the game's.
start_black_xvfb() {
  local n
  for n in $(seq 150 199); do
    [ -e /tmp/.X$n-lock ] && continue
    Xvfb :$n -screen 0 1024x768x24 -br -nolisten tcp >/dev/null 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 50); do
      [ -e /tmp/.X11-unix/X$n ] && { export DISPLAY=:$n; return 0; }
      sleep 0.1
    done
    kill $XVFB_PID 2>/dev/null || true
  done
  echo "no free X display" >&2
  return 1
}
stop_xvfb() { kill $XVFB_PID 2>/dev/null || true; wait $XVFB_PID 2>/dev/null || true; }
fresh_game() {
  rm -rf "$work/game"
  copy_game "$build/game" "$work/game"
  printf '[Options]\nMusic=%s\n' "$1" > "$work/game/quorvan.ini"
}
ticks() { awk '{print $14 + $15}' /proc/$GAME_PID/stat; }
percent() { awk -v t="$1" -v hz="$hz" -v s="$2" 'BEGIN { printf "%.2f", 100 * t / hz / s }'; }
# min/median/max of the numbers on standard input
summary() { sort -g | awk '{ v[NR] = $1 } END { printf "%s / %s / %s", v[1], v[int((NR + 1) / 2)], v[NR] }'; }

# One run: the idle screen, then the File menu with the mouse over it.
measure_idle_and_menu() {
  "$work/game/quorvan" /NOSPLASH &
  GAME_PID=$!
  window_of $GAME_PID >/dev/null
  sleep 3
  local a b
  a=$(ticks); sleep 10; b=$(ticks)
  echo "$(percent $((b - a)) 10)" >> "$work/idle-$1"
  awk '/VmHWM/ { printf "%.1f\n", $2 / 1024 }' /proc/$GAME_PID/status >> "$work/mem-$1"
  xdotool mousemove 56 29 click 1   # the File button
  sleep 0.5
  a=$(ticks)
  local end=$((SECONDS + 10)) y
  while [ $SECONDS -lt $end ]; do
    for y in 48 58 68 78 88 98 88 78 68 58; do xdotool mousemove 90 $y; sleep 0.02; done
  done
  b=$(ticks)
  echo "$(percent $((b - a)) 10)" >> "$work/menu-$1"
  kill -9 $GAME_PID; wait $GAME_PID 2>/dev/null || true  # a menu open may hold off a polite stop
}

for music in 0 1; do
  : > "$work/paint-$music"
  for _ in $(seq "$runs"); do
    fresh_game $music
    start_black_xvfb
    "$build/bench/first_paint" "$work/game/quorvan" /NOSPLASH >> "$work/paint-$music"
    stop_xvfb
    fresh_game $music
    start_black_xvfb
    measure_idle_and_menu $music
    stop_xvfb
  done
done

printf '%-28s %-26s %-26s\n' "measure (min / median / max)" "music off" "music on"
printf '%-28s %-26s %-26s\n' "first paint, ms" "$(summary < "$work/paint-0")" "$(summary < "$work/paint-1")"
printf '%-28s %-26s %-26s\n' "idle peak memory, MB" "$(summary < "$work/mem-0")" "$(summary < "$work/mem-1")"
printf '%-28s %-26s %-26s\n' "idle CPU, % of a core" "$(summary < "$work/idle-0")" "$(summary < "$work/idle-1")"
printf '%-28s %-26s %-26s\n' "menu + mouse CPU, % of a core" "$(summary < "$work/menu-0")" "$(summary < "$work/menu-1")"
