#!/usr/bin/env python3
"""Writes roles/worldPlayer1 to roles/worldPlayer6, the players' figures on the world map, each
from a dressed figure of the cast that looks like one of the six faces a lord may choose.

    python3 assets/spines/_wardrobe/world_player.py

A figure wears its source's pictures and rig and adds "idle0" to "idle7" and "run0" to "run7", one
pair for each compass sector the figure may face (0 west, 1 south-west, 2 south, ... 7 north-west):
the idle and run poses of its rig, mirrored for the sectors on the east side, since an unmirrored
figure faces left. On the map the figure stands about two cells tall: the rig is its source's at
SCALE times the size, so the map loads it at its own size. Run it after dress.py has written the
sources, and commit what it writes.
"""

import pathlib
import re
import shutil

from dress import num, scale_root

HERE = pathlib.Path(__file__).resolve().parent
ROLES = HERE.parent / "roles"
# worldPlayer<face>: the figure of the lord who chose imgs/face/face<face>.
SOURCES = {
    1: "sunshangxiang",  # the heroine in cinnabar with her hair in buns
    2: "xiaoqiao",  # the quick girl in sky blue
    3: "zhenji",  # the lady in violet with a jade pin
    4: "zhugeliang",  # the strategist in a white robe and a black cap
    5: "hero1",  # the young spear general in silver with a red plume
    6: "huangzhong",  # the old general in a gilded helmet
}
EAST = {3, 4, 5}
SCALE = 0.6


def animation(text, name, source):
    m = re.search(rf"^anim {name}\b.*?^end$", text, re.S | re.M)
    if not m:
        raise SystemExit(f"world_player: {source} has no animation {name}")
    return m.group(0)


def write(face, source):
    target = ROLES / f"worldPlayer{face}"
    if target.exists():
        shutil.rmtree(target)
    target.mkdir()
    for picture in (ROLES / source).glob("*.svg"):
        shutil.copy(picture, target / picture.name)
    rig = (ROLES / source / f"{source}_SkeletonData.rig").read_text(encoding="utf-8")
    rig, found = re.subn(rf"^# {source}: .*$",
                         f"# worldPlayer{face}: a lord's figure on the world map, {source}'s rig and pictures"
                         f" at {num(SCALE)} times the size.\n"
                         "# Written by assets/spines/_wardrobe/world_player.py; run it again rather than editing this file.",
                         rig, count=1, flags=re.M)
    if not found:
        raise SystemExit(f"world_player: {source}'s rig has no head line")
    idle, run = animation(rig, "loading", source), animation(rig, "run", source)
    extra = ["", "# ---- the world map's facings ----"]
    for sector in range(8):
        for base, prefix in ((idle, "idle"), (run, "run")):
            body = base.splitlines()
            head = re.sub(r"^anim \S+", f"anim {prefix}{sector}", body[0])
            lines = [head] + (["  bone root sx 0:-1"] if sector in EAST else []) + body[1:]
            extra.append("\n".join(lines))
            extra.append("")
    text = scale_root(rig.rstrip("\n") + "\n" + "\n".join(extra), SCALE)
    (target / f"worldPlayer{face}_SkeletonData.rig").write_text(text, encoding="utf-8")


def main():
    for face, source in SOURCES.items():
        write(face, source)


main()
