#!/usr/bin/env python3
"""Builds the shipped level files from their compact descriptions.

Each description (resources/Levels/src/Level_<name>.txt) has one statement per line; `#` starts a
comment. The header says how the level looks and how long it is:

    theme meadow                     roadside palette and props (see THEMES)
    track 560                        length of the track before the finish road

Every other line is a beat at a distance z from the start line (the kart starts at z 0, forward
is +z); x is across the road (-4 .. 4) and may list several positions, one object each:

    money Z x=0 count=5 gap=4        a line of money pickups
    orb Z x=0 type=Fire value=3      an orb target
    gates Z Damage:-5 Rate:10:lock=30 Damage:2:limit=1
                                     a row of two or three gates side by side; a gate may be
                                     locked (lock amount) or limited (step per hit)
    gift Z x=1 health=12 value=4     a gift box with its hidden orb's value
    enemy Z x=2 tier=0 [moving]      an enemy kart, tier relative to the player's kart
    obstacle Z x=-2 health=3 [solid] an obstacle; a solid one never sinks, so it stands clear
                                     of the middle, where an unsteered kart drives
    slider Z variant=Saw             an obstacle that slides from side to side (Wall, Spike, Saw)
    ramp Z x=0 type=Left             a ramp: plain, Left or Right roll
    boost Z x=0 | banana Z x=0 | cone Z x=0 | barricade Z x=0
    platform Z length=40 type=forward speed=1 [x=0 width=8]
                                     a stretch of moving road surface
    trap Z x=0 delay=0.5 phases=move:0,2,0:0.6:in-out-quad:0.4;move:0,-2,0:0.6:in-out-quad:0.4
                                     a trap and its cycle: mode:vector:time:ease:delay per phase

The level file gets the theme's sky, the road and ground pieces, the roadside props of the theme, every beat as a
template placement with its patched fields, the finish line two seconds before the level end and
the level end itself, which builds the finish road.

    build_levels.py                 write resources/Levels/Level_<name>.json from every description
    build_levels.py --check         exit 1 when a level file differs from what its description gives
    build_levels.py --src D --out D choose other folders (tests use this)

A description with an error is reported as `file:line: message` and the tool exits 2 without
writing anything.
"""

import argparse
import json
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
DEFAULT_SRC = ROOT / "resources" / "Levels" / "src"
DEFAULT_OUT = ROOT / "resources" / "Levels"

SPEED = 14.0  # the kart's cruising speed, units per second
FINISH_LEAD = 2.0 * SPEED  # the finish line sits two seconds before the level end
ROAD_HALF_WIDTH = 5.0
X_LIMIT = 4.0  # track objects stay on the road
ROAD_BEHIND = 30.0  # road laid behind the start line
ROAD_PIECE = 80.0
FINISH_ROAD = 400.0  # the level end lays about this much finish road; ground and props go on
GROUND_WIDTH = 40.0
PROP_OFFSET = 8.0  # distance of the prop rows from the road's edge
LANE_LINES = [-5.0 / 3, 5.0 / 3]  # dashed lines between three lanes
LANE_DASH = 8.0  # one white dash and one gap of the lane lines
GATE_X = {2: [-2.25, 2.25], 3: [-3.0, 0.0, 3.0]}
# Placement height of each template: track objects stand at the kart's height, 1; the pieces that
# lie on the road sit at its surface, and the hazards whose models stand on their origin (cones,
# peels, barricades) on the road's top, 0.1.
ROAD_LEVEL = {"Ramp": 0, "BoostPad": 0, "Platform": 0.11, "FinishLine": 0, "LevelEnd": 0,
              "Cone": 0.1, "Banana": 0.1, "Barricade": 0.1}
PLATFORM_THICKNESS = 0.02  # a moving surface lies flat on the road, never a step to hit
# A kart that is never steered drives down the middle of the road, and nothing in the game ends a
# run that cannot get on: an obstacle that never sinks must stand clear of it (the obstacle and the
# kart are 3 and 1.4 units wide).
MIDDLE_CLEARANCE = 1.5 + 0.7
ROW_ROOM = 30.0  # a gate row needs this much clear road in front of it to be shot up
LONGEST_QUIET = 70.0  # units without a beat before the tool warns
FIRST_BEAT = 42.0  # something to shoot or pick up within 3 s

