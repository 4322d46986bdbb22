#!/usr/bin/env bash
# One clip of one pilot: a speech engine speaks the words, then they go through
# the radio: a band of 300 Hz up to TOP, the hiss band lifted so that /s/ stays
# heard at 8 bits, compressed so quiet syllables carry. Writes 16-bit signed mono
# at 8001 Hz; finish.py trims and levels the clips and makes them 8-bit.
# Usage: say.sh OUT.raw ENGINE VOICE PITCH SHIFT STRETCH TOP "words"
#   ENGINE espeak-ng: PITCH 0-99, STRETCH scales the length (1 = 175 words/min)
#   ENGINE flite:     PITCH the mean pitch in Hz, STRETCH the engine's duration stretch
#   ENGINE festival:  PITCH unused (-), STRETCH the engine's duration stretch
#   SHIFT  moves the whole voice, pitch and formants, by cents: another size of speaker
set -euo pipefail
out=$1 engine=$2 voice=$3 pitch=$4 shift_cents=$5 stretch=$6 top=$7 words=$8
wav=$(mktemp --suffix=.wav)
trap 'rm -f "$wav"' EXIT
case $engine in
  espeak-ng)
    speed=$(awk -v s="$stretch" 'BEGIN { printf "%d", 175 / s + 0.5 }')
    espeak-ng -v "$voice" -p "$pitch" -s "$speed" -w "$wav" -- "$words" ;;
  flite)
    flite -voice "$voice" --setf int_f0_target_mean="$pitch" --setf duration_stretch="$stretch" \
      -t "$words" -o "$wav" ;;
  festival)
    printf '%s\n' "$words" | text2wave -eval "(voice_$voice)" \
      -eval "(Parameter.set 'Duration_Stretch $stretch)" -o "$wav" ;;
  *) echo "say.sh: no engine $engine" >&2; exit 2 ;;
esac
effects=()
[[ $shift_cents != 0 ]] && effects+=(pitch "$shift_cents")
# -D: no dither, so the output is the same on every run.
sox -D -V1 "$wav" -t raw -e signed-integer -b 16 -c 1 "$out" \
  "${effects[@]}" rate 16000 sinc 300-"$top" equalizer 3000 1.2q +6 \
  compand 0.002,0.10 -70,-70,-55,-32,-30,-12,-12,-6,0,-3 -3 \
  rate 8001 gain -n -1
