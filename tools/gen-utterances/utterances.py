#!/usr/bin/python3
"""Spoken orders for measuring the recogniser: orders to the planes of real shifts, said by
Debian's speech synthesisers (espeak-ng, flite and festival voices, several speeds), with
radio hiss (white noise in a radio's 300..3400 Hz band) at 20 dB and 10 dB SNR and a random
level, plus talk outside the orders that must be asked again. Each utterance is made twice:
`mic`, the controller's voice as a microphone takes it with the hiss over it, and `radio`,
the voice itself squeezed through the radio band too.

Two sets that share no voice, airport, shift or sentence outside the orders: `tuning`, to
set the recogniser by, and `heldout`, measured only; and `retest`, the held-out set's voices
and airports with other shifts and orders, measured only.

Usage: utterances.py SET OUTDIR --simtrace SIMTRACE [--count N] [--jobs J]
Writes OUTDIR/NNNN-CHANNELSNR.wav (mic20, mic10, radio20, radio10) and OUTDIR/manifest.tsv: id, expected line, the shift's call
signs (comma separated), airport, voice, speed, words. Needs espeak-ng, flite, festival,
sox and python3-numpy.
"""
import argparse
import concurrent.futures
import json
import pathlib
import random
import re
import subprocess
import tempfile
import wave

import numpy

ROOT = pathlib.Path(__file__).resolve().parents[2]
AIRLINE_WORDS = {"UA": "United", "DL": "Delta", "NW": "Northwest", "IB": "Iberia", "TW": "T W A",
                 "AA": "American", "LF": "Lufthansa", "QA": "Qantas", "KL": "K L M", "CO": "Continental",
                 "US": "U S Air", "CH": "Cherokee", "PC": "Piper Cub", "LR": "Lear jet", "GF": "Gulfstream",
                 "CS": "Cessna"}
