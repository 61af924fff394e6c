#!/usr/bin/python3
"""The layout solver against kiwisolver on a few hundred seeded random screens
(tools/bench/screens.py): both must refuse the same required constraints and
reach the same values, or the same weighted error where several optima exist.

Our answer is also checked on its own: every required constraint it accepted
holds, after the first solve and after the last edit. Where the two disagree on
a refusal, the first constraint they disagree on decides: a fresh solve of the
required constraints up to it, by the solver that accepted it, either meets
them all (a proof that they can hold together) or does not. A kiwisolver
answer that is proven wrong that way, that breaks a required constraint, that
refuses afresh what it accepted in order, or that aborts its process, is
reported and the seed goes on with our self-check only.

kiwisolver runs in child processes: after some refusals its tableau is no
longer sound and a later call aborts the whole process.

Usage: kiwi_differential.py --replay PATH/solver_replay [--seeds N]
"""

import argparse
import concurrent.futures
import json
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
BENCH = os.path.join(HERE, "..", "..", "..", "tools", "bench")
sys.path.insert(0, BENCH)
import screens  # noqa: E402

SIZES = (8, 15, 30, 60)

CHILD = r"""
import json, sys
sys.path.insert(0, sys.argv[1])
import screens, kiwisolver as kiwi
request = json.loads(sys.argv[2])
screen = screens.generate(request["views"], request["seed"])
if request["mode"] == "replay":
    refused = screens.kiwi_refusals(screen, kiwi)
    print(json.dumps({"refused": refused}), flush=True)
    variables, constraints = screens.kiwi_system(screen, kiwi)
    solver = kiwi.Solver()
    for number, constraint in enumerate(constraints):
        if number in refused:
            continue
        try:
            solver.addConstraint(constraint)
        except kiwi.UnsatisfiableConstraint:
            print(json.dumps({"refusedAfresh": number}))
            sys.exit(0)
    first, final = screens.kiwi_replay(screen, kiwi, refused)
    print(json.dumps({"first": first, "final": final}))
else:
    part = screens.subset(screen, request["indices"])
    variables, constraints = screens.kiwi_system(part, kiwi)
    solver = kiwi.Solver()
    for number, constraint in enumerate(constraints):
        try:
            solver.addConstraint(constraint)
        except kiwi.UnsatisfiableConstraint:
            print(json.dumps({"refused": number}))
            sys.exit(0)
    solver.updateVariables()
    print(json.dumps({"values": [v.value() for v in variables]}))
"""


def kiwi_child(request):
    done = subprocess.run(["/usr/bin/python3", "-c", CHILD, BENCH, json.dumps(request)],
                          capture_output=True, text=True)
    answer = {}
    for line in done.stdout.splitlines():
        answer.update(json.loads(line))
    if done.returncode != 0:
        answer["aborted"] = done.stderr.strip().splitlines()[-1] if done.stderr.strip() else str(done.returncode)
    return answer


def ours(replay, screen, scratch, name):
    path = os.path.join(scratch, name)
    screens.write(screen, path)
    out = subprocess.run([replay, "values", path], check=True, capture_output=True, text=True).stdout
    lines = {line.split()[0]: line.split()[1:] for line in out.splitlines()}
    return ([int(i) for i in lines["refused"]], [float(v) for v in lines["first"]],
            [float(v) for v in lines["final"]])


def same_values(a, b):
    return all(abs(x - y) <= screens.TOLERANCE * max(1.0, abs(x), abs(y)) for x, y in zip(a, b))


def edits_at(screen, steps):
    """Each edit variable with the value last suggested for it."""
    last = {}
    for index, value in steps:
        last[index] = value
    return [((index, priority), last[index]) for index, priority in screen.edits]


