#!/usr/bin/env python3
"""Checks that docs/ARCHITECTURE.md tells the truth: its layer table allows exactly what
scripts/check-layers.py allows, and every path of the project it names exists.

Usage: scripts/check-architecture-doc.py [project folder]   (exit status 1 on any fault)
"""

import importlib.util
import re
import sys
from pathlib import Path

BACKTICKED = re.compile(r"`([^`\s]+)`")


def enforced_layers(root):
    spec = importlib.util.spec_from_file_location("check_layers", root / "scripts" / "check-layers.py")
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module.LAYERS


def documented_layers(text):
    """The rows of the table under '## Layers and folders': folder -> the folders it may use."""
    section = text.split("## Layers and folders", 1)[1].split("\n## ", 1)[0]
    layers = {}
    for line in section.splitlines():
        cells = [cell.strip() for cell in line.strip().strip("|").split("|")]
        if len(cells) < 4 or not cells[0].startswith("`"):
            continue
        folder = cells[0].strip("`").rstrip("/")
        uses = cells[-1]
        layers[folder] = [] if uses.startswith("(") else [use.strip() for use in uses.split(",")]
    return layers


def named_paths(text, root):
    """Backticked words that begin with one of the project's top-level files or folders."""
    top = {entry.name for entry in root.iterdir() if not entry.name.startswith(".")}
    for word in BACKTICKED.findall(text):
        first = word.split("/", 1)[0]
        if first in top and ("/" in word or (root / word).is_file()):
            yield word


def main():
    root = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent)
    text = (root / "docs" / "ARCHITECTURE.md").read_text(encoding="utf-8")
    faults = []
    documented = documented_layers(text)
    for folder, uses in sorted(enforced_layers(root).items()):
        if folder not in documented:
            faults.append(f"{folder}/ is missing from the layer table")
        elif sorted(documented[folder]) != sorted(uses):
            faults.append(f"{folder}/ may use {sorted(uses)} by check-layers.py, {sorted(documented[folder])} by the page")
    for folder in sorted(set(documented) - set(enforced_layers(root))):
        faults.append(f"{folder}/ is in the page's layer table but not in check-layers.py")
    for path in sorted(set(named_paths(text, root))):
        if not list(root.glob(path.rstrip("/"))):
            faults.append(f"{path} is named but does not exist")
    for fault in faults:
        print(fault)
    if faults:
        return 1
    print("the architecture page agrees with the layers and the tree")
    return 0


if __name__ == "__main__":
    sys.exit(main())
