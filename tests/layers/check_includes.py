#!/usr/bin/env python3
"""The layers' includes against the README's list of what each layer uses.

Every folder of the list includes headers of exactly the layers the list
names for it (each named layer is used somewhere, no other is), and a layer
only names layers listed before it, so no layer reaches one above it.
Usage: check_includes.py SOURCE_DIR
"""
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1])
readme = (root / "README.md").read_text()
row = re.compile(r"^\| `([a-z_]+)/` \| (.*) \|$")
layers = []  # (name, set of used layers), in the README's order
in_table = False
for line in readme.splitlines():
    if line.startswith("| Layer | Uses |"):
        in_table = True
        continue
    if in_table:
        if line.startswith("|---"):
            continue
        match = row.match(line)
        if not match:
            break
        layers.append((match.group(1), set(re.findall(r"`([a-z_]+)/`", match.group(2)))))

if not layers:
    sys.exit("README.md has no table of layers (| Layer | Uses |)")
names = [name for name, _ in layers]
include = re.compile(r'^\s*#\s*include\s+"([a-z_]+)/', re.M)
failures = []
for position, (name, listed) in enumerate(layers):
    for used in listed:
        if used not in names[:position]:
            failures.append(f"{name}/: uses {used}/, which is not listed before it")
    found = {}
    for source in sorted((root / name).rglob("*")):
        if source.suffix not in (".cpp", ".h"):
            continue
        for used in include.findall(source.read_text(errors="replace")):
            if used != name and used in names:
                found.setdefault(used, str(source.relative_to(root)))
    for used in sorted(set(found) - listed):
        failures.append(f"{found[used]} includes {used}/, which the README does not list")
    for used in sorted(listed - set(found)):
        failures.append(f"{name}/: the README lists {used}/, which nothing includes")

for failure in failures:
    print(failure)
print(f"{len(layers)} layers, {len(failures)} differences")
sys.exit(1 if failures else 0)
