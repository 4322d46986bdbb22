#!/usr/bin/python3
"""Listens to the pilot voices the way a stranger on the radio would: a speech
recogniser that knows only the game's 61 phrases says which phrase each clip is,
and a voice scores one point for every clip it hears right. Also gives each
voice's median pitch, so that pilots can be told apart by more than their accent.

Usage: check-voices.py [--sample N] [--min SCORE] [VOICE_FOLDER...]
  VOICE_FOLDER  data/snd/pcm0 ... (default: every pcm folder of data/snd)
  --sample N    judge only N clips of each voice, spread over the clip table
  --min SCORE   fail (exit 1) when a voice scores below SCORE of 61; with a
                sample, a voice may miss no more than its share of 61 - SCORE
Exit 77 when the recogniser is not installed (the tests count that as skipped)."""
import argparse
import concurrent.futures
import glob
import math
import os
import shutil
import subprocess
import sys
import tempfile

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
CLIPS = os.path.join(ROOT, "tools", "gen-voices", "clips.tsv")
MODEL = "/usr/share/pocketsphinx/model/en-us"
RATE = 8001

# Words spelled for the speech engines, and how the recogniser's dictionary knows them.
RESPELLED = {"looft hahnsa": "lufthansa", "kwontas": "qantas"}


def phrase_table():
    """(clip file, phrase in the recogniser's words) in the order of clips.tsv."""
    table = []
    with open(CLIPS, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            clip, words = line.split("\t", 1)
            words = "".join(c if c.isalpha() or c == " " else " " for c in words.lower())
            words = " ".join(words.split())
            for spelled, known in RESPELLED.items():
                words = words.replace(spelled, known)
            table.append((clip, words))
    return table


def write_grammar(path, phrases):
    alternatives = " |\n  ".join(sorted(set(phrases)))
    with open(path, "w", encoding="utf-8") as f:
        f.write("#JSGF V1.0;\ngrammar pilot;\npublic <phrase> =\n  " + alternatives + ";\n")


def write_dictionary(path, phrases):
    """Only the words of the phrases, so that a word the model lacks shows at once."""
    wanted = {w for p in phrases for w in p.split()}
    found = set()
    with open(os.path.join(MODEL, "cmudict-en-us.dict"), encoding="utf-8") as src, \
            open(path, "w", encoding="utf-8") as out:
        for line in src:
            word = line.split(" ", 1)[0]
            base = word.split("(", 1)[0]
            if base in wanted:
                out.write(line)
                found.add(base)
    missing = wanted - found
    if missing:
        sys.exit("check-voices: the recogniser's dictionary lacks " + ", ".join(sorted(missing)))


def load_clip(path):
    return np.fromfile(path, np.uint8).astype(np.float64) - 128.0


def to_16k(samples):
    """The clip at 16 kHz, 16-bit, as the recogniser's model was trained: the band
    above 4 kHz stays empty, as it is on the radio."""
    n = len(samples)
    spectrum = np.fft.rfft(samples)
    m = int(round(n * 16000 / RATE))
    out = np.fft.irfft(spectrum, m) * (m / n)
    # Lead and tail of silence, as a recogniser expects around an utterance.
    pad = np.zeros(1600)
    out = np.concatenate([pad, out * 256.0, pad])
    return np.clip(np.round(out), -32768, 32767).astype("<i2")


def pitches(samples):
    """Fundamental frequencies (Hz) of the clearly voiced 30 ms frames of a clip."""
    frame, hop = 240, 80
    lo, hi = RATE // 400, RATE // 60  # 60..400 Hz
    if len(samples) < frame + hi + hop:
        return []
    starts = np.arange(0, len(samples) - frame - hi, hop)
    windows = np.stack([samples[s:s + frame + hi] for s in starts])
    heads = windows[:, :frame]
    energy = np.sum(heads * heads, axis=1)
    level = np.mean(samples * samples)
    lags = np.arange(lo, hi)
    clarity = np.empty((len(starts), len(lags)))
    for j, lag in enumerate(lags):
        shifted = windows[:, lag:lag + frame]
        clarity[:, j] = np.sum(heads * shifted, axis=1) / np.sqrt(
            np.maximum(energy * np.sum(shifted * shifted, axis=1), 1e-9))
    found = []
    for row, e in zip(clarity, energy):
        if e / frame < level:  # only the loud, voiced part
            continue
        best = int(np.argmax(row))
        if row[best] < 0.7:
            continue
        # The shortest lag nearly as clear as the best is the true period, not a multiple of it.
        first = int(np.argmax(row > 0.9 * row[best]))
        while first + 1 < len(row) and row[first + 1] > row[first]:
            first += 1
        found.append(RATE / lags[first])
    return found


def judge_voice(folder, chosen, grammar, dictionary):
    """(clips heard right, clips judged, the clips heard wrong, median pitch)."""
    with tempfile.TemporaryDirectory(prefix="check-voices-") as tmp:
        names, voiced = [], []
        for i, (clip, _) in enumerate(chosen):
            samples = load_clip(os.path.join(folder, clip))
            voiced += pitches(samples)
            name = f"c{i:02d}"
            to_16k(samples).tofile(os.path.join(tmp, name + ".raw"))
            names.append(name)
        ctl = os.path.join(tmp, "clips.ctl")
        with open(ctl, "w") as f:
            f.write("\n".join(names) + "\n")
        hyp = os.path.join(tmp, "heard.txt")
        subprocess.run(["pocketsphinx_batch", "-hmm", os.path.join(MODEL, "en-us"), "-dict", dictionary,
                        "-jsgf", grammar, "-ctl", ctl, "-cepdir", tmp, "-cepext", ".raw", "-adcin", "yes",
                        "-adchdr", "0", "-samprate", "16000", "-hyp", hyp, "-logfn", os.devnull],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        heard = {}
        with open(hyp) as f:
            for line in f:
                text, _, rest = line.rstrip().rpartition(" (")
                heard[rest.split()[0]] = text.strip()
    wrong = [f"{clip} as \"{heard.get(name, '')}\"" for name, (clip, words) in zip(names, chosen)
             if heard.get(name, "") != words]
    median = float(np.median(voiced)) if voiced else 0.0
    return len(chosen) - len(wrong), len(chosen), wrong, median


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--sample", type=int, default=0)
    parser.add_argument("--min", type=int, default=0)
    parser.add_argument("--verbose", action="store_true", help="name the clips heard wrong")
    parser.add_argument("folders", nargs="*")
    args = parser.parse_args()

    if not shutil.which("pocketsphinx_batch") or not os.path.isdir(os.path.join(MODEL, "en-us")):
        print("check-voices: pocketsphinx or its US English model is not installed "
              "(Debian: pocketsphinx pocketsphinx-en-us); nothing was judged")
        return 77
    folders = args.folders or glob.glob(os.path.join(ROOT, "data", "snd", "pcm*"))
    folders.sort(key=lambda p: (len(os.path.basename(p)), os.path.basename(p)))
    table = phrase_table()
    chosen = table
    if 0 < args.sample < len(table):
        step = len(table) / args.sample
        chosen = [table[int(i * step)] for i in range(args.sample)]

    with tempfile.TemporaryDirectory(prefix="check-voices-") as tmp:
        grammar, dictionary = os.path.join(tmp, "pilot.gram"), os.path.join(tmp, "pilot.dict")
        phrases = [words for _, words in table]
        write_grammar(grammar, phrases)
        write_dictionary(dictionary, phrases)
        with concurrent.futures.ProcessPoolExecutor(max_workers=min(8, os.cpu_count() or 1)) as pool:
            n = len(folders)
            results = list(pool.map(judge_voice, folders, [chosen] * n, [grammar] * n, [dictionary] * n))

    allowed = len(table) - args.min if args.min else len(table)
    allowed_here = math.floor(allowed * len(chosen) / len(table))
    failed = False
    print(f"{'voice':8} {'heard right':>12} {'median pitch':>13}")
    for folder, (right, total, wrong, median) in zip(folders, results):
        low = args.min and total - right > allowed_here
        failed |= bool(low)
        print(f"{os.path.basename(folder):8} {right:>6} of {total:<3} {median:>9.0f} Hz{'   TOO FEW' if low else ''}")
        if args.verbose or low:
            for w in wrong:
                print(f"           {w}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
