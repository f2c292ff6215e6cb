#!/usr/bin/env python3
"""Writes roles/worldPlayer1, the player's figure on the world map, from the dressed hero1.

    python3 assets/spines/_wardrobe/world_player.py

The figure wears hero1's pictures and rig and adds "idle0" to "idle7" and "run0" to "run7", one
pair for each compass sector the figure may face (0 west, 1 south-west, 2 south, ... 7 north-west):
the idle and run poses of the shared rig, mirrored for the sectors on the east side, since an
unmirrored figure faces left. On the map the figure stands about two cells tall: the rig is hero1's
at SCALE times the size, so the map loads it at its own size. Run it after dress.py has written
hero1, and commit what it writes.
"""

import pathlib
import re
import shutil

from dress import num, scale_root

HERE = pathlib.Path(__file__).resolve().parent
ROLES = HERE.parent / "roles"
SOURCE = ROLES / "hero1"
TARGET = ROLES / "worldPlayer1"
EAST = {3, 4, 5}
SCALE = 0.6


def animation(text, name):
    m = re.search(rf"^anim {name}\b.*?^end$", text, re.S | re.M)
    if not m:
        raise SystemExit(f"world_player: hero1 has no animation {name}")
    return m.group(0)


def main():
    if TARGET.exists():
        shutil.rmtree(TARGET)
    TARGET.mkdir()
    for picture in SOURCE.glob("*.svg"):
        shutil.copy(picture, TARGET / picture.name)
    rig = (SOURCE / "hero1_SkeletonData.rig").read_text(encoding="utf-8")
    rig = rig.replace("# hero1: on the shared humanoid rig.",
                      f"# worldPlayer1: the player's figure on the world map, hero1's rig and pictures"
                      f" at {num(SCALE)} times the size.\n"
                      "# Written by assets/spines/_wardrobe/world_player.py; run it again rather than editing this file.", 1)
    idle, run = animation(rig, "loading"), animation(rig, "run")
    extra = ["", "# ---- the world map's facings ----"]
    for sector in range(8):
        for base, prefix in ((idle, "idle"), (run, "run")):
            body = base.splitlines()
            head = re.sub(r"^anim \S+", f"anim {prefix}{sector}", body[0])
            lines = [head] + (["  bone root sx 0:-1"] if sector in EAST else []) + body[1:]
            extra.append("\n".join(lines))
            extra.append("")
    text = scale_root(rig.rstrip("\n") + "\n" + "\n".join(extra), SCALE)
    (TARGET / "worldPlayer1_SkeletonData.rig").write_text(text, encoding="utf-8")


main()
