#!/usr/bin/env bash
# Seed corpora of the fuzz targets, one folder each under OUT, from the shipped files and a
# few small good and broken inputs. Called by scripts/fuzz-smoke.sh.
#   fuzz/make-seeds.sh ROOT OUT
set -euo pipefail
root="$1"
out="$2"
rm -rf "$out"
for t in airport midi hiscore video options sound dib picture aptdesc orders wav; do mkdir -p "$out/$t"; done

# Airport files: every shipped one whole, and small made-up ones with a tiny picture.
cp "$root"/data/apt/*.apt "$out/airport/"
/usr/bin/python3 - "$out/airport" <<'PY'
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
head -c 2000 "$root/data/apt/boston8.apt" >"$out/airport/boston-cut.apt"

# Music: the shipped pieces.
cp "$root"/data/mci/*.mci "$out/midi/"

# High scores: the shipped empty table, a full one and broken sizes.
cp "$root/data/hiscore.dat" "$out/hiscore/empty.dat"
/usr/bin/python3 - "$out/hiscore" <<'PY'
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

# The video: the shipped one and cut-off pieces of it.
cp "$root/data/grf/main.avi" "$out/video/main.avi"
head -c 20000 "$root/data/grf/main.avi" >"$out/video/head.avi"
head -c 600 "$root/data/grf/main.avi" >"$out/video/header.avi"

# Options files: every key, unknown sections and keys, odd numbers, duplicates, no newline.
printf '[Options]\r\nAutoSelect=1\r\nShowGrid=0\r\nMusic=1\r\nEffects=1\r\nVoice=0\r\nResolution=3\r\nSingleSound=4\r\nShowRoutes=1\r\nMapDetails=1\r\nStormTrak=0\r\nRadarSweep=1\r\nWindowed=0\r\nAirportSelect=5\r\nDirectEntry=1\r\nCustomSkill=1\r\nCustomPlanes=40\r\nCustomSched=2400\r\nCustomBonus=700\r\n' >"$out/options/full.ini"
printf '; the player wrote this\n[Game]\nName=ada\nSkill=2\n\n[options]\n  music = -7x\nRESOLUTION=99999999999\nMusic=1\n[Other]\nkey=value\n[Options]\nVoice=1' >"$out/options/odd.ini"
printf '[Options' >"$out/options/broken.ini"

# Sound effects and voice clips: the start of the shipped ones.
for f in control select collide; do [ -f "$root/data/snd/$f.snd" ] && head -c 3000 "$root/data/snd/$f.snd" >"$out/sound/$f.snd"; done
head -c 3000 "$root/data/snd/pcm0/roger.snd" >"$out/sound/roger.snd"
printf '' >"$out/sound/empty.snd"

# Packed bitmaps: the embedded bitmaps without their 14-byte file header, whole and cut short.
for f in "$root"/src/resources/bitmaps/*.bmp; do
    n="$(basename "$f" .bmp)"
    tail -c +15 "$f" >"$out/dib/$n.dib"
done
first="$(ls "$out"/dib/*.dib | head -1)"
head -c 100 "$first" >"$out/dib/cut.dib"

# Pictures: the shipped ones, and small ones of all four kinds.
cp "$root"/data/grf/*.grf "$out/picture/"
shot="$root/data/grf/hiscore.grf"
for kind in png jpg bmp pcx; do
    convert "jpg:$shot" -resize 24x18! "$kind:$out/picture/small.$kind" 2>/dev/null || true
done
head -c 400 "$out/picture/small.png" >"$out/picture/cut.png" 2>/dev/null || true

# Airport descriptions: the shipped ones and a few bad lines.
cp "$root"/tools/airports/*.txt "$out/aptdesc/"
printf 'airport "X"\nvor A "B" 99 99 label sideways\nmap area 1,2,3 1,1 2\n' >"$out/aptdesc/bad.txt"

# Orders for simtrace, for the Boston shift of the orders target (skill 1, seed 7).
printf '# arrivals turned and sent home\n60 NW659 EXEC 3 90 -1 -1\n75 KL649 EXEC 5 0 0 HOLD\n90 NW659 EXEC 2 0 1 0\n135 UA156 DIRECT LWM 4\n140 UA156 EXEC 10 315 0 3\n' >"$out/orders/boston.txt"
printf '60 NW659 TAKEOFF\n\n61 NW659 EXEC 11 90 0 -1\n' >"$out/orders/bad-alt.txt"
printf '100 XX000 EXEC 3 90 0 -1\n20 NW659 EXEC 3 45 0 99\n' >"$out/orders/unknown.txt"

# Shift logs headed with boston8's real checksum, so mutated logs are played too.
mkdir -p "$out/replay"
/usr/bin/python3 - "$out/replay" "$root/data/apt/boston8.apt" <<'PY'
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
}
for name, data in seeds.items():
    with open(os.path.join(out, name), 'w') as f:
        f.write(data)
PY

# Recorded utterances: a short order-like tone at the ear's own rate and at others, and
# files the reader must refuse (8-bit, cut short, no data chunk).
/usr/bin/python3 - "$out/wav" <<'PY'
import sys, os, struct, math
out = sys.argv[1]
def wav(rate, channels, bits, frames, extra=b'', cut=None, fmt=1):
    width = bits // 8
    body = b''.join(struct.pack('<h', int(8000 * math.sin(i / 7.0))) if width == 2 else bytes([128])
                    for i in range(frames * channels))
    fmt_chunk = struct.pack('<4sIHHIIHH', b'fmt ', 16, fmt, channels, rate, rate * channels * width, channels * width, bits)
    data = fmt_chunk + extra + struct.pack('<4sI', b'data', len(body)) + body
    whole = b'RIFF' + struct.pack('<I', 4 + len(data)) + b'WAVE' + data
    return whole[:cut] if cut else whole
seeds = {
    'mono16k.wav': wav(16000, 1, 16, 1600),
    'stereo44k.wav': wav(44100, 2, 16, 2000, extra=b'LIST' + struct.pack('<I', 3) + b'abc\0'),
    'eightbit.wav': wav(8000, 1, 8, 800),
    'cut.wav': wav(16000, 1, 16, 800, cut=60),
    'float.wav': wav(16000, 1, 16, 100, fmt=3),
    'nodata.wav': b'RIFF' + struct.pack('<I', 28) + b'WAVE' + struct.pack('<4sIHHIIHH', b'fmt ', 16, 1, 1, 16000, 32000, 2, 16),
}
for name, data in seeds.items():
    with open(os.path.join(out, name), 'wb') as f:
        f.write(data)
PY