ORB_TYPES = ["Bullet", "Fire", "Ice", "Lightning"]
GATE_TYPES = ["Rate", "Damage"]
RAMP_TYPES = {"plain": "", "Left": "Left", "Right": "Right"}
PLATFORM_TYPES = ["backward", "forward", "left", "right"]
SLIDER_VARIANTS = ["Wall", "Spike", "Saw"]
TRAP_MODES = ["rotate", "move"]
EASES = ["linear", "in-quad", "out-quad", "in-out-quad", "in-back", "out-back"]


def part(name, primitive, position, scale, color, rotation=None, **look):
    """One coloured primitive of a prop; `look` adds renderer fields (texture, patternColor...)."""
    renderer = {"type": "MeshRenderer", "primitive": primitive, "color": color}
    renderer.update(look)
    obj = {"name": name, "position": position, "scale": scale, "components": [renderer]}
    if rotation:
        obj["rotation"] = rotation
    return obj


def tree(crown):
    return [part("Trunk", "Cylinder", [0, 1.2, 0], [0.5, 2.4, 0.5], [0.5, 0.32, 0.18]),
            part("Crown", "Sphere", [0, 3.2, 0], [2.6, 2.4, 2.6], crown),
            part("Top", "Sphere", [0.3, 4.3, 0.2], [1.5, 1.3, 1.5], crown)]


def bush(color):
    return [part("Bush", "Sphere", [0, 0.5, 0], [1.8, 1.1, 1.4], color),
            part("Bud", "Sphere", [0.6, 0.8, 0.2], [0.9, 0.8, 0.9], color)]


def cactus():
    green = [0.22, 0.62, 0.3]
    return [part("Stem", "Cylinder", [0, 1.5, 0], [0.7, 3, 0.7], green),
            part("Arm", "Cylinder", [0.6, 1.9, 0], [0.4, 1.2, 0.4], green),
            part("Flower", "Sphere", [0, 3.05, 0], [0.4, 0.3, 0.4], [1, 0.35, 0.55])]


def rock(color):
    return [part("Rock", "Sphere", [0, 0.5, 0], [2.2, 1.2, 1.6], color, [0, 30, 0]),
            part("Pebble", "Sphere", [1.2, 0.25, 0.4], [0.8, 0.5, 0.7], color)]


def lamp():
    return [part("Post", "Cylinder", [0, 2.5, 0], [0.25, 5, 0.25], [0.3, 0.3, 0.34]),
            part("Arm", "Box", [-0.6, 5, 0], [1.3, 0.15, 0.2], [0.3, 0.3, 0.34]),
            part("Light", "Sphere", [-1.2, 4.9, 0], [0.6, 0.35, 0.6], [1, 0.92, 0.5])]


def crates():
    wood = [0.82, 0.55, 0.25]
    return [part("Crate", "Box", [0, 0.6, 0], [1.2, 1.2, 1.2], wood),
            part("Crate2", "Box", [0.3, 1.7, 0.1], [0.9, 0.9, 0.9], [0.2, 0.55, 0.85],
                 [0, 20, 0])]


def buoy():
    return [part("Float", "Cylinder", [0, 0.6, 0], [1, 1.2, 1], [1, 0.4, 0.1],
                 texture="Stripes", textureTiling=[1, 2], patternColor=[1, 1, 1, 1]),
            part("Cap", "Sphere", [0, 1.3, 0], [0.7, 0.5, 0.7], [1, 0.4, 0.1])]


def pine():
    needles = [0.12, 0.45, 0.3]
    return [part("Trunk", "Cylinder", [0, 0.8, 0], [0.4, 1.6, 0.4], [0.45, 0.3, 0.18]),
            part("Low", "Box", [0, 2.2, 0], [2.2, 1.2, 2.2], needles, [0, 45, 0]),
            part("Mid", "Box", [0, 3.2, 0], [1.5, 1, 1.5], needles, [0, 20, 0]),
            part("High", "Box", [0, 4, 0], [0.9, 0.8, 0.9], [0.92, 0.96, 1])]


def snowman():
    snow = [0.95, 0.97, 1]
    return [part("Base", "Sphere", [0, 0.7, 0], [1.4, 1.4, 1.4], snow),
            part("Head", "Sphere", [0, 1.75, 0], [0.9, 0.9, 0.9], snow),
            part("Nose", "Cylinder", [0, 1.75, -0.5], [0.12, 0.4, 0.12], [1, 0.5, 0.1],
                 [90, 0, 0]),
            part("Scarf", "Cylinder", [0, 1.32, 0], [0.95, 0.18, 0.95], [0.9, 0.15, 0.2])]


