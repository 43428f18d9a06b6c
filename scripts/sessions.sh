#!/usr/bin/env bash
# Records the sessions in tests/sessions/ anew, each on a fresh demo phone of its own with the
# clock frozen at 09:30 on 3 April 2026: a launch from the bar, the lock and unlock from the soft
# keys, a missed call opened from its popup, and a shortcut deleted in the settings before the
# bar's first slot is launched. Needs a build (scripts/build.sh). With names as arguments
# (launch lock ...), only those are recorded. "./test" replays every session there.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
  exec dbus-run-session -- "$0" "$@"
fi
bin=${SORBENIX_BUILD:-$top/build}/bin
out=$top/tests/sessions
mkdir -p "$out"
export QT_QPA_PLATFORM=offscreen
only=("$@")

# record NAME STEP...: each STEP is an ezxphone command line, run 0.4 s after the one before.
record() {
  local name=$1; shift
  if [ ${#only[@]} -gt 0 ] && [[ " ${only[*]} " != *" $name "* ]]; then
    return
  fi
  local root; root=$(mktemp -d)
  cp -a "$top/sim/root/." "$root/"
  export EZX_ROOT=$root
  "$bin/ezxphone" serve >/dev/null 2>&1 &
  local serve=$!
  for _ in $(seq 50); do "$bin/ezxphone" clock set "2026-04-03 09:30:00" >/dev/null 2>&1 && break; sleep 0.1; done
  "$bin/sorbenix" >/dev/null 2>&1 &
  local screen=$!
  for _ in $(seq 100); do
    sleep 0.1
    "$bin/ezxphone" screenshot "$root/started.png" >/dev/null 2>&1 && break
  done
  "$bin/ezxphone" record "$out/$name.rec" --force 2>/dev/null &
  local recorder=$!
  sleep 0.4
  local step
  for step in "$@"; do
    # shellcheck disable=SC2086 # each step is a verb and its words
    "$bin/ezxphone" $step >/dev/null
    sleep 0.4
  done
  sleep 0.6
  kill -INT "$recorder"; wait "$recorder" || true
  kill "$screen" "$serve" 2>/dev/null || true
  wait "$screen" "$serve" 2>/dev/null || true
  rm -rf "$root"
  unset EZX_ROOT
  echo "sessions: $out/$name.rec"
}

record launch "key RIGHT" "key RIGHT" "key RETURN"
record lock "key SOFTLEFT" "key RETURN" "key SOFTRIGHT" "key SOFTLEFT"
record missed-call "notify add calls" "key RETURN"
# The options menu's sixth item opens the screen settings; their third row the shortcut bar's
# page, its first row the shortcuts; the list's Menu deletes the first one. Three cancels lead
# back to the desktop, whose first slot is now the next program.
record settings "key SOFTLEFT" "key DOWN" "key DOWN" "key DOWN" "key DOWN" "key DOWN" \
  "key RETURN" "key DOWN" "key DOWN" "key RETURN" "key RETURN" "key SOFTLEFT" "key DOWN" \
  "key RETURN" "key F23" "key F23" "key F23" "key RIGHT" "key RETURN"
