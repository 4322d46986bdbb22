#!/usr/bin/env bash
# Makes the pilot voice folders data/snd/pcm0... : every voice of voices.tsv
# speaks every clip of clips.tsv. Needs espeak-ng, flite, festival (with the
# festvox-kallpc16k, festvox-kdlpc16k and festvox-us-slt-hts voices), sox and
# python3 with numpy.
# Usage: make.sh [VOICES.tsv SND_FOLDER]: another table into another folder, to
# try voices out (check them with tools/check-voices).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
table=${1:-$here/voices.tsv}
snd=${2:-$here/../../data/snd}
mkdir -p "$snd"
# Folders of voices that are no longer in the table must not linger: the game
# counts pcm0, pcm1, ... up to the first gap.
rm -rf "$snd"/pcm[0-9]*

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
folders=()
while IFS=$'\t' read -r folder engine voice pitch shift stretch top _who; do
  [[ -z $folder || $folder == \#* ]] && continue
  folders+=("$folder")
  mkdir -p "$work/$folder"
  while IFS=$'\t' read -r clip words; do
    [[ -z $clip || $clip == \#* ]] && continue
    printf '%s\0' "$work/$folder/${clip%.snd}.raw" "$engine" "$voice" "$pitch" "$shift" "$stretch" "$top" "$words" >>"$work/jobs"
  done <"$here/clips.tsv"
done <"$table"

xargs -0 -n 8 -P "$(nproc)" bash "$here/say.sh" <"$work/jobs"
for folder in "${folders[@]}"; do
  /usr/bin/python3 -B "$here/finish.py" "$work/$folder" "$snd/$folder"
done
echo "voices: $(ls -d "$snd"/pcm* | wc -l) folders, $(find "$snd" -path '*/pcm*' -name '*.snd' | wc -l) clips"