DIGITS = ["zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "niner"]
COURSES = {0: "three six zero", 45: "zero four five", 90: "zero niner zero", 135: "one three five",
           180: "one eight zero", 225: "two two five", 270: "two seven zero", 315: "three one five"}
SIDES = {"L": "left", "R": "right", "C": "center"}

SETS = {
    "tuning": {
        "seed": 1101,
        "airports": ["boston", "chicago", "denver"],
        "voices": [("espeak-ng", "en-us"), ("espeak-ng", "en-us+f3"), ("flite", "kal16"), ("flite", "slt"),
                   ("festival", "kal_diphone")],
        "outside": ["what is the weather like today", "good morning tower how are you",
                    "please tell me where we are going", "can you say that once more",
                    "wind calm visibility ten miles", "the coffee machine is broken again",
                    "hello is anybody there", "traffic at your two o'clock", "have a nice day",
                    "{sign} contact ground point niner", "{sign} squawk seven seven zero zero",
                    "{sign} expect the I L S approach", "{sign} report the field in sight",
                    "{sign} heading", "{sign} climb", "{other} turn left heading two seven zero",
                    "monitor tower on one one eight point seven", "{sign} go around"],
    },
    "heldout": {
        "seed": 2207,
        "airports": ["atlanta", "london", "miami", "newyork", "losangeles", "sanfrancisco"],
        "voices": [("espeak-ng", "en-us+m3"), ("espeak-ng", "en-us+f2"), ("espeak-ng", "en-us+klatt"),
                   ("espeak-ng", "en-us-nyc"), ("flite", "awb"), ("flite", "rms"), ("flite", "kal"),
                   ("festival", "ked_diphone"), ("festival", "cmu_us_slt_arctic_hts")],
        "outside": ["is it going to rain this afternoon", "I think we lost the radar picture",
                    "could somebody bring me a sandwich", "how many planes are still out there",
                    "this is the end of my shift", "say that one more time please",
                    "the runway lights are off", "nice job everyone", "let me check the schedule",
                    "{sign} cleared to land", "{sign} taxi to the gate", "{sign} say altitude",
                    "{sign} turn", "{sign} maintain", "{sign} direct", "{other} cleared for takeoff",
                    "{sign} contact departure one two four point three", "{sign} fly heading two six zero",
                    "{sign} descend and maintain flight level two five zero",
                    "{other} climb and maintain five thousand"],
    },
}
# A second held-out set: the same voices, airports and outside sentences, other shifts and
# orders, to measure again what a change chosen by reading the first one's misses is worth.
SETS["retest"] = dict(SETS["heldout"], seed=3301)
SPEEDS = [0.85, 1.0, 1.2]
SNRS = (20, 10)
CHANNELS = ("mic", "radio")


def airport_objects(name):
    """The spoken names of an airport's objects by their index in its table."""
    objects = []
    for line in (ROOT / "tools/airports" / f"{name}.txt").read_text().splitlines():
        m = re.match(r'(vor|runway)\s+(\S+)\s+"([^"]*)"', line)
        if not m:
            continue
        if m[1] == "vor":
            objects.append(m[3])
        else:
            des = m[2]
            words = [DIGITS[int(c)] for c in des if c.isdigit()] + [SIDES[c] for c in des if c in SIDES]
            objects.append("runway " + " ".join(words))
    return objects


def shift_planes(simtrace, airport, skill, seed):
    """The call signs of a shift and which of them leave from a runway."""
    out = subprocess.run([simtrace, str(ROOT / f"data/apt/{airport}8.apt"), "--skill", str(skill), "--seed",
                          str(seed), "--until", "0"], capture_output=True, text=True, check=True).stdout
    plan = json.loads(out.splitlines()[0])
    return [(p["callSign"], p["originKind"] == 2) for p in plan["planes"]]


def said_sign(sign, rng):
    words = AIRLINE_WORDS[sign[:2]] + " " + " ".join(DIGITS[int(c)] for c in sign[2:] if c.isdigit())
    if sign.endswith("H") and rng.random() < 0.7:
        words += " heavy"
    return words


def random_order(rng, planes, objects):
    sign, departs = rng.choice(planes)
    said = said_sign(sign, rng)
    if departs and rng.random() < 0.5:
        return said + " cleared for takeoff", sign + " TAKEOFF"
    alt = heading = speed = target = "-"
    kind = rng.choice(["heading", "altitude", "speed", "direct", "hold", "heading+altitude", "altitude+speed",
                       "direct+altitude"])
    words = []
    if "heading" in kind:
        heading = rng.choice(list(COURSES))
        words.append(rng.choice(["turn left heading", "turn right heading", "fly heading"]) + " " + COURSES[heading])
        target = -1
    if "direct" in kind:
        target = rng.randrange(len(objects))
        words.append(rng.choice(["direct ", "proceed direct "]) + objects[target])
    if "altitude" in kind:
        alt = rng.randint(1, 10)
        thousands = rng.choice(["one zero", "ten"]) if alt == 10 else DIGITS[alt]
        words.append(rng.choice(["climb and maintain", "descend and maintain", "maintain"]) + f" {thousands} thousand")
    if "speed" in kind:
        speed, phrase = rng.choice([(-1, "reduce speed"), (1, "increase speed"), (0, "resume normal speed")])
        words.append(phrase)
    if kind == "hold":
        target = "HOLD"
        words.append("hold")
    return said + " " + rng.choice([" and ", " "]).join(words), f"{sign} EXEC {alt} {heading} {speed} {target}"


def synthesise(text, voice, speed, path):
    engine, name = voice
    if engine == "espeak-ng":
        subprocess.run(["espeak-ng", "-v", name, "-s", str(int(165 * speed)), "-w", path, text], check=True)
    elif engine == "flite":
        subprocess.run(["flite", "-voice", name, "--setf", f"duration_stretch={1 / speed:.2f}", "-t", text, "-o", path],
                       check=True, stdout=subprocess.DEVNULL)
    else:
        subprocess.run(["text2wave", "-eval", f"(voice_{name})", "-eval",
                        f"(Parameter.set 'Duration_Stretch {1 / speed:.2f})", "-o", path],
                       input=text, text=True, check=True, stdout=subprocess.DEVNULL)


def band(samples, low=300.0, high=3400.0, rate=16000):
    """A radio's audio band, by the spectrum."""
    spectrum = numpy.fft.rfft(samples)
    freqs = numpy.fft.rfftfreq(samples.size, 1.0 / rate)
    spectrum[(freqs < low) | (freqs > high)] = 0
    return numpy.fft.irfft(spectrum, samples.size)


def noisy(clean, out, channel, snr, rng):
    """The clean speech with radio hiss at `snr` dB, as 16 kHz; through the radio band too
    for the `radio` channel."""
    with tempfile.NamedTemporaryFile(suffix=".wav") as tmp:
        subprocess.run(["sox", "-D", clean, "-r", "16000", "-c", "1", "-b", "16", tmp.name, "pad", "0.4", "0.4"],
                       check=True)
        with wave.open(tmp.name) as w:
            speech = numpy.frombuffer(w.readframes(w.getnframes()), dtype=numpy.int16).astype(numpy.float64)
    if channel == "radio":
        speech = band(speech)
    noise = band(numpy.random.default_rng(rng.randrange(1 << 30)).normal(size=speech.size))
    voiced = speech[numpy.abs(speech) > 0.02 * numpy.abs(speech).max()]
    power = numpy.mean(voiced ** 2) if voiced.size else 1.0
    noise *= numpy.sqrt(power / (10 ** (snr / 10)) / numpy.mean(noise ** 2))
    mixed = speech + noise
    # A microphone or radio at some level: the peak between a tenth of full scale and nearly all of it.
    mixed *= rng.uniform(3000, 30000) / numpy.abs(mixed).max()
    with wave.open(out, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(16000)
        w.writeframes(numpy.clip(mixed, -32768, 32767).astype(numpy.int16).tobytes())


def cases_for(name, simtrace, count):
    """(expected, call signs, airport, voice, speed, words) for every utterance of a set."""
    chosen = SETS[name]
    rng = random.Random(chosen["seed"])
    shifts = []
    for i, airport in enumerate(chosen["airports"]):
        for skill in (1, 2, 3):
            shifts.append((airport, shift_planes(simtrace, airport, skill, chosen["seed"] + 31 * i + skill)))
    cases = []
    voices = chosen["voices"]
    for i in range(count):
        airport, planes = rng.choice(shifts)
        text, expected = random_order(rng, planes, airport_objects(airport))
        cases.append((expected, planes, airport, voices[i % len(voices)], SPEEDS[(i // len(voices)) % len(SPEEDS)], text))
    for i, sentence in enumerate(chosen["outside"] * 2):
        airport, planes = rng.choice(shifts)
        signs = {s for s, _ in planes}
        other = rng.choice([s for s in (f"{a}{b}{c}" for a in AIRLINE_WORDS for b in "123456789" for c in "1234")
                            if s not in signs])
        text = sentence.format(sign=said_sign(rng.choice(planes)[0], rng), other=said_sign(other, rng))
        cases.append(("SAY AGAIN", planes, airport, voices[(i * 3) % len(voices)], SPEEDS[i % len(SPEEDS)], text))
    return cases


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("set", choices=sorted(SETS))
    ap.add_argument("outdir")
    ap.add_argument("--simtrace", required=True)
    ap.add_argument("--count", type=int, default=320)
    ap.add_argument("--jobs", type=int, default=4)
    args = ap.parse_args()
    out = pathlib.Path(args.outdir)
    out.mkdir(parents=True, exist_ok=True)
    cases = cases_for(args.set, args.simtrace, args.count)

    def make(index):
        expected, planes, airport, voice, speed, text = cases[index]
        clean = out / f"{index:04d}-clean.wav"
        synthesise(text, voice, speed, str(clean))
        local = random.Random(SETS[args.set]["seed"] * 7919 + index)
        for channel in CHANNELS:
            for snr in SNRS:
                noisy(str(clean), str(out / f"{index:04d}-{channel}{snr}.wav"), channel, snr, local)
        clean.unlink()

    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        list(pool.map(make, range(len(cases))))
    with open(out / "manifest.tsv", "w") as f:
        for index, (expected, planes, airport, voice, speed, text) in enumerate(cases):
            signs = ",".join(s for s, _ in planes)
            f.write(f"{index:04d}\t{expected}\t{signs}\t{airport}\t{voice[0]}:{voice[1]}\t{speed}\t{text}\n")


if __name__ == "__main__":
    main()
