#!/usr/bin/env bash
# Runs every benchmark: the host-free programs, then the Octave comparisons.
set -euo pipefail
build=${1:-build}
here=$(cd "$(dirname "$0")" && pwd)
for program in "$build"/bench/bench_*; do
  [[ -x "$program" ]] && "$program"
done
for script in "$here"/octave/bench_*.m; do
  [[ -f "$script" ]] && octave --no-gui --norc --quiet --no-window-system "$script" "$build/mex"
done
exit 0
