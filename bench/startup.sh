#!/usr/bin/env bash
# Start-up to the first full frame: the desktop (standard layout, shipped backup configuration,
# demo phone) against a bare Qt window with a 240 x 320 picture and one line of text. Prints
# instructions (callgrind, whole process) and the best of five wall times of each, and the
# ratio. Builds bench_startup and the program files in build/ (or $SORBENIX_BUILD).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${SORBENIX_BUILD:-$top/build}

if ! command -v valgrind >/dev/null; then
  sudo=; [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get install -y valgrind >/dev/null
fi
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
bench=$build/bench/startup/bench_startup

# On a private phone (a copy of the demo phone and a bus of its own) without serve or an idle
# screen of its own: the desktop measured is the benchmark's, started here on the phone's bus.
if [ "${1:-}" != --on-phone ]; then
  cmake --build "$build" --target bench_startup sorbenix ezxphone -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
  exec "$build/bin/ezxphone" private --no-serve -- "$0" --on-phone "$@"
fi
export QT_QPA_PLATFORM=offscreen

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
picture=$EZX_ROOT/usr/language/theme/Sky/wallpaper.jpg

# Each run starts from the shipped configuration, as a first start does.
fresh() { rm -f "$EZX_ROOT/ezxlocal/download/appwrite/setup/ezx_sorbenix.cfg"; }

instructions() {
  fresh
  valgrind --tool=callgrind --callgrind-out-file="$work/cg" "$@" >/dev/null 2>&1 || true
  awk '/^(summary|totals):/ { print $2; exit }' "$work/cg"
}
best_ms() {
  local best=999999 t0 t1 ms
  for _ in 1 2 3 4 5; do
    fresh
    t0=$(date +%s%N); "$@" >/dev/null 2>&1 || true; t1=$(date +%s%N)
    ms=$(( (t1 - t0) / 1000 ))
    [ "$ms" -lt "$best" ] && best=$ms
  done
  echo "$best"
}

"$bench" desktop "$build/bin" >/dev/null 2>&1 || true # warms the file cache
bare_i=$(instructions "$bench" bare "$picture")
desk_i=$(instructions "$bench" desktop "$build/bin")
bare_t=$(best_ms "$bench" bare "$picture")
desk_t=$(best_ms "$bench" desktop "$build/bin")
echo "| case | instructions | x bare | µs (best of 5) | x bare |"
echo "|---|---|---|---|---|"
echo "| bare window | $bare_i | 1.00 | $bare_t | 1.00 |"
awk -v i="$desk_i" -v bi="$bare_i" -v t="$desk_t" -v bt="$bare_t" \
  'BEGIN { printf "| desktop | %d | %.2f | %d | %.2f |\n", i, i / bi, t, t / bt }'
