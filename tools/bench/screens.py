"""Seeded random screens for the layout solver, and kiwisolver's run of them.

A screen is a tree of views, each with left, top, width and height; children
are pinned to their parent's edges, centred in it or placed after a sibling,
sized by intrinsic-size preferences (750 no smaller, 250 no larger), by a
share of the parent's width or by an aspect ratio, at the priorities screens
use (1000, 999, 750, 250, 1 and a few others). A few views get a second,
contradicting required size: deliberate conflicts. The root's size and a few
views' lengths are edit variables, suggested many times (a window resized, a
slider dragged).

The same system goes to both solvers through one text file (write/read below,
solver_replay reads it too):
    var NAME                      one per variable, numbered from 0
    c REL PRIORITY CONSTANT N (INDEX COEFFICIENT)*N
                                  Σ coefficient·variable + constant REL 0,
                                  REL one of le, eq, ge
    edit INDEX PRIORITY           an edit variable
    suggest INDEX VALUE           part of the first solve
    step INDEX VALUE              one edit after it (suggest, then read)
Both weigh a preference of priority p by 10^(p/125), so both minimise the same
objective and agree on values wherever the optimum is unique.
"""

import random

REQUIRED = 1000.0
PRIORITIES = (1000.0, 999.0, 750.0, 250.0, 1.0, 500.0, 900.0, 300.0)
EDIT_STEPS = 200


def weight(priority):
    return 10.0 ** (priority / 125.0)


class Screen:
    def __init__(self, views, seed):
        self.views = views
        self.seed = seed
        self.names = []
        self.constraints = []   # (relation, priority, constant, [(index, coefficient)])
        self.edits = []         # (index, priority)
        self.suggestions = []   # (index, value), before the first read
        self.steps = []         # (index, value)


