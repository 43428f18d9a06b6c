#!/usr/bin/env bash
# Start-up to the first full frame: the desktop (standard layout, shipped backup configuration,
# demo phone with its simulator running) against a bare window of plain Qt in a process of its
# own (bench_startup_baseline: the same Qt platform, a 240 x 320 window that paints a picture and
# one line of text in the desktop's font). Every figure covers the whole process, every thread,
# from exec to the end of its first frame:
#
# - wall time and CPU time (perf stat), best of N pairs run one after the other, and the fewest
#   context switches;
# - instructions (callgrind), system calls and the file system calls among them (strace -f);
# - resident memory (VmRSS) at the first frame and after 5 s of idling.
#
#   bench/startup.sh [--pairs N]     the table, with each figure's ratio to the bare window
#   bench/startup.sh --gate [BUDGET] the steady figures only (instructions, file system calls,
#                                    resident memory), failing when one exceeds its budget in
#                                    bench/startup-budget.md or a figure has no budget row
#
# Builds the two programs in build/ (or $SORBENIX_BUILD) unless $SORBENIX_STARTUP_BENCH names
# bench_startup (the baseline beside it; $SORBENIX_EZXPHONE the simulator); installs valgrind,
# strace and perf when missing.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${SORBENIX_BUILD:-$top/build}

pairs=20 gate= budget=$top/bench/startup-budget.md idle=5
while [ $# -gt 0 ]; do
  case $1 in
    --pairs) pairs=$2; shift 2 ;;
    --gate) gate=1; shift
            if [ $# -gt 0 ] && [ "${1#--}" = "$1" ]; then budget=$1; shift; fi ;;
    --on-phone) shift; break ;;
    *) echo "usage: $0 [--pairs N] | --gate [BUDGET]" >&2; exit 2 ;;
  esac
done

bench=${SORBENIX_STARTUP_BENCH:-$build/bench/startup/bench_startup}
baseline=$(dirname "$bench")/bench_startup_baseline
ezxphone=${SORBENIX_EZXPHONE:-$build/bin/ezxphone}

