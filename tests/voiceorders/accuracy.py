#!/usr/bin/python3
"""How well spoken orders are heard: a set of orders said by Debian's speech synthesisers
(espeak-ng and flite voices, several speeds), put through a radio band with noise at 20 dB
and 10 dB SNR, each heard by `quorvan --hear`, and a set of talk outside the orders that
must all come back SAY AGAIN. Prints the README's table.

Usage: accuracy.py QUORVAN AIRPORT.apt [--count N] [--seed S] [--jobs J]
Needs espeak-ng, flite, sox and python3-numpy.
"""
import argparse
import concurrent.futures
import pathlib
import random
import subprocess
import sys
import tempfile
import wave

import numpy

AIRLINES = [("UA", "United"), ("DL", "Delta"), ("NW", "Northwest"), ("IB", "Iberia"), ("TW", "T W A"),
            ("AA", "American"), ("LF", "Lufthansa"), ("QA", "Qantas"), ("KL", "K L M"),
            ("CO", "Continental"), ("US", "U S Air"), ("CH", "Cherokee"), ("PC", "Piper Cub"),
            ("LR", "Lear jet"), ("GF", "Gulfstream"), ("CS", "Cessna")]
DIGITS = ["zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "niner"]
COURSES = {0: "three six zero", 45: "zero four five", 90: "zero niner zero", 135: "one three five",
           180: "one eight zero", 225: "two two five", 270: "two seven zero", 315: "three one five"}
# The Boston airport's objects by index, as said.
PLACES = {0: "Lawrence", 1: "Pease", 2: "Manchester", 3: "Gardner", 4: "Providence", 5: "Provincetown",
          6: "runway two two left", 7: "runway two seven", 8: "runway two two right"}
VOICES = [("espeak-ng", "en-us"), ("espeak-ng", "en-us+f2"), ("espeak-ng", "en-us+m3"),
          ("espeak-ng", "en-us+klatt"), ("flite", "kal16"), ("flite", "slt"), ("flite", "awb"), ("flite", "rms")]
SPEEDS = [0.85, 1.0, 1.2]
OUTSIDE = ["what is the weather like today", "good morning tower how are you", "Delta five six descend to flight level three",
           "American one two contact ground point niner", "please tell me where we are going",
           "United two three four squawk seven seven zero zero", "can you say that once more",
           "Qantas one seven expect the ILS approach", "wind calm visibility ten miles",
           "Lufthansa four five turn right now", "traffic at your two o'clock", "have a nice day",
           "Iberia three four report the field in sight", "monitor tower on one one eight point seven",
           "the coffee machine is broken again", "Cessna one two go around", "hello is anybody there",
           "Delta five six heading", "American climb", "Continental nine eight expedite your descent"]


def random_order(rng):
    code, airline = rng.choice(AIRLINES)
    digits = [rng.randint(1, 9) for _ in range(rng.choice([2, 3]))]
    sign = code + "".join(map(str, digits))
    said = airline + " " + " ".join(DIGITS[d] for d in digits)
    alt = heading = speed = target = "-"
    kind = rng.choice(["heading", "altitude", "speed", "direct", "hold", "takeoff", "heading+altitude"])
    words = []
    if kind == "takeoff":
        return said + " cleared for takeoff", sign + " TAKEOFF"
    if "heading" in kind:
        heading = rng.choice(list(COURSES))
        words.append(rng.choice(["turn left heading", "turn right heading", "fly heading"]) + " " + COURSES[heading])
        target = -1
    if "altitude" in kind:
        alt = rng.randint(1, 10)
        thousands = "one zero" if alt == 10 else DIGITS[alt]
        words.append(rng.choice(["climb and maintain", "descend and maintain", "maintain"]) + f" {thousands} thousand")
    if kind == "speed":
        speed, phrase = rng.choice([(-1, "reduce speed"), (1, "increase speed"), (0, "resume normal speed")])
        words.append(phrase)
    if kind == "direct":
        target = rng.choice(list(PLACES))
        words.append("direct " + PLACES[target])
    if kind == "hold":
        target = "HOLD"
        words.append("hold")
    return said + " " + " and ".join(words), f"{sign} EXEC {alt} {heading} {speed} {target}"


def synthesise(text, voice, speed, path):
    engine, name = voice
    if engine == "espeak-ng":
        subprocess.run(["espeak-ng", "-v", name, "-s", str(int(165 * speed)), "-w", path, text], check=True)
    else:
        subprocess.run(["flite", "-voice", name, "--setf", f"duration_stretch={1 / speed:.2f}", "-t", text, "-o", path],
                       check=True, stdout=subprocess.DEVNULL)


def radio(clean, out, snr, rng):
    """The clean speech through a 300..3400 Hz radio with noise at `snr` dB, as 16 kHz."""
    band = out + ".band.wav"
    subprocess.run(["sox", clean, "-r", "16000", "-c", "1", band, "sinc", "300-3400", "pad", "0.3", "0.3"], check=True)
    with wave.open(band) as w:
        speech = numpy.frombuffer(w.readframes(w.getnframes()), dtype=numpy.int16).astype(numpy.float64)
    noise = numpy.random.default_rng(rng.randrange(1 << 30)).normal(size=speech.size)
    # Radio hiss is band-limited too: a gentle low-pass of the white noise.
    noise = numpy.convolve(noise, numpy.ones(3) / 3, mode="same")
    voiced = speech[numpy.abs(speech) > 0.02 * numpy.abs(speech).max()]
    power = numpy.mean(voiced ** 2) if voiced.size else 1.0
    noise *= numpy.sqrt(power / (10 ** (snr / 10)) / numpy.mean(noise ** 2))
    mixed = numpy.clip(speech + noise, -32768, 32767).astype(numpy.int16)
    with wave.open(out, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(16000)
        w.writeframes(mixed.tobytes())
    pathlib.Path(band).unlink()


def hear(quorvan, airport, path):
    result = subprocess.run([quorvan, "--hear", path, "--airport", airport], capture_output=True, text=True)
    return result.stdout.strip()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("quorvan")
    ap.add_argument("airport")
    ap.add_argument("--count", type=int, default=300)
    ap.add_argument("--seed", type=int, default=20240)
    ap.add_argument("--jobs", type=int, default=8)
    args = ap.parse_args()
    rng = random.Random(args.seed)
    cases = []  # (text, expected, voice, speed)
    for i in range(args.count):
        text, expected = random_order(rng)
        cases.append((text, expected, VOICES[i % len(VOICES)], SPEEDS[(i // len(VOICES)) % len(SPEEDS)]))
    for i, text in enumerate(OUTSIDE * 2):
        cases.append((text, "SAY AGAIN", VOICES[(i * 3) % len(VOICES)], SPEEDS[i % len(SPEEDS)]))

    with tempfile.TemporaryDirectory() as tmp:
        def run(index):
            text, expected, voice, speed = cases[index]
            clean = f"{tmp}/{index}.wav"
            synthesise(text, voice, speed, clean)
            local = random.Random(args.seed * 7919 + index)
            heard = {}
            for snr in (20, 10):
                noisy = f"{tmp}/{index}-{snr}.wav"
                radio(clean, noisy, snr, local)
                heard[snr] = hear(args.quorvan, args.airport, noisy)
            return heard

        with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
            results = list(pool.map(run, range(len(cases))))

    print("| condition | orders | exact | say again | wrong order |")
    print("|---|---|---|---|---|")
    for snr in (20, 10):
        inside = [(c, r[snr]) for c, r in zip(cases, results) if c[1] != "SAY AGAIN"]
        exact = sum(1 for c, h in inside if h == c[1])
        again = sum(1 for c, h in inside if h == "SAY AGAIN")
        print(f"| in the grammar, {snr} dB SNR | {len(inside)} | {100 * exact / len(inside):.1f} % | "
              f"{100 * again / len(inside):.1f} % | {100 * (len(inside) - exact - again) / len(inside):.1f} % |")
    for snr in (20, 10):
        outside = [(c, r[snr]) for c, r in zip(cases, results) if c[1] == "SAY AGAIN"]
        wrong = sum(1 for c, h in outside if h != "SAY AGAIN")
        print(f"| outside the grammar, {snr} dB SNR | {len(outside)} | - | "
              f"{100 * (len(outside) - wrong) / len(outside):.1f} % | {wrong} |")
    if "--verbose" in sys.argv or True:
        for c, r in zip(cases, results):
            for snr in (20, 10):
                if r[snr] != c[1]:
                    print(f"# {snr} dB {c[2][1]} x{c[3]}: \"{c[0]}\" -> {r[snr]} (wanted {c[1]})", file=sys.stderr)


if __name__ == "__main__":
    main()
