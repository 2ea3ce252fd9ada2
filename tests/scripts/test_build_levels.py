"""Tests of the level-building tool: what a description turns into, how bad descriptions are
reported, the --check mode, and that the shipped descriptions make levels that pace as intended."""

import json
import pathlib
import subprocess
import sys
import tempfile
import textwrap
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
TOOL = ROOT / "scripts" / "levels" / "build_levels.py"
SHIPPED = ROOT / "resources" / "Levels" / "src"

SAMPLE = """\
theme desert
track 300
money 10 x=-1 count=3 gap=5
gates 60 Damage:-5 Rate:10:lock=30 Damage:2:limit=-1
enemy 120 x=2,-2 tier=1 moving
ramp 150 type=Left
slider 180 variant=Spike
trap 200 delay=0.5 phases=move:0,2,0:0.5:in-out-quad:0.25;rotate:0,90,0:1:linear:0
"""


def run_tool(*args):
    return subprocess.run([sys.executable, str(TOOL), *args], capture_output=True, text=True)


class Workspace:
    def __init__(self, add_cleanup):
        self.dir = tempfile.TemporaryDirectory()
        add_cleanup(self.dir.cleanup)
        self.src = pathlib.Path(self.dir.name) / "src"
        self.out = pathlib.Path(self.dir.name) / "out"
        self.src.mkdir()

    def describe(self, text, name="Level_7"):
        (self.src / f"{name}.txt").write_text(textwrap.dedent(text))

    def build(self, *extra):
        return run_tool("--src", str(self.src), "--out", str(self.out), *extra)

    def level(self, name="Level_7"):
        return json.loads((self.out / f"{name}.json").read_text())["LevelPrefab"]


def placements(prefab, template):
    return [c for c in prefab["children"] if c.get("template") == template]


def patch(obj, component_type):
    return next(c for c in obj["components"] if c["type"] == component_type)


class SampleLevelTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.ws = Workspace(cls.addClassCleanup)
        cls.ws.describe(SAMPLE)
        result = cls.ws.build()
        assert result.returncode == 0, result.stderr
        cls.prefab = cls.ws.level()

    def test_level_is_named_after_its_file(self):
        self.assertEqual(self.prefab["name"], "Level_7")

    def test_gate_row_lists_every_other_gate_of_the_row_by_path(self):
        gates = placements(self.prefab, "Gate")
        self.assertEqual([g["position"] for g in gates], [[-3, 1, 60], [0, 1, 60], [3, 1, 60]])
        names = {g["name"] for g in gates}
        for gate in gates:
            neighbours = patch(gate, "GateBehaviour")["NeighbourGates"]
            self.assertEqual(set(neighbours),
                             {f"Level_7/{n}" for n in names if n != gate["name"]})

    def test_gate_variants_patch_their_fields(self):
        plain, locked, limited = (patch(g, "GateBehaviour")
                                  for g in placements(self.prefab, "Gate"))
        self.assertEqual((plain["_gateType"], plain["_gateValue"]), ("Damage", -5))
        self.assertNotIn("isLockedGate", plain)
        self.assertNotIn("isLimitedGate", plain)
        self.assertEqual((locked["_gateType"], locked["isLockedGate"], locked["_lockedGateValue"]),
                         ("Rate", True, 30))
        self.assertEqual((limited["isLimitedGate"], limited["LimitValue"]), (True, -1))

    def test_money_line_spacing(self):
        money = placements(self.prefab, "Money")
        self.assertEqual([m["position"] for m in money], [[-1, 1, 10], [-1, 1, 15], [-1, 1, 20]])
        self.assertEqual(len({m["name"] for m in money}), 3, "names must be unique")

    def test_one_placement_per_listed_x(self):
        enemies = placements(self.prefab, "EnemyKart")
        self.assertEqual([e["position"][0] for e in enemies], [2, -2])
        for enemy in enemies:
            self.assertEqual(patch(enemy, "EnemyBehaviour"),
                             {"type": "EnemyBehaviour", "KartLevel": 1, "canMove": True})

    def test_ramp_slider_and_trap_fields(self):
        ramp = patch(placements(self.prefab, "Ramp")[0], "Ramps")
        self.assertEqual(ramp["RampType"], "Left")
        slider = patch(placements(self.prefab, "ObstacleRL")[0], "ObstacleRL")
        self.assertEqual((slider["Wall"], slider["Spike"], slider["Saw"]), (False, True, False))
        trap = patch(placements(self.prefab, "Trap")[0], "Traps")
        self.assertEqual(trap["startDelay"], 0.5)
        self.assertEqual(trap["Phases"][0], {"mode": "move", "vector": [0, 2, 0], "time": 0.5,
                                             "easeType": "in-out-quad", "delay": 0.25})
        self.assertEqual(trap["Phases"][1]["mode"], "rotate")

    def test_finish_line_two_seconds_before_the_level_end(self):
        (finish,) = placements(self.prefab, "FinishLine")
        (end,) = placements(self.prefab, "LevelEnd")
        self.assertEqual(end["position"][2], 300)
        self.assertEqual(end["position"][2] - finish["position"][2], 28)

    def test_road_covers_the_track_and_every_ground_piece_adjusts_its_texture(self):
        roads = [c for c in self.prefab["children"] if c["name"].startswith("Road_")]
        spans = sorted((r["position"][2] - r["scale"][2] / 2, r["position"][2] + r["scale"][2] / 2)
                       for r in roads)
        self.assertLessEqual(spans[0][0], 0)
        self.assertEqual(spans[-1][1], 300)
        for (_, end), (start, _) in zip(spans, spans[1:]):
            self.assertAlmostEqual(end, start, msg="no gap between road pieces")
        ground = roads + [c for c in self.prefab["children"] if c["name"].startswith("Ground")]
        for piece in ground:
            types = [c["type"] for c in piece["components"]]
            self.assertIn("GroundTextureAdjuster", types, piece["name"])
            self.assertGreaterEqual(len(piece["children"]), 2, piece["name"])

    def test_roadside_props_stay_off_the_road(self):
        props = [c for c in self.prefab["children"]
                 if "template" not in c and not c["name"].startswith(("Road_", "Ground", "Sky"))]
        self.assertTrue(props)
        for prop in props:
            self.assertGreater(abs(prop["position"][0]), 6, prop["name"])


class BadDescriptionTest(unittest.TestCase):
    H = "theme meadow\ntrack 300\n"
    CASES = [
        ("unknown statement", H + "banan 50 x=0\n", ":3:", "unknown"),
        ("not a number", H + "money 5o x=0\n", ":3:", "not a number"),
        ("off the road", H + "cone 50 x=5\n", ":3:", "off the road"),
        ("past the finish line", H + "cone 280 x=0\n", ":3:", "finish"),
        ("one gate is no row", H + "gates 50 Damage:3\n", ":3:", "two or three"),
        ("unknown gate type", H + "gates 50 Speed:3 Rate:1\n", ":3:", "gate type"),
        ("unknown option", H + "orb 50 x=0 colour=red\n", ":3:", "does not take"),
        ("broken trap phase", H + "trap 50 phases=move:0,2:1:linear:0\n", ":3:", "three numbers"),
        ("infinite value", H + "orb 50 value=inf\n", ":3:", "finite"),
        ("a blocker in the middle", H + "obstacle 50 x=2.5,-1 solid\n", ":3:", "x -1 would hold"),
        ("a count never reached", H + "obstacle 50 x=0 health=0\n", ":3:", "for ever"),
        ("unknown theme", "theme moon\ntrack 300\n", ":1:", "theme"),
        ("no track line", "theme meadow\ncone 50 x=0\n", "Level_7.txt", "track"),
    ]

    def test_each_fault_is_reported_with_its_line_and_nothing_is_written(self):
        for label, text, where, words in self.CASES:
            with self.subTest(label):
                ws = Workspace(self.addCleanup)
                ws.describe("theme meadow\ntrack 300\ncone 50 x=0\n", "Level_1")
                ws.describe(text)
                result = ws.build()
                self.assertEqual(result.returncode, 2, result.stderr)
                self.assertIn(where, result.stderr)
                self.assertIn(words, result.stderr)
                self.assertFalse(ws.out.exists() and any(ws.out.iterdir()),
                                 "a good description must not be written beside a bad one")


