#!/usr/bin/env bash
# Cross-builds Sorbenix for Debian's armel (ARMv5TE, soft float: the phones' processor class),
# or armhf, into build-ARCH/ and tests it under qemu-user, with the target's libraries from a
# Debian root of that architecture (scripts/arm.sh):
# - the unit and integration tests of the cross build that start no other program;
# - the end-to-end tests, built for the host in build-ARCH-host/, against the ARM programs: there
#   bin/sorbenix and bin/ezxphone are wrappers that run the ARM ones under the emulator (the
#   host's own move to bin/host/);
# - the idle screen of the ARM and the host programs at one frozen instant: the same PNG, and
#   the golden screen of that state;
# - the package of the architecture (scripts/package.sh --arch), installed into a copy of the
#   root, where its sorbenix must start and show that same idle screen.
# Then prints the stripped sizes and the idle screen's resident memory under emulation.
#   scripts/cross.sh [armel|armhf] [ctest arguments for the cross build's tests...]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
started=$SECONDS
arch=${1:-armel}
[ $# -gt 0 ] && shift
case $arch in
  armel | armhf) ;;
  *) echo "usage: scripts/cross.sh [armel|armhf] [ctest arguments...]" >&2; exit 2 ;;
esac
. "$top/scripts/arm.sh"
arm_setup "$arch"
"$top/scripts/setup.sh" imagemagick
arm_build
jobs=$(nproc 2>/dev/null || echo 2)
export QT_QPA_PLATFORM=offscreen
status=0
summary=()

# ctest_count LOG: "P of N passed" from what ctest printed.
ctest_count() {
  sed -n 's/^[0-9]*% tests passed, \([0-9]*\) tests\{0,1\} failed out of \([0-9]*\).*/\1 \2/p' "$1" |
    tail -1 | { read -r failed total && echo "$((total - failed)) of $total passed" || echo "no result"; }
}

# An emulated program cannot start another one: QProcess::start asks clone() for a vfork with a
# pidfd, which qemu-user 7.2 refuses (EINVAL), and with no binfmt_misc an ARM child could not
# run anyway. So the cross build's tests that start a helper, a peer, ezxphone, cmake or a shell
# line stay out here; the end-to-end tests run below, from the host's side, instead.
starts_programs=(tst_qcopchannel tst_zconfig tst_shell tst_startup tst_copydata tst_skincheck
  tst_mymenu tst_zmsg tst_launch tst_zscreen tst_ezxphone tst_phoneverbs tst_findphone
  tst_zsettings fuzz_bushandlers_corpus)
pattern="^($(IFS='|'; echo "${starts_programs[*]}"))\$"
echo "cross: the cross build's tests under $qemu; left out, as they start other programs, which" \
  "QProcess cannot do under $qemu (clone with a pidfd: EINVAL): the e2e label (run below) and" \
  "${starts_programs[*]}"
log=$build/cross-tests.log
(cd "$build" && dbus-run-session -- \
  ctest --output-on-failure -j "$jobs" -LE e2e -E "$pattern" "$@") 2>&1 | tee "$log" ||
  status=1
summary+=("unit and integration tests under $qemu: $(ctest_count "$log");" \
  "left out (they start other programs, which QProcess cannot under $qemu): ${starts_programs[*]}")

# The host's end-to-end test programs. They start "sorbenix" and "ezxphone" of their own build;
# there those are wrappers that exec the ARM programs under the emulator with argv[0] kept, so
# the idle screen takes the host build's bin/ (or a test's copy of it) as its program directory.
host=$top/build-$arch-host
SORBENIX_BUILD=$host SORBENIX_BUILD_TYPE=Release SORBENIX_TARGETS="sorbenix ezxphone" \
  "$top/scripts/build.sh"
