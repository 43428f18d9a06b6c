#!/usr/bin/env bash
# The clock tick's cost on the running desktop, case by case, in instructions of every thread
# (callgrind) against the baseline of a plain label over the same wallpaper in the same run, an
# idle minute of each layout against the standard one's, the wake-ups of an idle minute, then
# the cases' picture decodes and native times. Each layout runs in a process of its own, all at
# once.
#
#   bench/tick.sh [--only PREFIX] [--ticks N] [--no-wakeups]
#   bench/tick.sh --gate [BUDGET]   instruction ratios only, failing when a case exceeds its
#                                   budget (bench/tick-budget.md); the memory figure moves the
#                                   same way in every run (--moving-figures), not as the host's
#
# Builds bench_tick in build/ (or $SORBENIX_BUILD) unless $SORBENIX_BENCH names the program;
# installs valgrind when it is missing.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${SORBENIX_BUILD:-$top/build}

only= ticks=6 wakeups=1 gate= figures= budget=$top/bench/tick-budget.md
while [ $# -gt 0 ]; do
  case $1 in
    --only) only=$2; shift 2 ;;
    --ticks) ticks=$2; shift 2 ;;
    --no-wakeups) wakeups=0; shift ;;
    --gate) gate=1 ticks=4 wakeups=0 figures=--moving-figures; shift
            if [ $# -gt 0 ] && [ "${1#--}" = "$1" ]; then budget=$1; shift; fi ;;
    *) echo "usage: $0 [--only PREFIX] [--ticks N] [--no-wakeups] | --gate [BUDGET]" >&2; exit 2 ;;
  esac
done

if ! command -v valgrind >/dev/null || [ ! -e /usr/include/valgrind/callgrind.h ]; then
  [ -z "$gate" ] || { echo "tick gate: valgrind is missing (scripts/setup.sh installs it)" >&2; exit 1; }
  sudo=; [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get install -y valgrind >/dev/null
fi
bench=${SORBENIX_BENCH:-}
if [ -z "$bench" ]; then
  if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  fi
  cmake --build "$build" --target bench_tick -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
  bench=$build/bench/tick/bench_tick
fi
ezxphone=${SORBENIX_EZXPHONE:-$build/bin/ezxphone}
[ -x "$ezxphone" ] || cmake --build "$build" --target ezxphone -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
# A private phone's bus for each process, without serve or an idle screen: the desktop measured
# is the benchmark's own, on a phone copy of its own.
onphone() { "$ezxphone" private --no-serve -- "$@"; }

export QT_QPA_PLATFORM=offscreen

layouts=()
for l in standard-Up standard-Down standard-Left standard-Right skin-01 skin-02 skin-03; do
  case $l in "$only"*) layouts+=("$l") ;; *) case $only in "$l"*) layouts+=("$l") ;; esac ;; esac
done
[ ${#layouts[@]} -gt 0 ] || { echo "tick: no layout starts with '$only'" >&2; exit 2; }

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
pids=()
# A case prefix inside one layout, or the whole layout.
cases_of() { case $only in "$1"?*) echo "$only" ;; *) echo "$1" ;; esac; }
for l in "${layouts[@]}"; do
  # Each layout's process measures its own baseline, every ratio is taken within one run, and
  # each has a session bus of its own, as a phone has one desktop.
  onphone valgrind --tool=callgrind --callgrind-out-file="$out/cg-$l" \
    "$bench" --only "$(cases_of "$l")" --ticks "$ticks" $figures >/dev/null 2>"$out/valgrind-$l.log" &
  pids+=($!)
  if [ "$wakeups" = 1 ]; then
    onphone "$bench" --wakeups 60 --only "$l" >"$out/wakeups-$l.md" 2>/dev/null &
    pids+=($!)
  fi
done
failed=0
for p in "${pids[@]}"; do wait "$p" || failed=1; done
if [ $failed != 0 ]; then
  cat "$out"/valgrind-*.log >&2
  exit 1
fi
if [ -z "$gate" ]; then
  # Natively after the counted runs, one layout at a time: the times want a quiet machine.
  for l in "${layouts[@]}"; do
    onphone "$bench" --only "$(cases_of "$l")" --ticks "$ticks" \
      >"$out/native-$l.md" 2>/dev/null
  done
fi

python3 - "$out" "${gate:+$budget}" "${layouts[@]}" <<'EOF'
import glob, os, re, sys