def pylon(color):
    return [part("Pillar", "Box", [0, 3, 0], [0.5, 6, 0.5], [0.12, 0.1, 0.18]),
            part("Glow", "Box", [0, 6.2, 0], [1.4, 0.4, 0.4], color),
            part("Band", "Box", [0, 3, 0], [0.6, 0.2, 0.6], color)]


def tower(color):
    return [part("Block", "Box", [0, 5, 0], [3, 10, 3], [0.14, 0.1, 0.22], texture="Stripes",
                 textureTiling=[1, 6], patternColor=color),
            part("Roof", "Box", [0, 10.2, 0], [3.2, 0.4, 3.2], color)]


# A palette and a prop set per level, so the roadside tells the player where they are: the sky
# (horizon and top colours, where the fog starts and ends), the asphalt and its lines, the kerbs' two colours, the verge and its mown bands, and the props
# that stand along it every so many units.
THEMES = {
    "meadow": {"sky": ([0.82, 0.92, 1], [0.25, 0.55, 0.95], 70, 240),
               "road": [0.2, 0.21, 0.24], "verge": [0.32, 0.72, 0.28],
               "kerb": [[0.92, 0.12, 0.12], [1, 1, 1]],
               "props": [("Tree", lambda: tree([0.22, 0.62, 0.2])),
                         ("Bush", lambda: bush([0.3, 0.7, 0.25])),
                         ("Blossom", lambda: tree([1, 0.58, 0.76]))], "every": 20},
    "desert": {"sky": ([1, 0.88, 0.7], [0.35, 0.6, 0.92], 60, 220),
               "road": [0.25, 0.23, 0.22], "verge": [0.92, 0.74, 0.42],
               "kerb": [[0.95, 0.35, 0.08], [1, 1, 1]],
               "props": [("Cactus", cactus), ("Rock", lambda: rock([0.78, 0.45, 0.28]))],
               "every": 24},
    "harbour": {"sky": ([0.78, 0.86, 0.92], [0.35, 0.5, 0.75], 50, 200),
                "road": [0.19, 0.2, 0.24], "verge": [0.58, 0.6, 0.64],
                "kerb": [[1, 0.78, 0.05], [0.12, 0.12, 0.14]],
                "props": [("Lamp", lamp), ("Crates", crates), ("Buoy", buoy)], "every": 18},
    "snow": {"sky": ([0.92, 0.95, 1], [0.55, 0.7, 0.92], 45, 190),
             "road": [0.21, 0.23, 0.29], "verge": [0.9, 0.94, 1],
             "kerb": [[0.12, 0.42, 0.95], [1, 1, 1]],
             "props": [("Pine", pine), ("Snowman", snowman)], "every": 20},
    "neon": {"sky": ([0.55, 0.2, 0.55], [0.05, 0.03, 0.15], 50, 210),
             "road": [0.1, 0.09, 0.15], "verge": [0.2, 0.1, 0.3],
             "kerb": [[1, 0.2, 0.75], [0.2, 0.95, 1]],
             "props": [("PylonPink", lambda: pylon([1, 0.25, 0.8])),
                       ("Tower", lambda: tower([0.2, 0.95, 1])),
                       ("PylonCyan", lambda: pylon([0.2, 0.95, 1]))], "every": 18},
}


class DescriptionError(Exception):
    pass


def number(text, what):
    try:
        value = float(text)
    except ValueError:
        raise DescriptionError(f"{what}: '{text}' is not a number") from None
    if value != value or value in (float("inf"), float("-inf")):
        raise DescriptionError(f"{what}: '{text}' is not a finite number")
    return int(value) if value.is_integer() else value


def whole(text, what):
    value = number(text, what)
    if not isinstance(value, int):
        raise DescriptionError(f"{what}: '{text}' is not a whole number")
    return value


def choice(text, allowed, what):
    if text not in allowed:
        raise DescriptionError(f"{what}: '{text}' is not one of {', '.join(allowed)}")
    return text


def vector(text, what):
    parts = text.split(",")
    if len(parts) != 3:
        raise DescriptionError(f"{what}: '{text}' is not three numbers")
    return [number(p, what) for p in parts]


