#!/usr/bin/env bash
# Soak: runs the simulator and the idle screen on a fresh copy of the demo phone for MINUTES
# (default 30) and drives them at about ten actions a second (ten times a person): random keys,
# the slider, the player, the theme, notifications, and hostile bus payloads; every five minutes
# (from minute 2) a burst of 100 000 mixed bus messages back to back. Every minute it asks for a
# screenshot and prints the idle screen's resident memory. Fails when the idle screen dies,
# stops answering, is above twice its first minute's memory a minute after a burst, or grows
# more than 5 % to the end from its first minute (from the minute after the first burst, which
# sets how much memory bursts take).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
minutes=${1:-30}

build=${SORBENIX_BUILD:-$top/build}
phone=$build/bin/ezxphone
# On a private phone of its own (ezxphone private: a copy of the demo phone, a bus of its own,
# serve and the idle screen), which takes along whatever runs on it however the soak ends.
if [ "${1:-}" != --on-phone ]; then
  command -v dbus-daemon >/dev/null || "$top/scripts/setup.sh"
  [ -x "$build/bin/sorbenix" ] && [ -x "$phone" ] || SORBENIX_BUILD=$build "$top/scripts/build.sh"
  exec "$phone" private -- "$0" --on-phone "$minutes"
fi
minutes=${2:-30}
sorbenix=$EZX_IDLE_SCREEN_PID

