#!/usr/bin/env bash
# The `ezxphone screenshot` round trip against `ezxphone state` on a private demo phone with the
# idle screen running: the best of 20 wall times of each whole command (the tool's own start
# included on both sides), and their ratio. Builds sorbenix and ezxphone in build/ (or
# $SORBENIX_BUILD).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${SORBENIX_BUILD:-$top/build}
cmake --build "$build" --target sorbenix ezxphone -j 8 >/dev/null
bin=$build/bin
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
  exec dbus-run-session -- "$0" "$@"
fi
work=$(mktemp -d)
pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true; rm -rf "$work"' EXIT
cp -a "$top/sim/root" "$work/phone"
export EZX_ROOT=$work/phone QT_QPA_PLATFORM=offscreen
"$bin/ezxphone" serve >/dev/null 2>&1 &
pids+=($!)
"$bin/sorbenix" >/dev/null 2>&1 &
pids+=($!)
# The idle screen is up once it answers.
for _ in $(seq 100); do
  "$bin/ezxphone" screenshot "$work/shot.png" >/dev/null 2>&1 && break
  sleep 0.1
done
[ -s "$work/shot.png" ] || { echo "screenshot: the idle screen did not answer" >&2; exit 1; }
best_us() {
  local best=999999999 t0 t1 us
  for _ in $(seq 20); do
    t0=$(date +%s%N); "$@" >/dev/null 2>&1; t1=$(date +%s%N)
    us=$(( (t1 - t0) / 1000 ))
    [ "$us" -lt "$best" ] && best=$us
  done
  echo "$best"
}
state=$(best_us "$bin/ezxphone" state)
shot=$(best_us "$bin/ezxphone" screenshot "$work/shot.png")
echo "| case | µs (best of 20) | x ezxphone state | target |"
echo "|---|---|---|---|"
echo "| ezxphone state | $state | 1.00 | |"
awk -v s="$shot" -v t="$state" 'BEGIN { printf "| ezxphone screenshot | %d | %.2f | ≤ 1.5 |\n", s, s / t }'