def check(replay, views, seed, scratch):
    """(failures, notes) for one screen."""
    failures, notes = [], []
    label = f"{views} views, seed {seed}"
    screen = screens.generate(views, seed)
    refused, first, final = ours(replay, screen, scratch, f"{views}-{seed}.txt")
    accepted = [i for i in range(len(screen.constraints)) if i not in set(refused)]
    for moment, values in (("first solve", first), ("last edit", final)):
        broken = screens.broken_required(screen, accepted, values)
        if broken:
            failures.append(f"{label}: our {moment} breaks required constraints {broken}")

    theirs = kiwi_child({"mode": "replay", "views": views, "seed": seed})
    if "refused" not in theirs:
        notes.append(f"{label}: kiwisolver aborted while adding: {theirs.get('aborted')}")
        return failures, notes
    if theirs["refused"] != refused:
        divergence = min(set(theirs["refused"]) ^ set(refused))
        prefix = [i for i in range(divergence + 1)
                  if i not in set(refused) | {divergence} and screen.constraints[i][1] >= screens.REQUIRED]
        prefix.append(divergence)
        if divergence in refused:
            witness = kiwi_child({"mode": "witness", "views": views, "seed": seed, "indices": prefix})
            part = screens.subset(screen, prefix)
            if "values" in witness and not screens.broken_required(part, range(len(prefix)), witness["values"]):
                failures.append(f"{label}: we refuse constraint {divergence}, which can hold with the required "
                                f"constraints before it (kiwisolver's fresh solve meets them all)")
            elif "refused" in witness:
                notes.append(f"{label}: kiwisolver accepts constraint {divergence} in order but refuses "
                             f"constraint {prefix[witness['refused']]} in a fresh solve of the required "
                             f"constraints up to it")
            else:
                notes.append(f"{label}: kiwisolver accepts constraint {divergence} in order but its fresh "
                             f"solve of the required constraints up to it does not hold them ({witness})")
        else:
            part = screens.subset(screen, prefix)
            part_refused, part_values, _ = ours(replay, part, scratch, f"{views}-{seed}-prefix.txt")
            if part_refused or screens.broken_required(part, range(len(prefix)), part_values):
                failures.append(f"{label}: kiwisolver refuses constraint {divergence} and we accept it, but our "
                                f"fresh solve of the required constraints up to it does not hold them")
            else:
                notes.append(f"{label}: kiwisolver refuses constraint {divergence}, which can hold with the "
                             f"required constraints before it (our fresh solve meets them all)")
        return failures, notes
    if "refusedAfresh" in theirs:
        notes.append(f"{label}: kiwisolver refuses constraint {theirs['refusedAfresh']} afresh, which it "
                     f"accepted in order")
        return failures, notes
    if "aborted" in theirs:
        notes.append(f"{label}: kiwisolver aborted while editing: {theirs['aborted']}")
        return failures, notes

    for moment, mine, kiwis, steps in (("first solve", first, theirs["first"], screen.suggestions),
                                       ("last edit", final, theirs["final"], screen.suggestions + screen.steps)):
        if same_values(mine, kiwis):
            continue
        if screens.broken_required(screen, accepted, kiwis):
            notes.append(f"{label}: kiwisolver's {moment} breaks a required constraint")
            continue
        edits = edits_at(screen, steps)
        our_error = screens.weighted_error(screen, accepted, edits, mine)
        kiwi_error = screens.weighted_error(screen, accepted, edits, kiwis)
        if our_error > kiwi_error + screens.TOLERANCE * max(1.0, kiwi_error):
            failures.append(f"{label}: after the {moment} our weighted error {our_error!r} is above "
                            f"kiwisolver's {kiwi_error!r}")
        elif kiwi_error > our_error + screens.TOLERANCE * max(1.0, our_error):
            notes.append(f"{label}: after the {moment} kiwisolver's weighted error {kiwi_error!r} is above "
                         f"ours {our_error!r}")
    return failures, notes


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--replay", required=True)
    parser.add_argument("--seeds", type=int, default=75)
    args = parser.parse_args()
    cases = [(views, seed) for views in SIZES for seed in range(1, args.seeds + 1)]
    failures, notes = [], []
    with tempfile.TemporaryDirectory() as scratch, \
            concurrent.futures.ThreadPoolExecutor(max_workers=max(2, os.cpu_count() or 2)) as pool:
        for found, noted in pool.map(lambda case: check(args.replay, *case, scratch), cases):
            failures += found
            notes += noted
    for note in notes:
        print(f"note: {note}")
    for failure in failures:
        print(f"FAIL: {failure}")
    print(f"{len(cases)} screens, {len(failures)} failures, {len(notes)} kiwisolver faults noted")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
