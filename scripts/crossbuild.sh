#!/usr/bin/env bash
# The 32-bit compile of ./test: every source, test and benchmark cross-compiled for Debian's
# armhf (or armel) with warnings as errors, Release as packaged, into build-ARCH/ (or
# $SORBENIX_CROSS_BUILD), against the target root that scripts/arm.sh keeps in the user's cache
# folder. The phones' ARM has a 32-bit time_t, long and size_t: a width fault that the PC's
# 64-bit build lets pass stops here. Then a known width fault (tests/cross/) must fail to
# build with the same flags, or the check itself is broken.
#   scripts/crossbuild.sh [armhf|armel]
# Exit status 0 when it built, 1 when it did not, 3 (said on standard error) when the cross
# tools or the target's root could not be had, such as with no network: nothing was compiled.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
started=$SECONDS
arch=${1:-armhf}
. "$top/scripts/arm.sh"
# Installing and extracting fail only for reasons outside the sources: they skip, loudly.
if ! log=$( (arm_setup "$arch") 2>&1); then
  echo "$log" | tail -20 | sed 's/^/  /' >&2
  echo "crossbuild: SKIPPED: the $arch cross tools or target root could not be installed" >&2
  exit 3
fi
arm_setup "$arch" >/dev/null
arm_build
if arm_build sorbenix_widthfault >"$build/widthfault.log" 2>&1; then
  echo "crossbuild: tests/cross/widthfault.cpp built for $arch: width faults would pass" >&2
  exit 1
fi
if ! grep -q 'narrowing' "$build/widthfault.log"; then
  cat "$build/widthfault.log" >&2
  echo "crossbuild: tests/cross/widthfault.cpp failed for another reason than its narrowing" >&2
  exit 1
fi
echo "crossbuild: every target built for $arch with warnings as errors ($((SECONDS - started)) s)"
