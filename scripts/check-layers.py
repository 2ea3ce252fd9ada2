#!/usr/bin/env python3
"""Fails when a source under src/ includes a header its folder may not include.

The folders, what each may include, and the allowed exceptions with their reasons are read from
the layer picture in docs/architecture.md (between the "layers" markers), so the page and the
check cannot disagree. A file may always include headers of its own folder.

Usage: scripts/check-layers.py [repository root]
"""

import fnmatch
import pathlib
import re
import sys

BEGIN = "<!-- layers -->"
END = "<!-- /layers -->"
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
RULE = re.compile(r"^\s{2}(\S+)\s+may include\s+(.*)$")
GROUP = re.compile(r"^\s{2}(\S+)\s+means\s+(.*)$")
EXCEPTION = re.compile(r"^\s{2}(\S+)\s+->\s+(.*)$")
EVERYTHING = "everything"
NOTHING = "nothing"


class LayerPicture:
    def __init__(self):
        self.allowed = {}  # folder -> set of folders it may include (or {EVERYTHING})
        self.exceptions = []  # (source patterns, header patterns, reason)


def read_picture(doc):
    """Parses the marked block of the architecture page into rules, groups and exceptions."""
    text = doc.read_text()
    if BEGIN not in text or END not in text:
        raise ValueError(f"{doc}: no {BEGIN} ... {END} block")
    lines = text.split(BEGIN, 1)[1].split(END, 1)[0].splitlines()
    picture = LayerPicture()
    groups = {}
    entries = []  # [kind, name, words]; a line indented further continues the entry above it
    for line in lines:
        if line.startswith("      ") and line.strip() and entries:
            entries[-1][2].append(line.strip())
        elif m := GROUP.match(line):
            entries.append(["group", m.group(1), [m.group(2)]])
        elif m := RULE.match(line):
            entries.append(["rule", m.group(1), [m.group(2)]])
        elif m := EXCEPTION.match(line):
            entries.append(["exception", m.group(1), [m.group(2)]])
    for kind, name, words in entries:
        if kind == "exception":
            headers, reason = words[0].replace(",", " ").split(), " ".join(words[1:])
            if not reason:
                raise ValueError(f"{doc}: the exception {name} -> {words[0]} gives no reason")
            picture.exceptions.append((name.split(","), headers, reason))
            continue
        folders = re.sub(r"\([^)]*\)", "", " ".join(words)).split()
        if kind == "group":
            groups[name] = folders
        else:
            picture.allowed[name] = expand(folders, groups)
    return picture


def expand(words, groups):
    folders = set()
    for word in words:
        if word == NOTHING:
            continue
        folders.update(groups.get(word, [word]))
    return folders


def folder_of(path, picture):
    """The listed folder holding path (relative to src/), or None when it is not listed."""
    parent = str(pathlib.PurePosixPath(path).parent)
    return parent if parent in picture.allowed else None


def excepted(source, header, picture):
    return any(
        any(fnmatch.fnmatch(source, s) for s in sources)
        and any(fnmatch.fnmatch(header, h) for h in headers)
        for sources, headers, _ in picture.exceptions
    )


def violations(root, picture):
    src = root / "src"
    found = []
    for file in sorted(src.rglob("*")):
        if file.suffix not in (".h", ".cpp"):
            continue
        source = file.relative_to(src).as_posix()
        own = folder_of(source, picture)
        if own is None:
            found.append(f"src/{source}: its folder is not in the layer picture")
            continue
        allowed = picture.allowed[own]
        for number, line in enumerate(file.read_text().splitlines(), 1):
            m = INCLUDE.match(line)
            if not m or not (src / m.group(1)).is_file():
                continue  # a library's header or a file beside it
            header = m.group(1)
            target = folder_of(header, picture)
            if target == own or EVERYTHING in allowed or target in allowed:
                continue
            if excepted(source, header, picture):
                continue
            found.append(f"src/{source}:{number}: {own} may not include {header} ({target})")
    return found


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    doc = root / "docs" / "architecture.md"
    try:
        picture = read_picture(doc)
    except ValueError as error:
        print(error, file=sys.stderr)
        return 2
    found = violations(root, picture)
    for line in found:
        print(line, file=sys.stderr)
    if found:
        print(f"{len(found)} break(s) of the layers of docs/architecture.md", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