# On a private phone (a copy of the demo phone and a bus of its own) with its simulator and
# without an idle screen: the desktop measured is the benchmark's, started here on that bus.
if [ -z "${SORBENIX_STARTUP_ON_PHONE:-}" ]; then
  need=()
  command -v valgrind >/dev/null || need+=(valgrind)
  command -v strace >/dev/null || need+=(strace)
  [ -n "$gate" ] || command -v perf >/dev/null || need+=(linux-perf)
  if [ ${#need[@]} -gt 0 ]; then
    [ -z "$gate" ] || { echo "start-up gate: ${need[*]} missing (scripts/setup.sh installs them)" >&2; exit 1; }
    sudo=; [ "$(id -u)" -eq 0 ] || sudo=sudo
    $sudo apt-get install -y "${need[@]}" >/dev/null
  fi
  if [ -z "${SORBENIX_STARTUP_BENCH:-}" ]; then
    if [ ! -f "$build/CMakeCache.txt" ]; then
      cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    fi
    cmake --build "$build" --target bench_startup bench_startup_baseline sorbenix ezxphone \
      -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
  fi
  for p in "$bench" "$baseline" "$ezxphone"; do
    [ -x "$p" ] || { echo "start-up: $p is missing" >&2; exit 1; }
  done
  args=(--pairs "$pairs")
  [ -z "$gate" ] || args=(--gate "$budget")
  SORBENIX_STARTUP_ON_PHONE=1 exec "$ezxphone" private --no-idle-screen -- "$0" "${args[@]}"
fi
export QT_QPA_PLATFORM=offscreen

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
picture=$EZX_ROOT/usr/language/theme/Sky/wallpaper.jpg
appdir=$(dirname "$ezxphone")

# Each run starts from the shipped configuration, as a first start does.
fresh() { rm -f "$EZX_ROOT/ezxlocal/download/appwrite/setup/ezx_sorbenix.cfg"; }
side() { # bare|desktop [ARGS...]: the command line of one side
  local which=$1; shift
  if [ "$which" = bare ]; then echo "$baseline" "$picture" "$@"; else echo "$bench" desktop "$appdir" "$@"; fi
}

instructions() {
  fresh
  valgrind --tool=callgrind --callgrind-out-file="$work/cg-$1" $(side "$1") >/dev/null 2>&1 || true
  awk '/^(summary|totals):/ { print $2; exit }' "$work/cg-$1"
}
syscalls() { # SIDE [FILTER]: the system calls of every thread, or those of the filter's class
  fresh
  strace -f -c -o "$work/strace-$1" ${2:+-e trace=$2} $(side "$1") >/dev/null 2>&1 || true
  awk '$NF == "total" { print $(NF-2) ~ /^[0-9]+$/ && $(NF-1) ~ /^[0-9]+$/ ? $(NF-2) : $(NF-1) }' \
    "$work/strace-$1"
}
resident() { # SIDE: "FIRST IDLE" in kB
  fresh
  $(side "$1" --idle "$idle") 2>/dev/null | awk '/^rss first/ { f = $3 } /^rss idle/ { i = $3 } END { print f, i }'
}

$(side desktop) >/dev/null 2>&1 || true # warms the file cache
$(side bare) >/dev/null 2>&1 || true
bare_i=$(instructions bare)
desk_i=$(instructions desktop)
bare_f=$(syscalls bare %file)
desk_f=$(syscalls desktop %file)
# Both idle at once: memory is not disturbed by the other process.
resident bare >"$work/rss-bare" &
resident desktop >"$work/rss-desktop"
wait
read -r bare_rf bare_ri <"$work/rss-bare"
read -r desk_rf desk_ri <"$work/rss-desktop"

if [ -n "$gate" ]; then
  PYTHONPATH=$top/bench python3 - "$budget" "$bare_i" "$desk_i" "$bare_f" "$desk_f" "$bare_rf" "$desk_rf" "$bare_ri" "$desk_ri" <<'EOF'
import sys
import budget as gate
bi, di, bf, df, brf, drf, bri, dri = map(float, sys.argv[2:])
gate.gate(sys.argv[1], [("instructions", di / bi), ("file system calls", df / bf),
                        ("resident memory, first frame", drf / brf),
                        ("resident memory, idle", dri / bri)],
          columns=("figure", "x bare window"), digits=3)
EOF
  exit
fi

bare_s=$(syscalls bare)
desk_s=$(syscalls desktop)
# One pair at a time, the bare window first: both meet the same state of the machine.
for i in $(seq "$pairs"); do
  for which in bare desktop; do
    fresh
    perf stat -e task-clock,context-switches -o "$work/perf-$which-$i" $(side "$which") >/dev/null 2>&1 || true
  done
done

python3 - "$work" "$pairs" "$bare_i" "$desk_i" "$bare_s" "$desk_s" "$bare_f" "$desk_f" \
  "$bare_rf" "$desk_rf" "$bare_ri" "$desk_ri" "$idle" <<'EOF'
import re, sys
work, pairs = sys.argv[1], int(sys.argv[2])
bi, di, bs, ds, bf, df, brf, drf, bri, dri = map(float, sys.argv[3:13])
idle = sys.argv[13]
def perf(which, i):
    text = open(f"{work}/perf-{which}-{i}").read()
    cpu = float(re.search(r"([0-9.,]+) msec task-clock", text).group(1).replace(",", ""))
    switches = int(re.search(r"([0-9,]+)\s+context-switches", text).group(1).replace(",", ""))
    wall = float(re.search(r"([0-9.]+) seconds time elapsed", text).group(1)) * 1000
    return wall, cpu, switches
runs = {w: [perf(w, i) for i in range(1, pairs + 1)] for w in ("bare", "desktop")}
best = {w: [min(r[k] for r in runs[w]) for k in range(3)] for w in runs}
rows = [
    (f"wall time, best of {pairs} pairs (ms)", best["bare"][0], best["desktop"][0], "≤ 1.3"),
    (f"CPU time, every thread, best of {pairs} (ms)", best["bare"][1], best["desktop"][1], ""),
    (f"context switches, fewest of {pairs}", best["bare"][2], best["desktop"][2], ""),
    ("instructions, every thread (callgrind)", bi, di, ""),
    ("system calls, every thread (strace -f)", bs, ds, ""),
    ("file system calls among them (stat, open, readlink, access...)", bf, df, ""),
    ("resident memory at the first frame (kB)", brf, drf, "≤ 1.1"),
    (f"resident memory after {idle} s idle (kB)", bri, dri, "≤ 1.1"),
]
print("| figure | bare window | desktop | x bare | target |")
print("|---|---|---|---|---|")
for name, b, d, target in rows:
    fmt = (lambda v: f"{v:.1f}") if isinstance(b, float) and b < 1000 and b != int(b) else (lambda v: f"{v:,.0f}")
    # A bare window with none of a figure has no ratio to it.
    ratio = f"{d / b:.2f}" if b else "-"
    print(f"| {name} | {fmt(b)} | {fmt(d)} | {ratio} | {target} |")
EOF
