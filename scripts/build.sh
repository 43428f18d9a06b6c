#!/usr/bin/env bash
# Configures and builds the project into build/ (or $SORBENIX_BUILD): every target, or the ones
# named in $SORBENIX_TARGETS (for example "sorbenix ezxphone"). Warnings are errors here
# (SORBENIX_WERROR), unlike in a plain cmake build of the sources.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${SORBENIX_BUILD:-$top/build}
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=${SORBENIX_BUILD_TYPE:-RelWithDebInfo} \
  -DSORBENIX_WERROR=ON "$@" >/dev/null
targets=()
for t in ${SORBENIX_TARGETS:-}; do targets+=(--target "$t"); done
cmake --build "$build" -j "${SORBENIX_JOBS:-$jobs}" "${targets[@]}"
