#!/usr/bin/env bash
# Whole-program measure: the CPU the real game uses over a running Hard shift under Xvfb at
# 1024 x 768, full screen, the sweep on (SWEEP 0 turns it off), the shift started by keys
# (Alt+F, N, a name, Enter; the dialog opens on Hard, the skill the options file remembers).
# RUNS runs (3 unless told) with music off and on (SDL's dummy audio plays in real time),
# min / median / max.
# Usage: bench/shift-cpu.sh BUILD_DIR [SECONDS] [RUNS] [SWEEP]   (needs Xvfb and xdotool)
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
seconds=${2:-60}
runs=${3:-3}
sweep=${4:-1}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../tests/xvfb/lib.sh"
work=$(mktemp -d)
trap 'kill ${GAME_PID:-} ${XVFB_PID:-} 2>/dev/null || true; rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR=$work SDL_AUDIODRIVER=dummy
hz=$(getconf CLK_TCK)
ticks() { awk '{print $14 + $15}' /proc/$GAME_PID/stat; }
summary() { sort -g | awk '{ v[NR] = $1 } END { printf "%s / %s / %s", v[1], v[int((NR + 1) / 2)], v[NR] }'; }

# One run with music $1: the % of one core over the measured seconds, on standard output.
measure() {
  rm -rf "$work/game"
  copy_game "$build/game" "$work/game"
  printf '[Options]\nMusic=%s\nResolution=3\nWindowed=0\nRadarSweep=%s\nStormTrak=1\n[Game]\nSkill=3\n' "$1" "$sweep" \
    > "$work/game/quorvan.ini"
  "$work/game/quorvan" /NOSPLASH &
  GAME_PID=$!
  window_of $GAME_PID >/dev/null || { echo "no window appeared" >&2; exit 1; }
  sleep 1.5
  xdotool key alt+f
  sleep 0.4
  xdotool key n
  sleep 0.6
  xdotool type Bench
  xdotool key Return
  sleep 3  # the shift's first picture and the game music's rendering are behind us
  local a b
  a=$(ticks); sleep "$seconds"; b=$(ticks)
  kill -0 $GAME_PID || { echo "the game ended during the shift" >&2; exit 1; }
  kill $GAME_PID; wait $GAME_PID 2>/dev/null || true
  GAME_PID=
  awk -v t=$((b - a)) -v hz="$hz" -v s="$seconds" 'BEGIN { printf "%.2f\n", 100 * t / hz / s }'
}

start_xvfb 1024 768
for music in 0 1; do
  : > "$work/cpu-$music"
  for _ in $(seq "$runs"); do measure $music >> "$work/cpu-$music"; done
done
echo "Hard shift, sweep $([ "$sweep" = 0 ] && echo off || echo on), ${seconds} s, % of one core (min / median / max of $runs):" \
  "music off $(summary < "$work/cpu-0"), music on $(summary < "$work/cpu-1")"
