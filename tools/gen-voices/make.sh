#!/usr/bin/env bash
# Makes the pilot voice folders data/snd/pcm0... : every voice of voices.tsv
# speaks every clip of clips.tsv. Needs espeak-ng, sox and python3 with numpy.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
snd="$here/../../data/snd"
mkdir -p "$snd"
# Folders of voices that are no longer in the table must not linger: the game
# counts pcm0, pcm1, ... up to the first gap.
rm -rf "$snd"/pcm[0-9]*

jobs=$(mktemp)
trap 'rm -f "$jobs"' EXIT
while IFS=$'\t' read -r folder voice pitch speed top _who; do
  [[ -z $folder || $folder == \#* ]] && continue
  mkdir -p "$snd/$folder"
  while IFS=$'\t' read -r clip words; do
    [[ -z $clip || $clip == \#* ]] && continue
    printf '%s\0%s\0%s\0%s\0%s\0%s\0' "$snd/$folder/$clip" "$voice" "$pitch" "$speed" "$top" "$words" >>"$jobs"
  done <"$here/clips.tsv"
done <"$here/voices.tsv"

xargs -0 -n 6 -P "$(nproc)" bash "$here/say.sh" <"$jobs"
/usr/bin/python3 -B "$here/level.py" "$snd"/pcm[0-9]*
echo "voices: $(ls -d "$snd"/pcm* | wc -l) folders, $(find "$snd" -path '*/pcm*' -name '*.snd' | wc -l) clips"
