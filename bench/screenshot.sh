#!/usr/bin/env bash
# The `ezxphone screenshot` round trip against `ezxphone state` on a private demo phone with the
# idle screen running: the best of 20 wall times of each whole command (the tool's own start
# included on both sides, the two taking turns), and their ratio. Builds sorbenix and ezxphone in build/ (or
# $SORBENIX_BUILD).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${SORBENIX_BUILD:-$top/build}
cmake --build "$build" --target sorbenix ezxphone -j 8 >/dev/null
bin=$build/bin
# On a private phone (a copy of the demo phone, its bus, serve and the idle screen, all ready),
# which takes them along however this ends.
if [ "${1:-}" != --on-phone ]; then
  exec "$bin/ezxphone" private -- "$0" --on-phone "$@"
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bin/ezxphone" screenshot "$work/shot.png" >/dev/null 2>&1 || true
[ -s "$work/shot.png" ] || { echo "screenshot: the idle screen did not answer" >&2; exit 1; }
# The two commands take turns, so a load that comes and goes weighs on both alike; each keeps
# its best wall time, from the fork to the exit status.
runs=${SORBENIX_SCREENSHOT_RUNS:-20}
state=999999999 shot=999999999
timed_us() {
  local t0 t1
  t0=$(date +%s%N); "$@" >/dev/null 2>&1; t1=$(date +%s%N)
  echo $(( (t1 - t0) / 1000 ))
}
for _ in $(seq "$runs"); do
  us=$(timed_us "$bin/ezxphone" state); [ "$us" -lt "$state" ] && state=$us
  us=$(timed_us "$bin/ezxphone" screenshot "$work/shot.png"); [ "$us" -lt "$shot" ] && shot=$us
done
echo "| case | µs (best of $runs) | x ezxphone state | target |"
echo "|---|---|---|---|"
echo "| ezxphone state | $state | 1.00 | |"
awk -v s="$shot" -v t="$state" 'BEGIN { printf "| ezxphone screenshot | %d | %.2f | ≤ 1.5 |\n", s, s / t }'
