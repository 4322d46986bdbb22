"""Evens out the loudness of the pilots: a voice whose clips are on average
louder than TARGET is turned down as a whole, so that no pilot shouts over
the others on the radio. Quieter voices are left alone (turning them up would
clip their peaks). Usage: level.py VOICE_FOLDER..."""
import glob
import os
import sys

import numpy as np

TARGET = 16.0  # mean clip RMS, in 8-bit steps from silence


def main():
    for folder in sys.argv[1:]:
        paths = sorted(glob.glob(os.path.join(folder, "*.snd")))
        clips = [np.fromfile(p, np.uint8).astype(float) - 128 for p in paths]
        loudness = np.mean([np.sqrt(np.mean(c * c)) for c in clips])
        if loudness <= TARGET:
            continue
        scale = TARGET / loudness
        for path, clip in zip(paths, clips):
            (np.round(clip * scale) + 128).astype(np.uint8).tofile(path)
        print(f"{os.path.basename(folder)}: {20 * np.log10(scale):.1f} dB")


if __name__ == "__main__":
    main()