def generate(views, seed):
    rng = random.Random(views * 100003 + seed)
    screen = Screen(views, seed)
    left, top, width, height = [], [], [], []
    for i in range(views):
        for part, column in (("left", left), ("top", top), ("width", width), ("height", height)):
            column.append(len(screen.names))
            screen.names.append(f"view{i}.{part}")

    def add(relation, priority, constant, *terms):
        screen.constraints.append((relation, priority, constant, list(terms)))

    def preference():
        return rng.choice(PRIORITIES[1:])

    # The root stands at the origin; its size follows the window.
    add("eq", REQUIRED, 0.0, (left[0], 1.0))
    add("eq", REQUIRED, 0.0, (top[0], 1.0))
    screen.edits += [(width[0], 999.0), (height[0], 999.0)]
    screen.suggestions += [(width[0], 375.0), (height[0], 812.0)]

    children = {0: []}
    containers = [0]
    for i in range(1, views):
        recent = [c for c in containers[-8:] if len(children[c]) < 6]
        parent = rng.choice(recent) if recent and rng.random() < 0.8 else rng.choice(containers)
        sibling = children[parent][-1] if children[parent] else None
        children[parent].append(i)
        children[i] = []
        if rng.random() < 0.4:
            containers.append(i)
        margin = rng.choice((0.0, 8.0, 16.0, 20.0))
        spacing = rng.choice((4.0, 8.0, 12.0))
        add("ge", REQUIRED, 0.0, (width[i], 1.0))
        add("ge", REQUIRED, 0.0, (height[i], 1.0))

        # Horizontal placement.
        shape = rng.random()
        trailing_gap = ((left[parent], 1.0), (width[parent], 1.0), (left[i], -1.0), (width[i], -1.0))
        if shape < 0.35:
            add("eq", REQUIRED, -margin, (left[i], 1.0), (left[parent], -1.0))
            add("ge", rng.choice((REQUIRED, REQUIRED, 999.0)), -margin, *trailing_gap)
            if rng.random() < 0.5:
                add("eq", rng.choice((750.0, 250.0, 1.0)), -margin, *trailing_gap)
        elif shape < 0.55:
            add("eq", REQUIRED, 0.0, (left[i], 1.0), (width[i], 0.5), (left[parent], -1.0), (width[parent], -0.5))
            share = rng.choice((0.5, 0.8, 1.0 / 3.0))
            add("eq", rng.choice((REQUIRED, 750.0, 500.0)), 0.0, (width[i], 1.0), (width[parent], -share))
        elif shape < 0.8 and sibling is not None:
            add("eq", REQUIRED, -spacing, (left[i], 1.0), (left[sibling], -1.0), (width[sibling], -1.0))
            add("ge", REQUIRED, -margin, *trailing_gap)
            if rng.random() < 0.3:
                add("eq", preference(), 0.0, (width[i], 1.0), (width[sibling], -1.0))
        else:
            add("eq", REQUIRED, -margin, *trailing_gap)
            add("ge", 999.0, -margin, (left[i], 1.0), (left[parent], -1.0))

        # Vertical placement.
        bottom_gap = ((top[parent], 1.0), (height[parent], 1.0), (top[i], -1.0), (height[i], -1.0))
        if sibling is not None and rng.random() < 0.6:
            add("eq", REQUIRED, -spacing, (top[i], 1.0), (top[sibling], -1.0), (height[sibling], -1.0))
        elif rng.random() < 0.3:
            add("eq", REQUIRED, 0.0, (top[i], 1.0), (height[i], 0.5), (top[parent], -1.0), (height[parent], -0.5))
        else:
            add("eq", REQUIRED, -margin, (top[i], 1.0), (top[parent], -1.0))
        add("ge", rng.choice((REQUIRED, 999.0, 750.0)), -margin, *bottom_gap)

        # Sizes: the intrinsic size, or an aspect ratio, or a fixed length.
        if rng.random() < 0.75:
            intrinsic_width = float(rng.randrange(20, 200))
            add("ge", 750.0, -intrinsic_width, (width[i], 1.0))
            add("le", 250.0, -intrinsic_width, (width[i], 1.0))
        else:
            add("eq", 1.0, -float(rng.randrange(20, 200)), (width[i], 1.0))
        if rng.random() < 0.12:
            ratio = rng.choice((0.75, 1.0, 9.0 / 16.0))
            add("eq", rng.choice((REQUIRED, 999.0, 750.0)), 0.0, (height[i], 1.0), (width[i], -ratio))
        elif rng.random() < 0.75:
            intrinsic_height = float(rng.randrange(17, 60))
            add("ge", 750.0, -intrinsic_height, (height[i], 1.0))
            add("le", 250.0, -intrinsic_height, (height[i], 1.0))
        else:
            add("eq", 1.0, -float(rng.randrange(17, 60)), (height[i], 1.0))
        if rng.random() < 0.1:
            add("ge", REQUIRED, -44.0, (height[i], 1.0))
        if rng.random() < 0.05:
            add("eq", 1.0, -float(rng.randrange(40, 300)), (height[i], 1.0))

        # A deliberate conflict: a second required length that disagrees.
        if rng.random() < 0.03:
            length = float(rng.randrange(30, 120))
            add("eq", REQUIRED, -length, (width[i], 1.0))
            add("eq", REQUIRED, -(length + rng.randrange(5, 40)), (width[i], 1.0))

    # A few lengths dragged like sliders.
    for i in rng.sample(range(1, views), min(2, views - 1)):
        variable = rng.choice((width[i], height[i]))
        screen.edits.append((variable, rng.choice((750.0, 500.0))))
        screen.suggestions.append((variable, float(rng.randrange(20, 200))))
    edited = [index for index, _ in screen.edits]
    for _ in range(EDIT_STEPS):
        variable = rng.choice(edited)
        if variable == width[0]:
            value = float(rng.choice((320, 375, 414, 768, 1024)) + rng.randrange(0, 40))
        elif variable == height[0]:
            value = float(rng.choice((480, 667, 812, 1024, 1366)) + rng.randrange(0, 40))
        else:
            value = float(rng.randrange(0, 300))
        screen.steps.append((variable, value))
    return screen


def write(screen, path):
    with open(path, "w") as out:
        for name in screen.names:
            out.write(f"var {name}\n")
        for relation, priority, constant, terms in screen.constraints:
            flat = " ".join(f"{index} {coefficient!r}" for index, coefficient in terms)
            out.write(f"c {relation} {priority!r} {constant!r} {len(terms)} {flat}\n")
        for index, priority in screen.edits:
            out.write(f"edit {index} {priority!r}\n")
        for index, value in screen.suggestions:
            out.write(f"suggest {index} {value!r}\n")
        for index, value in screen.steps:
            out.write(f"step {index} {value!r}\n")


