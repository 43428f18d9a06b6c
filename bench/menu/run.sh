#!/usr/bin/env bash
# Times and instruction counts of the application menu on registries of 100, 1000 and 10 000
# entries: one parse of the registry dump, opening the menu, entering a folder. Installs
# valgrind when it is missing and builds bench_menu into build/ (or $SORBENIX_BUILD).
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build=${SORBENIX_BUILD:-$top/build}
if ! command -v valgrind >/dev/null || ! command -v callgrind_annotate >/dev/null; then
  sudo=""
  [ "$(id -u)" = 0 ] || sudo=sudo
  $sudo apt-get install -y valgrind >/dev/null
fi
if [ ! -f "$build/CMakeCache.txt" ]; then
  SORBENIX_BUILD=$build "$top/scripts/build.sh"
fi
bench=$build/bench/menu/bench_menu
# On a private phone's bus without serve or an idle screen: the menu measured is the
# benchmark's own, on a phone copy of its own.
if [ "${1:-}" != --on-phone ]; then
  cmake --build "$build" --target bench_menu ezxphone >/dev/null
  exec "$build/bin/ezxphone" private --no-serve -- "$0" --on-phone "$@"
fi
export QT_QPA_PLATFORM=offscreen

echo "Times (best of 9):"
"$bench"

echo
echo "Instructions (callgrind, one run of each step):"
printf "%8s %14s %14s %14s %10s %10s\n" entries parse open enter open/parse enter/parse
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for size in 100 1000 10000; do
  declare -A count=()
  for step in parse open enter; do
    fn=measured${step^}
    valgrind --tool=callgrind --callgrind-out-file="$out/$step.$size" \
      --toggle-collect="*$fn*" "$bench" --size "$size" --only "$step" --runs 1 >/dev/null 2>&1
    count[$step]=$(awk '/^(summary|totals):/ { print $2; exit }' "$out/$step.$size")
  done
  awk -v n="$size" -v p="${count[parse]}" -v o="${count[open]}" -v e="${count[enter]}" \
    'BEGIN { printf "%8d %14d %14d %14d %10.2f %10.2f\n", n, p, o, e, o / p, e / p }'
done
