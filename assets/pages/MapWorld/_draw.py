#!/usr/bin/env python3
"""Draws the world map's ground in ink wash. Run from this folder with python3; the SVGs are
committed, this file is not packed. It writes into res/:

  tile_<kind>_<i>.svg      the wash of each kind of ground, 64 x 64, seamless on every side, in
                           variants that differ only in their middle;
  tile_<kind>_<dir>.svg    the same wash faded in from one side (n, e, s, w) or one corner
                           (ne, nw, se, sw): laid over a cell whose neighbour there is of that
                           kind, it softens the border between the two;
  tile_square.svg          the dressed flagstones of the town's middle square, seamless;
  tile_<kind>_<dir>_in.svg the same wash over half a cell, cut along its diagonal, for a cell
                           with that kind on both sides of corner dir: laid over the fades
                           of those sides, it turns a border in steps into a slanting one;
  tile_woods<i>.svg,       what stands on a cell, on transparent ground, 128 x 128: the cell
  tile_hills<i>.svg,       is the lower middle quarter of the picture (x 32 to 96, y 64 to
  tile_house<i>.svg,       128), and the rest reaches over the cells beside and above. Trees,
  tile_wall_<part>.svg,    peaks, the town's houses and the pieces of its wall (h, v, tower),
  tile_detail<i>.svg       and small things on the open ground (a tuft, stones, a bush).

Every pattern repeats every 64 pixels and every border fade is drawn from the same wavy line,
so that two cells side by side meet without a seam, whatever their neighbours."""
import math
import os
import random

S = 64
KINDS = {
    # name: base, darker mottle, lighter mottle
    "paving": ("#cdbf9d", "#b5a684", "#ddd2b4"),
    "road": ("#c4a478", "#a98a60", "#d6bb92"),
    "grass": ("#a3b27f", "#8b9d6c", "#bcc898"),
    "earth": ("#c9b283", "#b39b6f", "#d9c69c"),
    "meadow": ("#b9ba8d", "#a3a77b", "#cdcca2"),
    "water": ("#86a5aa", "#6e8f98", "#a8c2c2"),
    "woods": ("#8a9c72", "#6f8560", "#a0ae84"),
    "hills": ("#b2a886", "#978d6e", "#c8bf9e"),
}
INK = "#2f3529"
FADE = 52  # how far, in pixels, a border fades into the cell
VARIANTS = 4  # of the wash of each kind, chosen cell by cell


def head(note, defs):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">\n'
            f'<!-- {note} -->\n<defs>{defs}</defs>\n')


def wrapped(x, y):
    """The offsets at which a shape near (x, y) is drawn again so that the tile repeats."""
    return [(dx, dy) for dx in (-S, 0, S) for dy in (-S, 0, S)]


