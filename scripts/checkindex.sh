#!/usr/bin/env bash
# Checks that desktop/screenx.h tells the truth: every member it declares under a group that
# names a file belongs to that file (a function is defined there, a data member is used there),
# and every member defined in desktop/ is declared under the group of its file.
# Declarations are read as C++ statements, so two on one line, or one over several, count.
#   scripts/checkindex.sh [SOURCE_DIR]
set -euo pipefail
top=${1:-$(cd "$(dirname "$0")/.." && pwd)}
exec python3 - "$top" <<'EOF'
import glob, os, re, sys

top = sys.argv[1]
header = "desktop/screenx.h"
os.chdir(top)
lines = open(header, encoding="utf-8").read().split("\n")

def class_body(lines):
    start = next(i for i, l in enumerate(lines) if re.match(r"\s*class\s+ScreenX\b", l))
    while "{" not in lines[start]:
        start += 1
    for i in range(start + 1, len(lines)):
        if re.match(r"\s*\};", lines[i]):
            return lines[start + 1:i]
    sys.exit(f"checkindex: {header}: the class ScreenX does not end")

# (statement, file of its group or None), statements split at ';' outside brackets.
statements = []
group = None
text, text_group, depth = "", None, 0
for raw in class_body(lines):
    stripped = raw.strip()
    if stripped.startswith("//"):
        m = re.search(r"\((desktop/[a-z_]+\.cpp)", stripped)
        if m:
            group = m.group(1)
        continue
    if re.fullmatch(r"(public|protected|private)(\s+(Q_SLOTS|Q_SIGNALS|slots|signals))?:|Q_OBJECT", stripped):
        continue
    code = re.sub(r"//.*", "", raw)
    for ch in code + " ":
        if not text.strip():
            text_group = group
        text += ch
        if ch in "({[":
            depth += 1
        elif ch in ")}]":
            depth -= 1
            if ch == "}" and depth == 0 and "(" in text.split("{", 1)[0]:
                text = ""  # a function defined in the class: it belongs to the header
        elif ch == ";" and depth == 0:
            statements.append((text.strip()[:-1].strip(), text_group))
            text = ""

def top_level_split(s):
    parts, depth, cur = [], 0, ""
    for ch in s:
        if ch in "(<{[":
            depth += 1
        elif ch in ")>}]":
            depth -= 1
        if ch == "," and depth == 0:
            parts.append(cur)
            cur = ""
        else:
            cur += ch
    return parts + [cur]

functions, data = [], []  # (name, file)
for stmt, file in statements:
    if not stmt or re.match(r"(using|friend|typedef|enum|struct|class)\b", stmt):
        continue
    before_init = stmt.split("=", 1)[0]
    m = re.search(r"(~?\w+)\s*\(", before_init)
    if m:
        functions.append((m.group(1), file))
        continue
    for piece in top_level_split(stmt):
        piece = re.sub(r"\[.*", "", piece.split("=", 1)[0]).strip()
        names = re.findall(r"\w+", piece)
        if names:
            data.append((names[-1], file))

problems = []
def source(file):
    try:
        return open(file, encoding="utf-8").read()
    except OSError:
        return None

for name, file in functions + data:
    if file is None:
        problems.append(f"{header} declares {name} under no group that names its file")
for name, file in functions:
    if file and not re.search(rf"ScreenX::{re.escape(name)}\s*\(", source(file) or ""):
        problems.append(f"{header} puts {name}() in {file}, which does not define it")
for name, file in data:
    if file and not re.search(rf"\b{re.escape(name)}\b", source(file) or ""):
        problems.append(f"{header} puts the member {name} in {file}, which does not use it")

declared = {(n, f) for n, f in functions}
for file in sorted(glob.glob("desktop/*.cpp")):
    for name in sorted(set(re.findall(r"ScreenX::(~?\w+)\s*\(", source(file)))):
        if name in ("ScreenX", "~ScreenX"):
            continue
        if (name, file) not in declared:
            problems.append(f"{file} defines ScreenX::{name}(), which {header} does not list under {file}")

for p in problems:
    print("checkindex: " + p, file=sys.stderr)
if problems:
    sys.exit(1)
print(f"checkindex: {header} lists every member where it belongs")
EOF