mapfile -t e2e < <(cd "$host" && ctest -N -L e2e | sed -n 's/^ *Test *#[0-9]*: *//p')
SORBENIX_BUILD=$host SORBENIX_BUILD_TYPE=Release SORBENIX_TARGETS="${e2e[*]}" "$top/scripts/build.sh"
# wrapper FILE ARGV0 ROOT PROGRAM [QEMU OPTION...]: a script that runs the ARM PROGRAM under the
# emulator with ROOT's libraries, started as ARGV0 (a shell word).
wrapper() {
  local file=$1 argv0=$2 root=$3 program=$4
  shift 4
  {
    echo '#!/bin/sh'
    echo "# The ARM ${program##*/} under the emulator, with the libraries of ${root##*/}."
    printf 'exec %q -0 %s -L %q -E %q' "$qemu" "$argv0" "$root" \
      "LD_LIBRARY_PATH=/usr/lib/$triplet:/lib/$triplet"
    [ $# -eq 0 ] || printf ' %q' "$@"
    printf ' %q "$@"\n' "$program"
  } >"$file"
  chmod +x "$file"
}
# The host's own programs move to bin/host/ and are started as bin/NAME, the name that makes
# the application's channel and its program directory.
mkdir -p "$host/bin/host"
for program in sorbenix ezxphone; do
  if [ "$(head -c 4 "$host/bin/$program" | tr -d '\0')" = $'\x7fELF' ]; then
    mv -f "$host/bin/$program" "$host/bin/host/$program"
  fi
  wrapper "$host/bin/$program" '"$0"' "$sysroot" "$build/bin/$program"
done

# What cannot run against the emulated programs, each with its reason.
declare -A e2e_out=(
  [tst_e2e_gallery]="ezxphone gallery starts its phones with QProcess, which the emulator cannot do"
  [tst_e2e_gallerypage]="the pages come from ezxphone gallery, which starts programs"
  [tst_e2e_golden]="the golden screens come from ezxphone gallery, which starts programs"
  [tst_e2e_sessions]="ezxphone replay starts its phone with QProcess, which the emulator cannot do"
  [tst_e2e_replay]="its sessions are replayed by ezxphone replay, which starts programs"
  [tst_e2e_theme]="the idle screen starts the theme setup program, which QProcess cannot do under the emulator"
)
e2e_pattern=$(IFS='|'; echo "${!e2e_out[*]}")
echo "cross: end-to-end tests of $host against the ARM programs"
for name in "${!e2e_out[@]}"; do echo "  left out: $name (${e2e_out[$name]})"; done
log=$host/cross-e2e.log
(cd "$host" && ctest --output-on-failure -j "$jobs" -L e2e ${e2e_pattern:+-E "^($e2e_pattern)\$"}) \
  2>&1 | tee "$log" || status=1
out="none"
if [ ${#e2e_out[@]} -gt 0 ]; then
  out=$(for name in "${!e2e_out[@]}"; do printf '%s (%s); ' "$name" "${e2e_out[$name]}"; done)
fi
summary+=("end-to-end tests against the ARM programs: $(ctest_count "$log"); left out: $out")

# idle PHONE SORBENIX EZXPHONE PNG [RSS]: the demo phone in PHONE at a frozen instant, its
# platform and idle screen started on a bus of their own; the idle screen's screenshot goes to
# PNG, and with RSS the memory figures of the idle screen's process 3 s after it. Every step is
# tried for up to a minute: the emulated programs start slowly.
idle() {
  dbus-run-session -- bash -c '
    phone=$1 sorbenix=$2 ezxphone=$3 png=$4 rss=${5:-}
    export EZX_ROOT=$phone
    try() { for _ in $(seq 120); do "$@" >/dev/null 2>&1 && return 0; sleep 0.5; done; return 1; }
    "$ezxphone" serve >"$phone.serve.log" 2>&1 & serve=$!
    try "$ezxphone" clock set "2026-04-03 09:30:00" || { echo "  no platform" >&2; exit 1; }
    "$sorbenix" >"$phone.sorbenix.log" 2>&1 & app=$!
    ok=0
    if try "$ezxphone" screenshot "$png"; then
      ok=1
      if [ -n "$rss" ]; then
        sleep 3
        cp /proc/$app/smaps "$rss" && grep -E "^Vm(RSS|HWM)" /proc/$app/status >>"$rss"
      fi
    else
      echo "  the idle screen gave no screenshot:" >&2; tail -5 "$phone.sorbenix.log" >&2
    fi
    "$ezxphone" app stop Sorbenix >/dev/null 2>&1 || true
    kill $app $serve 2>/dev/null || true
    wait
    [ $ok = 1 ]' idle "$@"
}

work=$build/cross-check
rm -rf "$work"
mkdir -p "$work"
for side in host arm; do
  cp -a "$top/sim/root" "$work/$side-phone"
done
for program in sorbenix ezxphone; do
  printf '#!/usr/bin/env bash\nexec -a %q %q "$@"\n' "$host/bin/$program" \
    "$host/bin/host/$program" >"$work/$program-host"
  chmod +x "$work/$program-host"
done
# The measured run logs qemu's page layout, which says where the guest's address space lies.
wrapper "$work/sorbenix-logged" "$(printf %q "$host/bin/sorbenix")" "$sysroot" "$build/bin/sorbenix" \
  -d page -D "$work/arm.qemu.log"
echo "cross: the idle screen at 2026-04-03 09:30:00, host and ARM"
shots="not taken"
if idle "$work/host-phone" "$work/sorbenix-host" "$work/ezxphone-host" "$work/host.png" &&
  idle "$work/arm-phone" "$work/sorbenix-logged" "$host/bin/ezxphone" "$work/arm.png" \
    "$work/arm.smaps"; then
  # Two pictures that are off the same way are identical too: the host's is held to the golden
  # screen of the same state (the demo phone at that instant is the bar-up standard layout).
  golden=$top/tests/golden/standard-up_Sky_en-us.png
  if ! off=$(compare -metric AE -alpha off "$work/host.png" "$golden" null: 2>&1) ||
    [ "$off" != 0 ]; then
    shots="the host's differs from the golden screen $golden in ${off:-its size} pixels: $work/host.png"
    status=1
  elif cmp -s "$work/host.png" "$work/arm.png"; then
    shots="the ARM one is byte-identical to the host's ($(stat -c %s "$work/arm.png") bytes of PNG), which is the golden screen's"
  else
    shots="the ARM one DIFFERS from the host's: $work/arm.png, $work/host.png"
    status=1
  fi
else
  status=1
fi
echo "  $shots"
summary+=("idle screen screenshot: $shots")

# The package, installed by dpkg into a copy of the root (hard links: the root stays as it is),
# which checks its dependencies against the root's packages; then its own programs on its own
# demo phone, started there under the emulator. The idle screen is started by its path on this
# machine: qemu's -L lays the root over / for some system calls only, not for every one the
# program checks and reads its files with.
echo "cross: the $arch package"
package="not made"
if deb=$("$top/scripts/package.sh" --arch "$arch" | tail -1) && [ -f "$deb" ]; then
  root=$work/root
  cp -al "$(readlink -f "$sysroot")" "$root"
  if dpkg --root="$root" --install "$deb" >"$work/dpkg.log" 2>&1; then
    for program in sorbenix ezxphone; do
      wrapper "$work/$program" "$(printf %q "$root/usr/lib/sorbenix/$program")" "$root" \
        "$root/usr/lib/sorbenix/$program"
    done
    cp -a "$root/usr/share/sorbenix/phone" "$work/package-phone"
    if idle "$work/package-phone" "$work/sorbenix" "$work/ezxphone" "$work/package.png"; then
      if cmp -s "$work/package.png" "$work/arm.png"; then
        package="$(basename "$deb"): lintian clean, installs into the $arch root, its sorbenix starts there and shows the same idle screen"
      else
        package="$(basename "$deb") installs and starts, but its idle screen DIFFERS: $work/package.png"
        status=1
      fi
    else
      package="$(basename "$deb") installs, but its sorbenix did not start in the root"
      status=1
    fi
  else
    cat "$work/dpkg.log"
    package="$(basename "$deb") does not install into the $arch root"
    status=1
  fi
  rm -rf "$root"
else
  status=1
fi
echo "  $package"
summary+=("package: $package")

# Sizes, and the idle screen's memory as the emulator holds it. qemu-user reserves the guest's
# whole address space in one block (its page log names it: "pgb_reserved_va: base @ B for N
# bytes"); what is resident inside it is the ARM program's own (its code, libraries, heap and
# stacks), the rest of the process is the emulator's (qemu, its heap and the translated code).
echo "cross: $arch build, size and memory"
table=()
for program in sorbenix ezxphone; do
  "$triplet-strip" -o "$work/$program.stripped" "$build/bin/$program"
  table+=("$(printf '%-46s %8s bytes' "$program, stripped" "$(stat -c %s "$work/$program.stripped")")")
done
if [ -f "$work/arm.smaps" ]; then
  read -r base size < <(sed -n 's/^pgb_reserved_va: base @ 0x\([0-9a-f]*\) for \([0-9]*\) bytes.*/\1 \2/p' \
    "$work/arm.qemu.log" | head -1) || true
  read -r total guest < <(awk -v base="${base:-}" -v size="${size:-0}" '
    function hex(s,   i, n) {
      n = 0
      for (i = 1; i <= length(s); i++) n = n * 16 + index("0123456789abcdef", substr(s, i, 1)) - 1
      return n
    }
    /^[0-9a-f]+-[0-9a-f]+ / {
      split($1, r, "-")
      inside = base != "" && hex(r[1]) >= hex(base) && hex(r[2]) <= hex(base) + size
    }
    /^Rss:/ { total += $2; if (inside) guest += $2 }
    END { print total, guest + 0 }' "$work/arm.smaps")
  table+=("$(printf '%-46s %8s kB' "idle screen under $qemu, resident" "$total")")
  if [ -n "${base:-}" ]; then
    table+=("$(printf '%-46s %8s kB' "  of it the ARM program's own" "$guest")")
    table+=("$(printf '%-46s %8s kB' "  of it the emulator's (qemu, translated code)" "$((total - guest))")")
  else
    table+=("  (qemu's page log gave no guest address space: its share is not told apart)")
  fi
fi
printf '  %s\n' "${table[@]}"

echo "cross: $arch summary"
printf '  %s\n' "${summary[@]}" "${table[@]}" "wall time: $((SECONDS - started)) s" \
  "result: $([ $status = 0 ] && echo passed || echo FAILED)"
exit $status