def wash(kind):
    """The defs and body of a kind's wash: a base colour and soft blots, repeated every 64 px."""
    base, dark, light = KINDS[kind]
    rng = random.Random(kind)
    # Faint blots repeat with the tile; the stronger ones of interior() differ from cell to cell.
    defs = (f'<radialGradient id="d"><stop offset="0" stop-color="{dark}" stop-opacity="0.2"/>'
            f'<stop offset="1" stop-color="{dark}" stop-opacity="0"/></radialGradient>'
            f'<radialGradient id="l"><stop offset="0" stop-color="{light}" stop-opacity="0.22"/>'
            f'<stop offset="1" stop-color="{light}" stop-opacity="0"/></radialGradient>'
            f'<radialGradient id="D"><stop offset="0" stop-color="{dark}" stop-opacity="0.34"/>'
            f'<stop offset="1" stop-color="{dark}" stop-opacity="0"/></radialGradient>'
            f'<radialGradient id="L"><stop offset="0" stop-color="{light}" stop-opacity="0.4"/>'
            f'<stop offset="1" stop-color="{light}" stop-opacity="0"/></radialGradient>')
    body = [f'<rect x="-64" y="-64" width="192" height="192" fill="{base}"/>']
    for i in range(9):
        x, y = rng.uniform(0, S), rng.uniform(0, S)
        rx, ry = rng.uniform(8, 20), rng.uniform(5, 12)
        fill = "d" if i % 2 else "l"
        for dx, dy in wrapped(x, y):
            body.append(f'<ellipse cx="{x + dx:.1f}" cy="{y + dy:.1f}" rx="{rx:.1f}" ry="{ry:.1f}" fill="url(#{fill})"/>')
    # Fine grain: short dry strokes of the brush.
    for _ in range(10):
        x, y = rng.uniform(0, S), rng.uniform(0, S)
        length = rng.uniform(3, 7)
        for dx, dy in wrapped(x, y):
            body.append(f'<path d="M{x + dx:.1f} {y + dy:.1f} l{length:.1f} {rng.uniform(-1, 1):.1f}" '
                        f'stroke="{dark}" stroke-width="0.9" stroke-linecap="round" opacity="0.35"/>')
    if kind == "water":
        for _ in range(4):
            x, y = rng.uniform(0, S), rng.uniform(0, S)
            for dx, dy in wrapped(x, y):
                body.append(f'<path d="M{x + dx:.1f} {y + dy:.1f} q5 -3 10 0 t10 0" stroke="{light}" '
                            'stroke-width="1.2" fill="none" stroke-linecap="round" opacity="0.8"/>')
    if kind == "paving":
        # Trodden ground of the town with a few loose worn stones, never in courses.
        for _ in range(4):
            x, y = rng.uniform(0, S), rng.uniform(0, S)
            rx, ry = rng.uniform(3, 6), rng.uniform(2, 3.5)
            for dx, dy in wrapped(x, y):
                body.append(f'<ellipse cx="{x + dx:.1f}" cy="{y + dy:.1f}" rx="{rx:.1f}" ry="{ry:.1f}" fill="{light}" '
                            f'stroke="{dark}" stroke-width="0.6" opacity="0.45"/>')
    if kind == "road":
        for _ in range(7):
            x, y = rng.uniform(0, S), rng.uniform(0, S)
            for dx, dy in wrapped(x, y):
                body.append(f'<circle cx="{x + dx:.1f}" cy="{y + dy:.1f}" r="{rng.uniform(0.8, 1.6):.1f}" fill="{dark}" opacity="0.5"/>')
    if kind in ("grass", "meadow"):
        for _ in range(6):
            x, y = rng.uniform(0, S), rng.uniform(0, S)
            for dx, dy in wrapped(x, y):
                body.append(f'<path d="M{x + dx:.1f} {y + dy:.1f} l-1.5 -4 M{x + dx:.1f} {y + dy:.1f} l1.6 -3.6" '
                            f'stroke="{dark}" stroke-width="0.8" stroke-linecap="round" opacity="0.55"/>')
    return defs, "\n".join(body)


def interior(kind, variant):
    """Blots in the middle of a cell, which differ from cell to cell, so the wash does not repeat."""
    base, dark, light = KINDS[kind]
    rng = random.Random(f"{kind}{variant}")
    out = []
    for i in range(3):
        x, y = rng.uniform(22, 42), rng.uniform(22, 42)
        out.append(f'<ellipse cx="{x:.1f}" cy="{y:.1f}" rx="{rng.uniform(12, 22):.1f}" ry="{rng.uniform(7, 13):.1f}" '
                   f'fill="url(#{"DL"[(i + variant) % 2]})"/>')
    return "\n".join(out)


BANDS = 12  # the steps of a fade


def wave(t, band):
    """The line of one step of a border fade, as a depth for t along the side: it is 0 at both
    ends of the side, where it meets the corner fades of the cells beside."""
    k = 2 + band % 2
    return (5.0 * math.sin(2 * math.pi * k * t / S + (math.pi if band % 3 == 0 else 0)) +
            2.0 * math.sin(2 * math.pi * (k + 2) * t / S)) * (0.4 + 0.6 * band / BANDS)


SIDES = "nesw"


def step_opacity(band):
    """The opacity of one step of a fade: under steps band to N together, a point is as white
    as the fade wants there, an eased 1 - (band - 1) / N."""
    def white(k):
        t = 1 - (k - 1) / BANDS if k <= BANDS else 0.0
        return t * t * (3 - 2 * t)
    return 1 - (1 - white(band)) / (1 - white(band + 1))


