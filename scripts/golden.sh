#!/usr/bin/env bash
# The golden screens in tests/golden/: pictures of the shipped look (the standard layout in both
# themes, the three skins, the popups, the menu and the settings dialogs) that ./test compares
# every build with, pixel by pixel. Re-record them after a change that alters the look on
# purpose, then look at them (git diff shows which changed) and commit them with the change:
#
#   scripts/golden.sh                    # records tests/golden/ anew from the build
#   scripts/golden.sh --verify [DIR]     # compares the build with them; the report goes to DIR
#                                        # (default: build/golden-report/report.html)
#
# Needs a build (scripts/build.sh; SORBENIX_BUILD picks another). Each picture comes from a
# private phone at a frozen time, so the same build records the same pixels every time.
#
# A 32-bit ARM build rotates and scales pictures with other rounding (skin 03's analog hands,
# 63 pixels; the program stand-in's enlarged icon, 298): tests/golden/arm/ holds its own
# pictures of the states where it draws differently, and --verify of such a build compares
# those states with them instead, still exactly. They come
# from the machine (scripts/armmachine.sh armhf -R tst_e2e_golden: the .actual.png pictures of
# its report), not from here; recording is for a PC build.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${SORBENIX_BUILD:-$top/build}
golden=$top/tests/golden

# Whether the build's ezxphone is a 32-bit ARM program: ELF class 1, machine 40 (EM_ARM).
arm32() {
  local program=$build/bin/ezxphone
  [ "$(od -An -tx1 -j4 -N1 "$program" 2>/dev/null | tr -d ' ')" = 01 ] &&
    [ "$(od -An -tx1 -j18 -N2 "$program" 2>/dev/null | tr -d ' ')" = 2800 ]
}

# The pictures kept, as ezxphone gallery --only patterns of their names (STATE_THEME_LANGUAGE).
states=(
  'standard-up_*_en-us'
  'standard-down-fixed_Sky_en-us'
  'skin-*_Sky_en-us'
  'album-art-03_Sky_en-us'
  'options-menu_Sky_en-us'
  'unlock_Sky_en-us'
  'dialer_Sky_en-us'
  'alert-profiles_Sky_en-us'
  'missed-events_Sky_en-us'
  'own-menu-folder_Sky_en-us'
  'screen-settings_Sky_en-us'
  'screen-settings_Night_es-es'
  'shortcut-editor_Sky_en-us'
  'shortcut-bar-page_*_en-us'
  'folder-picker_*_en-us'
  'wallpaper-type_*_en-us'
  'interval-picker_*_en-us'
  'skin-chooser_*_en-us'
  'buttons-editor_*_en-us'
  'main-menu-chooser_*_en-us'
  'sysinfo-chooser_*_en-us'
  'notes-chooser_*_en-us'
  'date-chooser_*_en-us'
  'clock-chooser_*_en-us'
  'theme-chooser_*_en-us'
  'program-in-front_Sky_en-us'
  'call-screen_Sky_en-us'
  'theme-chooser-in-front_Sky_en-us'
  'imei-notice_*_en-us'
  'firmware-notice_*_en-us'
  'quit-question_*_en-us'
)
only=()
for state in "${states[@]}"; do only+=(--only "$state"); done

case ${1:-} in
  --verify)
    if arm32; then
      # The PC's pictures with ARM's own in place of theirs.
      both=$(mktemp -d)
      trap 'rm -rf "$both"' EXIT
      cp "$golden"/*.png "$both/"
      own=$(cd "$golden" && { [ ! -d arm ] || find arm -name "*.png"; } | sort)
      [ -z "$own" ] || (cd "$golden" && cp $own "$both/")
      echo "golden: a 32-bit ARM build, its own pictures from tests/golden/:" $own
      golden=$both
    fi
    status=0
    "$build/bin/ezxphone" gallery "${only[@]}" --verify "$golden" \
      --out "${2:-$build/golden-report}" || status=$?
    exit $status ;;
  "")
    if arm32; then
      echo "golden: $build is a 32-bit ARM build; the goldens are recorded from a PC build" >&2
      exit 2
    fi
    mkdir -p "$golden"
    rm -f "$golden"/*.png
    "$build/bin/ezxphone" gallery "${only[@]}" --record "$golden"
    git -C "$top" status --short -- tests/golden ;;
  *)
    sed -n '2,12s/^# \{0,1\}//p' "$0" >&2
    exit 2 ;;
esac
