"""Tests of the layer check: which includes the picture on the architecture page allows, how it
reports the ones it does not, and that a picture it cannot trust stops it."""

import pathlib
import subprocess
import sys
import tempfile
import textwrap
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
TOOL = ROOT / "scripts" / "check-layers.py"

PICTURE = """\
# Architecture

<!-- layers -->
```
  low                  may include nothing        (the bottom)
  parts                means low
  mid                  may include parts
  mid/backend          may include mid
  top                  may include mid low
                                   mid/backend
  app                  may include everything

Allowed exceptions, each with its reason:
  mid/Special.cpp -> top/Hub.h
      The special part asks the hub.
```
<!-- /layers -->
"""


class Repository:
    """A throwaway repository with a layer picture and sources under src/."""

    def __init__(self, add_cleanup, picture=PICTURE):
        self.dir = tempfile.TemporaryDirectory()
        add_cleanup(self.dir.cleanup)
        self.root = pathlib.Path(self.dir.name)
        (self.root / "docs").mkdir()
        (self.root / "docs" / "architecture.md").write_text(picture)
        for header in ("low/Base.h", "mid/Part.h", "mid/backend/Driver.h", "top/Hub.h"):
            self.write(header, "#pragma once\n")

    def write(self, path, text):
        file = self.root / "src" / path
        file.parent.mkdir(parents=True, exist_ok=True)
        file.write_text(textwrap.dedent(text))

    def check(self):
        return subprocess.run([sys.executable, str(TOOL), str(self.root)], capture_output=True,
                              text=True)


class CheckLayersTest(unittest.TestCase):
    def test_allowed_includes_pass(self):
        cases = {
            "own folder": ("mid/Other.cpp", '#include "mid/Part.h"\n'),
            "listed below": ("top/Low.cpp", '#include "low/Base.h"\n'),
            "through a group": ("mid/Grouped.cpp", '#include "low/Base.h"\n'),
            "on a continued line": ("top/Uses.cpp", '#include "mid/backend/Driver.h"\n'),
            "everything": ("app/Main.cpp", '#include "top/Hub.h"\n#include "low/Base.h"\n'),
            "a library header": ("low/Lib.cpp", "#include <vector>\n#include \"glm/glm.hpp\"\n"),
            "a listed exception": ("mid/Special.cpp", '#include "top/Hub.h"\n'),
        }
        for name, (path, text) in cases.items():
            with self.subTest(name):
                repo = Repository(self.addCleanup)
                repo.write(path, text)
                result = repo.check()
                self.assertEqual(result.returncode, 0, result.stderr)

    def test_an_upward_include_fails_naming_the_file_and_line(self):
        cases = {
            "up one layer": ("low/Up.cpp", "mid/Part.h", "low may not include mid/Part.h"),
            "a sibling's backend": ("mid/Reach.cpp", "mid/backend/Driver.h",
                                    "mid may not include mid/backend/Driver.h"),
            "past a group": ("mid/Top.cpp", "top/Hub.h", "mid may not include top/Hub.h"),
            "an exception's header from another file": (
                "mid/Ordinary.cpp", "top/Hub.h", "mid may not include top/Hub.h"),
        }
        for name, (path, header, message) in cases.items():
            with self.subTest(name):
                repo = Repository(self.addCleanup)
                repo.write(path, f'#include <string>\n#include "{header}"\n')
                result = repo.check()
                self.assertEqual(result.returncode, 1)
                self.assertIn(f"src/{path}:2: {message}", result.stderr)

    def test_a_folder_missing_from_the_picture_fails(self):
        repo = Repository(self.addCleanup)
        repo.write("mid/web/Input.h", '#include "mid/Part.h"\n')
        result = repo.check()
        self.assertEqual(result.returncode, 1)
        self.assertIn("src/mid/web/Input.h: its folder is not in the layer picture", result.stderr)

    def test_a_picture_it_cannot_trust_stops_it(self):
        cases = {
            "no markers": PICTURE.replace("<!-- layers -->", ""),
            "an exception without a reason": PICTURE.replace(
                "      The special part asks the hub.\n", ""),
        }
        for name, picture in cases.items():
            with self.subTest(name):
                repo = Repository(self.addCleanup, picture)
                result = repo.check()
                self.assertEqual(result.returncode, 2)
                self.assertIn("architecture.md", result.stderr)

    def test_the_repository_keeps_its_layers(self):
        result = subprocess.run([sys.executable, str(TOOL), str(ROOT)], capture_output=True,
                                text=True)
        self.assertEqual(result.returncode, 0, result.stderr)


if __name__ == "__main__":
    unittest.main()
