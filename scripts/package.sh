#!/usr/bin/env bash
# Builds the Debian package: a release build of what it holds in build-package/ (or
# $SORBENIX_BUILD), installed and packed by "cpack -G DEB" with its library dependencies found
# by dpkg-shlibdeps, then checked by lintian, which fails the script on any error. Prints the
# package's path.
#   scripts/package.sh                       for this machine
#   scripts/package.sh --arch armel|armhf    from the cross build (scripts/arm.sh), with the
#                                            dependencies of that architecture's libraries
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
arch=
case ${1:-} in
  "") ;;
  --arch) arch=${2:?"usage: scripts/package.sh [--arch armel|armhf]"} ;;
  *) echo "usage: scripts/package.sh [--arch armel|armhf]" >&2; exit 2 ;;
esac
"$top/scripts/setup.sh" dpkg-dev file lintian
targets=(sorbenix ezxphone sorbenix_data sorbenix_packaging)
cpack_options=()

if [ -z "$arch" ]; then
  build=${SORBENIX_BUILD:-$top/build-package}
  SORBENIX_BUILD=$build SORBENIX_BUILD_TYPE=Release SORBENIX_TARGETS="${targets[*]}" \
    "$top/scripts/build.sh" -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON
else
  . "$top/scripts/arm.sh"
  arm_setup "$arch"
  arm_build "${targets[@]}"
  # dpkg-shlibdeps finds the libraries in the root and asks dpkg-query which package holds
  # each: a database beside the build that is the root's own with the root's path before every
  # file it lists (its real path: the root's folder is a link, and dpkg-shlibdeps looks up the
  # files it resolved).
  real=$(readlink -f "$sysroot")
  admin=$build/package-dpkg
  rm -rf "$admin"
  mkdir -p "$admin/info" "$admin/updates"
  cp "$sysroot/var/lib/dpkg/status" "$sysroot/var/lib/dpkg/arch" "$admin/"
  for file in "$sysroot"/var/lib/dpkg/info/*; do
    case $file in
      *.list) sed "s|^|$real|" "$file" >"$admin/info/${file##*/}" ;;
      *) ln -s "$file" "$admin/info/${file##*/}" ;;
    esac
  done
  export DPKG_ADMINDIR=$admin DEB_HOST_ARCH=$arch
  cpack_options=(-D "CPACK_DEBIAN_PACKAGE_ARCHITECTURE=$arch"
    -D "CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS=$real/lib/$triplet;$real/usr/lib/$triplet")
fi

rm -f "$build"/sorbenix_*.deb
(cd "$build" && cpack -G DEB "${cpack_options[@]}" >/dev/null)
deb=$(echo "$build"/sorbenix_*.deb)
[ -f "$deb" ] || { echo "package: cpack made no package in $build" >&2; exit 1; }
unset DPKG_ADMINDIR DEB_HOST_ARCH

echo "package: lintian $deb"
lintian --fail-on error --info "$deb"
echo "$deb"
