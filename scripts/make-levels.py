#!/usr/bin/env python3
"""Builds built-in level templates from a level source file and solves their hint lines.

    scripts/make-levels.py [--source FILE] [--vorbel BIN] [--threads T] [--no-solve] [--check] [LEVEL ...]

The source (assets/levels/levels.txt by default) describes each level in a few lines:

    level 61 A block: a square to bank the ball off
      start -200 -380
      Block 0 -100 size 120 120 rot 45
      WallMove 0 -250 size 240 30 EnemyUpAndDown.speed=150 EnemyUpAndDown.maxY=300
      Balloon 150 100

`level N IDEA` opens a level (the idea is the one thing it teaches); `start X Y` places the
ball; any other line is a piece of Prefabs/LevelItems/ at X Y, with an optional size and
rotation and component fields as Type.field=value (a comma makes a list of numbers). Every
level gets the two side walls. For each level listed (all of the source when none is), the
script writes assets/Vorbel/Prefabs/Levels/Level N.json, adds the level to the level table
and, unless --no-solve, records the hint line `vorbel solve --level N` finds. Then measure
the curve: `vorbel solve --all --difficulty --write assets/levels/difficulty.md`. Each solved
level's score and radius (how hard it is, how far from the hint a drag still wins) are
printed as it goes. --check writes nothing and fails when a template is not what the
source makes (a template edited by hand, or a source line never built).
"""
import argparse
import itertools
import json
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LEVELS = os.path.join(ROOT, "assets/Vorbel/Prefabs/Levels")
TABLE = os.path.join(ROOT, "assets/Vorbel/Config/LevelConfigs.json")
ITEMS = os.path.join(ROOT, "assets/Vorbel/Prefabs/LevelItems")


def fail(where, why):
    sys.exit(f"make-levels: {where}: {why}")


def number(text, where):
    try:
        value = float(text)
    except ValueError:
        fail(where, f"{text!r} is not a number")
    return int(value) if value == int(value) else value


def parse_piece(words, where):
    kind = words[0]
    if not os.path.exists(os.path.join(ITEMS, kind + ".json")):
        fail(where, f"no piece Prefabs/LevelItems/{kind}")
    if len(words) < 3:
        fail(where, "a piece needs X and Y")
    node = {"template": "Prefabs/LevelItems/" + kind, "pos": [number(words[1], where), number(words[2], where)]}
    components = {}
    i = 3
    while i < len(words):
        w = words[i]
        if w == "size" and i + 2 < len(words):
            node["size"] = [number(words[i + 1], where), number(words[i + 2], where)]
            i += 3
        elif w == "rot" and i + 1 < len(words):
            node["rot"] = number(words[i + 1], where)
            i += 2
        elif "=" in w and "." in w.split("=")[0]:
            key, value = w.split("=", 1)
            type_name, field = key.split(".", 1)
            parts = [number(v, where) for v in value.split(",")]
            components.setdefault(type_name, {"type": type_name})[field] = parts if len(parts) > 1 else parts[0]
            i += 1
        else:
            fail(where, f"cannot read {w!r}")
    if components:
        node["components"] = list(components.values())
    return node


ALTERNATIVES = re.compile(r"[-+\d.,]+(?:\|[-+\d.,]+)+")


def parse_level(level, path):
    """Fills in a level's start and pieces from its lines; a number may not be a choice here."""
    level["start"], level["pieces"] = None, []
    for lineno, line in level["lines"]:
        where = f"{path}:{lineno}"
        if ALTERNATIVES.search(line):
            fail(where, "choices (a|b) are picked when the level is built with the solver")
        words = line.split()
        if words[0] == "start":
            level["start"] = [number(words[1], where), number(words[2], where)]
        elif words[0] == "target":
            level["target"] = number(words[1], where)
        else:
            level["pieces"].append(parse_piece(words, where))
    if level["start"] is None:
        fail(path, f"level {level['n']} has no start line")


def parse_source(path, parse=True):
    levels = {}
    current = None
    with open(path, encoding="utf-8") as f:
        for lineno, raw in enumerate(f, 1):
            where = f"{path}:{lineno}"
            line = raw.split("#", 1)[0].strip()
            if not line:
                continue
            words = line.split()
            if words[0] == "level":
                if len(words) < 3:
                    fail(where, "a level needs a number and its idea")
                n = int(words[1])
                if n in levels:
                    fail(where, f"level {n} is described twice")
                current = {"n": n, "idea": " ".join(words[2:]), "lines": [], "target": None}
                levels[n] = current
            elif current is None:
                fail(where, "a piece before the first level line")
            else:
                current["lines"].append((lineno, line))
    if parse:
        for level in levels.values():
            if not any(ALTERNATIVES.search(l) for _, l in level["lines"]):
                parse_level(level, path)
    return levels


def template(n, level):
    wall = "Prefabs/LevelItems/WallVertical"
    children = [
        {"template": wall, "pos": [-345, 0], "size": [30, 1000]},
        {"template": wall, "pos": [345, 0], "size": [30, 1000]},
        {"template": "Prefabs/LevelItems/StartPlayer", "pos": level["start"]},
    ] + level["pieces"]
    return {"name": f"Level {n}", "size": [720, 1000], "components": [{"type": "VorbelLevelComponent"}],
            "children": children}


