#!/usr/bin/env bash
# Small fields (N = 8 to 256) on two builds of the plug-ins, e.g. before and after a change:
# bench/octave/small_fields_times.m runs on each in turn, alternating, three times each;
# prints the median over the runs of each build and their ratio (second / first).
#   bash bench/compare_small_fields.sh FIRST_MEX_DIR SECOND_MEX_DIR
set -euo pipefail
first=$1; second=$2
here=$(cd "$(dirname "$0")" && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for round in 1 2 3; do
  for side in first second; do
    dir=$first; [[ $side == second ]] && dir=$second
    octave --no-gui --norc --quiet --no-history --no-window-system "$here/octave/small_fields_times.m" "$dir" 2>/dev/null |
      grep -E '^RW' > "$out/$side.$round"
  done
done
python3 - "$out" <<'PY'
import sys, glob, statistics, collections
out = sys.argv[1]
times = {s: collections.defaultdict(list) for s in ('first', 'second')}
for side in times:
    for path in glob.glob(f'{out}/{side}.*'):
        for line in open(path):
            name, kind, n, t = line.split()
            times[side][(name, kind, int(n))].append(float(t))
keys = sorted(times['first'], key=lambda k: (k[0], k[1], k[2]))
sizes = sorted({k[2] for k in keys})
print('ratio second / first build, median of 3 alternating runs (each a median of >= 31 calls)')
print(f"{'command':16s} {'field':8s}" + ''.join(f' {"N=" + str(n):>7s}' for n in sizes))
for name, kind in sorted({(k[0], k[1]) for k in keys}):
    row = [statistics.median(times['second'][(name, kind, n)]) / statistics.median(times['first'][(name, kind, n)])
           for n in sizes]
    print(f'{name:16s} {kind:8s}' + ''.join(f' {r:7.2f}' for r in row))
PY
