#!/usr/bin/env bash
# Short run of the fuzz targets (airport files, music, high scores, the video, shift logs) under AddressSanitizer: builds it with clang
# in its own folder, makes a seed corpus of small good and broken airport files, and
# fuzzes for about 60 seconds (or a fixed number of runs). Exits non-zero if the target
# crashes.
#   scripts/fuzz-smoke.sh [BUILD_DIR] [RUNS]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build-fuzz}"
runs="${2:-}"

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DQV_FUZZ=ON -DQV_TESTS=OFF -DQV_BENCH=OFF \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target airport_fuzz midi_fuzz hiscore_fuzz video_fuzz replay_fuzz >/dev/null

corpus="$build/airport-corpus"
rm -rf "$corpus"
mkdir -p "$corpus"
/usr/bin/python3 - "$corpus" <<'PY'
import struct, sys, os
out = sys.argv[1]

def obj(name, gx, gy, vor=0, runway=0, major=0, heading=0, flip=0):
    return struct.pack('<4s20sHHHHHHHHIIIhH', name, name + b' beacon', 0, 0, gx * 11 + 5, gy * 11 + 5,
                       vor, runway, major, heading, 0xFFFFFF, 0x00FF00, 0x808080, 0, flip)

def airport(objects, width=800, name=b'Seedfield', picture=b'\xff\xd8\xff\xd9', flags=(1, 1, 1, 1)):
    objs = b''.join(objects)
    header = struct.pack('<H32sHIIIHHHHH2sIII4s', 0xCFAC, name, len(objects), 76, 76 + len(objs), len(picture),
                         width, flags[0], flags[1], flags[2], flags[3], b'\0\0', 0x00FF00, 0x00FFFF, 0xFFFFFF,
                         b'\0' * 4)
    assert len(header) == 76
    return header + objs + picture

good = [obj(b'NTH', 24, 3, vor=1), obj(b'EST', 45, 24, vor=1), obj(b'09', 20, 24, runway=1, major=1, heading=90, flip=50),
        obj(b'27', 28, 26, runway=1, heading=270)]
seeds = {
    'good.apt': airport(good),
    'wide.apt': airport(good, width=1024),
    'one-runway.apt': airport([obj(b'ONE', 24, 3, vor=1), obj(b'18', 24, 24, runway=1, heading=180, flip=100)]),
    'truncated.apt': airport(good)[:150],
    'header-only.apt': airport(good)[:76],
    'incomplete.apt': airport(good, flags=(1, 0, 1, 1)),
    'no-vor.apt': airport([obj(b'09', 20, 24, runway=1, heading=90)]),
    'edge-objects.apt': airport([obj(b'CNR', 48, 0, vor=1), obj(b'ZRO', 0, 0, runway=1, heading=45)]),
    'tiny.apt': b'\xac\xcf',
}
for name, data in seeds.items():
    with open(os.path.join(out, name), 'wb') as f:
        f.write(data)
PY

if [ -n "$runs" ]; then limit=(-runs="$runs"); else limit=(-max_total_time=60); fi
echo "fuzzing airport files: ${limit[*]}"
"$build/fuzz/airport_fuzz" "${limit[@]}" -max_len=8192 -rss_limit_mb=2048 "$corpus" 2>"$build/airport-fuzz.log" || {
    tail -40 "$build/airport-fuzz.log"
    echo "airport fuzz target failed" >&2
    exit 1
}
tail -2 "$build/airport-fuzz.log"