def fade_shape(direction):
    """The white of the mask that fades a wash in from one side or corner: nested steps, the
    outer ones fainter, so that the white eases from full at the border to all but nothing at
    the outermost step, where the fade ends. A side fades in
    behind a wavy line parallel to it, a corner behind a wavy quarter circle about it; each line
    is sampled as a depth for t from 0 to 64 along it, ending at depth 0 where it meets the
    fades of the cells beside."""
    corner = len(direction) == 2
    cx = S if "e" in direction else 0
    cy = 0 if "n" in direction else S
    out = []
    for band in range(1, BANDS + 1):
        depth = FADE * (band / BANDS) ** 0.6
        points = []
        for t in range(0, S + 1, 2):
            d = depth + wave(t, band)
            if corner:
                # From one side of the corner to the other, a quarter turn about it.
                a = math.pi / 2 * t / S
                ux = -1 if cx else 1
                uy = 1 if cy == 0 else -1
                points.append((cx + ux * d * math.cos(a), cy + uy * d * math.sin(a)))
            else:
                # Along the north side; the others turn it about the middle of the cell.
                points.append((t, d))
        if corner:
            start = f"M{cx} {cy} "
        else:
            start = "M-1 -1 L65 -1 L65 0 "
            points.reverse()
        d = start + " ".join(f"L{x:.1f} {y:.1f}" for x, y in points) + " Z"
        turn = "" if corner else f' transform="rotate({90 * SIDES.index(direction)} 32 32)"'
        out.append(f'<path d="{d}" fill="#fff" fill-opacity="{step_opacity(band):.4f}"{turn}/>')
    return "".join(out)


def inner_shape(direction):
    """The white of the mask of an inner corner, for a cell whose neighbours on both sides of
    that corner are of one kind: the half of the cell on that side of its diagonal, and a fade
    beyond it, so that a border running slantwise over the cells runs straight, not in steps.
    Drawn for ne; the others turn it about the middle of the cell."""
    reach = 26
    out = []
    for band in range(1, BANDS + 1):
        offset = reach * (band - 1) / (BANDS - 1)
        points = []
        for t in range(0, S + 1, 2):
            # Along the diagonal from the north-west corner to the south-east one, pushed out
            # towards the south-west; the wave dies at both corners, where the sides' fades meet it.
            o = (offset + 0.5 * wave(t, band)) * math.sin(math.pi * t / S)
            points.append((t - o / math.sqrt(2), t + o / math.sqrt(2)))
        d = "M65 65 L65 -1 L-1 -1 " + " ".join(f"L{x:.1f} {y:.1f}" for x, y in points) + " Z"
        turn = 90 * ["ne", "se", "sw", "nw"].index(direction)
        out.append(f'<path d="{d}" fill="#fff" fill-opacity="{step_opacity(band):.4f}" transform="rotate({turn} 32 32)"/>')
    return "".join(out)


def tree(x, y, size, rng):
    """An ink tree standing at (x, y): a trunk and three blots of foliage."""
    h = size
    out = [f'<path d="M{x:.1f} {y:.1f} q{rng.uniform(-1, 1):.1f} {-h * 0.4:.1f} 0 {-h * 0.7:.1f}" '
           f'stroke="#4a3a2a" stroke-width="{size * 0.12:.1f}" fill="none" stroke-linecap="round"/>']
    for i, (ox, oy, r, c) in enumerate([(-0.28, -0.62, 0.36, "#4f6a48"), (0.3, -0.66, 0.34, "#46603f"),
                                        (0.0, -0.95, 0.36, "#5d7a52")]):
        out.append(f'<ellipse cx="{x + ox * h:.1f}" cy="{y + oy * h:.1f}" rx="{r * h:.1f}" ry="{r * h * 0.8:.1f}" '
                   f'fill="{c}" opacity="0.88"/>')
    # Ink dots of the leaves, then a dry outline on the shadow side.
    for _ in range(5):
        out.append(f'<circle cx="{x + rng.uniform(-0.5, 0.5) * h:.1f}" cy="{y - rng.uniform(0.5, 1.15) * h:.1f}" '
                   f'r="{rng.uniform(0.8, 1.6):.1f}" fill="{INK}" opacity="0.7"/>')
    out.append(f'<path d="M{x - 0.55 * h:.1f} {y - 0.55 * h:.1f} q{0.1 * h:.1f} {0.3 * h:.1f} {0.5 * h:.1f} {0.22 * h:.1f}" '
               f'stroke="{INK}" stroke-width="1" fill="none" opacity="0.6"/>')
    return "".join(out)


