#!/usr/bin/env bash
# Installs the Debian packages Quorvan needs to build, run and test.
# Does nothing when all are present; uses sudo when not run as root.
set -euo pipefail

runtime=(
  cmake make g++ pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev libfluidsynth-dev
  libfreetype-dev libfontconfig-dev fonts-liberation2 fonts-liberation
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev
  libjpeg-dev
  libx11-dev
  timgm6mb-soundfont
  libpocketsphinx-dev pocketsphinx-en-us
)
testing=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth imagemagick xdotool clang libclang-rt-14-dev python3
  python3-numpy pocketsphinx pocketsphinx-en-us desktop-file-utils appstream lintian dpkg-dev file man-db
  espeak-ng flite sox)
generators=(espeak-ng flite festival festvox-kallpc16k festvox-kdlpc16k festvox-us-slt-hts festlex-cmu
  sox ffmpeg python3 python3-pil python3-numpy)

want=("${runtime[@]}")
case "${1:-}" in
  --test) want+=("${testing[@]}") ;;
  --data) want+=("${testing[@]}" "${generators[@]}") ;;
  "") ;;
  *) echo "usage: $0 [--test|--data]" >&2; exit 2 ;;
esac

missing=()
for p in "${want[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
# No recommends: FluidSynth's recommends pull in Qt and a very large SoundFont.
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
