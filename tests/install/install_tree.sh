#!/usr/bin/env bash
# `cmake --install` into a temporary prefix: every file where the desktop and man look for
# it, the desktop entry and metadata through Debian's validators, the installed game's
# command line, and a run from another folder that keeps its options and scores under a
# temporary XDG home and writes nothing into the prefix.
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../xvfb/lib.sh"
workspace
fail() { echo "FAIL: $*"; exit 1; }

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

for f in bin/quorvan lib/quorvan/quorvan-video.so share/quorvan/apt share/quorvan/grf share/quorvan/snd share/quorvan/mci \
         share/quorvan/hiscore.dat share/applications/org.quorvan.quorvan.desktop \
         share/metainfo/org.quorvan.quorvan.metainfo.xml share/man/man6/quorvan.6.gz; do
  [ -e "$prefix/$f" ] || fail "$f was not installed"
done
for s in 16 22 24 32 48 64 128 256; do
  icon=$prefix/share/icons/hicolor/${s}x${s}/apps/quorvan.png
  [ "$(identify -format '%wx%h' "$icon")" = "${s}x${s}" ] || fail "no ${s} px icon"
done
desktop-file-validate "$prefix/share/applications/org.quorvan.quorvan.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$prefix/share/metainfo/org.quorvan.quorvan.metainfo.xml" >/dev/null ||
  fail "metainfo: $(appstreamcli validate --no-net "$prefix/share/metainfo/org.quorvan.quorvan.metainfo.xml")"
said=$(MANWIDTH=80 man --warnings -l "$prefix/share/man/man6/quorvan.6.gz" 2>&1 >/dev/null)
[ -z "$said" ] || fail "man page warnings: $said"
MANWIDTH=80 man -l "$prefix/share/man/man6/quorvan.6.gz" 2>/dev/null | grep -q -- '--fullscreen' || fail "man page text"

# The command line, from another folder.
mkdir -p "$work/elsewhere"
cd "$work/elsewhere"
game=$prefix/bin/quorvan
[ "$("$game" --version)" = "quorvan $(sed -n 's/^project(Quorvan VERSION \([0-9.]*\).*/\1/p' "$here/../../CMakeLists.txt")" ] ||
  fail "--version said $("$game" --version)"
"$game" --help | grep -q -- '--data DIR' || fail "--help"
status=0
"$game" --nosplash --bogus >"$work/out" 2>"$work/err" || status=$?
[ "$status" -eq 2 ] || fail "an unknown option exited with $status"
[ ! -s "$work/out" ] || fail "an unknown option wrote to standard output"
grep -q "unknown option '--bogus'" "$work/err" && grep -q '^Usage: quorvan' "$work/err" || fail "usage on stderr: $(cat "$work/err")"
status=0
"$game" --data "$work/nothing" 2>"$work/err" || status=$?
[ "$status" -eq 2 ] || fail "--data with no data exited with $status"

# A run of the installed game from another folder, ended by SIGTERM (which writes the options).
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
before=$(cd "$prefix" && find . -printf '%p %s %T@ %m\n' | sort)
start_xvfb 1024 768
"$game" --nosplash --windowed &
GAME_PID=$!
window_of $GAME_PID >/dev/null || fail "no window appeared"
sleep 1
kill -TERM $GAME_PID
status=0
wait $GAME_PID || status=$?
GAME_PID=
[ "$status" -eq 143 ] || fail "the game ended with $status"

ini=$XDG_CONFIG_HOME/quorvan/quorvan.ini
grep -q '^DirectEntry=1' "$ini" || fail "options not written under XDG_CONFIG_HOME"
# --windowed was for this run only: the saved option is still full screen.
grep -q '^Windowed=0' "$ini" || fail "the run's --windowed was saved: $(grep Windowed "$ini")"
cmp -s "$XDG_DATA_HOME/quorvan/hiscore.dat" "$prefix/share/quorvan/hiscore.dat" || fail "no first-use copy of hiscore.dat"
after=$(cd "$prefix" && find . -printf '%p %s %T@ %m\n' | sort)
[ "$before" = "$after" ] || fail "the game wrote into its install: $(diff <(echo "$before") <(echo "$after"))"
[ -z "$(ls -A "$work/elsewhere")" ] || fail "the game wrote into the folder it was started from"
echo "install check passed"
