"""Makes the radio clips of make.sh into the game's voice clips: each clip trimmed
to the speech with a breath of lead-in (the onset of a word is never cut), short
fades so joined clips do not click, every voice set to the same loudness with
its peaks rounded off below a ceiling, and
written as headerless unsigned 8-bit mono.
Usage: finish.py RAW_FOLDER OUT_FOLDER (the .raw files of one voice)"""
import glob
import os
import sys

import numpy as np

RATE = 8001
LEAD = int(0.030 * RATE)   # kept before the first sound of the word
TAIL = int(0.040 * RATE)   # kept after the last: the gap between two words of one sentence
FADE = int(0.005 * RATE)
QUIET_DB = -34.0           # below the clip's loudest: silence, for the trim (the radio
                           # compressor has already lifted quiet onsets well above it)
# Every voice's clips on average this loud (RMS, of full scale), but no clip
# peaking above PEAK: the read-backs must sit over the music and the alarms
# without the sum of all three clipping.
TARGET_RMS = 0.115   # -18.8 dBFS
PEAK = 0.50          # -6 dBFS
KNEE = 0.30          # peaks above it are rounded off towards PEAK, as a radio's limiter does


def trim(x):
    """The clip from LEAD before its first sound to TAIL after its last."""
    envelope = np.convolve(np.abs(x), np.ones(40) / 40, mode="same")
    loud = np.nonzero(envelope > np.max(envelope) * 10 ** (QUIET_DB / 20))[0]
    if len(loud) == 0:
        return x
    start = max(0, loud[0] - LEAD)
    end = min(len(x), loud[-1] + TAIL)
    y = x[start:end].copy()
    # Zero in front where the clip had no lead of its own, so that every clip starts alike.
    if loud[0] < LEAD:
        y = np.concatenate([np.zeros(LEAD - loud[0]), y])
    y[:FADE] *= np.linspace(0, 1, FADE)
    y[-2 * FADE:] *= np.linspace(1, 0, 2 * FADE)
    return y


def limit(x):
    """Rounds off the peaks above KNEE so that none reaches PEAK; the rest is untouched."""
    over = np.abs(x) > KNEE
    room = PEAK - KNEE
    y = x.copy()
    y[over] = np.sign(x[over]) * (KNEE + room * np.tanh((np.abs(x[over]) - KNEE) / room))
    return y


def main():
    raw, out = sys.argv[1], sys.argv[2]
    paths = sorted(glob.glob(os.path.join(raw, "*.raw")))
    clips = [trim(np.fromfile(p, "<i2").astype(np.float64) / 32768.0) for p in paths]
    loudness = np.mean([np.sqrt(np.mean(c * c)) for c in clips])
    scale = TARGET_RMS / loudness
    clips = [limit(c * scale) for c in clips]
    highest = max(np.max(np.abs(c)) for c in clips)
    loudness = np.mean([np.sqrt(np.mean(c * c)) for c in clips])
    os.makedirs(out, exist_ok=True)
    for path, clip in zip(paths, clips):
        name = os.path.splitext(os.path.basename(path))[0] + ".snd"
        samples = np.clip(np.round(clip * 128) + 128, 1, 255).astype(np.uint8)
        samples.tofile(os.path.join(out, name))
    print(f"{os.path.basename(out)}: loudness {20 * np.log10(loudness):.1f} dBFS RMS, "
          f"peak {20 * np.log10(highest):.1f} dBFS")


if __name__ == "__main__":
    main()