def subset(screen, indices):
    """The same variables and only the constraints given, without edits."""
    part = Screen(screen.views, screen.seed)
    part.names = screen.names
    part.constraints = [screen.constraints[i] for i in indices]
    return part


# --- kiwisolver

def kiwi_system(screen, kiwi):
    """The screen's variables and constraints as kiwisolver objects."""
    variables = [kiwi.Variable(name) for name in screen.names]
    constraints = []
    for relation, priority, constant, terms in screen.constraints:
        expression = kiwi.Expression([kiwi.Term(variables[index], coefficient) for index, coefficient in terms],
                                     constant)
        made = {"le": expression <= 0, "eq": expression == 0, "ge": expression >= 0}[relation]
        constraints.append(made | ("required" if priority >= REQUIRED else weight(priority)))
    return variables, constraints


def kiwi_refusals(screen, kiwi):
    """The constraints kiwisolver refuses, added one by one in order."""
    _, constraints = kiwi_system(screen, kiwi)
    solver = kiwi.Solver()
    refused = []
    for number, constraint in enumerate(constraints):
        try:
            solver.addConstraint(constraint)
        except kiwi.UnsatisfiableConstraint:
            refused.append(number)
    return refused


def kiwi_accepted(screen, kiwi):
    """The constraints kiwisolver holds in a fresh solver without refusing
    any: it refuses afresh some of those it accepted in order, so its
    refusals are dropped until none is left."""
    _, constraints = kiwi_system(screen, kiwi)
    accepted = [i for i in range(len(constraints)) if i not in set(kiwi_refusals(screen, kiwi))]
    while True:
        solver = kiwi.Solver()
        kept = []
        for number in accepted:
            try:
                solver.addConstraint(constraints[number])
                kept.append(number)
            except kiwi.UnsatisfiableConstraint:
                pass
        if kept == accepted:
            return accepted
        accepted = kept


def kiwi_replay(screen, kiwi, refused):
    """kiwisolver's values after the first solve and after the last edit, in a
    solver given only the constraints it accepts: after some refusals its
    tableau is no longer sound, and a later suggestion aborts the process."""
    variables, constraints = kiwi_system(screen, kiwi)
    solver = kiwi.Solver()
    skipped = set(refused)
    for number, constraint in enumerate(constraints):
        if number not in skipped:
            solver.addConstraint(constraint)
    for index, priority in screen.edits:
        solver.addEditVariable(variables[index], weight(priority))
    for index, value in screen.suggestions:
        solver.suggestValue(variables[index], value)
    solver.updateVariables()
    first = [v.value() for v in variables]
    for index, value in screen.steps:
        solver.suggestValue(variables[index], value)
    solver.updateVariables()
    final = [v.value() for v in variables]
    return first, final


# --- Checking an answer

TOLERANCE = 1e-6


def residual(constraint, values):
    """How far the values are from meeting the constraint (0 when met)."""
    relation, _, constant, terms = constraint
    value = constant + sum(coefficient * values[index] for index, coefficient in terms)
    if relation == "eq":
        return abs(value)
    if relation == "ge":
        return max(0.0, -value)
    return max(0.0, value)


def broken_required(screen, accepted, values):
    scale = max([1.0] + [abs(v) for v in values])
    return [i for i in accepted
            if screen.constraints[i][1] >= REQUIRED and residual(screen.constraints[i], values) > TOLERANCE * scale]


def weighted_error(screen, accepted, edits, values):
    """The objective both solvers minimise: Σ weight·violation over the
    preferences in force, the edit variables' suggestions included."""
    total = 0.0
    for i in accepted:
        constraint = screen.constraints[i]
        if constraint[1] < REQUIRED:
            total += weight(constraint[1]) * residual(constraint, values)
    for (index, priority), suggested in edits:
        total += weight(priority) * abs(values[index] - suggested)
    return total
