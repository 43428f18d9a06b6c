#!/usr/bin/env bash
# Records the sessions in tests/sessions/ anew, each on a private phone of its own (ezxphone
# private, a copy of the demo phone on a bus of its own) with the
# clock frozen at 09:30 on 3 April 2026: a launch from the bar, the lock and unlock from the soft
# keys, a missed call opened from its popup, and a shortcut deleted in the settings before the
# bar's first slot is launched. Needs a build (scripts/build.sh). With names as arguments
# (launch lock ...), only those are recorded. "./test" replays every session there.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bin=${SORBENIX_BUILD:-$top/build}/bin
out=$top/tests/sessions
mkdir -p "$out"
export QT_QPA_PLATFORM=offscreen

# On the private phone (its EZX_ROOT and bus are this process's): the recording of FILE and
# the steps, each STEP an ezxphone command line run 0.4 s after the one before.
if [ "${1:-}" = --on-phone ]; then
  file=$2; shift 2
  said=$(mktemp)
  "$bin/ezxphone" record "$file" --force 2>"$said" &
  recorder=$!
  until grep -q "recording to" "$said"; do
    kill -0 "$recorder" 2>/dev/null || { cat "$said" >&2; exit 1; }
    sleep 0.05
  done
  sleep 0.4
  for step in "$@"; do
    # shellcheck disable=SC2086 # each step is a verb and its words
    "$bin/ezxphone" $step >/dev/null
    sleep 0.4
  done
  sleep 0.6
  kill -INT "$recorder"; wait "$recorder" || true
  rm -f "$said"
  exit 0
fi

only=("$@")
# record NAME STEP...: the session NAME on a private phone of its own, its clock frozen.
record() {
  local name=$1; shift
  if [ ${#only[@]} -gt 0 ] && [[ " ${only[*]} " != *" $name "* ]]; then
    return
  fi
  "$bin/ezxphone" private --clock "2026-04-03 09:30:00" -- \
    "$0" --on-phone "$out/$name.rec" "$@" 2>/dev/null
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
