#!/usr/bin/env bash
# Fails when a C++ file differs from .clang-format, naming each such file, where it first
# differs, and the command that formats it. The files: those git tracks or would track (new,
# not ignored), or outside git every .cpp and .h of the source folders (the folders with a
# CMakeLists.txt); or the files given as arguments. $CLANG_FORMAT names another clang-format.
#   scripts/checkformat.sh [SOURCE_DIR] [FILE...]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -gt 0 ] && [ -d "$1" ]; then
  top=$(cd "$1" && pwd)
  shift
fi
cd "$top"
format=${CLANG_FORMAT:-clang-format}
if ! command -v "$format" >/dev/null; then
  echo "checkformat: $format is not installed (scripts/setup.sh installs it)" >&2
  exit 1
fi

files=()
if [ $# -gt 0 ]; then
  files=("$@")
elif git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  while IFS= read -r -d '' f; do
    [ -f "$f" ] && files+=("$f") # a tracked file deleted in the work tree is not checked
  done < <(git ls-files -z --cached --others --exclude-standard -- '*.cpp' '*.h')
else
  for dir in */; do
    [ -f "$dir/CMakeLists.txt" ] || continue
    while IFS= read -r -d '' f; do files+=("$f"); done \
      < <(find "${dir%/}" \( -name '*.cpp' -o -name '*.h' \) -type f -print0)
  done
fi
[ ${#files[@]} -gt 0 ] || exit 0

# One line per file that differs: the file, a tab, clang-format's first complaint.
jobs=$(nproc 2>/dev/null || echo 2)
report=$(printf '%s\0' "${files[@]}" | xargs -0 -n 16 -P "$jobs" sh -c '
  format=$1; shift
  for f; do
    if ! complaint=$("$format" --dry-run -Werror -- "$f" 2>&1); then
      printf "%s\t%s\n" "$f" "$(printf "%s\n" "$complaint" | head -n 1)"
    fi
  done' sh "$format" | sort)
[ -z "$report" ] && exit 0

count=$(printf '%s\n' "$report" | wc -l)
echo "checkformat: $count C++ file(s) differ from .clang-format:" >&2
printf '%s\n' "$report" | cut -f2- | sed 's/^/  /' >&2
echo "checkformat: format them with:" >&2
printf '  %s -i' "$format" >&2
printf '%s\n' "$report" | cut -f1 | while IFS= read -r f; do printf ' %q' "$f"; done >&2
echo >&2
exit 1
