#!/usr/bin/env python3
"""The layers' includes against the README's tables of what each part uses.

Layers: every folder of the list of layers includes headers of exactly the
layers the list names for it (each named layer is used somewhere, no other
is), and a layer only names layers listed before it, so no layer reaches
one above it. Above the client library only its public headers are
included, so nothing there names an engine.

Inside the client library: each file belongs to the part (a folder, or a
single file) of the table of its parts that holds it most closely; it
includes from its own part and from exactly the parts its row names. Every
folder of the library holding sources has a row, and no two of its files
share a name.
Usage: check_includes.py SOURCE_DIR
"""
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1])
readme = (root / "README.md").read_text()
failures = []


def table(header, row):
    """The rows of the README's table that starts with `header`, in order."""
    rows, inside = [], False
    for line in readme.splitlines():
        if line.startswith(header):
            inside = True
            continue
        if inside:
            if line.startswith("|---"):
                continue
            match = row.match(line)
            if not match:
                break
            rows.append((match.group(1), match.group(2)))
    return rows


def sources(folder):
    return [p for p in sorted(folder.rglob("*")) if p.suffix in (".cpp", ".h")]


# The layers.
layers = [(name, set(re.findall(r"`([a-z_]+)/`", uses)))
          for name, uses in table("| Layer | Uses |", re.compile(r"^\| `([a-z_]+)/` \| (.*) \|$"))]
if not layers:
    sys.exit("README.md has no table of layers (| Layer | Uses |)")
names = [name for name, _ in layers]
include = re.compile(r'^\s*#\s*include\s+"([a-z_]+)/', re.M)
for position, (name, listed) in enumerate(layers):
    for used in listed:
        if used not in names[:position]:
            failures.append(f"{name}/: uses {used}/, which is not listed before it")
    found = {}
    for source in sources(root / name):
        for used in include.findall(source.read_text(errors="replace")):
            if used != name and used in names:
                found.setdefault(used, str(source.relative_to(root)))
    for used in sorted(set(found) - listed):
        failures.append(f"{found[used]} includes {used}/, which the README does not list")
    for used in sorted(listed - set(found)):
        failures.append(f"{name}/: the README lists {used}/, which nothing includes")

# The client library's public headers, the only ones included above it.
library = "msqlclient"
sentence = re.search(r"Above the client library only its public headers are included:(.*?)\.\s*$",
                     readme, re.M | re.S)
public = set(re.findall(r"`(msqlclient/[a-z_]+\.h)`", sentence.group(1))) if sentence else set()
if not public:
    failures.append("README.md names no public headers of the client library")
library_include = re.compile(r'^\s*#\s*include\s+"(msqlclient/[^"]+)"', re.M)
for name in names:
    if name == library:
        continue
    for source in sources(root / name):
        for header in library_include.findall(source.read_text(errors="replace")):
            if header not in public:
                failures.append(f"{source.relative_to(root)} includes {header}, "
                                "which is not a public header of the client library")

# The parts of the client library.
parts = {part.rstrip("/"): set(p.rstrip("/") for p in re.findall(r"`(msqlclient/[a-z_/.]*)`", uses))
         for part, uses in table("| Part | Includes |",
                                 re.compile(r"^\| `(msqlclient/[a-z_/.]*)` \| (.*) \|$"))}
if library not in parts:
    failures.append("README.md has no table of the client library's parts (| Part | Includes |)")


def part_of(path):
    """The row of the parts table that holds `path` most closely."""
    candidates = [p for p in parts if path == p or path.startswith(p + "/")]
    return max(candidates, key=len) if candidates else None


for part in parts:
    if not (root / part).exists():
        failures.append(f"the README's part {part} does not exist")
used_parts = {part: set() for part in parts}
seen = {}
for source in sources(root / library):
    path = str(source.relative_to(root))
    folder = str(source.parent.relative_to(root))
    if folder not in parts:
        failures.append(f"{folder}/ holds sources but is no part of the README's table")
    seen.setdefault(source.name, []).append(path)
    own = part_of(path)
    home = part_of(folder)
    for header in library_include.findall(source.read_text(errors="replace")):
        target = part_of(header)
        if target in (own, home):
            continue
        if target not in parts.get(own, set()):
            failures.append(f"{path} includes {header}, which the README's part {own} does not list")
        else:
            used_parts[own].add(target)
for part, listed in parts.items():
    for unused in sorted(listed - used_parts[part]):
        failures.append(f"{part}: the README lists {unused}, which nothing includes")
for name, paths in sorted(seen.items()):
    if len(paths) > 1:
        failures.append(f"{' and '.join(paths)} share a name")

for failure in failures:
    print(failure)
print(f"{len(layers)} layers, {len(parts)} parts of the client library, "
      f"{len(failures)} differences")
sys.exit(1 if failures else 0)
