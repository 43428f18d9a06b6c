#!/usr/bin/env bash
# The clock tick's cost on the running desktop, case by case, in instructions of every thread
# (callgrind) against the baseline of a plain label over the same wallpaper, which runs in a
# process of its own built from plain Qt (bench_tick_baseline); an idle window of each layout
# with all its own timers running; an idle minute of each layout against the standard one's;
# the wake-ups of an idle minute; then the cases' picture decodes and native times. Each layout
# runs in processes of its own, all at once.
#
#   bench/tick.sh [--only PREFIX] [--ticks N] [--no-wakeups]
#   bench/tick.sh --gate [BUDGET]   instruction ratios and wake-ups only, failing when a case
#                                   exceeds its budget (bench/tick-budget.md), when a budgeted
#                                   case is not measured or a measured one has no budget; the
#                                   memory figure moves the same way in every run
#                                   (--moving-figures), not as the host's
#   --repaint-twice                 every widget a tick paints paints once more (self-test)
#
# Builds bench_tick and bench_tick_baseline in build/ (or $SORBENIX_BUILD) unless
# $SORBENIX_BENCH names the program (the baseline is beside it); installs valgrind when missing.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${SORBENIX_BUILD:-$top/build}

only= ticks=6 wakeups=1 gate= figures= twice= budget=$top/bench/tick-budget.md
# The idle window with every timer running (seconds; a multiple of every layout's interval),
# and the minute whose wake-ups are counted.
idle=10 wakeup_seconds=60
while [ $# -gt 0 ]; do
  case $1 in
    --only) only=$2; shift 2 ;;
    --ticks) ticks=$2; shift 2 ;;
    --no-wakeups) wakeups=0; shift ;;
    --repaint-twice) twice=--repaint-twice; shift ;;
    --gate) gate=1 ticks=4 figures=--moving-figures; shift
            if [ $# -gt 0 ] && [ "${1#--}" = "$1" ]; then budget=$1; shift; fi ;;
    *) echo "usage: $0 [--only PREFIX] [--ticks N] [--no-wakeups] [--repaint-twice] | --gate [BUDGET]" >&2; exit 2 ;;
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
  cmake --build "$build" --target bench_tick bench_tick_baseline -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
  bench=$build/bench/tick/bench_tick
fi
baseline=$(dirname "$bench")/bench_tick_baseline
[ -x "$baseline" ] || { echo "tick: $baseline is missing (build bench_tick_baseline)" >&2; exit 1; }
ezxphone=${SORBENIX_EZXPHONE:-$build/bin/ezxphone}
[ -x "$ezxphone" ] || cmake --build "$build" --target ezxphone -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
# Each process on a private phone's bus, without serve or an idle screen: the desktop measured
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
# Whether a case of the layout is among those asked for.
wants() { case "$1 $2" in "$only"*) return 0 ;; esac; return 1; }
# A case prefix inside one layout, or the whole layout.
cases_of() { case $only in "$1"?*) echo "$only" ;; *) echo "$1" ;; esac; }
hand_driven() { wants "$1" minute || wants "$1" second || wants "$1" steady || wants "$1" "60 s"; }

onphone "$bench" --describe-baseline "$out/baseline" >/dev/null 2>"$out/describe.log" \
  || { cat "$out/describe.log" >&2; exit 1; }
pids=()
counted() { # NAME PROGRAM ARGS...: one process under callgrind, its counts in cg-NAME.*
  local name=$1; shift
  onphone valgrind --tool=callgrind --callgrind-out-file="$out/cg-$name" \
    "$@" >/dev/null 2>"$out/valgrind-$name.log" &
  pids+=($!)
}
counted baseline "$baseline" "$out/baseline" --ticks "$ticks"
any_idle=
for l in "${layouts[@]}"; do
  # Each layout's processes have a session bus of their own, as a phone has one desktop.
  if hand_driven "$l"; then
    counted "$l" "$bench" --only "$(cases_of "$l")" --ticks "$ticks" $figures $twice
  fi
  if wants "$l" idle; then
    counted "$l-idle" "$bench" --idle "$idle" --only "$l" $figures
    any_idle=1
  fi
  if [ "$wakeups" = 1 ] && wants "$l" wake-ups; then
    onphone "$bench" --wakeups "$wakeup_seconds" --only "$l" >"$out/wakeups-$l.md" 2>/dev/null &
    pids+=($!)
  fi
done
[ -z "$any_idle" ] || counted baseline-idle "$baseline" "$out/baseline" --idle "$idle"
failed=0
for p in "${pids[@]}"; do wait "$p" || failed=1; done
if [ $failed != 0 ]; then
  cat "$out"/valgrind-*.log >&2
  exit 1
fi
if [ -z "$gate" ]; then
  # Natively after the counted runs, one process at a time: the times want a quiet machine.
  onphone "$baseline" "$out/baseline" --ticks "$ticks" >"$out/native-baseline.md" 2>/dev/null
  for l in "${layouts[@]}"; do
    hand_driven "$l" || continue
    onphone "$bench" --only "$(cases_of "$l")" --ticks "$ticks" \
      >"$out/native-$l.md" 2>/dev/null
  done
