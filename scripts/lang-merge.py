#!/usr/bin/env python3
"""git merge driver for the language tables: rows are keyed by line, so two branches that
fill different rows merge cleanly; where both changed one row, the non-empty cells of each
are combined (ours wins a cell both set)."""
import sys

def rows(path):
    with open(path, encoding="utf-8", newline="") as f:
        return f.read().split("\n")

base, ours, theirs = (rows(p) for p in sys.argv[1:4])
n = max(len(base), len(ours), len(theirs))
pad = lambda r: r + [""] * (n - len(r))
base, ours, theirs = pad(base), pad(ours), pad(theirs)
out = []
for b, o, t in zip(base, ours, theirs):
    if o == t or t == b:
        out.append(o)
    elif o == b:
        out.append(t)
    else:
        oc, tc = o.split("\t"), t.split("\t")
        m = max(len(oc), len(tc))
        oc += [""] * (m - len(oc)); tc += [""] * (m - len(tc))
        out.append("\t".join(x if x else y for x, y in zip(oc, tc)))
while len(out) > 1 and out[-1] == "" and out[-2] == "":
    out.pop()
with open(sys.argv[2], "w", encoding="utf-8", newline="") as f:
    f.write("\n".join(out))