def read_table():
    with open(TABLE, encoding="utf-8") as f:
        return json.load(f)


def write_table(table):
    # One entry a line, as `vorbel solve --all --write` writes it.
    lines = [json.dumps(e, separators=(",", ":")) for e in table]
    with open(TABLE, "w", encoding="utf-8") as f:
        f.write("[\n" + ",\n".join("  " + l for l in lines) + "\n]\n")


def build(n, level, table, args):
    """Writes level n, solves and measures it: (hint lines or None, difficulty or {})."""
    with open(os.path.join(LEVELS, f"Level {n}.json"), "w", encoding="utf-8") as f:
        f.write(json.dumps(template(n, level), indent=2) + "\n")
    while len(table) < n:
        table.append({"id": len(table) + 1, "hintLines": []})
    if args.no_solve:
        write_table(table)
        return None, {}
    table[n - 1]["hintLines"] = []
    write_table(table)
    run = subprocess.run([args.vorbel, "solve", "--level", str(n), "--threads", args.threads],
                         capture_output=True, text=True)
    report = json.loads(run.stdout) if run.stdout.strip() else {"result": run.stderr.strip()}
    if report.get("result") != "solved":
        return None, {"result": report.get("result")}
    table[n - 1]["hintLines"] = report["hintLines"]
    write_table(table)
    # How hard the level came out, measured from the hint just recorded.
    run = subprocess.run([args.vorbel, "solve", "--level", str(n), "--difficulty", "--threads", args.threads],
                         capture_output=True, text=True)
    return report["hintLines"], json.loads(run.stdout) if run.stdout.strip() else {}


def describe(n, level, d):
    if "score" not in d:
        return f"level {n}: {d.get('result', 'not solved')}  ({level['idea']})"
    return f"level {n}: score {d['score']} radius {d['radius']}  ({level['idea']})"


def tune(n, level, table, args):
    """Tries every choice of the level's a|b numbers; keeps the one whose hint has a radius of
    at least --min-radius and whose score lies nearest the level's target, and writes it
    into the source."""
    lines = level["lines"]
    spots = [(k, m) for k, (_, text) in enumerate(lines) for m in ALTERNATIVES.finditer(text)]
    choices = [m.group(0).split("|") for _, m in spots]
    best = None
    for pick in itertools.islice(itertools.product(*choices), args.max_tries):
        texts = [text for _, text in lines]
        for (k, m), value in sorted(zip(spots, pick), key=lambda e: -e[0][1].start()):
            texts[k] = texts[k][: m.start()] + value + texts[k][m.end():]
        trial = dict(level, lines=[(no, t) for (no, _), t in zip(lines, texts)])
        parse_level(trial, args.source)
        target = trial.get("target")
        hint, d = build(n, trial, table, args)
        print("  try " + " ".join(pick) + ": " + describe(n, trial, d))
        if hint is None or target is None:
            continue
        key = (d["radius"] < args.min_radius, abs(d["score"] - target))
        if best is None or key < best[0]:
            best = (key, trial, texts)
    if best is None:
        return None
    _, trial, texts = best
    with open(args.source, encoding="utf-8") as f:
        source = f.read().split("\n")
    for (lineno, old), new in zip(lines, texts):
        source[lineno - 1] = source[lineno - 1].replace(old, new, 1)
    with open(args.source, "w", encoding="utf-8") as f:
        f.write("\n".join(source))
    hint, d = build(n, trial, table, args)
    return d


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--source", default=os.path.join(ROOT, "assets/levels/levels.txt"))
    ap.add_argument("--vorbel", default=os.path.join(ROOT, "build/app/vorbel"))
    ap.add_argument("--threads", default="4")
    ap.add_argument("--no-solve", action="store_true")
    ap.add_argument("--min-radius", type=int, default=2)
    ap.add_argument("--max-tries", type=int, default=24)
    ap.add_argument("--check", action="store_true",
                    help="write nothing: exit 1 when a template differs from what the source makes")
    ap.add_argument("levels", nargs="*", type=int)
    args = ap.parse_args()

    levels = parse_source(args.source, parse=False)
    wanted = args.levels or sorted(levels)
    for n in wanted:
        if n not in levels:
            fail(args.source, f"level {n} is not described")
    if args.check:
        stale = []
        for n in wanted:
            level = levels[n]
            parse_level(level, args.source)
            path = os.path.join(LEVELS, f"Level {n}.json")
            made = json.dumps(template(n, level), indent=2) + "\n"
            on_disk = open(path, encoding="utf-8").read() if os.path.exists(path) else None
            if made != on_disk:
                stale.append(n)
                print(f"make-levels: Level {n}.json is not what {os.path.relpath(args.source, ROOT)} makes")
        return 1 if stale else 0
    table = read_table()
    failed = []
    for n in wanted:
        level = levels[n]
        if any(ALTERNATIVES.search(text) for _, text in level["lines"]):
            if args.no_solve:
                fail(args.source, f"level {n} has choices (a|b): they need the solver")
            d = tune(n, level, table, args)
            d = d if d is not None else {"result": "no choice solved with a target"}
        else:
            parse_level(level, args.source)
            _, d = build(n, level, table, args)
        if not args.no_solve:
            print(describe(n, level, d))
            if "score" not in d:
                failed.append(n)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
