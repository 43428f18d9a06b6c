#!/usr/bin/env bash
# The phone on a whole emulated ARM machine (qemu-system-arm, virt board, Cortex-A15, TCG):
# Debian's armmp kernel with an initramfs of busybox and the virtio modules, a Debian root of
# ARCH as its disk, the worktree over virtio-9p at this machine's own path.
#   scripts/armmachine.sh [armhf|armel] [ctest arguments for the tests in the machine...]
# 1. The ARCH package (scripts/package.sh --arch) installed there by dpkg; its sorbenix-phone
#    --framebuffer shows the demo phone, clock frozen, on the 240 x 320 virtio-gpu framebuffer
#    with the virtio keyboard as the keypad and the packaged key map. A table of key presses is
#    sent over QMP; after each, QEMU's screendump must show the screen the PC's idle screen shows
#    after the same keys (ezxphone key on a host build), and where a golden screen of that state
#    exists, the golden (exact, but for the tolerances named below).
# 2. The cross build's whole ctest inside the machine, split over parallel single-vCPU machines,
#    each test with SORBENIX_TIME_FACTOR (10) times its time limit, and its own waits as long
#    (tests/support's TestSupport::timeFactor(), and QtTest's limit of each test function).
# 3. A table: boot time, first frame, test time, resident memory.
# Exits 1 when any of it fails; every QEMU process it started is ended on the way out.
# SORBENIX_MACHINES sets how many machines run the tests (default: up to 6, one per two cores).
# armel runs the armel root on the same armhf kernel (an ARMv7 kernel runs ARMv5 soft-float
# programs; Debian has no armel kernel that QEMU's boards boot).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
arch=${1:-armhf}
[ $# -gt 0 ] && shift
case $arch in
  armel | armhf) ;;
  *) echo "usage: scripts/armmachine.sh [armhf|armel] [ctest arguments...]" >&2; exit 2 ;;
esac
ctest_args=$(printf ' %q' "$@")
started=$SECONDS
. "$top/scripts/arm.sh"
"$top/scripts/setup.sh" qemu-system-arm socat imagemagick kmod cpio e2fsprogs
arm_setup "$arch"
factor=${SORBENIX_TIME_FACTOR:-10}
cores=$(nproc 2>/dev/null || echo 2)
machines=${SORBENIX_MACHINES:-$(( cores / 2 < 1 ? 1 : cores / 2 > 6 ? 6 : cores / 2 ))}
cache=${XDG_CACHE_HOME:-$HOME/.cache}/sorbenix/machine
work=$build/machine
rm -rf "$work"
mkdir -p "$work"
status=0
failures=()
fail() {
  failures+=("$*")
  echo "armmachine: FAILED: $*" >&2
  status=1
}

qemus=()
hostpids=()
finish() {
  local pid
  for pid in "${qemus[@]}" "${hostpids[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${qemus[@]}" "${hostpids[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
  [ -z "${hostbus:-}" ] || kill "$hostbus" 2>/dev/null || true
}
trap finish EXIT

# --- The builds: the cross build with its package, and the PC's programs for the expected
# screens (the data target too: the program directory's pictures).
arm_build
deb=$("$top/scripts/package.sh" --arch "$arch" | tail -1)
host=$top/build-$arch-host
SORBENIX_BUILD=$host SORBENIX_BUILD_TYPE=Release SORBENIX_TARGETS="sorbenix ezxphone sorbenix_data" \
  "$top/scripts/build.sh"

# --- The machine's files. The kernel and busybox always come from armhf: armel's own kernels
# are for boards QEMU does not have.
boot=$cache/boot
arm_root "$boot" armhf linux-image-armmp busybox-static
root=$cache/$arch
# Valgrind, to look into a program in the machine, is built for ARMv7 (armhf) only.
valgrind=()
[ "$arch" != armhf ] || valgrind=(valgrind)
arm_root "$root" "$arch" bash coreutils util-linux procps grep sed mawk findutils diffutils dpkg \
  gzip tar libc-bin busybox-static dbus-daemon dbus-bin cmake python3 "${valgrind[@]}" libqt6widgets6 \
  libqt6dbus6 libqt6network6 libqt6test6 qt6-qpa-plugins qt6-wayland fonts-dejavu-core
