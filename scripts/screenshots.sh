#!/usr/bin/env bash
# Redraws the screenshots in docs/screenshots/ from the gallery's states (the one table in
# sim/gallery/gallerystates.cpp), each on a private phone of its own: STATE.png in the Sky
# theme and in English, the screen options in Spanish too (screen-settings-es-es.png), and the
# gallery's contact sheet (gallery.png), which Debian's chromium draws when it is installed
# (scripts/setup.sh chromium). Needs a build (scripts/build.sh). With names as arguments
# (dialer locked ...), only those are redrawn.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bin=${SORBENIX_BUILD:-$top/build}/bin
out=$top/docs/screenshots
mkdir -p "$out"
export QT_QPA_PLATFORM=offscreen

# The states the documents show.
states=(standard-up standard-down standard-left standard-right skin-01 skin-02 skin-03 dialer
  alert-profiles missed-events own-menu own-menu-folder screen-settings theme-chooser
  shortcut-editor folder-picker options-menu locked program-in-front call-screen)
wanted() { [ $# -eq 0 ] || [[ " $* " == *" $name "* ]]; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
only=()
for name in "${states[@]}"; do
  wanted "$@" && only+=(--only "${name}_Sky_en-us")
done
name=screen-settings-es-es
wanted "$@" && only+=(--only "screen-settings_Sky_es-es")
if [ ${#only[@]} -gt 0 ]; then
  "$bin/ezxphone" gallery --theme Sky --language en-us --language es-es "${only[@]}" \
    --out "$work/shots" >/dev/null
  for name in "${states[@]}"; do
    if wanted "$@"; then
      cp "$work/shots/${name}_Sky_en-us.png" "$out/$name.png"
      echo "screenshots: $out/$name.png"
    fi
  done
  name=screen-settings-es-es
  if wanted "$@"; then
    cp "$work/shots/screen-settings_Sky_es-es.png" "$out/$name.png"
    echo "screenshots: $out/$name.png"
  fi
fi

# A gallery's contact sheet, as a browser shows it: skin 03's states in both themes, in English.
name=gallery
if wanted "$@"; then
  if command -v chromium >/dev/null; then
    "$bin/ezxphone" gallery 03 --language en-us --out "$work/g" >/dev/null
    sandbox=()
    [ "$(id -u)" -eq 0 ] && sandbox=(--no-sandbox)
    chromium --headless "${sandbox[@]}" --disable-gpu --disable-quic --no-first-run \
      --disable-background-networking --disable-component-update --disable-sync \
      --user-data-dir="$work/profile" --hide-scrollbars --window-size=1100,1020 \
      --screenshot="$out/gallery.png" "file://$work/g/index.html" >/dev/null 2>&1
    echo "screenshots: $out/gallery.png"
  else
    echo "screenshots: no chromium for gallery.png (scripts/setup.sh chromium)" >&2
  fi
fi
