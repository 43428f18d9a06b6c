#!/usr/bin/env bash
# Redraws the screenshots in docs/screenshots/: the demo phone at a fixed time with the standard
# layout in each bar position, with each shipped skin, with the dialer, the alert-profile list
# and the missed-events list open, the own menu at its main menu and in a folder, the settings
# dialogs (the screen options in English and Spanish) and the theme chooser. Needs a
# build (scripts/build.sh). With names as arguments (popup-dialer ...), only those are redrawn.
# The contact sheet of "ezxphone gallery" (gallery) is drawn by Debian's chromium when it is
# installed (scripts/setup.sh chromium).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
  exec dbus-run-session -- "$0" "$@"
fi
bin=${SORBENIX_BUILD:-$top/build}/bin
out=$top/docs/screenshots
mkdir -p "$out"
export QT_QPA_PLATFORM=offscreen
only=("$@")

# shot NAME KEY=VALUE...: one screenshot with these AM keys over the backup configuration.
# STEPS, when set, holds ezxphone commands separated by ";" that run once the desktop is up;
# the screenshot follows STEPS_WAIT seconds after the last (default 0.5), of the application
# SHOT_APP (default Sorbenix); AFTER holds the commands that end it before the phone stops.
shot() {
  local name=$1; shift
  if [ ${#only[@]} -gt 0 ] && [[ " ${only[*]} " != *" $name "* ]]; then
    return
  fi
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
  if [ -n "${STEPS:-}" ]; then
    local step
    IFS=';' read -ra steps <<<"$STEPS"
    for step in "${steps[@]}"; do
      # shellcheck disable=SC2086 # each step is a verb and its words
      EZX_ROOT=$root "$bin/ezxphone" $step >/dev/null
    done
    sleep "${STEPS_WAIT:-0.5}"
    EZX_ROOT=$root "$bin/ezxphone" screenshot --app "${SHOT_APP:-Sorbenix}" "$out/$name.png" \
      >/dev/null
    IFS=';' read -ra steps <<<"${AFTER:-}"
    for step in "${steps[@]}"; do
      # shellcheck disable=SC2086 # each step is a verb and its words
      EZX_ROOT=$root "$bin/ezxphone" $step >/dev/null
    done
  fi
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
popup=(Walltype=Default BarPosition=Down Clock=Digital Date=Yes)
STEPS="key 5;key 5;key 5;key 0;key 1;key 9;key 3" shot popup-dialer "${popup[@]}"
STEPS="key PRIOR;key DOWN" shot popup-profile "${popup[@]}"
STEPS="notify add calls;notify add messages" shot popup-missed "${popup[@]}"
menu="key SOFTRIGHT"
STEPS="$menu;key RIGHT;key RIGHT;key RIGHT" shot menu-main Menu=1
STEPS="$menu;key LEFT;key LEFT;key LEFT;key LEFT;key LEFT;key LEFT;key LEFT;key RETURN;key RIGHT" \
  shot menu-folder Menu=1
# The settings dialogs, from the options menu's sixth item: the screen options, the shortcut
# editor (shortcut-bar page, first row) and the changer's folder picker in the card's pictures.
options="key SOFTLEFT;key DOWN;key DOWN;key DOWN;key DOWN;key DOWN;key RETURN"
STEPS="$options" shot settings-screen
STEPS="language es-es;$options" shot settings-screen-es
# The screen options' first row runs the phone's theme setup program: the demo's themes.
STEPS="$options;key RETURN" STEPS_WAIT=1.5 SHOT_APP=Themesetup AFTER="key --app Themesetup F23" \
  shot theme-chooser
STEPS="$options;key DOWN;key DOWN;key RETURN;key RETURN" shot settings-shortcuts
STEPS="$options;key DOWN;key RETURN;key DOWN;key RETURN" \
  shot settings-picker Walltype=Wallchanger
# The options menu open, and the desktop locked two clock ticks after the slider closed.
STEPS="key SOFTLEFT" shot options-menu Walltype=Default BarPosition=Up Clock=Digital Date=Yes
STEPS="slider close" STEPS_WAIT=11 shot locked Walltype=Default BarPosition=Up Clock=Digital Date=Yes

# A gallery's contact sheet, as a browser shows it: skin 03's states in both themes, in English.
if [ ${#only[@]} -eq 0 ] || [[ " ${only[*]} " == *" gallery "* ]]; then
  if command -v chromium >/dev/null; then
    sheet=$(mktemp -d)
    "$bin/ezxphone" gallery 03 --language en-us --out "$sheet/g" >/dev/null
    sandbox=()
    [ "$(id -u)" -eq 0 ] && sandbox=(--no-sandbox)
    chromium --headless "${sandbox[@]}" --disable-gpu --disable-quic --no-first-run \
      --disable-background-networking --disable-component-update --disable-sync \
      --user-data-dir="$sheet/profile" --hide-scrollbars --window-size=1100,1020 \
      --screenshot="$out/gallery.png" "file://$sheet/g/index.html" >/dev/null 2>&1
    rm -rf "$sheet"
    echo "screenshots: $out/gallery.png"
  else
    echo "screenshots: no chromium for gallery.png (scripts/setup.sh chromium)" >&2
  fi
fi