work=$(mktemp -d)
player=
cleanup() {
  [ -z "$player" ] || kill "$player" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

keys=(UP DOWN LEFT RIGHT UP DOWN LEFT RIGHT RETURN SOFTLEFT SOFTRIGHT 0 1 5 9 ASTERISK NUMBERSIGN
  F1 PRIOR NEXT)
themes=(Sky Night)
tracks=("/MMC/Music/Velvet Circuit/Paper Boats/01 Harbour Lights.mp3"
  "/MMC/Music/Velvet Circuit/Night Drive/01 Neon Mile.mp3"
  "/MMC/Music/Velvet Circuit/Night Drive/02 Low Beams.mp3" "/MMC/../../../etc/passwd.mp3")
random_hex() { head -c $((RANDOM % 64)) /dev/urandom | od -An -v -tx1 | tr -d ' \n'; }

act() {
  local r=$((RANDOM % 100))
  if [ $r -lt 60 ]; then
    "$phone" key "${keys[$((RANDOM % ${#keys[@]}))]}"
  elif [ $r -lt 65 ]; then
    "$phone" idle
  elif [ $r -lt 70 ]; then
    if [ $((RANDOM % 2)) = 0 ]; then "$phone" slider open; else "$phone" slider close; fi
  elif [ $r -lt 78 ]; then
    if [ -z "$player" ] || ! kill -0 "$player" 2>/dev/null; then
      "$phone" player start >/dev/null 2>&1 &
      player=$!
    elif [ $((RANDOM % 4)) = 0 ]; then
      "$phone" player stop
      player=
    else
      "$phone" player track "${tracks[$((RANDOM % ${#tracks[@]}))]}"
    fi
  elif [ $r -lt 80 ]; then
    "$phone" theme "${themes[$((RANDOM % 2))]}"
  elif [ $r -lt 85 ]; then
    local what=(calls messages)
    if [ $((RANDOM % 2)) = 0 ]; then op=add; else op=remove; fi
    "$phone" notify $op "${what[$((RANDOM % 2))]}"
  else
    # Hostile payloads: random bytes behind the names the idle screen acts on.
    local names=('UPDATE_MUSIC' 'UPDATE_SCREEN' 'sliderStatusChanged(int)' 'askReturnToIdle(int)'
      'key(int,int,int)' 'signalThemeChange()' 'no such message')
    local channels=(EZX/Application/Sorbenix EZX/Platform/Sorbenix /hardkey/bc)
    "$phone" send "${channels[$((RANDOM % 3))]}" "${names[$((RANDOM % ${#names[@]}))]}" \
      "hex:$(random_hex)"
  fi
}

# 100 000 messages from many senders at once: hard keys, the player's news, junk, missed
# calls coming and going, and the press and the release of every key that opens a window, each
# from a sender of its own. The keys come in two groups taken in turn: the left soft key would
# answer yes to the quit question that a held clear key (F3) asks.
#   own menu, options menu, dialer, alert profiles, the phone: 0x103a 0x1038 0x35 0x1016 0x1030
#   clear held (the quit question), cancel, dialer, own menu:   0x1032 0x1031 0x35 0x103a
burst() {
  local senders=() codes
  if [ $((bursts % 2)) = 0 ]; then codes=(4154 4152 53 4118 4144); else codes=(4146 4145 53 4154); fi
  for code in "${codes[@]}"; do
    "$phone" send EZX/Platform/Sorbenix 'key(int,int,int)' "int:$code" int:1 int:0 --repeat 6000 &
    senders+=($!)
    "$phone" send EZX/Platform/Sorbenix 'key(int,int,int)' "int:$code" int:0 int:0 --repeat 6000 &
    senders+=($!)
  done
  "$phone" send UNS/Server 'addItem(int,...)' int:0 int:0 --repeat 5000 &
  senders+=($!)
  "$phone" send UNS/Server 'removeItem(int,int)' int:0 int:0 --repeat 5000 &
  senders+=($!)
  "$phone" send /hardkey/bc 'keyMsg(int,int)' "int:$RANDOM" "int:$((RANDOM % 2))" --repeat 10000 &
  senders+=($!)
  "$phone" send EZX/Application/Sorbenix UPDATE_MUSIC --repeat 10000 &
  senders+=($!)
  "$phone" send EZX/System "junk(int)" "hex:$(random_hex)" --repeat $((70000 - ${#codes[@]} * 12000)) &
  senders+=($!)
  wait "${senders[@]}" 2>/dev/null || true
}

rss() { ps -o rss= -p "$sorbenix" | tr -d ' '; }
start=$(date +%s)
end=$((start + minutes * 60))
next=$((start + 60))
minute=0 actions=0 base= last= status=0 burst_at=-1 bursts=0 steady=
echo "soak: $minutes minutes on $EZX_ROOT"
while [ "$(date +%s)" -lt $end ]; do
  act >/dev/null 2>&1 || true
  actions=$((actions + 1))
  if ! kill -0 "$sorbenix" 2>/dev/null; then
    echo "soak: the idle screen ended after $actions actions"
    tail -n 20 "$EZX_IDLE_SCREEN_ERRORS"
    exit 1
  fi
  sleep 0.05
  if [ "$(date +%s)" -ge $next ]; then
    minute=$((minute + 1))
    next=$((next + 60))
    "$phone" idle >/dev/null 2>&1 || true
    if ! "$phone" screenshot "$work/shot.png" >/dev/null 2>&1; then
      echo "soak: minute $minute: no screenshot"; status=1
    fi
    last=$(rss)
    [ -n "$base" ] || base=$last
    echo "soak: minute $minute: $actions actions, resident $last KiB"
    if [ $burst_at -ge 0 ] && [ $minute = $((burst_at + 1)) ]; then
      [ -n "$steady" ] || steady=$last
      if [ "$last" -gt $((2 * base)) ]; then
        echo "soak: a minute after the burst, resident $last KiB is above twice $base KiB"; status=1
      fi
    fi
    if [ $((minute % 5)) = 2 ]; then
      burst >/dev/null 2>&1
      burst_at=$minute bursts=$((bursts + 1))
      if ! kill -0 "$sorbenix" 2>/dev/null; then
        echo "soak: the idle screen ended in a burst"
        tail -n 20 "$EZX_IDLE_SCREEN_ERRORS"
        exit 1
      fi
      echo "soak: minute $minute: a burst of 100 000 messages, resident $(rss) KiB"
    fi
  fi
done
from=${steady:-$base}
growth=$(awk -v a="$from" -v b="$last" 'BEGIN { printf "%.1f", (b - a) * 100 / a }')
echo "soak: $actions actions and $bursts bursts in $minutes minutes; resident $base KiB after minute 1," \
  "${steady:+$steady KiB after the first burst, }$last KiB at the end ($growth %)"
awk -v g="$growth" 'BEGIN { exit !(g < 5) }' || { echo "soak: memory grew by 5 % or more"; status=1; }
exit $status
