#!/usr/bin/env bash
# The clock tick's cost, case by case, in instructions (callgrind) against the baseline of a
# plain label's repaint, an idle minute of each layout against the standard one's, then the
# same cases' picture decodes and native times.
# Builds bench_tick in build/ (or $SORBENIX_BUILD) and installs valgrind when it is missing.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${SORBENIX_BUILD:-$top/build}

if ! command -v valgrind >/dev/null || [ ! -e /usr/include/valgrind/callgrind.h ]; then
  sudo=; [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get install -y valgrind >/dev/null
fi
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --target bench_tick -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
bench=$build/bench/tick/bench_tick

if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
  exec dbus-run-session -- "$0" "$@"
fi
export QT_QPA_PLATFORM=offscreen

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$out/cg" \
  "$bench" "$@" >/dev/null 2>"$out/valgrind.log" || { cat "$out/valgrind.log" >&2; exit 1; }
"$bench" "$@" >"$out/native.md" 2>/dev/null

python3 - "$out" <<'EOF'
import glob, re, sys

out = sys.argv[1]
rows = []
for path in glob.glob(out + "/cg.*"):
    name, ticks, total, decodes = None, 1, 0, 0
    names = {}
    callee = None
    with open(path, errors="replace") as f:
        for line in f:
            if line.startswith("desc: Trigger: Client Request: "):
                name, ticks = line[len("desc: Trigger: Client Request: "):].strip().rsplit("|", 1)
                ticks = int(ticks)
            elif line.startswith(("summary:", "totals:")):
                total = int(line.split()[1])
            elif line.startswith(("fn=", "cfn=")):
                m = re.match(r"c?fn=\((\d+)\)(?: (.*))?", line.strip())
                if m:
                    if m.group(2):
                        names[m.group(1)] = m.group(2)
                    callee = names.get(m.group(1)) if line.startswith("cfn=") else None
            elif line.startswith("calls=") and callee and callee.startswith("QImageReader::read(QImage"):
                decodes += int(line.split()[0][6:])
    if name:
        rows.append((name, total / ticks, decodes / ticks))

order = [l.split("|")[1].strip() for l in open(out + "/native.md") if l.startswith("| ")]
times = {l.split("|")[1].strip(): l.split("|")[2].strip()
         for l in open(out + "/native.md") if l.startswith("| ")}
rows.sort(key=lambda r: order.index(r[0]) if r[0] in order else len(order))
base = next((r[1] for r in rows if r[0] == "baseline"), 0)
print("| case | instructions | x baseline |")
print("|---|---|---|")
for name, instr, _ in rows:
    print(f"| {name} | {instr:,.0f} | {instr / base:.2f} |" if base else f"| {name} | {instr:,.0f} | - |")
idle = {r[0]: r[1] for r in rows if r[0].endswith(" 60 s")}
if "standard-Up 60 s" in idle:
    print()
    print("An idle minute (the \"60 s\" rows are totals), against standard-Up's:")
    for name, instr in idle.items():
        print(f"- {name[:-5]}: {instr / idle['standard-Up 60 s']:.2f} x")
print()
print("| case | picture decodes per tick | µs per tick (native) |")
print("|---|---|---|")
for name, _, decodes in rows:
    print(f"| {name} | {decodes:g} | {times.get(name, '-')} |")
EOF
