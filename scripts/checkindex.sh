#!/usr/bin/env bash
# Checks that desktop/screenx.h tells the truth: every member it declares under a group that
# names a file is defined in that file, and every member defined in desktop/ is
# declared under the group of its file.   scripts/checkindex.sh [SOURCE_DIR]
set -euo pipefail
top=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$top"
header=desktop/screenx.h

# "name file" for each declaration, the file taken from the group comment above it.
declared=$(awk '
  /^[[:space:]]*\/\// { if (match($0, /\(desktop\/[a-z_]+\.cpp/)) file = substr($0, RSTART + 1, RLENGTH - 1); next }
  file != "" && /\(/ && /;[[:space:]]*(\/\/.*)?$/ && !/\{/ && !/^[[:space:]]*using/ {
    line = $0; sub(/\(.*/, "", line); n = split(line, w, /[[:space:]*&]+/); name = w[n]
    if (name != "") print name, file
  }' "$header")

status=0
while read -r name file; do
  if ! grep -q "ScreenX::$name(" "$file"; then
    echo "checkindex: $header puts $name() in $file, which does not define it" >&2
    status=1
  fi
done <<<"$declared"

for file in desktop/*.cpp; do
  for name in $(grep -o 'ScreenX::~\?[A-Za-z_0-9]*(' "$file" | sed 's/ScreenX::\(.*\)(/\1/' | sort -u); do
    case $name in ScreenX | '~ScreenX') continue ;; esac
    if ! grep -qx "$name $file" <<<"$declared"; then
      echo "checkindex: $file defines ScreenX::$name(), which $header does not list under $file" >&2
      status=1
    fi
  done
done
[ $status -eq 0 ] && echo "checkindex: $header lists every member where it is defined"
exit $status
