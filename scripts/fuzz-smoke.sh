#!/usr/bin/env bash
# Short run of every fuzz target under AddressSanitizer and UndefinedBehaviorSanitizer: builds
# them with clang in their own folder, makes a seed corpus for each from the shipped files (and
# a few small good and broken ones), and fuzzes each for a few seconds or a fixed number of runs.
# Exits non-zero if a target crashes; its log and the input that did it are in BUILD_DIR.
#   scripts/fuzz-smoke.sh [BUILD_DIR] [RUNS] [SECONDS]
#   scripts/fuzz-smoke.sh build-fuzz "" 600 -seeds-only    # make the corpora, fuzz nothing
# FUZZ_TARGETS="options_fuzz dib_fuzz" limits the run to those targets.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath -m "${1:-$root/build-fuzz}")"
runs="${2:-}"
seconds="${3:-15}"
seeds_only="${4:-}"
all_targets=(airport_fuzz midi_fuzz hiscore_fuzz video_fuzz options_fuzz sound_fuzz dib_fuzz
             picture_fuzz aptdesc_fuzz orders_fuzz replay_fuzz wav_fuzz)
read -r -a targets <<<"${FUZZ_TARGETS:-${all_targets[*]}}"

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DQV_FUZZ=ON -DQV_TESTS=OFF -DQV_BENCH=OFF \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}" >/dev/null

"$root/fuzz/make-seeds.sh" "$root" "$build/corpus"
[ "$seeds_only" = "-seeds-only" ] && exit 0

# The longest input each target takes: whole shipped files where they are big.
declare -A max_len=([airport_fuzz]=65536 [midi_fuzz]=16384 [hiscore_fuzz]=2048 [video_fuzz]=65536
                    [options_fuzz]=4096 [sound_fuzz]=16384 [dib_fuzz]=70000 [picture_fuzz]=400000
                    [aptdesc_fuzz]=16384 [orders_fuzz]=4096 [replay_fuzz]=4096 [wav_fuzz]=65536)
# Targets that write files (options, high scores) sync each one to disk: on a memory-backed
# folder that costs nothing, elsewhere it held the options target to a few hundred runs a second.
fuzz_tmp=/dev/shm
[ -d "$fuzz_tmp" ] && [ -w "$fuzz_tmp" ] || fuzz_tmp="${TMPDIR:-/tmp}"
# One target a core at a time: the short run in `make test` takes its seconds once per core,
# not once per target.
fuzz_one() {
    local t=$1 limit rc=0
    if [ -n "$runs" ]; then limit=(-runs="$runs"); else limit=(-max_total_time="$seconds"); fi
    echo "fuzzing ${t%_fuzz}: ${limit[*]}"
    # Standard output closed: the orders target prints simtrace's lines.
    (cd "$build" && TMPDIR="$fuzz_tmp" QV_REPLAY_APT="$root/data/apt/boston8.apt" "$build/fuzz/$t" "${limit[@]}" -max_len="${max_len[$t]}" -rss_limit_mb=2048 -close_fd_mask=1 \
        -artifact_prefix="$build/$t-" "$build/corpus/${t%_fuzz}" 2>"$build/$t.log") || rc=$?
    echo "$rc" >"$build/$t.rc"
}
cores=$(nproc)
for t in "${targets[@]}"; do
    rm -f "$build/$t.rc"
    while [ "$(jobs -rp | wc -l)" -ge "$cores" ]; do wait -n || true; done
    fuzz_one "$t" &
done
wait
failed=0
for t in "${targets[@]}"; do
    if [ "$(cat "$build/$t.rc" 2>/dev/null)" = 0 ]; then
        echo "${t%_fuzz}: $(tail -1 "$build/$t.log")"
    else
        tail -40 "$build/$t.log"
        echo "$t failed: log $build/$t.log" >&2
        failed=1
    fi
done
exit "$failed"