kernel=$(cd "$boot/lib/modules" && ls | sort -V | tail -1)
(
  flock 9
  arm_fonts "$root"
  # What the packages' own scripts would have made: the sh and awk links, a user database and a
  # machine id for D-Bus.
  [ -e "$root/bin/sh" ] || ln -s bash "$root/bin/sh"
  [ -e "$root/usr/bin/awk" ] || ln -s mawk "$root/usr/bin/awk"
  [ -s "$root/etc/passwd" ] || printf 'root:x:0:0:root:/root:/bin/bash\n' >"$root/etc/passwd"
  [ -s "$root/etc/group" ] || printf 'root:x:0:\n' >"$root/etc/group"
  [ -s "$root/etc/machine-id" ] || echo 5f3c0de15a4e4b7a9e0c1a2b3c4d5e6f >"$root/etc/machine-id"
  mkdir -p "$root/job" "$root/root"
  depmod -b "$boot" "$kernel"
) 9>"$root.lock"

# The initramfs: busybox, the modules of the disk, the framebuffer, the keyboard and 9p in the
# order modprobe gives (crc32-arm-ce left out: it fails on a Cortex-A15 after 14 s of trying,
# and crc32c_generic does its work), and an init that mounts the disk and the shares and
# starts /job/run.sh.
initrd=$work/initrd
mkdir -p "$initrd/bin" "$initrd/modules" "$initrd/proc" "$initrd/sys" "$initrd/dev" "$initrd/root"
cp "$boot/bin/busybox" "$initrd/bin/busybox"
for module in virtio_mmio virtio_blk ext4 virtio_gpu virtio_input evdev 9pnet_virtio 9p; do
  modprobe --show-depends -d "$boot" -S "$kernel" "$module"
done | awk '$1 == "insmod" && !seen[$2]++ { print $2 }' | grep -v '/crc32-arm-ce\.ko$' |
  while read -r file; do
    cp "$file" "$initrd/modules/"
    echo "${file##*/}" >>"$initrd/modules/order"
  done
cat >"$initrd/init" <<'EOF'
#!/bin/busybox sh
/bin/busybox --install -s /bin
mount -t proc proc /proc
mount -t sysfs sys /sys
mount -t devtmpfs dev /dev
for module in $(cat /modules/order); do
  insmod "/modules/$module" || echo "init: $module did not load"
done
for _ in $(seq 100); do [ -b /dev/vda ] && break; sleep 0.1; done
mount -t ext4 /dev/vda /root || { echo "init: no disk"; poweroff -f; }
# tmpfs first: the shares may lie below /tmp, as a clone in /tmp does.
mount -t tmpfs tmpfs /root/tmp
mount -t tmpfs tmpfs /root/run
option() { sed -n "s/.* $1=\([^ ]*\).*/\1/p" /proc/cmdline; }
share() {
  mkdir -p "/root$2"
  mount -t 9p -o "trans=virtio,version=9p2000.L,msize=512000,$3" "$1" "/root$2"
}
share job /job rw
share top "$(option sorbenix.top)" ro
share build "$(option sorbenix.build)" rw
date -s "@$(option sorbenix.time)" >/dev/null
mount --move /dev /root/dev
mount --move /proc /root/proc
mount --move /sys /root/sys
exec switch_root /root /bin/bash /job/run.sh
EOF
chmod +x "$initrd/init"
(cd "$initrd" && find . | cpio -o -H newc --quiet | gzip -1) >"$work/initrd.gz"
# The disk: the root, written into a 2 GB ext4 image; each machine writes into a snapshot.
mke2fs -q -t ext4 -d "$(readlink -f "$root")" -L root "$work/root.img" 2G

