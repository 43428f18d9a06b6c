#!/usr/bin/env bash
# Fails when code outside platform/files opens a file by name with QFile, QSaveFile, QPixmap,
# QImage, QImageReader, QMovie or std::ifstream / fopen: a phone file opened that way blocks on
# a FIFO or follows a link out of the phone. Phone files go through Ezx::DeviceFile and
# Ezx::DevicePicture instead. The places that open the program's own (host) files are listed
# in scripts/phonefiles.allow as "FILE: LINE" (the line as it stands, trimmed) or "FOLDER/*".
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
allow=$top/scripts/phonefiles.allow
cd "$top"

# A name handed to the constructor, setFileName() or load(); a size, a device or nothing is fine.
patterns=(
  '\bQ(Save)?File\s+\w+\s*\(\s*[^)\s]'
  '\bQ(Save)?File\s*\(\s*[^)\s]'
  '\b(QPixmap|QImage|QImageReader|QMovie)\s+\w+\s*\(\s*(?!\)|const\b|int\b|QSize\b|size\(\)|\d|w\b|width\b|screen\b|\w+\s*[*&]\s*\w+\s*[,)])'
  '\b(QPixmap|QImage|QImageReader|QMovie)\s*\(\s*(?!\)|const\b|int\b|QSize\b|size\(\)|\d|w\b|width\b|screen\b|&|\w+\s*[*&]\s*\w+\s*[,)])'
  '\.(load|setFileName)\s*\('
  '\bQ(Pixmap|Image)::load\b'
  '\bstd::(i|o)?fstream\b'
  '\bfopen\s*\('
)
joined=$(IFS='|'; echo "${patterns[*]}")

allowed() {
  local file=$1 text=$2 entry
  while IFS= read -r entry; do
    case $entry in '' | '#'*) continue ;; esac
    if [[ $entry == */\* ]]; then
      [[ $file == "${entry%\*}"* ]] && return 0
    elif [[ "$file: $text" == "$entry" ]]; then
      return 0
    fi
  done <"$allow"
  return 1
}

# The C++ sources, from git when this is a checkout.
sources() {
  git ls-files -- '*.cpp' '*.h' 2>/dev/null ||
    find . \( -name '*.cpp' -o -name '*.h' \) -not -path './build*' | sed 's|^\./||'
}

status=0
while IFS= read -r hit; do
  file=${hit%%:*}
  rest=${hit#*:}
  line=${rest%%:*}
  text=$(sed -e 's/^[[:space:]]*//' -e 's/[[:space:]]*$//' <<<"${rest#*:}")
  # Comments, and pictures made in memory (a size and a pixel format) open nothing.
  case $text in '//'* | *'QImage::Format_'*) continue ;; esac
  if ! allowed "$file" "$text"; then
    echo "$file:$line: opens a file by name outside platform/files: $text" >&2
    status=1
  fi
done < <(sources | grep -v -e '^platform/files/' -e '^tests/' -e '^bench/' -e '^build' |
  xargs grep -nP "$joined" /dev/null || true)

if [ $status != 0 ]; then
  echo "Open phone files through Ezx::DeviceFile / Ezx::DevicePicture (platform/files);" \
    "a program file belongs in $allow." >&2
fi
exit $status
