#!/usr/bin/env bash
# The shortcut editor opened on 500 and 5 000 shortcuts against a plain QListWidget of the same
# rows and icon files (bench_editor_baseline, plain Qt in a process of its own): instructions of
# every thread from the editor's constructor until the event loop has nothing left to do
# (callgrind), their ratio, and the native times. Each process on a private phone's bus; all of
# them at once.
#
#   bench/editor/run.sh [ROWS...]
#   bench/editor/run.sh --gate [BUDGET] [ROWS...]   ratios only, failing when a size exceeds its
#                                   budget (bench/editor-budget.md), when a budgeted size is not
#                                   measured or a measured one has no budget
#   --build-twice                   the editor builds its rows once more (self-test)
#
# Builds both in build/ (or $SORBENIX_BUILD) unless $SORBENIX_BENCH names bench_editor (the
# baseline is beside it); installs valgrind when missing.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build=${SORBENIX_BUILD:-$top/build}
gate= twice= budget=$top/bench/editor-budget.md sizes=()
while [ $# -gt 0 ]; do
  case $1 in
    --gate) gate=1; shift
            if [ $# -gt 0 ] && [ "${1#--}" = "$1" ] && ! [[ $1 =~ ^[0-9]+$ ]]; then budget=$1; shift; fi ;;
    --build-twice) twice=--build-twice; shift ;;
    [0-9]*) sizes+=("$1"); shift ;;
    *) echo "usage: $0 [--gate [BUDGET]] [--build-twice] [ROWS...]" >&2; exit 2 ;;
  esac
done
[ ${#sizes[@]} -gt 0 ] || sizes=(500 5000)

if ! command -v valgrind >/dev/null || [ ! -e /usr/include/valgrind/callgrind.h ]; then
  [ -z "$gate" ] || { echo "editor gate: valgrind is missing (scripts/setup.sh installs it)" >&2; exit 1; }
  sudo=; [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get install -y valgrind >/dev/null
fi
bench=${SORBENIX_BENCH:-}
if [ -z "$bench" ]; then
  cmake --build "$build" --target bench_editor bench_editor_baseline ezxphone -j 8 >/dev/null
  bench=$build/bench/editor/bench_editor
fi
baseline=$(dirname "$bench")/bench_editor_baseline
[ -x "$baseline" ] || { echo "editor: $baseline is missing (build bench_editor_baseline)" >&2; exit 1; }
ezxphone=${SORBENIX_EZXPHONE:-$build/bin/ezxphone}
onphone() { "$ezxphone" private --no-serve -- "$@"; }
export QT_QPA_PLATFORM=offscreen

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
pids=()
for n in "${sizes[@]}"; do
  onphone valgrind --tool=callgrind --callgrind-out-file="$out/cg-editor-$n" \
    "$bench" --rows "$n" $twice >/dev/null 2>"$out/valgrind-editor-$n.log" &
  pids+=($!)
  onphone valgrind --tool=callgrind --callgrind-out-file="$out/cg-baseline-$n" \
    "$baseline" --rows "$n" >/dev/null 2>"$out/valgrind-baseline-$n.log" &
  pids+=($!)
done
failed=0
for p in "${pids[@]}"; do wait "$p" || failed=1; done
[ $failed = 0 ] || { cat "$out"/valgrind-*.log >&2; exit 1; }
touch "$out/native.md"
if [ -z "$gate" ]; then
  # Natively after the counted runs, one at a time: times want a quiet machine.
  for n in "${sizes[@]}"; do
    onphone "$bench" --rows "$n" 2>/dev/null >>"$out/native.md"
    onphone "$baseline" --rows "$n" 2>/dev/null >>"$out/native.md"
  done
fi

PYTHONPATH=$top/bench python3 - "$out" "${gate:+$budget}" "${sizes[@]}" <<'PY'
import glob, re, sys
out, budget, sizes = sys.argv[1], sys.argv[2], sys.argv[3:]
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
rows = {}
for n in sizes:
    e, b = counts.get(f"editor {n}"), counts.get(f"baseline {n}")
    if not e or not b:
        sys.exit(f"editor: no counts for {n} rows (built without valgrind's callgrind.h?)")
    rows[f"editor {n}"] = (int(n), e, b, e / b)

if budget:
    import budget as gate
    gate.gate(budget, [(name, row[3]) for name, row in rows.items()])

times = {}
for line in open(out + "/native.md"):
    cells = [c.strip() for c in line.strip().strip("|").split("|")]
    if len(cells) == 2:
        times[cells[0]] = cells[1]
print("| rows | editor instructions | QListWidget instructions | x QListWidget | target | editor µs | QListWidget µs |")
print("|---|---|---|---|---|---|---|")
for name, (n, e, b, ratio) in rows.items():
    print(f"| {n:,} | {e:,} | {b:,} | {ratio:.2f} | ≤ 2 | "
          f"{times.get(name, '-')} | {times.get(f'baseline {n}', '-')} |")
PY
