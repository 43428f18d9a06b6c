#!/usr/bin/env bash
# The shortcut editor opened on 500 and 5 000 shortcuts against a plain QListWidget of the same
# rows and icon files (bench_editor_baseline, plain Qt in a process of its own): instructions of
# every thread from the editor's constructor until the event loop has nothing left to do
# (callgrind), their ratio, and the native times. Each process on a private phone's bus; all of
# them at once.
#
#   bench/editor/run.sh [ROWS...]
#
# Builds both in build/ (or $SORBENIX_BUILD); installs valgrind when missing.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build=${SORBENIX_BUILD:-$top/build}
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(500 5000)

if ! command -v valgrind >/dev/null || [ ! -e /usr/include/valgrind/callgrind.h ]; then
  sudo=; [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get install -y valgrind >/dev/null
fi
cmake --build "$build" --target bench_editor bench_editor_baseline ezxphone -j 8 >/dev/null
bench=$build/bench/editor
onphone() { "$build/bin/ezxphone" private --no-serve -- "$@"; }
export QT_QPA_PLATFORM=offscreen

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
pids=()
for n in "${sizes[@]}"; do
  for side in editor baseline; do
    program=$bench/bench_editor; [ $side = baseline ] && program=$bench/bench_editor_baseline
    onphone valgrind --tool=callgrind --callgrind-out-file="$out/cg-$side-$n" \
      "$program" --rows "$n" >/dev/null 2>"$out/valgrind-$side-$n.log" &
    pids+=($!)
  done
done
failed=0
for p in "${pids[@]}"; do wait "$p" || failed=1; done
[ $failed = 0 ] || { cat "$out"/valgrind-*.log >&2; exit 1; }
# Natively after the counted runs, one at a time: times want a quiet machine.
for n in "${sizes[@]}"; do
  onphone "$bench/bench_editor" --rows "$n" 2>/dev/null >>"$out/native.md"
  onphone "$bench/bench_editor_baseline" --rows "$n" 2>/dev/null >>"$out/native.md"
done

python3 - "$out" "${sizes[@]}" <<'PY'
import glob, os, sys
out, sizes = sys.argv[1], sys.argv[2:]
# Every instruction of every thread between the zeroing and the dump named "SIDE N|1".
counts = {}
for path in glob.glob(out + "/cg-*"):
    name, total = None, 0
    for line in open(path, errors="replace"):
        if line.startswith("desc: Trigger: Client Request: "):
            name = line[len("desc: Trigger: Client Request: "):].strip().rsplit("|", 1)[0]
        elif line.startswith("summary:"):
            total = int(line.split()[1])
    if name and name != "-":
        counts[name] = counts.get(name, 0) + total
times = {}
for line in open(out + "/native.md"):
    cells = [c.strip() for c in line.strip().strip("|").split("|")]
    if len(cells) == 2:
        times[cells[0]] = int(cells[1])
print("| rows | editor instructions | QListWidget instructions | x QListWidget | target | editor µs | QListWidget µs |")
print("|---|---|---|---|---|---|---|")
for n in sizes:
    e, b = counts.get(f"editor {n}"), counts.get(f"baseline {n}")
    if not e or not b:
        sys.exit(f"editor: no counts for {n} rows (built without valgrind's callgrind.h?)")
    print(f"| {int(n):,} | {e:,} | {b:,} | {e / b:.2f} | ≤ 2 | "
          f"{times.get(f'editor {n}', '-')} | {times.get(f'baseline {n}', '-')} |")
PY