# What every job runs first inside: the file system and environment a booted Debian has.
cat >"$work/guest.sh" <<'EOF'
set -u
mkdir -p /dev/pts /dev/shm
busybox mount -t devpts devpts /dev/pts
busybox mount -t tmpfs tmpfs /dev/shm
ln -sf /proc/self/fd /dev/fd
ln -sf /proc/self/fd/0 /dev/stdin
ln -sf /proc/self/fd/1 /dev/stdout
ln -sf /proc/self/fd/2 /dev/stderr
busybox ip link set lo up
export HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8
export XDG_RUNTIME_DIR=/run/user/0
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
awk '{ print $1 }' /proc/uptime >/job/booted
done_job() { echo "$1" >/job/status; sync; echo o >/proc/sysrq-trigger; sleep 10; }
EOF

# machine NAME JOB [DEVICE...]: starts a machine for the job folder JOB (its run.sh the job, its
# console.log and qmp.sock beside it) with the worktree and the build folder BUILD_OF_JOB
# (JOB/build, or the cross build) at their own paths.
machine() {
  local name=$1 job=$2 shared=$3
  shift 3
  cp "$work/guest.sh" "$job/guest.sh"
  date +%s.%N >"$job/started"
  qemu-system-arm -M virt,highmem=off -cpu cortex-a15 -smp 1 -m 1024 -nodefaults -no-reboot \
    -display none -name "$name" \
    -global virtio-mmio.force-legacy=false \
    -kernel "$boot/boot/vmlinuz-$kernel" -initrd "$work/initrd.gz" \
    -append "console=ttyAMA0 panic=-1 quiet sorbenix.top=$top sorbenix.build=$build sorbenix.time=$(date +%s)" \
    -drive "file=$work/root.img,if=none,id=disk,format=raw,snapshot=on" \
    -device virtio-blk-device,drive=disk \
    -fsdev "local,id=job,path=$job,security_model=none" -device virtio-9p-device,fsdev=job,mount_tag=job \
    -fsdev "local,id=top,path=$top,security_model=none,readonly=on" \
    -device virtio-9p-device,fsdev=top,mount_tag=top \
    -fsdev "local,id=build,path=$shared,security_model=none" \
    -device virtio-9p-device,fsdev=build,mount_tag=build \
    -serial "file:$job/console.log" -qmp "unix:$job/qmp.sock,server=on,wait=off" \
    "$@" </dev/null >"$job/qemu.log" 2>&1 &
  qemus+=($!)
}

# qmp JOB COMMAND...: QMP commands (JSON, one a line) to JOB's machine, after the handshake.
qmp() {
  local job=$1
  shift
  { echo '{"execute":"qmp_capabilities"}'; printf '%s\n' "$@"; sleep 0.2; } |
    socat -t 2 - "UNIX-CONNECT:$job/qmp.sock" >>"$job/qmp.log" 2>&1
}
# press JOB QCODE...: each key pressed and let go, one after another.
press() {
  local job=$1 code event
  shift
  for code in "$@"; do
    for down in true false; do
      event='{"type":"key","data":{"down":'$down',"key":{"type":"qcode","data":"'$code'"}}}'
      qmp "$job" '{"execute":"input-send-event","arguments":{"events":['"$event"']}}'
    done
  done
}
# dump JOB PNG: the framebuffer as the machine's display shows it.
dump() {
  rm -f "$2.ppm"
  qmp "$1" '{"execute":"screendump","arguments":{"filename":"'"$2.ppm"'"}}'
  [ -s "$2.ppm" ] && convert "$2.ppm" "$2" && rm -f "$2.ppm"
}
# differ A B: the number of pixels whose colour differs (alpha left out); 999999 for pictures
# that cannot be compared (one missing, sizes unlike).
differ() {
  local n
  n=$(compare -metric AE -alpha off "$1" "$2" null: 2>&1 >/dev/null | sed 's/ .*//') || true
  [[ $n =~ ^[0-9]+$ ]] && echo "$n" || echo 999999
}
# settled JOB PNG [SECONDS]: waits until two screendumps a moment apart are the same, and
# unlike the last picture taken (when LAST is set); leaves it in PNG.
settled() {
  local job=$1 png=$2 limit=${3:-30} begin=$SECONDS
  while [ $((SECONDS - begin)) -lt "$limit" ]; do
    if dump "$job" "$png.a" && sleep 0.4 && dump "$job" "$png.b" &&
      [ "$(differ "$png.a" "$png.b")" = 0 ]; then
      mv -f "$png.b" "$png"
      rm -f "$png.a"
      return 0
    fi
  done
  return 1
}