T = 128  # the side of a picture of what stands on a cell


def tall(note, defs, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{T}" height="{T}" viewBox="0 0 {T} {T}">\n'
            f'<!-- {note} -->\n<defs>{defs}</defs>\n{body}\n</svg>\n')


def woods(variant):
    """A stand of trees on a woods cell; its crowns reach over the cells round it, so that
    woods of many cells read as one forest."""
    rng = random.Random(f"woods{variant}")
    spots = [[(44, 104, 34), (82, 100, 36), (62, 126, 40), (100, 124, 30), (28, 126, 30)],
             [(36, 110, 36), (70, 98, 32), (94, 118, 38), (56, 127, 34)],
             [(60, 104, 40), (30, 122, 32), (92, 126, 36), (76, 112, 28)]][variant]
    shadow = "".join(f'<ellipse cx="{x}" cy="{y - 1}" rx="{s * 0.5:.1f}" ry="{s * 0.14:.1f}" fill="#33442c" opacity="0.28"/>'
                     for x, y, s in spots)
    # A soft wash of the undergrowth joins the trees to the ground round them.
    under = (f'<ellipse cx="64" cy="112" rx="56" ry="18" fill="#5d7a52" opacity="0.18"/>'
             f'<ellipse cx="64" cy="116" rx="40" ry="12" fill="#46603f" opacity="0.16"/>')
    body = under + shadow + "".join(tree(x, y, s, rng) for x, y, s in sorted(spots, key=lambda p: p[1]))
    return tall("Trees of the woods, in ink, on clear ground.", "", body)


def hills(variant):
    """Peaks on a hills cell, each whole: a peak may rise over the cells above and beside, since
    pictures of lower rows are laid after those of higher ones."""
    rng = random.Random(f"hills{variant}")
    peaks = [[(44, 118, 46, 66), (90, 124, 40, 48)], [(64, 124, 60, 84)],
             [(34, 126, 36, 44), (78, 118, 50, 74)]][variant]
    defs = ('<linearGradient id="p" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#4f5246"/>'
            '<stop offset="0.45" stop-color="#7d7c62" stop-opacity="0.92"/>'
            '<stop offset="1" stop-color="#b2a886" stop-opacity="0"/></linearGradient>'
            '<linearGradient id="q" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="#e8e0c8" stop-opacity="0.35"/>'
            '<stop offset="1" stop-color="#e8e0c8" stop-opacity="0"/></linearGradient>')
    body = ['<ellipse cx="64" cy="118" rx="58" ry="12" fill="#978d6e" opacity="0.3"/>']
    for x, y, w, h in sorted(peaks, key=lambda p: p[1]):
        top = (x + rng.uniform(-4, 4), y - h)
        left, right = (x - w, y), (x + w, y)
        shoulder = (x + w * 0.45, y - h * 0.45)
        outline = (f'M{left[0]:.1f} {left[1]} C{x - w * 0.55:.1f} {y - h * 0.5:.1f} {top[0] - w * 0.3:.1f} {top[1]:.1f} '
                   f'{top[0]:.1f} {top[1]:.1f} C{top[0] + w * 0.25:.1f} {top[1]:.1f} {shoulder[0]:.1f} {shoulder[1] - 6:.1f} '
                   f'{right[0]:.1f} {right[1]} Z')
        body.append(f'<path d="{outline}" fill="url(#p)"/>')
        # The lit flank on the west, then the ridge in a dry stroke and the folds down the slope.
        body.append(f'<path d="M{top[0]:.1f} {top[1]:.1f} C{top[0] - w * 0.3:.1f} {top[1]:.1f} {x - w * 0.55:.1f} {y - h * 0.5:.1f} '
                    f'{left[0] + w * 0.2:.1f} {y - h * 0.1:.1f} L{top[0] - w * 0.05:.1f} {y - h * 0.2:.1f} Z" fill="url(#q)"/>')
        body.append(f'<path d="M{left[0] + w * 0.3:.1f} {y - h * 0.3:.1f} C{x - w * 0.45:.1f} {y - h * 0.6:.1f} {top[0] - w * 0.3:.1f} {top[1]:.1f} '
                    f'{top[0]:.1f} {top[1]:.1f} C{top[0] + w * 0.25:.1f} {top[1]:.1f} {shoulder[0]:.1f} {shoulder[1] - 6:.1f} {right[0] - w * 0.25:.1f} {y - h * 0.2:.1f}" '
                    f'stroke="{INK}" stroke-width="2" fill="none" stroke-linecap="round" opacity="0.8"/>')
        for k in range(3):
            fx = top[0] + (k - 1) * w * 0.22
            body.append(f'<path d="M{top[0] + (k - 1) * 2:.1f} {top[1] + 4:.1f} Q{fx:.1f} {y - h * 0.5:.1f} {fx + (k - 1) * 5:.1f} {y - h * 0.12:.1f}" '
                        f'stroke="{INK}" stroke-width="1.1" fill="none" opacity="0.4"/>')
        for _ in range(7):
            # Moss dots on the slope, never beside it: the lower, the wider the spread.
            down = rng.uniform(0.12, 0.55)
            body.append(f'<circle cx="{top[0] + rng.uniform(-0.6, 0.6) * w * down:.1f}" cy="{top[1] + h * down:.1f}" '
                        f'r="{rng.uniform(1, 1.8):.1f}" fill="{INK}" opacity="0.65"/>')
        # Pines on the lower slope.
        for _ in range(2):
            px, py = x + rng.uniform(-w * 0.5, w * 0.5), y - rng.uniform(4, h * 0.25)
            body.append(f'<path d="M{px:.1f} {py - 11:.1f} l-4 9 h8 Z M{px:.1f} {py - 7:.1f} l-5 8 h10 Z" fill="#46603f" opacity="0.8"/>')
    return tall("Peaks of the hills, in ink, on clear ground.", defs, "\n".join(body))


