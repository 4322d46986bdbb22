#!/usr/bin/env bash
# Writes the five music pieces into data/mci. Needs only python3.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
/usr/bin/python3 -B "$here/compose.py" "$here/../../data/mci"
