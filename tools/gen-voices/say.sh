#!/usr/bin/env bash
# One clip of one pilot: speak the words, then put them through a radio:
# band-limited, compressed, trimmed of silence at both ends so that clips
# joined end to end run on like one sentence; short fades keep the joins
# from clicking.
# Usage: say.sh OUT.snd VOICE PITCH SPEED TOP "words"
set -euo pipefail
out=$1 voice=$2 pitch=$3 speed=$4 top=$5 words=$6
wav=$(mktemp --suffix=.wav)
trap 'rm -f "$wav"' EXIT
espeak-ng -v "$voice" -p "$pitch" -s "$speed" -w "$wav" -- "$words"
# -D: no dither, so the output is the same on every run.
sox -D -V1 "$wav" -r 8001 -c 1 -b 8 -e unsigned-integer -t raw "$out" \
  silence 1 0.01 -42d reverse silence 1 0.01 -42d reverse \
  highpass 300 lowpass "$top" \
  compand 0.002,0.10 -70,-70,-55,-32,-30,-12,-12,-6,0,-3 -3 \
  rate 8001 gain -n -1 \
  silence 1 0.005 -36d fade q 0.006 reverse silence 1 0.005 -36d fade q 0.012 reverse \
  pad 0.01 0.04
