#!/usr/bin/env bash
# Installs the Python package the way the README says, into a fresh virtual environment
# that sees Debian's packages, offline, from a copy of the checkout; then runs the frame
# and cross-host tests with the installed package: check_python_install.sh ROOT WORK MEX_DIR
set -euo pipefail
root=$1 work=$2 mex_dir=${3:-}   # no plug-ins: the cross-host test is skipped
rm -rf "$work"
mkdir -p "$work"
cp -r "$root/python" "$root/src" "$work/"
rm -rf "$work/python/build" "$work/python/"*.egg-info
/usr/bin/python3 -m venv --system-site-packages "$work/venv"
"$work/venv/bin/pip" install --quiet --no-build-isolation --no-index "$work/python"
cd "$work"  # away from any source tree: the installed package is imported
"$work/venv/bin/python" -c "import raywright, sys; assert raywright.__file__.startswith('$work/venv/'), raywright.__file__"
RW_MEX_DIR="$mex_dir" MPLBACKEND=Agg "$work/venv/bin/python" -m pytest -q -p no:cacheprovider \
  "$root/python/test/test_frame.py" "$root/python/test/test_cross_host.py"
