#!/usr/bin/env bash
# Cross-builds Sorbenix for Debian's armel (ARMv5TE, soft float: the phones' processor class),
# or armhf, and runs the unit and integration tests under qemu-user. The target's libraries come
# from a Debian root of that architecture, extracted without running any of its scripts, in
# .cache/cross/ARCH (kept between runs); the build goes to build-ARCH/. Then prints the stripped
# sizes of the two programs and the idle screen's resident memory after start-up under qemu.
#   scripts/cross.sh [armel|armhf] [ctest arguments...]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
arch=${1:-armel}
[ $# -gt 0 ] && shift
case $arch in
  armel) triplet=arm-linux-gnueabi ;;
  armhf) triplet=arm-linux-gnueabihf ;;
  *) echo "usage: scripts/cross.sh [armel|armhf] [ctest arguments...]" >&2; exit 2 ;;
esac
"$top/scripts/setup.sh" mmdebstrap qemu-user "crossbuild-essential-$arch" dpkg-dev

# The sysroot. Multiarch (qt6-base-dev:armel beside the host's packages) needs the host's
# Multi-Arch: same libraries at the very versions of the target's index, which a machine that
# is not freshly upgraded does not have; an extracted root has no such tie.
sysroot=$top/.cache/cross/$arch
if [ ! -f "$sysroot/.complete" ]; then
  rm -rf "$sysroot"
  mkdir -p "$(dirname "$sysroot")"
  suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
  echo "cross: extracting a $suite $arch root into $sysroot"
  mmdebstrap --quiet --mode=root --variant=extract --architectures="$arch" \
    --include=libc6-dev,libstdc++-12-dev,qt6-base-dev,libqt6dbus6,libqt6network6,libqt6test6,qt6-qpa-plugins,libgl-dev,libglx-dev,libegl-dev,libopengl-dev,fonts-dejavu-core \
    "$suite" "$sysroot" http://deb.debian.org/debian </dev/null
  touch "$sysroot/.complete"
fi

build=$top/build-$arch
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$top/cmake/toolchain-arm.cmake" \
  -DSORBENIX_SYSROOT="$sysroot" -DSORBENIX_TRIPLET="$triplet" >/dev/null
cmake --build "$build" -j "$jobs"

# Under qemu-user (7.2, no binfmt_misc) a test cannot start any other program: QProcess fails
# to start even the host's cp. So the end-to-end runs and the tests that start a helper, a peer,
# ezxphone, cmake or a shell line are left out; the rest run in full.
starts_programs='^(tst_qcopchannel|tst_zconfig|tst_shell|tst_startup|tst_copydata|tst_skincheck|tst_mymenu|tst_zmsg|tst_launch|tst_zscreen|tst_ezxphone|tst_phoneverbs|tst_findphone)$'
echo "cross: tests under qemu-arm (not run, since they start other programs: the e2e label and" \
  "$starts_programs)"
status=0
(cd "$build" && QT_QPA_PLATFORM=offscreen dbus-run-session -- \
  ctest --output-on-failure -j "$jobs" -LE e2e -E "$starts_programs" "$@") || status=$?

echo "cross: stripped sizes"
for program in sorbenix ezxphone; do
  "$triplet-strip" -o "$build/$program.stripped" "$build/bin/$program"
  printf '  %-9s %s bytes\n' "$program" "$(stat -c %s "$build/$program.stripped")"
  rm -f "$build/$program.stripped"
done

# Both programs under the emulator on a bus of their own, on a copy of the demo phone. The
# figure is the qemu-arm process's: the program plus the emulator and its translated code.
echo "cross: the idle screen's resident memory 10 s after start-up (qemu-arm, offscreen)"
phone=$(mktemp -d)
cp -a "$top/sim/root/." "$phone/"
emulate=(qemu-arm -L "$sysroot" -E "LD_LIBRARY_PATH=/usr/lib/$triplet:/lib/$triplet")
EZX_ROOT=$phone QT_QPA_PLATFORM=offscreen dbus-run-session -- bash -c '
  "${@:2}" "$1/bin/ezxphone" serve >/dev/null 2>&1 & serve=$!
  sleep 5
  "${@:2}" "$1/bin/sorbenix" >/dev/null 2>&1 & app=$!
  sleep 10
  if kill -0 $app 2>/dev/null; then
    echo "  sorbenix  $(grep VmRSS /proc/$app/status | tr -s " \t" " " | cut -d" " -f2-)"
  else
    echo "  sorbenix ended before it could be measured" >&2; exit 1
  fi
  kill $app $serve; wait' rss "$build" "${emulate[@]}" || status=$?
rm -rf "$phone"
exit $status