class Beat:
    """One statement of a description, with its options checked against what its kind takes."""

    def __init__(self, kind, z, options, flags, args):
        self.kind, self.z, self.options, self.flags, self.args = kind, z, options, flags, args

    def get(self, key, default=None):
        return self.options.get(key, default)

    def xs(self):
        text = self.get("x", "0")
        values = [number(v, "x") for v in text.split(",")]
        for x in values:
            if abs(x) > X_LIMIT:
                raise DescriptionError(f"x {x} is off the road (-{X_LIMIT:g} .. {X_LIMIT:g})")
        return values


# For each beat kind: the options it accepts, the flags it accepts, whether it takes bare args.
KINDS = {
    "money": ({"x", "count", "gap"}, set(), False),
    "orb": ({"x", "type", "value"}, set(), False),
    "gates": (set(), set(), True),
    "gift": ({"x", "health", "value"}, set(), False),
    "enemy": ({"x", "tier"}, {"moving"}, False),
    "obstacle": ({"x", "health"}, {"solid"}, False),
    "slider": ({"variant"}, set(), False),
    "ramp": ({"x", "type"}, set(), False),
    "boost": ({"x"}, set(), False),
    "banana": ({"x"}, set(), False),
    "cone": ({"x"}, set(), False),
    "barricade": ({"x"}, set(), False),
    "platform": ({"x", "length", "type", "speed", "width"}, set(), False),
    "trap": ({"x", "delay", "phases"}, set(), False),
}


def parse_beat(words):
    kind = words[0]
    if kind not in KINDS:
        raise DescriptionError(f"unknown statement '{kind}'")
    if len(words) < 2:
        raise DescriptionError(f"'{kind}' needs a distance")
    z = number(words[1], "distance")
    allowed, allowed_flags, takes_args = KINDS[kind]
    options, flags, args = {}, set(), []
    for word in words[2:]:
        key, eq, value = word.partition("=")
        if eq and key in allowed:
            if key in options:
                raise DescriptionError(f"'{key}' given twice")
            options[key] = value
        elif not eq and word in allowed_flags:
            flags.add(word)
        elif takes_args and ":" in word:
            args.append(word)
        else:
            raise DescriptionError(f"'{kind}' does not take '{word}'")
    return Beat(kind, z, options, flags, args)


class Level:
    def __init__(self, name):
        self.name = name
        self.root = f"Level_{name}"
        self.children = []
        self.counts = {}

    def unique(self, kind):
        self.counts[kind] = self.counts.get(kind, 0) + 1
        return f"{kind}_{self.counts[kind]:02d}"

    def place(self, template, x, z, components=None, name=None, scale=None):
        position = [x, ROAD_LEVEL.get(template, 1), z]
        obj = {"template": template, "name": name or self.unique(template), "position": position}
        if scale:
            obj["scale"] = scale
        if components:
            obj["components"] = components
        self.children.append(obj)
        return obj["name"]


def gate_components(token, neighbours):
    fields = token.split(":")
    if len(fields) not in (2, 3):
        raise DescriptionError(f"gate '{token}' is not Type:Value or Type:Value:lock=N|limit=N")
    gate = {"type": "GateBehaviour",
            "_gateType": choice(fields[0], GATE_TYPES, "gate type"),
            "_gateValue": number(fields[1], "gate value")}
    if len(fields) == 3:
        key, _, value = fields[2].partition("=")
        if key == "lock":
            gate["isLockedGate"] = True
            gate["_lockedGateValue"] = number(value, "lock")
        elif key == "limit":
            gate["isLimitedGate"] = True
            gate["LimitValue"] = number(value, "limit")
        else:
            raise DescriptionError(f"gate '{token}': '{fields[2]}' is not lock=N or limit=N")
    gate["NeighbourGates"] = neighbours
    return [gate]


def place_gates(level, beat):
    if len(beat.args) not in GATE_X:
        raise DescriptionError("a gate row has two or three gates")
    names = [level.unique("Gate") for _ in beat.args]
    for i, (token, x) in enumerate(zip(beat.args, GATE_X[len(beat.args)])):
        neighbours = [f"{level.root}/{n}" for j, n in enumerate(names) if j != i]
        level.place("Gate", x, beat.z, gate_components(token, neighbours), names[i])


