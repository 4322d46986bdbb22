#!/usr/bin/env python3
"""How many more orders are heard exactly with the shift's own call signs than with any
call sign of the airlines: 40 random orders to planes of a Hard shift at Boston (seed 11),
said by four flite voices with white noise at the given SNR, heard by `simtrace --spoken`
(the shift's grammar) and by `quorvan --hear` (any call sign).

    tests/talk/grammar_gain.py BUILD_DIR SNR_DB
"""
import json
import math
import os
import random
import struct
import subprocess
import sys
import tempfile
import wave

AIRLINES = {"UA": "united", "DL": "delta", "NW": "northwest", "IB": "iberia", "TW": "t w a", "AA": "american",
            "LF": "lufthansa", "QA": "qantas", "KL": "k l m", "CO": "continental", "US": "u s air",
            "CH": "cherokee", "PC": "piper cub", "LR": "lear jet", "GF": "gulfstream", "CS": "cessna"}
DIGITS = "zero one two three four five six seven eight niner".split()
ORDERS = [("turn left heading two seven zero", "EXEC - 270 - -1"), ("climb and maintain eight thousand", "EXEC 8 - - -"),
          ("hold", "EXEC - - - HOLD"), ("reduce speed", "EXEC - - -1 -"), ("fly heading one eight zero", "EXEC - 180 - -1")]
VOICES = ["kal16", "slt", "rms", "awb"]
COUNT = 40


def said(sign):
    words = AIRLINES[sign[:2]]
    for c in sign[2:]:
        words += " heavy" if c == "H" else " " + DIGITS[int(c)]
    return words


def add_noise(path, snr, rng):
    with wave.open(path) as w:
        params, data = w.getparams(), w.readframes(w.getnframes())
    x = struct.unpack("<%dh" % (len(data) // 2), data)
    sd = math.sqrt(sum(v * v for v in x) / len(x) / 10 ** (snr / 10))
    y = [max(-32768, min(32767, int(v + rng.gauss(0, sd)))) for v in x]
    with wave.open(path, "wb") as w:
        w.setparams(params)
        w.writeframes(struct.pack("<%dh" % len(y), *y))


def main():
    build, snr = sys.argv[1], float(sys.argv[2])
    apt = os.path.join(os.path.dirname(__file__), "..", "..", "data", "apt", "boston8.apt")
    trace = [build + "/tools/simtrace/simtrace", apt, "--skill", "3", "--seed", "11"]
    shift = json.loads(subprocess.run(trace + ["--until", "0"], capture_output=True, text=True).stdout.splitlines()[0])
    signs = [p["callSign"] for p in shift["planes"]]
    rng = random.Random(3)
    with tempfile.TemporaryDirectory() as work:
        lines, wanted = [], []
        for i in range(COUNT):
            sign, (words, line) = rng.choice(signs), rng.choice(ORDERS)
            wav = os.path.join(work, "u%d.wav" % i)
            subprocess.run(["flite", "-voice", rng.choice(VOICES), "-t", said(sign) + " " + words, "-o", wav], check=True)
            add_noise(wav, snr, rng)
            lines.append("%d %s" % (120 + i, wav))
            wanted.append(sign + " " + line)
        spoken = os.path.join(work, "spoken.txt")
        with open(spoken, "w") as f:
            f.write("\n".join(lines) + "\n")
        out = subprocess.run(trace + ["--until", str(120 + COUNT), "--spoken", spoken], capture_output=True, text=True)
        by_shift = [json.loads(l)["order"] for l in out.stdout.splitlines() if l.startswith('{"spoken"')]
        by_any = [subprocess.run([build + "/game/quorvan", "--hear", os.path.join(work, "u%d.wav" % i), "--airport", apt],
                                 capture_output=True, text=True).stdout.strip() for i in range(COUNT)]
    exact = lambda heard: sum(h == w for h, w in zip(heard, wanted))
    print("SNR %g dB: exact with the shift's call signs %d / %d, with any call sign %d / %d"
          % (snr, exact(by_shift), COUNT, exact(by_any), COUNT))


if __name__ == "__main__":
    main()
