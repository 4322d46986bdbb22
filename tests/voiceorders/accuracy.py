#!/usr/bin/python3
"""How well spoken orders are heard: every utterance of a set made by
tools/gen-utterances/utterances.py (orders to the planes of real shifts and talk outside the
orders, with radio hiss at 20 dB and 10 dB SNR, said into a microphone or squeezed through
the radio band too) heard by `quorvan --hear`, with the shift's
call signs (--calls) and, with --any-airline, also without them (any call sign of the game's
airlines, as --hear takes without a shift). Prints the README's table; the misses go to
standard error.

Usage: accuracy.py QUORVAN [--set heldout|retest|tuning] [--dir DIR] [--any-airline] [--jobs J]
The set is made in DIR (default build/utterances/SET) unless DIR already holds it.
"""
import argparse
import collections
import concurrent.futures
import pathlib
import subprocess
import sys
import time

ROOT = pathlib.Path(__file__).resolve().parents[2]
CONDITIONS = ("mic20", "mic10", "radio20", "radio10")
SAID = {"mic": "said into a microphone", "radio": "through the radio band"}


def load(directory):
    cases = []
    for line in (directory / "manifest.tsv").read_text().splitlines():
        index, expected, calls, airport, voice, speed, words = line.split("\t")
        cases.append({"id": index, "expected": expected, "calls": calls, "airport": airport, "voice": voice,
                      "speed": speed, "words": words})
    return cases


def hear(quorvan, path, airport, calls):
    command = [quorvan, "--hear", str(path), "--airport", str(ROOT / f"data/apt/{airport}8.apt")]
    if calls:
        command += ["--calls", calls]
    result = subprocess.run(command, capture_output=True, text=True)
    words = result.stderr.strip().removeprefix("heard: ")
    return result.stdout.strip(), words


def condition_name(condition):
    channel, snr = condition.rstrip("0123456789"), condition.lstrip("micradio")
    return f"{SAID[channel]}, {snr} dB"


def rows(label, cases, heard):
    out = []
    inside = [c for c in cases if c["expected"] != "SAY AGAIN"]
    outside = [c for c in cases if c["expected"] == "SAY AGAIN"]
    for condition in CONDITIONS:
        exact = sum(1 for c in inside if heard[c["id"], condition][0] == c["expected"])
        again = sum(1 for c in inside if heard[c["id"], condition][0] == "SAY AGAIN")
        wrong = sum(1 for c in outside if heard[c["id"], condition][0] != "SAY AGAIN")
        n = len(inside)
        out.append(f"| {label} | {condition_name(condition)} | {n} | {100 * exact / n:.1f} % | {100 * again / n:.1f} % | "
                   f"{100 * (n - exact - again) / n:.1f} % | {len(outside)} | {wrong} |")
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("quorvan")
    ap.add_argument("--set", default="heldout", choices=["heldout", "retest", "tuning"])
    ap.add_argument("--dir")
    ap.add_argument("--any-airline", action="store_true")
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--dump", help="also write every hearing there (id, SNR, grammar, line, words), for tuning")
    args = ap.parse_args()
    quorvan = pathlib.Path(args.quorvan).resolve()
    directory = pathlib.Path(args.dir) if args.dir else quorvan.parents[1] / "utterances" / args.set
    if not (directory / "manifest.tsv").exists():
        simtrace = quorvan.parents[1] / "tools/simtrace/simtrace"
        subprocess.run([sys.executable, str(ROOT / "tools/gen-utterances/utterances.py"), args.set, str(directory),
                        "--simtrace", str(simtrace), "--jobs", str(args.jobs)], check=True)
    cases = load(directory)

    modes = [("shift's call signs", True)] + ([("any airline", False)] if args.any_airline else [])
    lines = ["| call signs | utterances, hiss | orders | exact | say again | wrong order | outside the orders | taken as an order |",
             "|---|---|---|---|---|---|---|---|"]
    misses = collections.Counter()
    started = time.time()
    dump = open(args.dump, "w") if args.dump else None
    for label, with_calls in modes:
        jobs = [(c, snr) for c in cases for snr in CONDITIONS]
        with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
            results = pool.map(lambda job: hear(quorvan, directory / f"{job[0]['id']}-{job[1]}.wav", job[0]["airport"],
                                                job[0]["calls"] if with_calls else ""), jobs)
            heard = {(c["id"], snr): r for (c, snr), r in zip(jobs, results)}
        lines += rows(label, cases, heard)
        if dump:
            for (index, snr), (line, words) in sorted(heard.items()):
                dump.write(f"{index}\t{snr}\t{label}\t{line}\t{words}\n")
        for c in cases:
            for snr in CONDITIONS:
                line, words = heard[c["id"], snr]
                if line != c["expected"]:
                    misses[c["voice"]] += 1
                    print(f"# {label}, {snr}, {c['voice']} x{c['speed']}: \"{c['words']}\" -> {line} "
                          f"[{words}] (wanted {c['expected']})", file=sys.stderr)
    print("\n".join(lines))
    print(f"# misses by voice: {dict(misses)}; {time.time() - started:.0f} s", file=sys.stderr)


if __name__ == "__main__":
    main()