class PacingWarningTest(unittest.TestCase):
    CASES = [
        ("a late first beat", "cone 60 x=0\nmoney 100 x=0\n", "first 42 units"),
        ("a long quiet stretch", "cone 20 x=0\nmoney 150 x=0\n", "quiet units after 20"),
        ("no room to shoot a row", "cone 20 x=0\ncone 75 x=1\ngates 90 Damage:3 Rate:-2\n"
         "money 140 x=0\n", "gate row at 90"),
    ]

    def test_pacing_faults_are_warned_about_and_the_level_still_builds(self):
        for label, beats, words in self.CASES:
            with self.subTest(label):
                ws = Workspace(self.addCleanup)
                ws.describe("theme snow\ntrack 200\n" + beats)
                result = ws.build()
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertIn("warning", result.stderr)
                self.assertIn(words, result.stderr)

    def test_a_money_line_before_a_row_leaves_it_clear(self):
        ws = Workspace(self.addCleanup)
        ws.describe("theme snow\ntrack 200\nmoney 20 x=0\nmoney 75 x=1\n"
                    "gates 90 Damage:3 Rate:-2\nmoney 140 x=0\n")
        result = ws.build()
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stderr, "")


class CheckModeTest(unittest.TestCase):
    def test_check_passes_when_built_and_fails_when_stale_or_missing(self):
        ws = Workspace(self.addCleanup)
        ws.describe(SAMPLE)
        self.assertEqual(ws.build("--check").returncode, 1, "nothing built yet")
        self.assertEqual(ws.build().returncode, 0)
        self.assertEqual(ws.build("--check").returncode, 0, "a fresh build is up to date")
        built = ws.out / "Level_7.json"
        built.write_text(built.read_text().replace('"_gateValue": -5', '"_gateValue": -4'))
        result = ws.build("--check")
        self.assertEqual(result.returncode, 1)
        self.assertIn("Level_7.json", result.stderr)
        ws.build()
        ws.describe(SAMPLE + "cone 250 x=1\n")
        self.assertEqual(ws.build("--check").returncode, 1, "a changed description is stale")


class ShippedLevelsTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.TemporaryDirectory()
        cls.addClassCleanup(cls.dir.cleanup)
        cls.result = run_tool("--src", str(SHIPPED), "--out", cls.dir.name)
        cls.levels = {}
        if cls.result.returncode == 0:
            for i in range(1, 6):
                path = pathlib.Path(cls.dir.name) / f"Level_{i}.json"
                cls.levels[i] = json.loads(path.read_text())["LevelPrefab"]

    def test_all_five_build_without_pacing_warnings(self):
        self.assertEqual(self.result.returncode, 0, self.result.stderr)
        self.assertEqual(sorted(self.levels), [1, 2, 3, 4, 5])
        self.assertEqual(self.result.stderr, "")

    def finish_z(self, prefab):
        return placements(prefab, "FinishLine")[0]["position"][2]

    def test_runs_take_30_to_60_seconds_and_grow_longer(self):
        seconds = [self.finish_z(self.levels[i]) / 14 for i in range(1, 6)]
        for s in seconds:
            self.assertGreaterEqual(s, 30)
            self.assertLessEqual(s, 60)
        self.assertEqual(seconds, sorted(seconds))

    def test_every_kind_of_track_object_is_used(self):
        used = {c["template"] for p in self.levels.values() for c in p["children"]
                if "template" in c}
        self.assertEqual(used, {"Gate", "OrbTarget", "GiftBox", "EnemyKart", "Obstacle",
                                "ObstacleRL", "Platform", "Trap", "Ramp", "BoostPad", "Banana",
                                "Cone", "Barricade", "Money", "FinishLine", "LevelEnd"})
        ramps = {patch(r, "Ramps")["RampType"] for p in self.levels.values()
                 for r in placements(p, "Ramp")}
        self.assertEqual(ramps, {"", "Left", "Right"})
        gates = [patch(g, "GateBehaviour") for p in self.levels.values()
                 for g in placements(p, "Gate")]
        self.assertTrue(any(g.get("isLockedGate") for g in gates))
        self.assertTrue(any(g.get("isLimitedGate") for g in gates))
        elements = {patch(o, "OrbBehaviour")["OrbType"] for p in self.levels.values()
                    for o in placements(p, "OrbTarget")}
        self.assertEqual(elements, {"Bullet", "Fire", "Ice", "Lightning"})

    def test_every_gate_row_is_a_choice_with_a_negative_gate(self):
        for i, prefab in self.levels.items():
            rows = {}
            for g in placements(prefab, "Gate"):
                rows.setdefault(g["position"][2], []).append(patch(g, "GateBehaviour"))
            for z, row in rows.items():
                values = [g["_gateValue"] for g in row]
                with self.subTest(level=i, row=z):
                    self.assertTrue(any(v < 0 for v in values))
                    self.assertTrue(any(v > 0 for v in values))

    def test_level_one_is_gentle_and_enemies_grow_stronger(self):
        first = {c["template"] for c in self.levels[1]["children"] if "template" in c}
        self.assertFalse(first & {"Barricade", "Obstacle", "ObstacleRL", "Trap", "Banana"})
        strongest = [max(patch(e, "EnemyBehaviour")["KartLevel"]
                         for e in placements(self.levels[i], "EnemyKart")) for i in range(1, 6)]
        self.assertEqual(strongest, sorted(strongest))
        self.assertLess(strongest[0], 0, "level 1's enemy is weaker than a fresh kart")

    def test_each_level_has_its_own_roadside(self):
        verges = {tuple(patch(next(c for c in p["children"] if c["name"] == "GroundLeft_01"),
                              "MeshRenderer")["color"]) for p in self.levels.values()}
        self.assertEqual(len(verges), 5)

    def test_each_level_has_its_own_sky_with_fog_short_of_the_far_clip(self):
        skies = [patch(next(c for c in p["children"] if c["name"] == "Sky"), "SceneSky")
                 for p in self.levels.values()]
        self.assertEqual(len({tuple(s["horizon"] + s["top"]) for s in skies}), 5)
        for s in skies:
            self.assertLess(s["fogStart"], s["fogEnd"])
            self.assertLessEqual(s["fogEnd"], 400, "the camera's far clip")

    def test_kerbs_and_lane_lines_are_two_coloured_bands(self):
        road = next(c for c in self.levels[1]["children"] if c["name"] == "Road_01")
        kerbs = road["children"][:2]  # the ground adjuster tiles the first two children
        lanes = [c for c in road["children"] if c["name"].startswith("LaneLine")]
        self.assertEqual([k["name"] for k in kerbs], ["KerbLeft", "KerbRight"])
        self.assertEqual(len(lanes), 2)
        for line in kerbs + lanes:
            look = patch(line, "MeshRenderer")
            self.assertEqual(look["texture"], "Stripes", line["name"])
            self.assertNotEqual(look["patternColor"][:3], look["color"], line["name"])
        road_colour = patch(road, "MeshRenderer")["color"]
        self.assertEqual(patch(lanes[0], "MeshRenderer")["patternColor"][:3], road_colour,
                         "the gaps between dashes are asphalt")


if __name__ == "__main__":
    unittest.main()
