#!/usr/bin/env bash
# Builds the Octave package archive: make_package.sh BUILD_DIR
# The archive carries the sources and a src/Makefile that `pkg install` runs, the help files,
# the commands written in Octave, Contents.m, INDEX, and the Octave test suites with their
# helpers (for `pkg test`).
set -euo pipefail
shopt -s nullglob
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
version=$(sed -n 's/^Version: //p' "$root/package/DESCRIPTION")
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
pkg="$stage/raywright"
mkdir -p "$pkg/inst" "$pkg/src"

cp "$root/package/DESCRIPTION" "$root/package/COPYING" "$pkg/"
cp -r "$root/src/core" "$root/src/gateways" "$root/src/mex" "$pkg/src/"
cp "$root/package/Makefile.src" "$pkg/src/Makefile"
find "$pkg/src" -name 'RW*.m' -exec mv {} "$pkg/inst/" \;
mv "$pkg"/src/mex/studies/*.m "$pkg/inst/"     # the helper RWStudy's workers call
mv "$pkg/src/mex/Contents.m" "$pkg/inst/"
cp "$pkg/inst/Contents.m" "$pkg/inst/raywright.m"   # so `help raywright` lists the commands
cp "$root"/tests/octave/helpers/*.m "$build/tests/rw_command_table.m" "$pkg/inst/"
cp "$root"/tests/octave/test_*.m "$pkg/inst/"

# INDEX: the commands by group, from the source tree.
{
  echo "raywright >> Raywright optical toolbox"
  for group in "$root"/src/gateways/*/; do
    echo "$(basename "$group")"
    for gateway in "$group"RW*.cpp; do
      echo "  $(basename "$gateway" .cpp)"
    done
  done
  for group in "$root"/src/mex/*/; do
    echo "$(basename "$group")"
    for command in "$group"RW*.m; do
      echo "  $(basename "$command" .m)"
    done
  done
} > "$pkg/INDEX"

archive="$build/raywright-$version.tar.gz"
tar -C "$stage" -czf "$archive" raywright
echo "$archive"