# --- 1. The screen.
screen=$work/screen
mkdir -p "$screen"
cp "$deb" "$screen/sorbenix.deb"
cat >"$screen/run.sh" <<'EOF'
. /job/guest.sh
if ! dpkg -i /job/sorbenix.deb >/job/dpkg.log 2>&1; then done_job "the package does not install"; fi
# The demo phone seeded as the starter seeds it, with its clock frozen for the pictures.
export EZX_ROOT=$HOME/.local/share/sorbenix/phone
mkdir -p "${EZX_ROOT%/*}"
cp -a /usr/share/sorbenix/phone "$EZX_ROOT"
ezxphone clock set "2026-04-03 09:30:00" >/job/clock.log 2>&1
awk '{ print $1 }' /proc/uptime >/job/starting
sorbenix-phone --framebuffer >/job/phone.log 2>&1 &
phone=$!
# When the host has seen the first frame: the idle screen's own screenshot and, 3 s on, the
# memory of the idle screen's process and of the whole machine.
while [ ! -e /job/framed ]; do sleep 0.2; done
ezxphone screenshot /job/guest-idle.png >/job/screenshot.log 2>&1
sleep 3
pid=$(busybox pidof sorbenix | awk '{ print $1 }')
{
  grep -E '^Vm(RSS|HWM)' "/proc/$pid/status"
  # What holds it: the resident kB of each file mapped (the 20 largest), for the report.
  awk '/^[0-9a-f]+-/ { name = $6 == "" ? "[anonymous]" : $6 } /^Rss:/ { kb[name] += $2 }
    END { for (n in kb) print "Mapped:", kb[n], n }' "/proc/$pid/smaps" | sort -k2,2nr | head -20
  awk '/^MemTotal/ { t = $2 } /^MemAvailable/ { a = $2 } END { print "MachineUsed:", t - a, "kB" }' \
    /proc/meminfo
} >/job/memory.txt
echo >/job/measured
while [ ! -e /job/stop ]; do sleep 0.5; done
kill $phone
wait $phone
done_job ok
EOF
echo "armmachine: booting the $arch machine with the framebuffer and the keyboard"
machine screen "$screen" "$build" -device virtio-gpu-device,xres=240,yres=320 \
  -device virtio-keyboard-device
screen_pid=${qemus[-1]}