# The music reader, seeded with the shipped pieces.
midi_corpus="$build/midi-corpus"
rm -rf "$midi_corpus"
mkdir -p "$midi_corpus"
cp "$root"/data/mci/*.mci "$midi_corpus/"
if [ -n "$runs" ]; then mlimit=(-runs="$runs"); else mlimit=(-max_total_time=20); fi
echo "fuzzing music files: ${mlimit[*]}"
"$build/fuzz/midi_fuzz" "${mlimit[@]}" -max_len=16384 -rss_limit_mb=2048 "$midi_corpus" 2>"$build/midi-fuzz.log" || {
    tail -40 "$build/midi-fuzz.log"
    echo "music fuzz target failed" >&2
    exit 1
}
tail -2 "$build/midi-fuzz.log"

# The high-score reader, seeded with the shipped empty table, a full one and broken sizes.
hiscore_corpus="$build/hiscore-corpus"
rm -rf "$hiscore_corpus"
mkdir -p "$hiscore_corpus"
cp "$root/data/hiscore.dat" "$hiscore_corpus/empty.dat"
/usr/bin/python3 - "$hiscore_corpus" <<'PY'
import struct, sys, os
out = sys.argv[1]
def record(name, score, airport):
    return struct.pack('<32sH70s', name, score, airport)
full = b''.join(record(b'Controller %d' % i, 1000 - 50 * i, b'Boston Logan') for i in range(10))
seeds = {
    'full.dat': full,
    'unsorted.dat': full[104:] + full[:104],
    'unterminated.dat': b'\x41' * 1040,
    'short.dat': full[:1039],
    'long.dat': full + b'\0',
}
for name, data in seeds.items():
    with open(os.path.join(out, name), 'wb') as f:
        f.write(data)
PY
if [ -n "$runs" ]; then hlimit=(-runs="$runs"); else hlimit=(-max_total_time=20); fi
echo "fuzzing high-score files: ${hlimit[*]}"
"$build/fuzz/hiscore_fuzz" "${hlimit[@]}" -max_len=2048 -rss_limit_mb=2048 "$hiscore_corpus" 2>"$build/hiscore-fuzz.log" || {
    tail -40 "$build/hiscore-fuzz.log"
    echo "high-score fuzz target failed" >&2
    exit 1
}
tail -2 "$build/hiscore-fuzz.log"

# The video reader, seeded with the shipped video and cut-off pieces of it.
video_corpus="$build/video-corpus"
rm -rf "$video_corpus"
mkdir -p "$video_corpus"
cp "$root/data/grf/main.avi" "$video_corpus/main.avi"
head -c 20000 "$root/data/grf/main.avi" >"$video_corpus/head.avi"
head -c 600 "$root/data/grf/main.avi" >"$video_corpus/header.avi"
if [ -n "$runs" ]; then vlimit=(-runs="$runs"); else vlimit=(-max_total_time=20); fi
echo "fuzzing videos: ${vlimit[*]}"
"$build/fuzz/video_fuzz" "${vlimit[@]}" -max_len=65536 -rss_limit_mb=2048 "$video_corpus" 2>"$build/video-fuzz.log" || {
    tail -40 "$build/video-fuzz.log"
    echo "video fuzz target failed" >&2
    exit 1
}
tail -2 "$build/video-fuzz.log"

# The shift-log reader, seeded with logs of a shipped airport (its real checksum, so that the
# mutations are played too) and broken ones.
replay_corpus="$build/replay-corpus"
rm -rf "$replay_corpus"
mkdir -p "$replay_corpus"
/usr/bin/python3 - "$replay_corpus" "$root/data/apt/boston8.apt" <<'PY'
import sys, os
out, apt = sys.argv[1], sys.argv[2]
h = 2166136261
for b in open(apt, 'rb').read():
    h = ((h ^ b) * 16777619) & 0xFFFFFFFF
header = ('QVR 1\nairport boston8.apt %08x\nskill 3\nsettings 800 0 1 1 25 2100 475\nvoices 21\n'
          'laststep 0\nseed 4242\nname Fuzz\nbegin\n' % h)
seeds = {
    'orders.qvr': header + '60 1 ORDER 0 0 0 10 90 0 -1 0\n75 0 NOSTEP\n120 1 ORDER 1 0 0 5 180 1 3 0\n300 0 QUIT\n',
    'hold.qvr': header + '90 1 ORDER 2 0 0 4 0 -1 9 1\n600 1 QUIT\n',
    'empty.qvr': header,
    'cut.qvr': header[:60],
    'old.qvr': 'QVR 0\n' + header[6:],
}
for name, text in seeds.items():
    with open(os.path.join(out, name), 'w') as f:
        f.write(text)
PY
if [ -n "$runs" ]; then rlimit=(-runs="$runs"); else rlimit=(-max_total_time=20); fi
echo "fuzzing shift logs: ${rlimit[*]}"
QV_REPLAY_APT="$root/data/apt/boston8.apt" "$build/fuzz/replay_fuzz" "${rlimit[@]}" -max_len=4096 -rss_limit_mb=2048 \
    "$replay_corpus" 2>"$build/replay-fuzz.log" || {
    tail -40 "$build/replay-fuzz.log"
    echo "shift-log fuzz target failed" >&2
    exit 1
}
tail -2 "$build/replay-fuzz.log"
