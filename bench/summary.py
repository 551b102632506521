#!/usr/bin/env python3
"""Pairs every benchmark with its floor and prints time, floor, ratio and the
growth from the smallest to the largest size. A case "X/..." has its floor in
"XFloor/..."; further floors "XFloorY/..." follow on lines of their own
("floor Y"); cases without a floor are listed with their time only."""
import json
import sys

runs = {}
for path in sys.argv[1:]:
    with open(path) as f:
        text = f.read()
    # A program none of whose cases a --benchmark_filter keeps writes nothing.
    if not text.strip():
        continue
    for b in json.loads(text)["benchmarks"]:
        if b.get("run_type") != "iteration" or b.get("error_occurred"):
            continue
        scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b.get("time_unit", "ns")]
        runs[b["name"]] = b["real_time"] * scale

def split(name):
    parts = name.split("/")
    size = parts[-1] if parts[-1].isdigit() else None
    return parts[0], "/".join(parts[1:-1] if size else parts[1:]), size

floors = {}
other_floors = {}  # (base, where, size) -> {suffix: ms}
cases = {}
for name, ms in runs.items():
    kind, where, size = split(name)
    if kind.endswith("Floor"):
        floors[(kind[:-5], where, size)] = ms
    elif "Floor" in kind[1:]:
        base, suffix = kind.split("Floor", 1)
        other_floors.setdefault((base, where, size), {})[suffix] = ms
    else:
        cases.setdefault((kind, where), {})[size] = ms

print(f"{'case':34} {'size':>5} {'time ms':>10} {'floor ms':>10} {'ratio':>7}")
for (kind, where), sizes in sorted(cases.items()):
    label = kind + ("/" + where if where else "")
    # A case without a floor of its own shares the floor of its family
    # ("SyncFirstPass" that of "Sync").
    base = kind
    while base and not any(k == base and w == where for k, w, _ in floors):
        base = base[:max(i for i, c in enumerate(base) if c.isupper())] if any(c.isupper() for c in base[1:]) else ""
    base = base or kind
    for size, ms in sorted(sizes.items(), key=lambda s: int(s[0] or 0)):
        floor = floors.get((base, where, size))
        ratio = f"{ms / floor:7.2f}" if floor else "      -"
        fl = f"{floor:10.2f}" if floor else "         -"
        print(f"{label:34} {size or '':>5} {ms:10.2f} {fl} {ratio}")
        for suffix, other in sorted(other_floors.get((kind, where, size), {}).items()):
            print(f"{'  floor ' + suffix:34} {size or '':>5} {'':>10} {other:10.2f} {ms / other:7.2f}")
    numbered = sorted((int(s), ms) for s, ms in sizes.items() if s)
    if len(numbered) > 1:
        (n0, t0), (n1, t1) = numbered[0], numbered[-1]
        f0, f1 = floors.get((base, where, str(n0))), floors.get((base, where, str(n1)))
        floor_growth = f", floor x{f1 / f0:.1f}" if f0 and f1 else ""
        print(f"{'':34} growth {n0} -> {n1} nodes: x{t1 / t0:.1f}{floor_growth} (nodes x{n1 / n0:.0f})")