fi

PYTHONPATH=$top/bench python3 - "$out" "${gate:+$budget}" "$only" "$idle" "${layouts[@]}" <<'EOF'
import glob, os, re, sys

out, budget, only, idle_seconds, layouts = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5:]
procs = ["baseline", "baseline-idle"] + [p for l in layouts for p in (l, l + "-idle")]
# (process, case) -> [instructions, ticks per figure, decodes]
cases = {}
order = []
def dump_order(path):
    proc, number = os.path.basename(path)[3:].rsplit(".", 1)
    return (procs.index(proc), int(number))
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

base = {name: c[0] / c[1] for (proc, name), c in cases.items() if proc.startswith("baseline")}
if "baseline" not in base:
    sys.exit("tick: no counts were dumped (bench_tick built without valgrind's callgrind.h?)")
# name -> (instructions per figure, x its baseline, decodes per tick)
rows = {}
for key in order:
    proc, name = key
    if proc.startswith("baseline"):
        continue
    instr, per, decodes = cases[key]
    against = base.get("baseline idle" if name.endswith(" idle") else "baseline")
    if against is None:
        sys.exit(f"tick: {name} has no baseline")
    rows[name] = (instr / per, instr / per / against, decodes / per)

# name -> (wake-ups a minute, needed)
wake = {}
for path in glob.glob(out + "/wakeups-*.md"):
    for line in open(path):
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if len(cells) == 3:
            wake[cells[0]] = (float(cells[1]), int(cells[2]))

if budget:
    import budget as gate
    measured = [(n, r[1]) for n, r in rows.items()] + [(n, w[0]) for n, w in wake.items()]
    gate.gate(budget, measured, asked=only)

# The targets the tick is held to, by case.
def target(name):
    layout, _, case = name.partition(" ")
    if layout.startswith("standard"):
        return {"minute": "≤ 2", "steady": "≤ 0.3"}.get(case, "")
    if case == "minute":
        return "≤ 3"
    if layout == "skin-02":
        return {"second": "≤ 3", "steady": "≤ 0.5"}.get(case, "")
    return ""

print("| case | instructions | x baseline | target |")
print("|---|---|---|---|")
print(f"| baseline (a label's tick) | {base['baseline']:,.0f} | 1.00 | |")
if "baseline idle" in base:
    print(f"| baseline idle (a label's {idle_seconds} s, its text changing every second) "
          f"| {base['baseline idle']:,.0f} | 1.00 | |")
for name, (instr, ratio, _) in rows.items():
    print(f"| {name} | {instr:,.0f} | {ratio:.2f} | {target(name)} |")

minute = {n[:-5]: r[0] for n, r in rows.items() if n.endswith(" 60 s")}
if "standard-Up" in minute:
    print()
    print("An idle minute (the \"60 s\" rows are totals), against standard-Up's and a label's tick:")
    for name, instr in minute.items():
        print(f"- {name}: {instr:,.0f}, {instr / minute['standard-Up']:.2f} x standard-Up's, "
              f"{instr / base['baseline']:.0f} x a label's tick")

if wake:
    print()
    print("| layout | wake-ups per minute (all threads, idle, every timer) | needed | target |")
    print("|---|---|---|---|")
    for name in [l + " wake-ups" for l in layouts if l + " wake-ups" in wake]:
        got, needed = wake[name]
        print(f"| {name} | {got:.0f} | {needed} | ≤ {needed + 1} |")

times = {}
for path in glob.glob(out + "/native-*.md"):
    for line in open(path):
        if line.startswith("| ") and not line.startswith("| case"):
            cells = [c.strip() for c in line.strip().strip("|").split("|")]
            times[cells[0]] = cells[1]
if times:
    print()
    print("| case | picture decodes per tick | µs per tick (native) | x baseline |")
    print("|---|---|---|---|")
    b = float(times.get("baseline", "0") or 0)
    print(f"| baseline | 0 | {times.get('baseline', '-')} | 1.00 |")
    for name, (_, _, decodes) in rows.items():
        if name.endswith(" idle"):
            continue
        t = times.get(name)
        ratio = f"{float(t) / b:.2f}" if t and b else "-"
        print(f"| {name} | {decodes:g} | {t or '-'} | {ratio} |")
EOF

# The rest of what the idle screen is held to, when the whole run is asked for: start-up (its
# resident memory among its rows), the screenshot's round trip and the shortcut editor, each by
# its own benchmark.
if [ -z "$gate" ] && [ -z "$only" ]; then
  echo
  echo "Start-up to the first frame and resident memory after it (bench/startup.sh), targets ≤ 1.3 x and ≤ 1.1 x the bare window:"
  "$top/bench/startup.sh" || echo "start-up: not measured"
  echo
  echo "Screenshot round trip (bench/screenshot.sh):"
  "$top/bench/screenshot.sh" || echo "screenshot: not measured"
  echo
  echo "Shortcut editor against a QListWidget of the same rows (bench/editor/run.sh):"
  "$top/bench/editor/run.sh" || echo "shortcut editor: not measured"
fi