# The PC's idle screen on a private bus, on its own copy of the demo phone at the same instant:
# the expected screens of the key table.
expected=$work/expected
mkdir -p "$expected"
cp -a "$top/sim/root" "$expected/phone"
bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1)
export DBUS_SESSION_BUS_ADDRESS=${bus%%$'\n'*}
hostbus=${bus##*$'\n'}
host_ezx() { EZX_ROOT=$expected/phone QT_QPA_PLATFORM=offscreen "$host/bin/ezxphone" "$@"; }
host_ezx serve >"$expected/serve.log" 2>&1 &
hostpids=($!)
try() { for _ in $(seq 100); do "$@" >/dev/null 2>&1 && return 0; sleep 0.2; done; return 1; }
try host_ezx clock set "2026-04-03 09:30:00" || fail "the PC's phone platform did not start"
EZX_ROOT=$expected/phone QT_QPA_PLATFORM=offscreen "$host/bin/sorbenix" >"$expected/sorbenix.log" 2>&1 &
hostpids+=($!)
host_shot() {
  local png=$1 begin=$SECONDS
  while [ $((SECONDS - begin)) -lt 20 ]; do
    if host_ezx screenshot "$png.a" >/dev/null 2>&1 && sleep 0.4 &&
      host_ezx screenshot "$png" >/dev/null 2>&1 && [ "$(differ "$png.a" "$png")" = 0 ]; then
      rm -f "$png.a"
      return 0
    fi
    sleep 0.2
  done
  return 1
}
try host_ezx screenshot "$expected/probe.png" || fail "the PC's idle screen gave no screenshot"

# The framebuffer's first complete frame: the idle screen as the PC draws it.
boot_s= frame_s=
for _ in $(seq 600); do
  [ -s "$screen/booted" ] && break
  kill -0 "$screen_pid" 2>/dev/null || break
  sleep 0.2
done
if [ -s "$screen/booted" ]; then
  boot_s=$(cat "$screen/booted")
  host_shot "$expected/00-idle.png" || true
  for _ in $(seq 1200); do
    [ -s "$screen/starting" ] && break
    [ ! -s "$screen/status" ] || break
    sleep 0.1
  done
  begin=$(date +%s.%N)
  while :; do
    if dump "$screen" "$work/first.png" && [ "$(differ "$work/first.png" "$expected/00-idle.png")" = 0 ]
    then
      frame_s=$(echo "$(date +%s.%N) $begin" | awk '{ printf "%.1f", $1 - $2 }')
      break
    fi
    [ ! -s "$screen/status" ] || break
    [ "$(echo "$(date +%s.%N) $begin" | awk '{ print ($1 - $2 > 120) }')" = 0 ] || break
    sleep 0.1
  done
fi
if [ -z "$frame_s" ]; then
  fail "the framebuffer never showed the idle screen ($screen/console.log, $screen/phone.log)"
  cat "$screen/status" 2>/dev/null >&2 || true
else
  echo "armmachine: booted in $boot_s s; first complete frame $frame_s s after sorbenix-phone started"
  touch "$screen/framed"
fi

# The key table: QMP key codes sent to the machine, the simulator's names of the same keys for
# the PC, and the golden screen of the state reached, where one is kept.
keys_table=(
  "the idle screen||-|standard-up_Sky_en-us"
  "left soft key: options menu|f9|SOFTLEFT|options-menu_Sky_en-us"
  "down arrow in the menu|down|DOWN|-"
  "up arrow in the menu|up|UP|options-menu_Sky_en-us"
  "cancel key closes it|esc|ESCAPE|standard-up_Sky_en-us"
  "digits and * open the dialer|1 2 3 kp_multiply 0|1 2 3 * 0|-"
  "# in the dialer|kp_divide|#|-"
  "hang-up key cancels the dialer|f2|F2|standard-up_Sky_en-us"
  "volume up: alert profiles|pgup|PRIOR|-"
  "down arrow in the list|down|DOWN|-"
  "cancel key closes the list|esc|ESCAPE|standard-up_Sky_en-us"
  "volume down: alert profiles|pgdn|NEXT|-"
  "hang-up key closes the list|f2|F2|standard-up_Sky_en-us"
  "lock from the options menu|f9 ret|SOFTLEFT RETURN|-"
  "right soft key: unlock popup|f11|SOFTRIGHT|unlock_Sky_en-us"
  "left soft key unlocks|f9|SOFTLEFT|standard-up_Sky_en-us"
  "right arrow shows the bar's highlight|right|RIGHT|-"
  "right arrow moves it on|right|RIGHT|-"
  "left arrow moves it back|left|LEFT|-"
)
# Where ARM may draw differently from the PC, a tolerance in pixels per golden state, with its
# reason. None is needed on these screens: the rotated clock hands of skin 03 (63 pixels
# apart) are not among them.
declare -A tolerance=()
key_rows=()
keys_ok=0
if [ -n "$frame_s" ]; then
  last=$work/first.png
  n=0
  for row in "${keys_table[@]}"; do
    IFS='|' read -r what codes names golden <<<"$row"
    n=$((n + 1))
    shot=$work/key-$(printf %02d $n).png
    want=$expected/key-$(printf %02d $n).png
    read -ra codes_of <<<"$codes"
    read -ra names_of <<<"$names"
    [ ${#codes_of[@]} = 0 ] || press "$screen" "${codes_of[@]}"
    if [ "$names" != - ]; then
      for name in "${names_of[@]}"; do host_ezx key "$name" >/dev/null 2>&1 || true; done
    fi
    verdict=ok
    if ! settled "$screen" "$shot"; then
      verdict="the framebuffer did not settle"
    elif ! host_shot "$want"; then
      verdict="the PC's screen did not settle"
    elif [ -n "$codes" ] && [ "$(differ "$last" "$shot")" = 0 ]; then
      verdict="no reaction on the framebuffer"
    elif [ "$(differ "$shot" "$want")" != 0 ]; then
      verdict="$(differ "$shot" "$want") pixels unlike the PC's screen ($want)"
    elif [ "$golden" != - ]; then
      off=$(differ "$shot" "$top/tests/golden/$golden.png")
      if [ "$off" -gt "${tolerance[$golden]:-0}" ]; then
        verdict="$off pixels unlike the golden $golden"
      fi
    fi
    [ "$verdict" = ok ] && keys_ok=$((keys_ok + 1)) || fail "key row '$what': $verdict ($shot)"
    key_rows+=("$(printf '%-36s %-22s %s' "$what" "${codes:--}" "$verdict")")
    last=$shot
  done
  for _ in $(seq 100); do [ -e "$screen/measured" ] && break; sleep 0.2; done
  if [ -s "$screen/guest-idle.png" ]; then
    off=$(differ "$screen/guest-idle.png" "$work/first.png")
    [ "$off" = 0 ] || fail "the machine's own screenshot differs from its framebuffer in $off pixels"
  else
    fail "the idle screen's own screenshot failed in the machine ($screen/screenshot.log)"
  fi
fi
touch "$screen/stop"
for pid in "${hostpids[@]}"; do kill "$pid" 2>/dev/null || true; done
for _ in $(seq 150); do kill -0 "$screen_pid" 2>/dev/null || break; sleep 0.2; done
[ "$(cat "$screen/status" 2>/dev/null)" = ok ] || fail "the screen job ended with: $(cat "$screen/status" 2>/dev/null || echo nothing)"
rss=$(awk '/^VmRSS/ { print $2 }' "$screen/memory.txt" 2>/dev/null || true)
# The idle screen draws into shared memory: Mesa's EGL, its drivers and LLVM among its largest
# mappings are 40 MB for nothing.
gl=$(awk '$1 == "Mapped:" && $3 ~ /(libEGL_mesa|_dri\.so|libgallium|libLLVM)/ { print $3 }' \
  "$screen/memory.txt" 2>/dev/null | tr '\n' ' ')
[ -z "$gl" ] || fail "the idle screen maps OpenGL libraries it does not use: $gl"
used=$(awk '/^MachineUsed/ { print $2 }' "$screen/memory.txt" 2>/dev/null || true)

# --- 2. The cross build's ctest, every test natively (its emulator taken out of the test
# lines) with FACTOR times its time limit, in machines of their own, each on a copy of the
# build without its object files. The tests the arguments select are named here and dealt out
# one by one, the first to machine 1, the second to machine 2...; each machine runs its own by
# their exact names (a later -R wins over the caller's), and a machine with none is not started.
mapfile -t selected < <(cd "$build" && ctest -N "$@" | sed -n 's/^ *Test *#[0-9]*: //p')
[ ${#selected[@]} -gt 0 ] || fail "the ctest arguments select no test of $build"
[ "$machines" -le ${#selected[@]} ] || machines=${#selected[@]}
echo "armmachine: ${#selected[@]} tests of $build in $machines machines (time limits x $factor)"
test_begin=$SECONDS
for i in $(seq "$machines"); do
  job=$work/tests-$i
  share=()
  for ((t = i - 1; t < ${#selected[@]}; t += machines)); do
    share+=("$(printf '%s' "${selected[t]}" | sed 's/[][\\.^$*+?(){}|]/\\&/g')")
  done
  mkdir -p "$job/build"
  echo "${#share[@]}" >"$job/dealt"
  (cd "$build" && tar -c --exclude='*.o' --exclude=./machine --exclude=./Testing .) |
    tar -x -C "$job/build"
  find "$job/build" -name CTestTestfile.cmake -print0 | xargs -0 perl -pi -e \
    's/ "qemu-arm" "-L" "[^"]*" "-E" "[^"]*"//; s/TIMEOUT "(\d+)"/"TIMEOUT \"" . $1 * '"$factor"' . "\""/ge'
  cat >"$job/run.sh" <<EOF
. /job/guest.sh
cd '$build'
export SORBENIX_TIME_FACTOR=$factor QTEST_FUNCTION_TIMEOUT=$((300000 * factor))
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout $((1500 * factor)) \\
  $ctest_args -R $(printf %q "^($(IFS='|'; echo "${share[*]}"))\$") >/job/ctest.log 2>&1
status=\$?
# The pictures a failed test leaves in /tmp, which ends with the machine.
mkdir -p /job/kept
cp /tmp/*.png /job/kept/ 2>/dev/null
done_job "ctest \$status"
EOF
  machine "tests-$i" "$job" "$job/build"
done
for i in $(seq "$machines"); do
  wait "${qemus[-$i]}" 2>/dev/null || true
done
test_s=$((SECONDS - test_begin))
passed=0 total=0
for i in $(seq "$machines"); do
  job=$work/tests-$i
  log=$job/ctest.log
  read -r failed count < <(sed -n 's/^[0-9]*% tests passed, \([0-9]*\) tests\{0,1\} failed out of \([0-9]*\).*/\1 \2/p' \
    "$log" 2>/dev/null | tail -1) || { failed=0 count=0; }
  total=$((total + ${count:-0}))
  passed=$((passed + ${count:-0} - ${failed:-0}))
  if [ "$(cat "$job/status" 2>/dev/null)" != "ctest 0" ]; then
    fail "machine $i: $(cat "$job/status" 2>/dev/null || echo "no result") ($log)"
    sed -n '/The following tests FAILED/,$p' "$log" 2>/dev/null >&2 || true
  fi
  [ "${count:-0}" = "$(cat "$job/dealt")" ] ||
    fail "machine $i ran ${count:-0} tests of the $(cat "$job/dealt") dealt to it ($log)"
done
[ "$total" = ${#selected[@]} ] || fail "the machines ran $total of the ${#selected[@]} selected tests"

# --- 3. The table.
echo "armmachine: $arch key table (QMP key codes; each screen compared with the PC's and the golden)"
printf '  %s\n' "${key_rows[@]}"
echo "armmachine: $arch on qemu-system-arm -M virt (TCG, Cortex-A15, 1 vCPU, 1 GB each)"
printf '  %-52s %s\n' \
  "boot: kernel start to the job's first line" "${boot_s:-?} s" \
  "first complete frame after sorbenix-phone started" "${frame_s:-?} s" \
  "key rows that reacted as on the PC" "$keys_ok of ${#keys_table[@]}" \
  "whole ctest in $machines machines (x $factor limits)" "$passed of $total passed in $test_s s" \
  "idle screen resident (VmRSS), 3 s after the first frame" "${rss:-?} kB" \
  "whole machine in use (MemTotal - MemAvailable)" "${used:-?} kB" \
  "wall time of this script" "$((SECONDS - started)) s"
if [ $status = 0 ]; then
  echo "armmachine: $arch passed"
else
  echo "armmachine: $arch FAILED:"
  printf '  %s\n' "${failures[@]}"
fi
exit $status