ROOF, ROOF_LIGHT, WALL, TIMBER = "#3f4a52", "#5c6a72", "#ece4d0", "#7a3b2a"


def house(variant):
    """A house of the town: white walls, red timbers and a grey tiled roof with lifted eaves,
    standing on its cell and rising over the one above."""
    w, h, roof = [(76, 30, 30), (60, 26, 26), (88, 28, 32)][variant]
    x0, base = 64 - w / 2, 122
    top = base - h
    ridge = top - roof
    lift = 7
    body = [f'<ellipse cx="64" cy="{base:.1f}" rx="{w * 0.62:.1f}" ry="5" fill="#2f3529" opacity="0.25"/>',
            # The court in front, swept earth.
            f'<rect x="{x0 - 4:.1f}" y="{top:.1f}" width="{w + 8:.1f}" height="{h:.1f}" fill="{WALL}" stroke="{INK}" stroke-width="1.2"/>',
            f'<rect x="{x0 - 4:.1f}" y="{base - 5:.1f}" width="{w + 8:.1f}" height="5" fill="#9a9a90" stroke="{INK}" stroke-width="0.8"/>']
    # Pillars and a door.
    for k in range(5):
        px = x0 + w * k / 4
        body.append(f'<rect x="{px - 1.6:.1f}" y="{top:.1f}" width="3.2" height="{h - 5:.1f}" fill="{TIMBER}"/>')
    body.append(f'<rect x="{64 - 7:.1f}" y="{top + 8:.1f}" width="14" height="{h - 13:.1f}" fill="{TIMBER}" stroke="{INK}" stroke-width="0.8"/>')
    for k in (1, 3):
        wx = x0 + w * (k / 4) - (w / 8)
        body.append(f'<rect x="{wx - 5:.1f}" y="{top + 7:.1f}" width="10" height="8" fill="#d8c8a0" stroke="{TIMBER}" stroke-width="1.4"/>')
    # The roof: a hip with lifted eaves, tiles in ink lines, a ridge with curled ends.
    ex0, ex1 = x0 - 14, x0 + w + 14
    body.append(f'<path d="M{ex0:.1f} {top - lift + 2:.1f} Q{ex0 + 10:.1f} {top + 2:.1f} {ex0 + 22:.1f} {top + 1:.1f} L{ex1 - 22:.1f} {top + 1:.1f} '
                f'Q{ex1 - 10:.1f} {top + 2:.1f} {ex1:.1f} {top - lift + 2:.1f} L{x0 + w - 6:.1f} {ridge:.1f} L{x0 + 6:.1f} {ridge:.1f} Z" '
                f'fill="{ROOF}" stroke="#22282c" stroke-width="1.4" stroke-linejoin="round"/>')
    for k in range(1, 12):
        t = k / 12
        bx = ex0 + 16 + (ex1 - ex0 - 32) * t
        tx = x0 + 8 + (w - 16) * t
        body.append(f'<path d="M{tx:.1f} {ridge + 2:.1f} L{bx:.1f} {top:.1f}" stroke="{ROOF_LIGHT}" stroke-width="1.2" opacity="0.9"/>')
    body.append(f'<path d="M{x0 + 2:.1f} {ridge:.1f} L{x0 + w - 2:.1f} {ridge:.1f}" stroke="#22282c" stroke-width="4" stroke-linecap="round"/>')
    for end, sign in ((x0 + 2, -1), (x0 + w - 2, 1)):
        body.append(f'<path d="M{end:.1f} {ridge:.1f} q{sign * 4} -1 {sign * 5} -6" stroke="#22282c" stroke-width="2.4" fill="none" stroke-linecap="round"/>')
    body.append(f'<path d="M{ex0 + 4:.1f} {top - lift + 4:.1f} Q{ex0 + 12:.1f} {top + 1:.1f} {ex0 + 22:.1f} {top:.1f} L{ex1 - 22:.1f} {top:.1f} '
                f'Q{ex1 - 12:.1f} {top + 1:.1f} {ex1 - 4:.1f} {top - lift + 4:.1f}" stroke="#8c9aa2" stroke-width="1.4" fill="none"/>')
    if variant == 1:
        # A lantern by the door.
        body.append(f'<ellipse cx="{64 + 13}" cy="{top + 8:.1f}" rx="3" ry="4" fill="#c8402e" stroke="{INK}" stroke-width="0.6"/>')
    return tall("A house of the town, on clear ground.", "", "\n".join(body))