def trap_phases(text):
    phases = []
    for entry in text.split(";"):
        fields = entry.split(":")
        if len(fields) != 5:
            raise DescriptionError(f"trap phase '{entry}' is not mode:x,y,z:time:ease:delay")
        phases.append({"mode": choice(fields[0], TRAP_MODES, "phase mode"),
                       "vector": vector(fields[1], "phase vector"),
                       "time": number(fields[2], "phase time"),
                       "easeType": choice(fields[3], EASES, "phase ease"),
                       "delay": number(fields[4], "phase delay")})
    return phases


def place_beat(level, beat):
    kind, z = beat.kind, beat.z
    if kind == "gates":
        place_gates(level, beat)
    elif kind == "money":
        count = whole(beat.get("count", "5"), "count")
        gap = number(beat.get("gap", "4"), "gap")
        if count < 1 or gap <= 0:
            raise DescriptionError("a money line needs count >= 1 and gap > 0")
        for x in beat.xs():
            for i in range(count):
                level.place("Money", x, z + i * gap)
    elif kind == "orb":
        orb = {"type": "OrbBehaviour",
               "OrbType": choice(beat.get("type", "Bullet"), ORB_TYPES, "orb type"),
               "OrbValue": number(beat.get("value", "1"), "orb value")}
        for x in beat.xs():
            level.place("OrbTarget", x, z, [orb])
    elif kind == "gift":
        box = {"type": "GiftBox", "BoxHealth": number(beat.get("health", "10"), "health"),
               "OrbValue": whole(beat.get("value", "3"), "value")}
        for x in beat.xs():
            level.place("GiftBox", x, z, [box])
    elif kind == "enemy":
        enemy = {"type": "EnemyBehaviour", "KartLevel": whole(beat.get("tier", "0"), "tier"),
                 "canMove": "moving" in beat.flags}
        for x in beat.xs():
            level.place("EnemyKart", x, z, [enemy])
    elif kind == "obstacle":
        obstacle = {"type": "Obstacles", "ObstacleHealth": whole(beat.get("health", "3"), "health"),
                    "DestroyOnHit": "solid" not in beat.flags}
        # A count of 0 or less is never reached: such an obstacle never sinks either.
        never_sinks = not obstacle["DestroyOnHit"] or obstacle["ObstacleHealth"] <= 0
        for x in beat.xs():
            if never_sinks and abs(x) < MIDDLE_CLEARANCE:
                raise DescriptionError(f"an obstacle that never sinks at x {x:g} would hold a kart "
                                       f"that is not steered for ever; keep it {MIDDLE_CLEARANCE:g} "
                                       f"or more from the middle")
            level.place("Obstacle", x, z, [obstacle])
    elif kind == "slider":
        variant = choice(beat.get("variant", "Saw"), SLIDER_VARIANTS, "variant")
        flags = {v: v == variant for v in SLIDER_VARIANTS}
        level.place("ObstacleRL", 0, z, [dict({"type": "ObstacleRL"}, **flags)])
    elif kind == "ramp":
        ramp = {"type": "Ramps",
                "RampType": RAMP_TYPES[choice(beat.get("type", "plain"), list(RAMP_TYPES), "type")]}
        for x in beat.xs():
            level.place("Ramp", x, z, [ramp])
    elif kind in ("boost", "banana", "cone", "barricade"):
        template = {"boost": "BoostPad", "banana": "Banana", "cone": "Cone",
                    "barricade": "Barricade"}[kind]
        for x in beat.xs():
            level.place(template, x, z)
    elif kind == "platform":
        length = number(beat.get("length", "30"), "length")
        width = number(beat.get("width", "8"), "width")
        if length <= 0 or width <= 0 or width > 2 * ROAD_HALF_WIDTH:
            raise DescriptionError("a platform needs length > 0 and 0 < width <= the road")
        platform = {"type": "Platforms",
                    "PlatformType": choice(beat.get("type", "backward"), PLATFORM_TYPES, "type"),
                    "speedFactor": number(beat.get("speed", "1"), "speed")}
        for x in beat.xs():
            level.place("Platform", x, z + length / 2, [platform],
                        scale=[width, PLATFORM_THICKNESS, length])
    elif kind == "trap":
        trap = {"type": "Traps", "startDelay": number(beat.get("delay", "0"), "delay"),
                "Phases": trap_phases(beat.get("phases", ""))}
        for x in beat.xs():
            level.place("Trap", x, z, [trap])


