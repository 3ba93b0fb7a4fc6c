#!/usr/bin/env python3
"""Sets the strength of the heal groups, boss areas and last bosses against what a steady player brings.

A heal group's fight lasts minutes only while the chickens' damage sits just above the nurses' heal, and
the damage a player brings to an area depends on all the areas before it, so no rule of thumb places it:
this plays the game with the headless player on several seeds, moves each such area's factor towards the
minutes it should take and plays again, town by town, writing the factors to area_ease.json. The minutes
are those of 20-minute sessions; players with longer sessions or none bring less damage to the same area,
so an area that holds them past a cap is eased first, whatever the 20-minute sessions would want.

  tools/masterdata/tune_areas.py --player build/headless_player --work /tmp/tune --check-seeds 1,2
"""
import argparse
import csv
import json
import math
import os
import statistics
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
EASE_FILE = os.path.join(HERE, "area_ease.json")

# Minutes each kind should take with 20-minute sessions: the low and high ends, and the aim when moved.
TARGETS = {"last": (1.5, 4.0, 2.5), "boss": (1.2, 4.0, 2.0), "heal": (1.0, 3.0, 1.5)}
# The most minutes one area may hold a player in 60-minute sessions and without breaks.
CAPS = {60: 20.0, 100000: 40.0}
FIXED = {(1, 10)}  # area 10 of town 1 is a fixed record


def kind(town, area):
    last = 40 if town == 1 else 80
    if area == last:
        return "last"
    if area % (10 if town == 1 else 20) == 0:
        return "boss"
    return "heal" if area % 5 == 0 else None


def read_ease(path):
    with open(path) as f:
        return {tuple(int(x) for x in k.split("-")): v for k, v in json.load(f).items()}


def write_ease(path, ease):
    rows = ['  "%d-%d": %.4g' % (t, a, v) for (t, a), v in sorted(ease.items()) if abs(v - 1) > 1e-9]
    with open(path, "w") as f:
        f.write("{\n" + ",\n".join(rows) + "\n}\n")


def play(player, folder, ease, runs):
    """Writes the master data with `ease` into folder and plays each (name, seed, session minutes)."""
    os.makedirs(folder, exist_ok=True)
    ease_path = os.path.join(folder, "area_ease.json")
    write_ease(ease_path, ease)
    env = dict(os.environ, MOFU_MD_OUT=os.path.join(folder, "textfile"), MOFU_AREA_EASE_FILE=ease_path)
    subprocess.run([sys.executable, os.path.join(HERE, "make_master_data.py")], env=env, check=True,
                   stdout=subprocess.DEVNULL)
    procs = [subprocess.Popen([player, "--seed", str(seed), "--session-min", str(minutes), "--endless-towns", "0",
                               "--max-hours", "70", "--data", folder, "--csv", os.devnull, "--soak", os.devnull,
                               "--areas", os.path.join(folder, name + "-areas.csv")],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL) for name, seed, minutes in runs]
    for p in procs:
        p.wait()
    out = {}
    for name, _, _ in runs:
        with open(os.path.join(folder, name + "-areas.csv")) as f:
            out[name] = {(int(r["town"]), int(r["area"])): r for r in csv.DictReader(f) if r["endless"] == "0"}
    return out


STALLED = 1e4  # the minutes of an area a run gave up in (the player held there for hours)


def minutes_in(rows, key):
    """An area's minutes in one run; STALLED for the area the run stopped in, None past it."""
    if key in rows:
        return float(rows[key]["minutes"])
    last = max(rows) if rows else (1, 0)
    nxt = (last[0], last[1] + 1) if last[1] < (40 if last[0] == 1 else 80) else (last[0] + 1, 1)
    return STALLED if key == nxt else None


def step(ease, played, seeds, check_runs, brackets, town):
    """Moves each tuned area's factor of one town once; returns how many moved.

    The minutes of a heal fight leap from seconds to a wall within a small change of its factor, so each
    area keeps the factors found too easy and too hard and, once it has both, tries the one between."""
    moved = 0
    for (t, a) in sorted(set().union(*played.values())):
        k = kind(t, a)
        if not k or (t, a) in FIXED or t != town:
            continue
        times = [minutes_in(played["s20-%d" % s], (t, a)) for s in seeds]
        if None in times:
            continue  # a seed never got here: the areas before it settle first
        minutes = statistics.median(times)
        checks = [minutes_in(played[name], (t, a)) for name, _, _ in check_runs]
        over = max([x / CAPS[m] for x, (_, _, m) in zip(checks, check_runs) if x is not None], default=0)
        low, high, aim = TARGETS[k]
        f = ease.get((t, a), 1.0)
        easy, hard = brackets.setdefault((t, a), [None, None])
        if over > 1 or minutes > high:
            hard = f if hard is None else min(hard, f)
        elif minutes < low and over < 0.7:
            easy = f if easy is None else max(easy, f)
        else:
            continue
        brackets[(t, a)] = [easy, hard]
        if easy is not None and hard is not None and easy < hard:
            new = math.sqrt(easy * hard)
        elif over > 1 or minutes > high:
            new = f * max(min(over, minutes / aim) ** -0.7 if over > 1 else math.exp(-0.35 * (minutes - aim)), 0.33)
        else:
            # Struck down fast: harder by the damage to spare, else by the minutes missing.
            rows = [played["s20-%d" % s][(t, a)] for s in seeds]
            per_heal = statistics.median(float(r["damage_per_heal"]) for r in rows)
            new = f * (min(per_heal, 3.0) if per_heal >= 1.6 else math.exp(0.35 * (aim - minutes)))
        ease[(t, a)] = new
        moved += 1
    return moved


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--player", required=True, help="the headless_player program")
    ap.add_argument("--work", required=True, help="a folder for each round's data and runs")
    ap.add_argument("--rounds", type=int, default=6, help="rounds at most for each town")
    ap.add_argument("--seeds", default="1,2,3,4,5", help="seeds of the 20-minute sessions")
    ap.add_argument("--check-seeds", default="1", help="seeds of the 60-minute and no-break runs")
    ap.add_argument("--start", default=EASE_FILE, help="the factors to start from")
    args = ap.parse_args()
    seeds = [int(s) for s in args.seeds.split(",")]
    checks = [("%s-%d" % ("s60" if m == 60 else "nb", s), s, m) for m in CAPS for s in map(int, args.check_seeds.split(","))]
    ease = read_ease(args.start) if os.path.exists(args.start) else {}
    # Town after town: an area's fight depends only on the areas before it, so each town settles on the
    # towns before it. Every run plays to the ending: one cut short would leave the later areas of the
    # slower rhythms unchecked against their caps. (All areas at once, each round, never settled.)
    runs = [("s20-%d" % s, s, 20) for s in seeds] + checks
    brackets = {}
    for town in range(1, 11):
        for r in range(args.rounds):
            played = play(os.path.abspath(args.player), os.path.join(args.work, "town%02d-%02d" % (town, r)), ease, runs)
            if r == args.rounds - 1:
                break  # the town keeps the factors it was last played with
            moved = step(ease, played, seeds, checks, brackets, town)
            print("town %d round %d: %d areas moved" % (town, r, moved), flush=True)
            write_ease(os.path.join(args.work, "area_ease.json"), ease)
            if not moved:
                break
    write_ease(EASE_FILE, ease)

if __name__ == "__main__":
    main()
