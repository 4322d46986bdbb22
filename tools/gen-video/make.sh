#!/usr/bin/env bash
# Makes the celebration video data/grf/main.avi (320 x 240, MPEG-4 in AVI) and
# its soundtrack data/grf/main.snd of the same length.
# Needs Debian's python3 with numpy and PIL, and ffmpeg.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
grf="$here/../../data/grf"
mkdir -p "$grf"
py="/usr/bin/python3 -B $here/gen_video.py"
fps=$($py fps)
# One thread and bit-exact flags: the same frames give the same file.
$py frames | ffmpeg -v error -y -threads 1 -f rawvideo -pix_fmt rgb24 -s 320x240 -r "$fps" -i - \
  -c:v mpeg4 -q:v 3 -g "$fps" -bf 0 -pix_fmt yuv420p -threads 1 \
  -fflags +bitexact -flags +bitexact -map_metadata -1 -an "$grf/main.avi"
$py sound "$grf/main.snd"
echo "video: $(stat -c %s "$grf/main.avi") bytes, soundtrack $(stat -c %s "$grf/main.snd") samples"
