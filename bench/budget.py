"""A gate's budget file (bench/*-budget.md): a table whose rows name a figure and the most it may
be. The gate fails when a measured figure is over its budget, when a budgeted figure (of those
asked for) was not measured and when a measured figure has no row."""
import re
import sys


def limits(path):
    """The budget of each row: its first cell named, its second a number."""
    found = {}
    for line in open(path):
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if len(cells) >= 2 and re.fullmatch(r"[0-9.]+", cells[1]):
            found[cells[0]] = float(cells[1])
    return found


def gate(path, figures, columns=("case", "figure"), digits=2, asked=""):
    """Prints each (name, figure) beside its budget, then what failed; exits 1 when anything
    did. Budgeted names that do not start with `asked` were not asked for."""
    budget = limits(path)
    failed = []
    print(f"| {columns[0]} | {columns[1]} | budget |")
    print("|---|---|---|")
    for name, figure in figures:
        limit = budget.get(name)
        shown = f"{figure:.{digits}f}"
        print(f"| {name} | {shown} | {limit if limit is not None else '-'} |")
        if limit is None:
            failed.append(f"NO BUDGET {name}: measured ({shown}) but the budget has no row")
        elif figure > limit:
            failed.append(f"OVER BUDGET {name}: {shown}, budget {limit}")
    measured = {name for name, _ in figures}
    failed += [f"OVER BUDGET {name}: not measured"
               for name in sorted(budget) if name.startswith(asked) and name not in measured]
    for line in failed:
        print(line)
    sys.exit(1 if failed else 0)
