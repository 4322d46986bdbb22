#!/usr/bin/env bash
# Makes the game's look again: program bitmaps, cursors and icon, the pictures of
# data/grf, hiscore.dat, every airport of tools/airports and the screenshots of docs/look.
# Called by tools/make-data.sh with BUILD set to a built build folder (for aptbuild).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${BUILD:-$root/build}
export PYTHONDONTWRITEBYTECODE=1
py=/usr/bin/python3  # Debian's, with PIL and numpy
aptbuild="$build/tools/aptbuild/aptbuild"
[ -x "$aptbuild" ] || cmake --build "$build" --target aptbuild

"$py" "$here/bitmaps.py"
"$py" "$here/icons.py"
"$py" "$here/screens.py"
mkdir -p "$root/data/apt"
for desc in "$root"/tools/airports/*.txt; do
  "$aptbuild" "$desc" "$root/data/apt"
done
"$py" "$here/preview.py" "$root/docs/look"
