#!/usr/bin/env bash
# Whole-program measure: the CPU the real game uses over ten seconds under Xvfb, idle on
# its screen (no shift running), music off unless MUSIC is 1 (SDL's dummy audio plays in real
# time). Usage: bench/idle-cpu.sh GAME_DIR [SECONDS] [MUSIC]
set -euo pipefail
game_dir=$(cd "$1" && pwd)
seconds=${2:-10}
music=${3:-0}
here=$(cd "$(dirname "$0")/../tests/xvfb" && pwd)
. "$here/lib.sh"
work=$(mktemp -d)
trap 'kill ${GAME_PID:-} ${XVFB_PID:-} 2>/dev/null || true; rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR=$work SDL_AUDIODRIVER=dummy
copy_game "$game_dir" "$work/game"
printf '[Options]\nMusic=%s\n' "$music" > "$work/game/quorvan.ini"
start_xvfb 1024 768
"$work/game/quorvan" /NOSPLASH &
GAME_PID=$!
window_of $GAME_PID >/dev/null
sleep 3  # the first piece is rendered meanwhile
ticks() { awk '{print $14 + $15}' /proc/$GAME_PID/stat; }
hz=$(getconf CLK_TCK)
before=$(ticks)
sleep "$seconds"
after=$(ticks)
awk -v t=$((after - before)) -v hz="$hz" -v s="$seconds" \
  'BEGIN { printf "idle game: %.2f s of CPU in %d s = %.1f%% of one core\n", t / hz, s, 100 * t / hz / s }'
