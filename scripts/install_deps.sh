#!/usr/bin/env bash
# Installs the Debian packages Raywright needs to build, test and draw, when missing.
# Does nothing when all are present.
set -euo pipefail

packages=(
  g++ cmake make pkg-config
  octave liboctave-dev libfftw3-dev
  libgtest-dev libbenchmark-dev
  gnuplot-nox fonts-freefont-otf ghostscript
  python3-dev python3-numpy python3-pybind11 pybind11-dev python3-pytest python3-pytest-timeout python3-matplotlib
  python3-scipy
  python3-setuptools python3-pip python3-venv
  python3-distributed python3-dask python3-tqdm
  octave-parallel iproute2
  python3-sphinx python3-myst-parser python3-sphinx-rtd-theme python3-sphinx-copybutton chromium
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then
  command -v sudo >/dev/null || { echo "Run as root or install: ${missing[*]}" >&2; exit 1; }
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
