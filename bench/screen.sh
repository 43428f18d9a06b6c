#!/usr/bin/env bash
# What the phone's window server costs: the idle screen drawn directly (offscreen) against the
# idle screen drawing through ezxscreen (wayland), in the same run. Instructions (callgrind,
# whole processes) at start-up (until the idle screen has answered a screenshot) and per frame
# (20 moves of the bar's highlight, each one repaint). Builds what it runs in build/ (or
# $SORBENIX_BUILD).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${SORBENIX_BUILD:-$top/build}
cmake --build "$build" --target sorbenix ezxphone ezxscreen -j 8 >/dev/null
bin=$build/bin
# Each side on a private phone of its own (a copy of the demo phone, its bus and serve, the clock
# set): the idle screen and the window server are measured, so this script starts them itself.
if [ "${1:-}" != --measure ]; then
  read -r _ da0 _ da1 _ < <("$bin/ezxphone" private --no-idle-screen --clock "2026-04-03 09:30:00" -- "$0" --measure direct)
  read -r _ sa0 ss0 sa1 ss1 < <("$bin/ezxphone" private --no-idle-screen --clock "2026-04-03 09:30:00" -- "$0" --measure server)
  printf 'start-up: idle screen direct %d; through the window server: idle screen %d + window server %d = %d (+%d, %.2f x)\n' \
    "$da0" "$sa0" "$ss0" $((sa0 + ss0)) $((sa0 + ss0 - da0)) "$(echo "($sa0 + $ss0) / $da0" | bc -l)"
  printf 'per frame (%d frames, with 3 screenshots each side): direct %d; through the window server: idle screen %d + window server %d = %d (+%d per frame)\n' \
    20 $((da1 / 20)) $((sa1 / 20)) $((ss1 / 20)) $(((sa1 + ss1) / 20)) $(((sa1 + ss1 - da1) / 20))
  exit 0
fi
work=$(mktemp -d)
pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -m 700 "$work/run"
export XDG_RUNTIME_DIR=$work/run
frames=20

totals() { awk '/^totals:/ { print $2 }' "$1"; }
# Dumps a callgrind process and prints the instructions since its last dump.
dump() {
  callgrind_control -d "$1" >/dev/null 2>&1
  sleep 1
  local last
  last=$(ls -t "$work"/callgrind.out."$1".* | head -1)
  totals "$last"
}
settle() { for _ in 1 2 3; do "$bin/ezxphone" screenshot "$work/s.png" --app Sorbenix --wait 60000 >/dev/null; done; }

measure() { # $1: direct|server
  local screen= platform=offscreen
  if [ "$1" = server ]; then
    QT_QPA_PLATFORM=offscreen valgrind -q --tool=callgrind --callgrind-out-file="$work/callgrind.out.%p" \
      "$bin/ezxscreen" --socket bench 2>/dev/null & screen=$!; pids+=($screen)
    until [ -S "$work/run/bench" ]; do sleep 0.2; done
    platform=wayland
  fi
  QT_QPA_PLATFORM=$platform WAYLAND_DISPLAY=bench valgrind -q --tool=callgrind \
    --callgrind-out-file="$work/callgrind.out.%p" "$bin/sorbenix" 2>/dev/null & local app=$!
  pids+=($app)
  until "$bin/ezxphone" screenshot "$work/s.png" --app Sorbenix --wait 60000 >/dev/null 2>&1; do sleep 1; done
  settle
  local a0 s0=0 a1 s1=0
  a0=$(dump $app); [ -z "$screen" ] || s0=$(dump $screen)
  for i in $(seq $((frames / 2))); do
    "$bin/ezxphone" key RIGHT --app Sorbenix; "$bin/ezxphone" key LEFT --app Sorbenix
  done
  settle
  sleep 2
  a1=$(dump $app); [ -z "$screen" ] || s1=$(dump $screen)
  echo "$1 $a0 $s0 $a1 $s1"
  kill "${pids[@]}" 2>/dev/null || true; wait 2>/dev/null || true; pids=()
}

measure "$2"
