#!/usr/bin/env bash
# Builds the Debian package: a release build of what it holds in build-package/ (or
# $SORBENIX_BUILD), installed
# and packed by "cpack -G DEB" with its library dependencies found by dpkg-shlibdeps, then
# checked by lintian, which fails the script on any error. Prints the package's path.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh" dpkg-dev file lintian

build=${SORBENIX_BUILD:-$top/build-package}
SORBENIX_BUILD=$build SORBENIX_BUILD_TYPE=Release \
  SORBENIX_TARGETS="sorbenix ezxphone sorbenix_data sorbenix_packaging" "$top/scripts/build.sh" \
  -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON
rm -f "$build"/sorbenix_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(echo "$build"/sorbenix_*.deb)
[ -f "$deb" ] || { echo "package: cpack made no package in $build" >&2; exit 1; }

echo "package: lintian $deb"
lintian --fail-on error --info "$deb"
echo "$deb"
