#!/usr/bin/env bash
# Installs what the build, the tests and the simulator need on a Debian machine, as root or
# through sudo, and the packages named as arguments. Does nothing when everything is there.
set -euo pipefail

packages=(build-essential cmake qt6-base-dev qt6-base-dev-tools libgl-dev libpng-dev clang-format
          dbus-daemon dbus-bin fonts-dejavu-core valgrind strace
          # the phone's window server: Qt's Wayland compositor (whose CMake files also want
          # the OpenGL and Quick headers, and Qt's private window-system interface for the
          # keys) and the Wayland platform its clients draw through
          qt6-wayland-dev qt6-wayland libqt6opengl6-dev qt6-declarative-dev qt6-base-private-dev
          "$@")

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null; then
  as_root=(sudo)
else
  echo "setup: missing packages ${missing[*]}, and neither root nor sudo to install them" >&2
  exit 1
fi
echo "setup: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
