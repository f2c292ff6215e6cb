#!/usr/bin/env python3
"""Draws the world map and writes it as WorldMapData.h beside this file.

    python3 scripts/records/worldmap/make_world_map.py

The map is 100 x 100 cells, row 0 at the northern edge (cell y = 49) and column 0 at the western
edge (cell x = -50). The terrain letters:

    +  paving of the central town      =  road or bridge
    .  grass (east and south)          ,  dry earth (west)
    :  meadow (north)                  ~  water (blocked)
    T  woods (blocked)                 ^  hills (blocked)

The client draws its ground and its marker layer from this text and the world server places
monsters, bosses, events and players on its free cells, so the two always agree. Run it after a
change and commit what it writes; the build does not run it.
"""

import math
import pathlib
import random

N = 100
HERE = pathlib.Path(__file__).resolve().parent
rnd = random.Random(20261229)
grid = [["." for _ in range(N)] for _ in range(N)]


def cell(x, y):
    """Row and column of a map cell (x east, y north)."""
    return 49 - y, x + 50


def put(x, y, ch):
    if -50 <= x <= 49 and -50 <= y <= 49:
        r, c = cell(x, y)
        grid[r][c] = ch


def get(x, y):
    r, c = cell(x, y)
    return grid[r][c]


def sector(x, y):
    a = math.degrees(math.atan2(y, x)) + 180
    bounds = [22, 67, 112, 157, 202, 247, 292, 337]
    if a >= 337 or a < 22:
        return 0
    for i in range(7):
        if bounds[i] <= a < bounds[i + 1]:
            return i + 1
    return 0


# Ground by region: the west is dry earth, the north meadow, the rest grass.
for y in range(-50, 50):
    for x in range(-50, 50):
        s = sector(x, y)
        put(x, y, "," if s in (0, 1) else ":" if s in (5, 6, 7) else ".")


def blob(cx, cy, rx, ry, ch, rough=0.35):
    for y in range(cy - ry - 2, cy + ry + 3):
        for x in range(cx - rx - 2, cx + rx + 3):
            d = ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2
            if d <= 1 + rnd.uniform(-rough, rough) * (1 - min(d, 1) * 0.3):
                put(x, y, ch)


# A frame of hills and woods around the edge, two cells deep, so that nobody walks where the
# view, which keeps to the map, would show him against its edge. The draw for the inner ring is
# kept, so that the chance of everything drawn after it stays as it was.
for y in range(-50, 50):
    for x in range(-50, 50):
        edge = min(x + 50, 49 - x, y + 50, 49 - y)
        if edge == 1:
            rnd.random()
        if edge <= 1:
            put(x, y, "^" if (x + y) % 3 else "T")


def lake(cx, cy, radius, stretch, seed):
    """A lake with a shore of bays and points: its radius about the middle wanders with the
    bearing by a few slow waves, so that no side of it runs straight."""
    own = random.Random(seed)
    waves = [(k, own.uniform(0.1, 0.28) / k ** 0.4, own.uniform(0, 2 * math.pi)) for k in (2, 3, 4, 5)]
    tilt = own.uniform(0, math.pi)
    reach = int(radius * stretch * 1.6) + 2
    for y in range(cy - reach, cy + reach + 1):
        for x in range(cx - reach, cx + reach + 1):
            dx, dy = x - cx, y - cy
            u = (dx * math.cos(tilt) + dy * math.sin(tilt)) / stretch
            v = -dx * math.sin(tilt) + dy * math.cos(tilt)
            bearing = math.atan2(v, u)
            edge = radius * (1 + sum(a * math.sin(k * bearing + p) for k, a, p in waves))
            if math.hypot(u, v) <= edge:
                put(x, y, "~")


# Lakes: one on the river's way in the north-west, one in the east and one in the south-west.
blob(31, -22, 6, 4, "~", 0.25)
blob(-33, 42, 4, 3, "~", 0.3)
lake(-23, -35, 4.8, 1.35, 3)

# Hills in the west and north, woods in the east and south.
for cx, cy, rx, ry in [(-40, 8, 4, 6), (-22, 40, 6, 3), (6, 40, 5, 3), (-38, -14, 3, 4), (22, 30, 4, 3)]:
    blob(cx, cy, rx, ry, "^")