out, budget, layouts = sys.argv[1], sys.argv[2], sys.argv[3:]
# (layout process, case) -> [instructions, ticks per figure, decodes]
cases = {}
order = []
def dump_order(path):
    proc, number = os.path.basename(path)[3:].rsplit(".", 1)
    return (layouts.index(proc), int(number))
for path in sorted(glob.glob(out + "/cg-*.*"), key=dump_order):
    proc = os.path.basename(path)[3:].rsplit(".", 1)[0]
    name, per, total, decodes = None, 1, 0, 0
    names = {}
    callee = None
    with open(path, errors="replace") as f:
        for line in f:
            if line.startswith("desc: Trigger: Client Request: "):
                name = line[len("desc: Trigger: Client Request: "):].strip()
                if "|" in name:
                    name, per = name.rsplit("|", 1)
                    per = int(per)
            elif line.startswith("summary:"):
                # Every instruction of every thread between the zeroing and the dump.
                total = int(line.split()[1])
            elif line.startswith(("fn=", "cfn=")):
                m = re.match(r"c?fn=\((\d+)\)(?: (.*))?", line.strip())
                if m:
                    if m.group(2):
                        names[m.group(1)] = m.group(2)
                    callee = names.get(m.group(1)) if line.startswith("cfn=") else None
            elif line.startswith("calls=") and callee and callee.startswith("QImageReader::read(QImage"):
                decodes += int(line.split()[0][6:])
    if not name or name == "-":
        continue
    key = (proc, name)
    if key not in cases:
        cases[key] = [0, per, 0]
        order.append(key)
    cases[key][0] += total
    cases[key][2] += decodes

if not cases:
    sys.exit("tick: no counts were dumped (bench_tick built without valgrind's callgrind.h?)")
base = {proc: c[0] / c[1] for (proc, name), c in cases.items() if name == "baseline"}
rows = []
for key in order:
    proc, name = key
    if name == "baseline":
        continue
    instr, per, decodes = cases[key]
    rows.append((name, instr / per, instr / per / base[proc], decodes / per))
mean_base = sum(base.values()) / len(base)

if budget:
    limits = {}
    for line in open(budget):
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if len(cells) >= 2 and re.fullmatch(r"[0-9.]+", cells[1]):
            limits[cells[0]] = float(cells[1])
    failed = []
    print("| case | x baseline | budget |")
    print("|---|---|---|")
    for name, _, ratio, _ in rows:
        limit = limits.get(name)
        print(f"| {name} | {ratio:.2f} | {limit if limit is not None else '-'} |")
        if limit is not None and ratio > limit:
            failed.append(f"{name}: {ratio:.2f} x baseline, budget {limit}")
    missing = sorted(set(limits) - {r[0] for r in rows})
    failed += [f"{name}: not measured" for name in missing]
    for f in failed:
        print("OVER BUDGET " + f)
    sys.exit(1 if failed else 0)

print("| case | instructions | x baseline |")
print("|---|---|---|")
print(f"| baseline | {mean_base:,.0f} | 1.00 |")
for name, instr, ratio, _ in rows:
    print(f"| {name} | {instr:,.0f} | {ratio:.2f} |")

idle = {r[0][:-5]: r[1] for r in rows if r[0].endswith(" 60 s")}
if "standard-Up" in idle:
    print()
    print("An idle minute (the \"60 s\" rows are totals), against standard-Up's:")
    for name, instr in idle.items():
        print(f"- {name}: {instr / idle['standard-Up']:.2f} x")

wake = {}
for path in glob.glob(out + "/wakeups-*.md"):
    for line in open(path):
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if len(cells) == 2:
            wake[cells[0]] = cells[1]
if wake:
    print()
    print("| layout | wake-ups per minute (all threads, idle, real clock) |")
    print("|---|---|")
    for name in [l for l in layouts if l in wake]:
        print(f"| {name} | {wake.get(name, '-')} |")

times = {}
for path in glob.glob(out + "/native-*.md"):
    for line in open(path):
        if line.startswith("| ") and not line.startswith("| case"):
            cells = [c.strip() for c in line.strip().strip("|").split("|")]
            if cells[0] != "baseline" or "baseline" not in times:
                times[cells[0]] = cells[1]
print()
print("| case | picture decodes per tick | µs per tick (native) |")
print("|---|---|---|")
print(f"| baseline | 0 | {times.get('baseline', '-')} |")
for name, _, _, decodes in rows:
    print(f"| {name} | {decodes:g} | {times.get(name, '-')} |")
EOF