def pieces(start, end):
    """(index, centre z, length) of the pieces that cover [start, end]."""
    index = 0
    while start < end:
        piece = min(ROAD_PIECE, end - start)
        index += 1
        yield index, start + piece / 2, piece
        start += piece


def ground_pieces(level, theme, length):
    """Road and verge pieces; each carries GroundTextureAdjuster, which tiles its texture and
    its first two children's by its length: the kerbs' bands of the road, the shoulder and the
    outer edge of a verge. The road stops where the level end lays its own finish road; the
    verges go on beside it."""
    adjuster = {"type": "GroundTextureAdjuster"}
    white = [1, 1, 1]
    kerb, kerb_band = theme["kerb"]
    for index, zc, piece in pieces(-ROAD_BEHIND, length):
        road = part(f"Road_{index:02d}", "Box", [0, 0, zc], [2 * ROAD_HALF_WIDTH, 0.2, piece],
                    theme["road"])
        road["components"].append(dict(adjuster))
        dashes = [1, piece / LANE_DASH]
        road["children"] = [
            part("KerbLeft", "Box", [-0.52, 0.2, 0], [0.04, 1.2, 1], kerb, texture="Stripes",
                 patternColor=kerb_band + [1]),
            part("KerbRight", "Box", [0.52, 0.2, 0], [0.04, 1.2, 1], kerb, texture="Stripes",
                 patternColor=kerb_band + [1]),
            part("EdgeLineLeft", "Box", [-0.47, 0.55, 0], [0.015, 0.1, 1], white),
            part("EdgeLineRight", "Box", [0.47, 0.55, 0], [0.015, 0.1, 1], white)]
        for lane, x in enumerate(LANE_LINES, 1):
            road["children"].append(
                part(f"LaneLine{lane}", "Box", [x / (2 * ROAD_HALF_WIDTH), 0.55, 0],
                     [0.015, 0.1, 1], white, texture="Stripes", textureTiling=dashes,
                     patternColor=theme["road"] + [1]))
        level.children.append(road)
    shade = [c * 0.85 for c in theme["verge"]]
    mown = [c * 0.9 for c in theme["verge"]] + [1]
    for index, zc, piece in pieces(-ROAD_BEHIND, length + FINISH_ROAD):
        for side, sign in (("Left", -1), ("Right", 1)):
            x = sign * (ROAD_HALF_WIDTH + GROUND_WIDTH / 2)
            verge = part(f"Ground{side}_{index:02d}", "Box", [x, -0.2, zc],
                         [GROUND_WIDTH, 0.2, piece], theme["verge"], texture="Stripes",
                         patternColor=mown)
            verge["components"].append(dict(adjuster))
            verge["children"] = [
                part("Shoulder", "Box", [-sign * 0.45, 0.3, 0], [0.1, 0.6, 1], shade),
                part("Edge", "Box", [sign * 0.48, 1.5, 0], [0.04, 4, 1], shade)]
            level.children.append(verge)


def sky(level, theme):
    horizon, top, fog_start, fog_end = theme["sky"]
    level.children.append({"name": "Sky", "components": [
        {"type": "SceneSky", "horizon": horizon + [1], "top": top + [1], "fogStart": fog_start,
         "fogEnd": fog_end}]})


def props(level, theme, length):
    makers = theme["props"]
    z = 0.0
    i = 0
    while z < length + FINISH_ROAD:
        for sign in (-1, 1):
            name, make = makers[(i + (sign > 0)) % len(makers)]
            x = sign * (ROAD_HALF_WIDTH + PROP_OFFSET + (i % 3) * 2.5)
            level.children.append({"name": f"{name}_{i:03d}{'L' if sign < 0 else 'R'}",
                                   "position": [x, 0, z], "children": make()})
        i += 1
        z += theme["every"]


def read_description(path):
    theme = length = None
    beats = []
    for number_, raw in enumerate(path.read_text().splitlines(), 1):
        words = raw.split("#", 1)[0].split()
        if not words:
            continue
        try:
            if words[0] == "theme":
                if len(words) != 2 or theme is not None:
                    raise DescriptionError("one 'theme NAME' line")
                theme = choice(words[1], list(THEMES), "theme")
            elif words[0] == "track":
                if len(words) != 2 or length is not None:
                    raise DescriptionError("one 'track LENGTH' line")
                length = number(words[1], "track length")
                if length <= FINISH_LEAD:
                    raise DescriptionError(f"the track must be longer than {FINISH_LEAD:g}")
            else:
                beat = parse_beat(words)
                beat.line = number_
                beats.append(beat)
        except DescriptionError as e:
            raise DescriptionError(f"{path.name}:{number_}: {e}") from None
    if theme is None or length is None:
        raise DescriptionError(f"{path.name}: needs a 'theme' and a 'track' line")
    return theme, length, beats


