#!/usr/bin/env bash
# Runs every benchmark program of a build folder, then the whole-program measures.
# Usage: bench/run.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
cd "$(dirname "$0")/.."
for b in "$build"/bench/*_bench; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" --benchmark_min_time=0.2
done
echo "== whole program (Xvfb, 5 runs each, music off and on)"
bench/whole-program.sh "$build" 5