STONE, STONE_DARK, STONE_TOP = "#b7ad98", "#8a8070", "#d4cab2"


def battlements(x0, x1, y):
    """The merlons along the top of a wall from x0 to x1 at height y."""
    out = []
    x = x0
    while x < x1 - 1:
        out.append(f'<rect x="{x:.1f}" y="{y - 6:.1f}" width="{min(7, x1 - x):.1f}" height="6" fill="{STONE_TOP}" stroke="{INK}" stroke-width="0.9"/>')
        x += 11
    return "".join(out)


def wall(part):
    """A piece of the town wall: h runs east and west along its cell, v north and south, and a
    tower stands at corners and gates. Pieces side by side join into one wall."""
    base = 118
    body = []
    if part == "h":
        top = base - 30
        body.append(f'<rect x="32" y="{base - 2}" width="64" height="6" fill="#2f3529" opacity="0.22"/>')
        body.append(f'<rect x="31" y="{top}" width="66" height="{base - top}" fill="{STONE}"/>')
        for row in range(1, 4):
            y = top + row * 7.5
            body.append(f'<path d="M31 {y:.1f} H97" stroke="{STONE_DARK}" stroke-width="0.8" opacity="0.7"/>')
            for k in range(5):
                bx = 31 + k * 14 + (7 if row % 2 else 0)
                body.append(f'<path d="M{bx:.1f} {y - 7.5:.1f} V{y:.1f}" stroke="{STONE_DARK}" stroke-width="0.7" opacity="0.6"/>')
        body.append(f'<rect x="31" y="{top - 2}" width="66" height="3" fill="{STONE_TOP}"/>')
        body.append(f'<path d="M31 {top - 0.5} H97 M31 {base} H97" stroke="{INK}" stroke-width="1.2"/>')
        body.append(battlements(32, 96, top - 1))
    elif part == "v":
        # Seen from above and the south: the walk on top between two rows of merlons, and the
        # face to the east in shade.
        body.append(f'<rect x="60" y="28" width="24" height="{base - 24}" fill="#2f3529" opacity="0.18"/>')
        body.append(f'<rect x="44" y="22" width="30" height="{base - 22}" fill="{STONE_TOP}" stroke="{INK}" stroke-width="1"/>')
        body.append(f'<rect x="50" y="22" width="18" height="{base - 22}" fill="#c6bca4"/>')
        body.append(f'<rect x="74" y="22" width="9" height="{base - 22}" fill="{STONE}" stroke="{INK}" stroke-width="0.9"/>')
        for y in range(26, base - 4, 11):
            body.append(f'<path d="M75 {y + 9} H83" stroke="{STONE_DARK}" stroke-width="0.8" opacity="0.7"/>')
            for mx in (44, 68):
                body.append(f'<rect x="{mx}" y="{y}" width="6" height="7" fill="{STONE_TOP}" stroke="{INK}" stroke-width="0.8"/>')
    else:
        top = base - 44
        body.append(f'<ellipse cx="64" cy="{base}" rx="30" ry="5" fill="#2f3529" opacity="0.25"/>')
        body.append(f'<path d="M40 {base} L43 {top} H85 L88 {base} Z" fill="{STONE}" stroke="{INK}" stroke-width="1.3"/>')
        for row in range(1, 6):
            y = top + row * 7.5
            body.append(f'<path d="M{41 + row * 0.4:.1f} {y:.1f} H{87 - row * 0.4:.1f}" stroke="{STONE_DARK}" stroke-width="0.8" opacity="0.7"/>')
        body.append(f'<path d="M58 {base} V{base - 14} Q64 {base - 21} 70 {base - 14} V{base} Z" fill="#3b2c22"/>')
        # A small hall on top with a grey roof.
        body.append(f'<rect x="48" y="{top - 16}" width="32" height="16" fill="{WALL}" stroke="{INK}" stroke-width="1"/>')
        for k in range(4):
            body.append(f'<rect x="{49.5 + k * 9.5:.1f}" y="{top - 16}" width="2.4" height="16" fill="{TIMBER}"/>')
        body.append(f'<path d="M36 {top - 14} Q42 {top - 10} 48 {top - 12} H80 Q86 {top - 10} 92 {top - 14} L82 {top - 28} H46 Z" '
                    f'fill="{ROOF}" stroke="#22282c" stroke-width="1.3" stroke-linejoin="round"/>')
        body.append(f'<path d="M46 {top - 28} H82" stroke="#22282c" stroke-width="3.5" stroke-linecap="round"/>')
        body.append(f'<path d="M64 {top - 28} V{top - 46}" stroke="#4a3a2a" stroke-width="1.4"/>'
                    f'<path d="M64 {top - 46} l14 4 l-14 5 Z" fill="#b8332a"/>')
    return tall(f"The town wall, {part}, on clear ground.", "", "\n".join(body))