def build(path):
    """The level file's text and any pacing warnings for one description."""
    theme_name, length, beats = read_description(path)
    name = path.stem.removeprefix("Level_")
    level = Level(name)
    theme = THEMES[theme_name]
    sky(level, theme)
    ground_pieces(level, theme, length)
    props(level, theme, length)
    finish_z = length - FINISH_LEAD
    for beat in sorted(beats, key=lambda b: b.z):
        try:
            if not 0 <= beat.z < finish_z:
                raise DescriptionError(f"distance {beat.z} is not between the start and the "
                                       f"finish line at {finish_z:g}")
            place_beat(level, beat)
        except DescriptionError as e:
            raise DescriptionError(f"{path.name}:{beat.line}: {e}") from None
    level.place("FinishLine", 0, finish_z, name="FinishLine")
    level.place("LevelEnd", 0, length, name="LevelEnd")
    return render(level), pacing_warnings(path.name, beats, finish_z)


def pacing_warnings(name, beats, finish_z):
    warnings = []
    marks = sorted({b.z for b in beats})
    if not marks or marks[0] > FIRST_BEAT:
        warnings.append(f"{name}: nothing to shoot or pick up in the first {FIRST_BEAT:g} units")
    for a, b in zip(marks, marks[1:] + [finish_z]):
        if b - a > LONGEST_QUIET:
            warnings.append(f"{name}: {b - a:g} quiet units after {a:g}")
    # Money lines do not stop bullets; anything else just before a row takes the shots.
    blockers = [b for b in beats if b.kind != "money"]
    for row in (b for b in beats if b.kind == "gates"):
        if any(row.z - ROW_ROOM < b.z < row.z for b in blockers):
            warnings.append(f"{name}: the gate row at {row.z:g} has less than {ROW_ROOM:g} "
                            f"clear units in front of it to be shot up")
    return warnings


def tidy(value):
    """Whole numbers without a decimal point and the rest to four places, so the files read well
    and do not change with float noise."""
    if isinstance(value, float):
        value = round(value, 4)
        return int(value) if value.is_integer() else value
    if isinstance(value, list):
        return [tidy(v) for v in value]
    if isinstance(value, dict):
        return {k: tidy(v) for k, v in value.items()}
    return value


def render(level):
    """One object per line, so a change to a beat is a change to a line."""
    lines = [json.dumps(tidy(child), separators=(", ", ": ")) for child in level.children]
    body = ",\n      ".join(lines)
    return ('{\n  "LevelPrefab": {\n    "name": ' + json.dumps(level.root) +
            ',\n    "children": [\n      ' + body + "\n    ]\n  }\n}\n")


def main(argv=None):
    parser = argparse.ArgumentParser(description="Build the level files from their descriptions.")
    parser.add_argument("--src", type=pathlib.Path, default=DEFAULT_SRC)
    parser.add_argument("--out", type=pathlib.Path, default=DEFAULT_OUT)
    parser.add_argument("--check", action="store_true",
                        help="exit 1 when a level file differs from its description")
    args = parser.parse_args(argv)
    sources = sorted(args.src.glob("Level_*.txt"))
    if not sources:
        print(f"build_levels: no Level_*.txt in {args.src}", file=sys.stderr)
        return 2
    built = {}
    try:
        for path in sources:
            text, warnings = build(path)
            built[args.out / (path.stem + ".json")] = text
            for warning in warnings:
                print(f"build_levels: warning: {warning}", file=sys.stderr)
    except DescriptionError as e:
        print(f"build_levels: {e}", file=sys.stderr)
        return 2
    if args.check:
        stale = [p for p, text in built.items() if not p.exists() or p.read_text() != text]
        for p in stale:
            print(f"build_levels: {p} differs from its description; run build_levels.py",
                  file=sys.stderr)
        return 1 if stale else 0
    args.out.mkdir(parents=True, exist_ok=True)
    for p, text in built.items():
        p.write_text(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
