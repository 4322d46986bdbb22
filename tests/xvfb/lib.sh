# Shared by the scripts that run the real game under a virtual X server.
# Sets up a private copy of the game folder and an Xvfb display of the given size.

# start_xvfb WIDTH HEIGHT: starts Xvfb on a free display; sets DISPLAY and XVFB_PID.
start_xvfb() {
  local n
  for n in $(seq 90 140); do
    [ -e /tmp/.X$n-lock ] && continue
    Xvfb :$n -screen 0 "$1x$2x24" -nolisten tcp >/dev/null 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 50); do
      [ -e /tmp/.X11-unix/X$n ] && { export DISPLAY=:$n; return 0; }
      sleep 0.1
    done
    kill $XVFB_PID 2>/dev/null
  done
  echo "no free X display" >&2
  return 1
}

# copy_game GAME_DIR DEST: the executable and its data, with options of our own.
copy_game() {
  mkdir -p "$2"
  cp "$1/quorvan" "$2/"
  [ -e "$1/quorvan-video.so" ] && cp "$1/quorvan-video.so" "$2/"
  local d
  for d in apt grf snd mci hiscore.dat; do
    [ -e "$1/$d" ] && cp -r "$1/$d" "$2/"
  done
  return 0
}

# window_of PID: the X window id of the game's window (waits up to 15 s).
window_of() {
  local id
  for _ in $(seq 150); do
    id=$(xdotool search --pid "$1" 2>/dev/null | tail -1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

# stop_game: the game of GAME_PID ended and waited for, so that it goes before its X server,
# which it cannot outlive gracefully; one that has not gone 5 s after SIGTERM is killed.
stop_game() {
  [ -n "${GAME_PID:-}" ] || return 0
  kill "$GAME_PID" 2>/dev/null || true
  for _ in $(seq 50); do kill -0 "$GAME_PID" 2>/dev/null || break; sleep 0.1; done
  kill -9 "$GAME_PID" 2>/dev/null || true
  wait "$GAME_PID" 2>/dev/null || true
  GAME_PID=
}

# workspace: a private folder $work, which is also the runtime folder, and a silent audio
# driver; on exit the game, the programs of OTHER_PIDS and the X server are stopped and the
# folder removed.
workspace() {
  work=$(mktemp -d)
  trap 'stop_game; kill ${OTHER_PIDS:-} ${XVFB_PID:-} 2>/dev/null || true; rm -rf "$work"' EXIT
  export XDG_RUNTIME_DIR=$work SDL_AUDIODRIVER=dummy
}

# game_workspace GAME_DIR: the workspace with a copy of the game in $work/game.
game_workspace() {
  workspace
  copy_game "$1" "$work/game"
}

# new_game_by_keys NAME: File > New Game from the keyboard, the controller's name typed, OK.
new_game_by_keys() {
  xdotool key alt+f
  sleep 0.4
  xdotool key n
  sleep 0.6
  xdotool type "$1"
  xdotool key Return
  sleep 1
}
