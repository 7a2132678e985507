#!/bin/sh
# Builds the Debian package of this build tree into OUT (emptied first), as
# `cmake --build <dir> --target package` does, for the package tests to check.
# build-package.sh CPACK CPACK-CONFIG OUT
set -eu
cpack=$1 config=$2 out=$3
rm -rf "$out"
mkdir -p "$out"
"$cpack" -G DEB --config "$config" -B "$out"
set -- "$out"/*.deb
[ $# -eq 1 ] && [ -f "$1" ] || { echo "expected one package in $out, found: $*" >&2; exit 1; }
echo "built $1"
