#!/usr/bin/env bash
# Redraws the screenshots in docs/screenshots/: the demo phone at a fixed time with the standard
# layout in each bar position and with each shipped skin. Needs a build (scripts/build.sh).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
  exec dbus-run-session -- "$0" "$@"
fi
bin=${SORBENIX_BUILD:-$top/build}/bin
out=$top/docs/screenshots
mkdir -p "$out"
export QT_QPA_PLATFORM=offscreen

# shot NAME KEY=VALUE...: one screenshot with these AM keys over the backup configuration.
shot() {
  local name=$1; shift
  local root; root=$(mktemp -d)
  cp -a "$top/sim/root/." "$root/"
  local cfg=$root/ezxlocal/download/appwrite/setup/ezx_sorbenix.cfg
  mkdir -p "$(dirname "$cfg")"
  cp "$bin/ezxsorbenixbackup.cfg" "$cfg"
  local kv key value
  for kv in "$@"; do
    key=${kv%%=*}; value=${kv#*=}
    if grep -q "^$key *=" "$cfg"; then
      sed -i "s|^$key *=.*|$key = $value|" "$cfg"
    else
      sed -i "/^\[AM\]/a $key = $value" "$cfg"
    fi
  done
  EZX_ROOT=$root "$bin/ezxphone" serve >/dev/null 2>&1 &
  local serve=$!
  for _ in $(seq 50); do EZX_ROOT=$root "$bin/ezxphone" clock set "2026-04-03 09:30:00" >/dev/null 2>&1 && break; sleep 0.1; done
  EZX_ROOT=$root "$bin/sorbenix" >/dev/null 2>&1 &
  local screen=$!
  for _ in $(seq 100); do
    sleep 0.1
    EZX_ROOT=$root "$bin/ezxphone" screenshot "$out/$name.png" >/dev/null 2>&1 && break
  done
  kill "$screen" "$serve" 2>/dev/null || true
  wait "$screen" "$serve" 2>/dev/null || true
  rm -rf "$root"
  echo "screenshots: $out/$name.png"
}

for position in Up Down Left Right; do
  shot "standard-$position" Walltype=Default BarPosition=$position Clock=Digital Date=Yes
done
for skin in 01 02 03; do
  shot "skin-$skin" Walltype=Wallclock WallclockSelected=$skin
done
