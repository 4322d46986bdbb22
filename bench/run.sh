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
echo "== idle-cpu"
bench/idle-cpu.sh "$build/game" 10