for cx, cy, rx, ry in [(36, 10, 5, 4), (18, -38, 6, 3), (-6, -36, 4, 4), (40, -8, 3, 5), (-18, 18, 3, 3),
                       (16, 16, 3, 2), (-14, -18, 3, 3), (28, 40, 4, 3)]:
    blob(cx, cy, rx, ry, "T")

# The river: from the north edge down to the south edge, bending west and south round the town
# with a bank between it and the wall, and through the woods in its way.
x = -38.0
for y in range(49, -51, -1):
    x += 0.55 + math.sin(y / 7.0) * 0.9
    bend = 9.0 * math.exp(-(((y + 4) / 10.0) ** 2))
    for dx in (-1, 0, 1):
        put(int(round(x - bend)) + dx, y, "~")

# Scattered trees and rocks.
for _ in range(220):
    x, y = rnd.randint(-48, 48), rnd.randint(-48, 48)
    if abs(x) > 13 or abs(y) > 13:
        if get(x, y) in ".,:":
            put(x, y, "T" if sector(x, y) in (2, 3, 4, 5) else "^")

# The central town.
for y in range(-11, 12):
    for x in range(-11, 12):
        put(x, y, "+")

# Roads from the town out through each region to the hills and woods of the map's edge, bridging
# the river and cutting through the woods and hills in their way, so that none ends in open
# ground. They stop short of the edge's two outer rings, so that a lord on a road's last cell
# still stands well inside the view.
def inside_frame(x, y):
    return min(x + 50, 49 - x, y + 50, 49 - y) >= 2


for angle in range(0, 360, 45):
    a = math.radians(angle)
    r = 11.0
    while True:
        x, y = int(round(math.cos(a) * r)), int(round(math.sin(a) * r))
        if not inside_frame(x, y):
            break
        put(x, y, "=")
        if angle % 90 and inside_frame(x + 1, y):
            put(x + 1, y, "=")
        r += 0.5
    # The edge beyond the road's end is hills, so that the road runs into them.
    for k in (1, 2, 3):
        ex, ey = int(round(math.cos(a) * (r + k))), int(round(math.sin(a) * (r + k)))
        for cx in (ex, ex + 1) if angle % 90 else (ex,):
            if -50 <= cx <= 49 and -50 <= ey <= 49 and not inside_frame(cx, ey):
                put(cx, ey, "^")

# Every free cell must be reachable from the town: close off what is not.
free = set(".,:+=")
seen = {(0, 0)}
todo = [(0, 0)]
while todo:
    x, y = todo.pop()
    for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        nx, ny = x + dx, y + dy
        if -50 <= nx <= 49 and -50 <= ny <= 49 and (nx, ny) not in seen and get(nx, ny) in free:
            seen.add((nx, ny))
            todo.append((nx, ny))
for y in range(-50, 50):
    for x in range(-50, 50):
        if get(x, y) in free and (x, y) not in seen:
            put(x, y, "T" if get(x, y) in "." else "^")

rows = ["".join(r) for r in grid]
body = "\n".join(f'    "{row}\\n"' for row in rows)
out = f'''#pragma once
// The world map, cell by cell: the one description from which the client draws its ground and its
// marker layer and the world server places everything on free cells. Written by
// make_world_map.py beside this file; change that and run it again rather than editing this text.
//
// 100 rows of 100 letters, each row ended by a line feed. Row 0 is the northern edge (cell y = 49),
// row 99 the southern (y = -50); column 0 is the western edge (x = -50).

#include <string_view>

namespace scripts::worldmap {{

inline constexpr int kColumns = 100;
inline constexpr int kRows = 100;
// The letters of terrain that nobody can walk on: water, woods and hills.
inline constexpr std::string_view kBlocked = "~T^";
// Paving of the central town, road or bridge, grass, dry earth, meadow.
inline constexpr std::string_view kFree = "+=.,:";

inline constexpr std::string_view kTerrain =
{body};

// The terrain letter of a cell, or '^' outside the map.
constexpr char TerrainAt(int x, int y) {{
    if (x < -50 || x > 49 || y < -50 || y > 49) return '^';
    return kTerrain[static_cast<std::size_t>(49 - y) * (static_cast<std::size_t>(kColumns) + 1) +
                    static_cast<std::size_t>(x + 50)];
}}
constexpr bool Blocked(int x, int y) {{
    return kBlocked.find(TerrainAt(x, y)) != std::string_view::npos;
}}

}}  // namespace scripts::worldmap
'''
(HERE / "WorldMapData.h").write_text(out, encoding="utf-8")
print("\n".join(rows))
