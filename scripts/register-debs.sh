#!/usr/bin/env bash
# Enters the packages in ROOT/var/cache/apt/archives into ROOT's dpkg database as installed,
# without running any of their scripts: an extracted root then tells dpkg --root and
# dpkg-query what it holds (the package check and dpkg-shlibdeps need that).
#   scripts/register-debs.sh ROOT
set -euo pipefail
root=$1
admin=$root/var/lib/dpkg
mkdir -p "$admin/info" "$admin/updates"
# The database layout with "package:arch" file names for Multi-Arch: same packages.
echo 1 >"$admin/info/format"
control=$(mktemp -d)
trap 'rm -rf "$control"' EXIT
status=$admin/status
for deb in "$root"/var/cache/apt/archives/*.deb; do
  rm -rf "${control:?}"/*
  dpkg-deb --control "$deb" "$control"
  package=$(dpkg-deb --field "$deb" Package)
  # Only Multi-Arch: same packages carry the architecture in their file names.
  name=$package
  if [ "$(dpkg-deb --field "$deb" Multi-Arch)" = same ]; then
    name=$package:$(dpkg-deb --field "$deb" Architecture)
  fi
  for member in "$control"/*; do
    [ "${member##*/}" = control ] || cp "$member" "$admin/info/$name.${member##*/}"
  done
  dpkg-deb --fsys-tarfile "$deb" | tar -t |
    sed -e 's|^\./$|/.|' -e 's|^\./|/|' -e 's|\(.\)/$|\1|' >"$admin/info/$name.list"
  sed '/^Package:/a Status: install ok installed' "$control/control" >>"$status"
  echo >>"$status"
done