def square():
    """Dressed flagstones in courses, a little worn, with a cell's worth of stones (four by four
    in staggered rows), so that squares side by side join."""
    base, dark, light = KINDS["paving"]
    rng = random.Random("square")
    body = [f'<rect width="64" height="64" fill="{base}"/>']
    for row in range(4):
        y = row * 16
        shift = 8 if row % 2 else 0
        for k in range(-1, 5):
            x = k * 16 + shift
            tone = rng.choice(("#d2c5a4", "#cbbd9b", "#d6caab", "#c8ba98"))
            body.append(f'<rect x="{x + 0.8:.1f}" y="{y + 0.8:.1f}" width="14.4" height="14.4" rx="1.5" fill="{tone}" '
                        f'stroke="{dark}" stroke-width="0.8" stroke-opacity="0.35"/>')
    for _ in range(6):
        x, y = rng.uniform(4, 60), rng.uniform(4, 60)
        body.append(f'<path d="M{x:.1f} {y:.1f} l{rng.uniform(-4, 4):.1f} {rng.uniform(2, 5):.1f}" stroke="{dark}" '
                    'stroke-width="0.6" opacity="0.45"/>')
    body.append(f'<ellipse cx="32" cy="32" rx="26" ry="18" fill="{light}" opacity="0.18"/>')
    return head("The flagstones of the town's square, repeating every 64 pixels.", "") + "\n".join(body) + "\n</svg>\n"


