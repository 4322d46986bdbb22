#!/usr/bin/env bash
# Makes every generated data file again: runs each generator folder's make.sh in
# name order. Usage: tools/make-data.sh BUILD_DIR (a configured and built build folder).
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build}" && pwd)
for script in tools/gen-*/make.sh; do
  echo "== $script"
  BUILD="$build" bash "$script"
done
