#!/usr/bin/env bash
# Fails when code outside platform/files opens a file by name: with QFile, QSaveFile, QSettings,
# QPixmap, QImage, QIcon, QImageReader, QImageWriter, QMovie, a picture's save(), std::fstream,
# fopen or the system's open(): a phone file opened that way blocks on a FIFO or follows a link
# out of the phone. Phone files go through Ezx::DeviceFile and Ezx::DevicePicture instead. The
# places that open the program's own (host) files are listed in scripts/phonefiles.allow as
# "FILE: LINE" (the line as it stands, trimmed) or "FOLDER/*". The files: those git tracks or
# would track (new, not ignored), or outside git every .cpp and .h.
#   scripts/checkphonefiles.sh [SOURCE_DIR]
set -euo pipefail
top=${1:-$(cd "$(dirname "$0")/.." && pwd)}
allow=$top/scripts/phonefiles.allow
cd "$top"

# A picture argument that is not a name: a size, a device, another picture, a pointer, nothing.
notname='(?!\)|const\b|int\b|QSize\b|size\(\)|\d|w\b|width\b|screen\b|&|\w*[pP]ixmap\b|\w*[iI]mage\b|\w+\s*[*&]\s*\w+\s*[,)])'
# A name handed to a constructor, setFileName(), load(), save() or open().
patterns=(
  '\bQ(Save)?File\s+\w+\s*\(\s*[^)\s]'
  '\bQ(Save)?File\s*\(\s*[^)\s]'
  '\bQFile::copy\s*\('
  '\bQSettings\s+\w+\s*\(\s*[^)\s]'
  '\bQSettings\s*\(\s*[^)\s]'
  "\\b(QPixmap|QImage|QIcon|QImageReader|QImageWriter|QMovie)\\s+\\w+\\s*\\(\\s*$notname"
  "\\b(QPixmap|QImage|QIcon|QImageReader|QImageWriter|QMovie)\\s*\\(\\s*$notname"
  '\.(load|setFileName|addFile)\s*\('
  '\bQ(Pixmap|Image)::load\b'
  '\.save\s*\(\s*(?!\)|&)'
  '\bstd::(i|o)?fstream\b'
  '\bfopen\s*\('
  '(?<![\w.>:])(::)?open(at)?\s*\(\s*[^)\s]'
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

# The C++ sources, from git (new files too) when this is a checkout.
sources() {
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h'
  else
    find . \( -name '*.cpp' -o -name '*.h' \) -not -path './build*' | sed 's|^\./||'
  fi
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