def detail(variant):
    """A small thing on open ground that nobody has to walk round: a tuft of grass, a few
    stones, a low bush."""
    rng = random.Random(f"detail{variant}")
    body = ['<ellipse cx="64" cy="118" rx="16" ry="3.5" fill="#2f3529" opacity="0.16"/>']
    if variant == 0:
        for k in range(7):
            x = 52 + k * 4 + rng.uniform(-1, 1)
            body.append(f'<path d="M{x:.1f} 119 q{rng.uniform(-3, 3):.1f} -6 {rng.uniform(-5, 5):.1f} {-rng.uniform(7, 13):.1f}" '
                        f'stroke="#5d7a52" stroke-width="1.4" fill="none" stroke-linecap="round" opacity="0.85"/>')
    elif variant == 1:
        for x, y, r in ((58, 116, 6), (69, 117, 4.5), (64, 112, 3.5)):
            body.append(f'<ellipse cx="{x}" cy="{y}" rx="{r:.1f}" ry="{r * 0.7:.1f}" fill="#a49c88" stroke="{INK}" stroke-width="0.9"/>'
                        f'<path d="M{x - r * 0.5:.1f} {y - r * 0.2:.1f} q{r * 0.4:.1f} -2 {r * 0.9:.1f} 0" stroke="#d8d0bc" stroke-width="0.9" fill="none"/>')
    else:
        for x, y, r, c in ((58, 114, 7, "#5d7a52"), (68, 113, 8, "#4f6a48"), (63, 109, 6, "#6f8a5e")):
            body.append(f'<ellipse cx="{x}" cy="{y}" rx="{r}" ry="{r * 0.75:.1f}" fill="{c}" opacity="0.92"/>')
        for _ in range(4):
            body.append(f'<circle cx="{rng.uniform(54, 74):.1f}" cy="{rng.uniform(106, 116):.1f}" r="0.9" fill="{INK}" opacity="0.7"/>')
    # Drawn small, shown at twice the size, standing where it was drawn.
    return tall("A small thing on open ground.", "",
                '<g transform="translate(64 119) scale(1.8) translate(-64 -119)">' + "\n".join(body) + "</g>")


def main():
    out = "res"
    with open(os.path.join(out, "tile_square.svg"), "w") as f:
        f.write(square())
    for kind in KINDS:
        defs, body = wash(kind)
        for variant in range(VARIANTS):
            with open(os.path.join(out, f"tile_{kind}_{variant}.svg"), "w") as f:
                f.write(head(f"The wash of {kind}, repeating every 64 pixels, variant {variant}.", defs) + body +
                        "\n" + interior(kind, variant) + "\n</svg>\n")
        for direction in ("n", "e", "s", "w", "ne", "nw", "se", "sw"):
            mask = (f'<mask id="m" maskUnits="userSpaceOnUse" x="-64" y="-64" width="192" height="192">'
                    f'{fade_shape(direction)}</mask>')
            with open(os.path.join(out, f"tile_{kind}_{direction}.svg"), "w") as f:
                f.write(head(f"The wash of {kind}, faded in from {direction}.", defs + mask) +
                        f'<g mask="url(#m)">\n{body}\n</g>\n</svg>\n')
        for direction in ("ne", "nw", "se", "sw"):
            mask = (f'<mask id="m" maskUnits="userSpaceOnUse" x="-64" y="-64" width="192" height="192">'
                    f'{inner_shape(direction)}</mask>')
            with open(os.path.join(out, f"tile_{kind}_{direction}_in.svg"), "w") as f:
                f.write(head(f"The wash of {kind} over the inner corner {direction}.", defs + mask) +
                        f'<g mask="url(#m)">\n{body}\n</g>\n</svg>\n')
    for i in range(3):
        for name, draw in (("woods", woods), ("hills", hills), ("house", house)):
            with open(os.path.join(out, f"tile_{name}{i}.svg"), "w") as f:
                f.write(draw(i))
    for i in range(3):
        with open(os.path.join(out, f"tile_detail{i}.svg"), "w") as f:
            f.write(detail(i))
    for part in ("h", "v", "tower"):
        with open(os.path.join(out, f"tile_wall_{part}.svg"), "w") as f:
            f.write(wall(part))


if __name__ == "__main__":
    main()
