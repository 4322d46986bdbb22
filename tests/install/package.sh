#!/usr/bin/env bash
# The Debian package CPack makes from the built tree: lintian passes it without errors or
# warnings, and it holds the game where an install puts it.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

(cd "$build" && cpack -G DEB -B "$work" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$work"/quorvan_*.deb)
lintian --fail-on error,warning --tag-display-limit 0 "$deb" 2>&1 | grep -v 'root privileges' || true
lintian --fail-on error,warning -q "$deb" >/dev/null 2>&1 || fail "lintian found errors or warnings"

contents=$(dpkg-deb -c "$deb")
for f in ./usr/bin/quorvan ./usr/lib/quorvan/quorvan-video.so ./usr/share/quorvan/hiscore.dat ./usr/share/quorvan/apt/ \
         ./usr/share/applications/org.quorvan.quorvan.desktop ./usr/share/icons/hicolor/256x256/apps/quorvan.png \
         ./usr/share/man/man6/quorvan.6.gz ./usr/share/doc/quorvan/copyright; do
  grep -q " $f\$" <<<"$contents" || fail "$f is not in the package"
done
# The libraries the game links, found by dpkg-shlibdeps.
dpkg-deb -f "$deb" Depends | grep -q 'libsdl2' || fail "no dependency on SDL: $(dpkg-deb -f "$deb" Depends)"
# The video module's own libraries, which the executable no longer links.
dpkg-deb -f "$deb" Depends | grep -q 'libavcodec' || fail "no dependency on the video decoder: $(dpkg-deb -f "$deb" Depends)"
echo "package check passed"
