#!/usr/bin/env bash
# Plays the same shifts with two simtrace builds and compares their traces byte for byte:
# every shipped airport x the four skills x TRACE_SEEDS seeds, each played three ways: with
# no orders, by the computer controller, and with an orders file of take-offs, direct routes
# (given again and again, so that a plane already on its route is re-planned), turns and
# holds drawn up from the shift itself. A rule made faster must leave every line the same.
#
# Usage: bench/trace-diff.sh OLD_SIMTRACE NEW_SIMTRACE [WORK_DIR]
#   TRACE_SEEDS (default 10), TRACE_JOBS (default 4) parallel runs.
# Exit status 0 when every trace is the same, 1 when one differs (the first differences shown).
set -euo pipefail
old=$(realpath "$1")
new=$(realpath "$2")
work=${3:-$(mktemp -d /tmp/qv-trace-diff.XXXXXX)}
seeds=${TRACE_SEEDS:-10}
jobs=${TRACE_JOBS:-4}
root=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$work/old" "$work/new" "$work/orders"

# An orders file for one shift, from its first trace line (the planes as generated) and
# the airport's object names read from the file.
make_orders() {
  python3 - "$1" "$2" <<'EOF'
import json, struct, sys
apt, shift = sys.argv[1], json.loads(open(sys.argv[2]).readline())
data = open(apt, 'rb').read()
count, = struct.unpack_from('<H', data, 34)
offset, = struct.unpack_from('<I', data, 36)
names = [data[offset + 56 * i: offset + 56 * i + 4].split(b'\0')[0].decode() for i in range(count)]
lines = []
for i, p in enumerate(shift['planes']):
    sign, t0, dest = p['callSign'], p['schedTime'], p['dest']
    home = 1 if p['destKind'] == 3 else 10
    if p['originKind'] == 2:
        lines.append((t0 + 15, f'{sign} TAKEOFF'))
        t0 += 60
    # Direct to its destination, then the same again while it flies it.
    for k in (45, 105, 165, 225):
        lines.append((t0 + k, f'{sign} DIRECT {names[dest]} {home}'))
    kind = i % 4
    if kind == 1:
        lines.append((t0 + 255, f'{sign} EXEC 6 {(45 * i) % 360} 0 -1'))
        lines.append((t0 + 315, f'{sign} DIRECT {names[dest]} {home}'))
    elif kind == 2:
        lines.append((t0 + 255, f'{sign} EXEC 5 0 -1 HOLD'))
        lines.append((t0 + 400, f'{sign} DIRECT {names[(dest + 1) % count]} 7'))
        lines.append((t0 + 460, f'{sign} DIRECT {names[(dest + 1) % count]} 7'))
    elif kind == 3:
        lines.append((t0 + 255, f'{sign} EXEC {home} 90 1 {dest}'))
        lines.append((t0 + 285, f'{sign} DIRECT {names[dest]} {home}'))
for t, text in sorted(lines, key=lambda l: l[0]):
    print(t, text)
EOF
}

run_one() {  # airport skill seed: the three traces of one shift with both builds
  local apt=$1 skill=$2 seed=$3
  local id
  id=$(basename "$apt" .apt)-s$skill-$seed
  for side in old new; do
    local bin=$old
    [ "$side" = new ] && bin=$new
    "$bin" "$apt" --skill "$skill" --seed "$seed" >"$work/$side/$id.plain" 2>&1 || true
    "$bin" "$apt" --skill "$skill" --seed "$seed" --controller >"$work/$side/$id.controller" 2>&1 || true
  done
  make_orders "$apt" "$work/old/$id.plain" >"$work/orders/$id.txt"
  for side in old new; do
    local bin=$old
    [ "$side" = new ] && bin=$new
    "$bin" "$apt" --skill "$skill" --seed "$seed" --orders "$work/orders/$id.txt" >"$work/$side/$id.orders" 2>&1 || true
  done
}
export -f run_one make_orders
export old new work

for apt in "$root"/data/apt/*.apt; do
  for skill in 0 1 2 3; do
    for seed in $(seq 1 "$seeds"); do echo "$apt $skill $seed"; done
  done
done | xargs -P "$jobs" -L 1 bash -c 'run_one $0 $1 $2'

traces=$(ls "$work/old" | wc -l)
if diff -rq "$work/old" "$work/new" >"$work/differ.txt"; then
  echo "$traces traces, all the same ($work)"
  exit 0
fi
echo "$(wc -l <"$work/differ.txt") of $traces traces differ ($work/differ.txt):"
head -5 "$work/differ.txt"
first=$(head -1 "$work/differ.txt" | awk '{print $2}')
diff "$first" "${first/\/old\//\/new\/}" | head -c 2000
exit 1
