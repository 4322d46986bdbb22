#!/usr/bin/env bash
# Makes the clicks, alarms, radio static and splash sound in data/snd.
# Needs Debian's python3 with numpy.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
/usr/bin/python3 -B "$here/gen_sounds.py" "$here/../../data/snd"
