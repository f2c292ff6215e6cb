#!/usr/bin/env python3
"""Draws the world map's ground in ink wash. Run from this folder with python3; the SVGs are
committed, this file is not packed. It writes into res/:

  tile_<kind>_<i>.svg      the wash of each kind of ground, 64 x 64, seamless on every side, in
                           variants that differ only in their middle;
  tile_<kind>_<dir>.svg    the same wash faded in from one side (n, e, s, w) or one corner
                           (ne, nw, se, sw): laid over a cell whose neighbour there is of that
                           kind, it softens the border between the two (for every kind but
                           water, which the shore tiles bound);
  tile_square.svg          the dressed flagstones of the town's middle square and its streets,
                           seamless;
  tile_court.svg           the brick floor of a walled yard, seamless;
  tile_shore<m>.svg        the water between four cell middles, as a tile laid with its corners on
                           them, for the mask m (1 to 14) of those that are water: 1 north-west,
                           2 north-east, 4 south-east, 8 south-west. The shore crosses each side
                           halfway, upright to it, and rounds every corner, so that lakes and
                           rivers have smooth banks in place of the cells' steps;
  tile_shore<m>_<v>.svg    for a bank straight across the tile (m 3, 6, 12, 9), variants that
                           bend it otherwise, so that a long bank does not repeat;
  tile_bridge.svg          a timber bridge, its deck running up the picture, for a road over water;
  tile_<kind>_<dir>_in.svg the same wash over half a cell, cut along its diagonal, for a cell
                           with that kind on both sides of corner dir: laid over the fades
                           of those sides, it turns a border in steps into a slanting one;
  tile_woods<i>.svg,       what stands on a cell, on transparent ground, 128 x 128: the cell
  tile_hills<i>.svg,       is the lower middle quarter of the picture (x 32 to 96, y 64 to
  tile_house<i>.svg,       128), and the rest reaches over the cells beside and above. Trees,
  tile_market<i>.svg,      peaks, the town's houses, stalls, temple and tower, the pieces of
  tile_temple.svg,         its wall (h, v, tower, and a gatehouse across a wall running east
  tile_pavilion.svg,       and west, gate_h, or north and south, gate_v), and small things on
  tile_wall_<part>.svg,    the open ground (a tuft, stones, a bush) and about the town's
  tile_square_<kind>.svg,  square (a stone lantern, a banner, a bronze cauldron).
  tile_detail<i>.svg,      The town's own pieces (houses, stalls, temple and tower, what
  tile_yard<i>.svg,        stands about the square, the trees and the well of its yards,
  tile_street<i>.svg       tile_yard<i>, and what stands by its streets, tile_street<i>)
                           are 192 x 192, three cells across, with the cell likewise the lower middle third (x 64 to 128, y 128 to 192), so
                           that they stand in scale with the figures.

Every pattern repeats every 64 pixels and every border fade is drawn from the same wavy line,
so that two cells side by side meet without a seam, whatever their neighbours."""
import math
import os
import random

S = 64
KINDS = {
    # name: base, darker mottle, lighter mottle
    "paving": ("#cdbf9d", "#b5a684", "#ddd2b4"),
    "road": ("#b48f62", "#98754d", "#c8a679"),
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


def tall(note, defs, body, size=T):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" viewBox="0 0 {size} {size}">\n'
            f'<!-- {note} -->\n<defs>{defs}</defs>\n{body}\n</svg>\n')


B = 192  # the side of a picture of what stands in the town, three cells across


def big(note, body, scale):
    """A picture of the town, B x B, whose cell is the lower middle third (x 64 to 128, y 128 to
    192): `body` is drawn as for a picture of T, standing on the same point and `scale` times as
    large, so that houses, stalls and what stands about the square keep their scale with the
    figures that walk among them."""
    return tall(note, "", f'<g transform="translate({B // 2} {B}) scale({scale}) translate(-{T // 2} -{T})">\n'
                f'{body}\n</g>', B)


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
# The tiles of a roof: body, the lines of its courses, the ridge and the lit edge of the eaves.
ROOFS = {
    "grey": (ROOF, ROOF_LIGHT, "#22282c", "#8c9aa2"),
    "green": ("#3d6b5a", "#5f8d78", "#22403a", "#93b8a2"),
    "ochre": ("#7a5436", "#98704c", "#46301f", "#bb9670"),
    "gold": ("#b8862e", "#d4a648", "#6e4a18", "#ecd08a"),
    "thatch": ("#a88c5a", "#c2a872", "#6e5834", "#d8c494"),
    "indigo": ("#3a4a6a", "#56688a", "#1e2838", "#8a9ac0"),
}


def roof(x0, w, top, height, tiles, lift=7, overhang=14, courses=12):
    """A hipped roof with lifted eaves over a storey from x0 to x0 + w whose wall top is at
    `top`: its eaves stand out by `overhang` and its ridge lies `height` above."""
    body, lines, ridge_ink, edge = ROOFS[tiles]
    ridge = top - height
    ex0, ex1 = x0 - overhang, x0 + w + overhang
    inset = min(22, overhang + 8)
    out = [f'<path d="M{ex0:.1f} {top - lift + 2:.1f} Q{ex0 + inset * 0.45:.1f} {top + 2:.1f} {ex0 + inset:.1f} {top + 1:.1f} '
           f'L{ex1 - inset:.1f} {top + 1:.1f} Q{ex1 - inset * 0.45:.1f} {top + 2:.1f} {ex1:.1f} {top - lift + 2:.1f} '
           f'L{x0 + w - 6:.1f} {ridge:.1f} L{x0 + 6:.1f} {ridge:.1f} Z" '
           f'fill="{body}" stroke="{ridge_ink}" stroke-width="1.4" stroke-linejoin="round"/>']
    if tiles == "thatch":
        # Straw in loose strokes rather than tiles in courses.
        for k in range(1, courses * 2):
            t = k / (courses * 2)
            bx = ex0 + 10 + (ex1 - ex0 - 20) * t
            tx = x0 + 8 + (w - 16) * t
            out.append(f'<path d="M{tx:.1f} {ridge + 2:.1f} Q{(tx + bx) / 2 + 2:.1f} {(ridge + top) / 2:.1f} {bx:.1f} {top:.1f}" '
                       f'stroke="{lines}" stroke-width="0.9" fill="none" opacity="0.8"/>')
    else:
        for k in range(1, courses):
            t = k / courses
            bx = ex0 + inset - 6 + (ex1 - ex0 - 2 * inset + 12) * t
            tx = x0 + 8 + (w - 16) * t
            out.append(f'<path d="M{tx:.1f} {ridge + 2:.1f} L{bx:.1f} {top:.1f}" stroke="{lines}" stroke-width="1.2" opacity="0.9"/>')
    out.append(f'<path d="M{x0 + 2:.1f} {ridge:.1f} L{x0 + w - 2:.1f} {ridge:.1f}" stroke="{ridge_ink}" stroke-width="4" stroke-linecap="round"/>')
    if tiles != "thatch":
        for end, sign in ((x0 + 2, -1), (x0 + w - 2, 1)):
            out.append(f'<path d="M{end:.1f} {ridge:.1f} q{sign * 4} -1 {sign * 5} -6" stroke="{ridge_ink}" stroke-width="2.4" '
                       'fill="none" stroke-linecap="round"/>')
    out.append(f'<path d="M{ex0 + 4:.1f} {top - lift + 4:.1f} Q{ex0 + inset * 0.55:.1f} {top + 1:.1f} {ex0 + inset:.1f} {top:.1f} '
               f'L{ex1 - inset:.1f} {top:.1f} Q{ex1 - inset * 0.55:.1f} {top + 1:.1f} {ex1 - 4:.1f} {top - lift + 4:.1f}" '
               f'stroke="{edge}" stroke-width="1.4" fill="none"/>')
    return out


def storey(x0, w, base, h, wall=WALL, timber=TIMBER, door=True, windows=2, plinth=True):
    """The walls of one storey from x0 to x0 + w standing on `base`, `h` tall: pillars, a door
    in the middle and lattice windows either side."""
    top = base - h
    out = [f'<rect x="{x0 - 4:.1f}" y="{top:.1f}" width="{w + 8:.1f}" height="{h:.1f}" fill="{wall}" stroke="{INK}" stroke-width="1.2"/>']
    if plinth:
        out.append(f'<rect x="{x0 - 4:.1f}" y="{base - 5:.1f}" width="{w + 8:.1f}" height="5" fill="#9a9a90" stroke="{INK}" stroke-width="0.8"/>')
    pillars = 5 if w > 50 else 3
    for k in range(pillars):
        px = x0 + w * k / (pillars - 1)
        out.append(f'<rect x="{px - 1.6:.1f}" y="{top:.1f}" width="3.2" height="{h - (5 if plinth else 0):.1f}" fill="{timber}"/>')
    cx = x0 + w / 2
    if door:
        out.append(f'<rect x="{cx - 7:.1f}" y="{top + 8:.1f}" width="14" height="{h - 13:.1f}" fill="{timber}" stroke="{INK}" stroke-width="0.8"/>')
    for k in range(windows):
        wx = x0 + w * (0.22 if k == 0 else 0.78)
        out.append(f'<rect x="{wx - 5:.1f}" y="{top + 7:.1f}" width="10" height="8" fill="#d8c8a0" stroke="{timber}" stroke-width="1.4"/>'
                   f'<path d="M{wx:.1f} {top + 7:.1f} V{top + 15:.1f} M{wx - 5:.1f} {top + 11:.1f} H{wx + 5:.1f}" stroke="{timber}" stroke-width="0.8"/>')
    return out


def shadow(w, base=122):
    return f'<ellipse cx="64" cy="{base:.1f}" rx="{w * 0.62:.1f}" ry="5" fill="#2f3529" opacity="0.25"/>'


# The courtyard wall round a lot: the lot is three cells across and two rows deep, so that in the
# picture's own units it runs, just inside the lot's edges, from x 6 to 122 and from the
# front at y 126 back to y 52.
LOT_LEFT, LOT_RIGHT, LOT_FRONT, LOT_BACK = 6, 122, 126, 52
COPING, COPING_LIGHT = "#4a555c", "#7d8a90"


def wall_run(x0, x1, base, h=7):
    """A stretch of courtyard wall seen from the front: white plaster under a coping of grey tiles."""
    if x1 - x0 < 2:
        return []
    return [f'<rect x="{x0:.1f}" y="{base - h:.1f}" width="{x1 - x0:.1f}" height="{h:.1f}" fill="{WALL}" stroke="{INK}" stroke-width="0.9"/>',
            f'<rect x="{x0:.1f}" y="{base - 2:.1f}" width="{x1 - x0:.1f}" height="2" fill="#b9b2a0"/>',
            f'<path d="M{x0 - 1.5:.1f} {base - h + 0.5:.1f} L{x0 + 0.5:.1f} {base - h - 3.5:.1f} H{x1 - 0.5:.1f} L{x1 + 1.5:.1f} {base - h + 0.5:.1f} Z" '
            f'fill="{COPING}" stroke="#22282c" stroke-width="0.8" stroke-linejoin="round"/>',
            f'<path d="M{x0 + 0.5:.1f} {base - h - 3.5:.1f} H{x1 - 0.5:.1f}" stroke="{COPING_LIGHT}" stroke-width="0.9"/>']


def side_run(x, front, back, h=7):
    """A courtyard wall running back from the front, seen from above: its coping and a sliver of its face."""
    return [f'<rect x="{x - 1.8:.1f}" y="{back - h:.1f}" width="3.6" height="{front - back:.1f}" fill="{WALL}" stroke="{INK}" stroke-width="0.7"/>',
            f'<rect x="{x - 2.2:.1f}" y="{back - h - 3:.1f}" width="4.4" height="{front - back - 1:.1f}" rx="1" fill="{COPING}" stroke="#22282c" stroke-width="0.6"/>',
            f'<path d="M{x - 0.8:.1f} {back - h - 2:.1f} V{front - h - 4:.1f}" stroke="{COPING_LIGHT}" stroke-width="0.7"/>']


def courtyard_back():
    """The walls of a lot behind what stands on it: along its back and down its two sides."""
    return (wall_run(LOT_LEFT, LOT_RIGHT, LOT_BACK) + side_run(LOT_LEFT, LOT_FRONT, LOT_BACK) +
            side_run(LOT_RIGHT, LOT_FRONT, LOT_BACK))


def courtyard_front(left, right):
    """The front wall of a lot, on either side of the building that fills its middle from `left` to `right`."""
    return wall_run(LOT_LEFT - 2, left, LOT_FRONT) + wall_run(right, LOT_RIGHT + 2, LOT_FRONT)


SKIN, HAIR = "#f0cfa8", "#2b2420"


def person(x, base, robe, hat="bun", facing=1, carry=""):
    """A townsman or townswoman standing at (x, base), about 40 units tall, in the figures' own
    manner: a large head, a robe with a sash, and what they wear on the head (a bun, a straw hat
    or a cloth cap); `carry` adds a basket, a broom or a carrying pole with two loads."""
    f = facing
    out = [f'<ellipse cx="{x:.1f}" cy="{base:.1f}" rx="8" ry="2.2" fill="#2f3529" opacity="0.3"/>']
    if carry == "pole":
        out.append(f'<path d="M{x - 20:.1f} {base - 27:.1f} L{x + 20:.1f} {base - 29:.1f}" stroke="#6e5430" stroke-width="1.8" stroke-linecap="round"/>')
        for end in (-18, 18):
            out.append(f'<path d="M{x + end:.1f} {base - 28:.1f} V{base - 15:.1f}" stroke="#4a3a2a" stroke-width="0.7"/>'
                       f'<path d="M{x + end - 5:.1f} {base - 15:.1f} h10 l-1.5 9 h-7 Z" fill="#a8885c" stroke="{INK}" stroke-width="0.8"/>'
                       f'<path d="M{x + end - 4:.1f} {base - 12:.1f} h8" stroke="#7a5a38" stroke-width="0.7"/>')
    # Legs and shoes under the robe.
    out.append(f'<path d="M{x - 3:.1f} {base - 7:.1f} V{base - 1.5:.1f} M{x + 3:.1f} {base - 7:.1f} V{base - 1.5:.1f}" stroke="#3a3030" stroke-width="2.6" stroke-linecap="round"/>')
    out.append(f'<path d="M{x - 7:.1f} {base - 24:.1f} L{x - 9:.1f} {base - 5:.1f} H{x + 9:.1f} L{x + 7:.1f} {base - 24:.1f} Z" fill="{robe}" stroke="{INK}" stroke-width="0.9" stroke-linejoin="round"/>'
               f'<path d="M{x - 7.6:.1f} {base - 15:.1f} H{x + 7.6:.1f}" stroke="#e8dcc0" stroke-width="1.8"/>'
               f'<path d="M{x:.1f} {base - 24:.1f} L{x + f * 3:.1f} {base - 15:.1f}" stroke="{INK}" stroke-width="0.6" opacity="0.6"/>')
    # Arms: one at the side, one forward holding what is carried.
    out.append(f'<path d="M{x - f * 6.5:.1f} {base - 22:.1f} q{-f * 3:.1f} 5 {-f * 1.5:.1f} 10" stroke="{robe}" stroke-width="3.4" fill="none" stroke-linecap="round"/>'
               f'<path d="M{x + f * 6.5:.1f} {base - 22:.1f} q{f * 4:.1f} 3 {f * 5:.1f} 8" stroke="{robe}" stroke-width="3.4" fill="none" stroke-linecap="round"/>'
               f'<circle cx="{x + f * 11.5:.1f}" cy="{base - 14:.1f}" r="1.6" fill="{SKIN}"/>')
    if carry == "basket":
        out.append(f'<path d="M{x + f * 8:.1f} {base - 14:.1f} h{f * 9:.1f} l{-f * 1.5:.1f} 7 h{-f * 6:.1f} Z" fill="#b8945c" stroke="{INK}" stroke-width="0.8"/>'
                   f'<path d="M{x + f * 9:.1f} {base - 14:.1f} q{f * 3.5:.1f} -6 {f * 7:.1f} 0" stroke="#7a5a38" stroke-width="0.9" fill="none"/>'
                   f'<circle cx="{x + f * 11:.1f}" cy="{base - 15:.1f}" r="1.8" fill="#c8402e"/><circle cx="{x + f * 14:.1f}" cy="{base - 15:.1f}" r="1.8" fill="#6f8a5e"/>')
    elif carry == "broom":
        out.append(f'<path d="M{x + f * 12:.1f} {base - 26:.1f} L{x + f * 16:.1f} {base - 3:.1f}" stroke="#8a6a3a" stroke-width="1.4"/>'
                   f'<path d="M{x + f * 13:.1f} {base - 6:.1f} l{f * 7:.1f} 5 l{-f * 1:.1f} 1.5 l{-f * 8:.1f} -2 Z" fill="#c8a860" stroke="{INK}" stroke-width="0.6"/>')
    # The head, its hair and what covers it.
    out.append(f'<circle cx="{x:.1f}" cy="{base - 31:.1f}" r="7" fill="{SKIN}" stroke="{INK}" stroke-width="0.9"/>'
               f'<circle cx="{x + f * 2.6:.1f}" cy="{base - 31:.1f}" r="0.9" fill="{INK}"/>'
               f'<path d="M{x + f * 1:.1f} {base - 27.5:.1f} q{f * 1.5:.1f} 1 {f * 3:.1f} 0" stroke="#a0584a" stroke-width="0.7" fill="none"/>')
    if hat == "straw":
        out.append(f'<path d="M{x - 12:.1f} {base - 34:.1f} Q{x:.1f} {base - 48:.1f} {x + 12:.1f} {base - 34:.1f} Z" fill="#d8b86a" stroke="{INK}" stroke-width="0.9"/>'
                   f'<path d="M{x - 8:.1f} {base - 37:.1f} Q{x:.1f} {base - 40:.1f} {x + 8:.1f} {base - 37:.1f}" stroke="#a8883a" stroke-width="0.7" fill="none"/>')
    elif hat == "cap":
        out.append(f'<path d="M{x - 7.2:.1f} {base - 32:.1f} Q{x - 7:.1f} {base - 40.5:.1f} {x:.1f} {base - 40.5:.1f} Q{x + 7:.1f} {base - 40.5:.1f} {x + 7.2:.1f} {base - 32:.1f} Z" fill="#3a4a6a" stroke="{INK}" stroke-width="0.8"/>')
    else:
        out.append(f'<path d="M{x - 7.2:.1f} {base - 31:.1f} Q{x - 7:.1f} {base - 39:.1f} {x:.1f} {base - 38.6:.1f} Q{x + 7:.1f} {base - 39:.1f} {x + 7.2:.1f} {base - 31:.1f} '
                   f'Q{x + f * 2:.1f} {base - 35:.1f} {x - f * 7.2:.1f} {base - 31:.1f} Z" fill="{HAIR}"/>'
                   f'<circle cx="{x - f * 1:.1f}" cy="{base - 40.5:.1f}" r="3.2" fill="{HAIR}"/>'
                   f'<path d="M{x - f * 4:.1f} {base - 40.5:.1f} h{f * 6:.1f}" stroke="#c8402e" stroke-width="1"/>')
    return "".join(out)


def folk(x, base, scale, *args, **kwargs):
    """A person as person() draws one, `scale` times as large, standing on the same point."""
    return (f'<g transform="translate({x:.1f} {base:.1f}) scale({scale}) translate({-x:.1f} {-base:.1f})">'
            f'{person(x, base, *args, **kwargs)}</g>')


def fence(x0, x1, base, h=9):
    """A low bamboo fence along the front of a yard, from x0 to x1."""
    if x1 - x0 < 2:
        return []
    out = [f'<path d="M{x0:.1f} {base - h * 0.4:.1f} H{x1:.1f} M{x0:.1f} {base - h * 0.8:.1f} H{x1:.1f}" stroke="#8a7a4a" stroke-width="1.4"/>']
    x = x0 + 1
    while x < x1:
        out.append(f'<path d="M{x:.1f} {base:.1f} V{base - h:.1f}" stroke="#a89658" stroke-width="1.8" stroke-linecap="round"/>'
                   f'<path d="M{x:.1f} {base - h * 0.55:.1f} h0.01" stroke="#6e6030" stroke-width="2"/>')
        x += 4.5
    return out


def hedge(x0, x1, base):
    """A clipped hedge with a few flowers along the front of a yard, from x0 to x1."""
    if x1 - x0 < 2:
        return []
    rng = random.Random(f"hedge{x0}{x1}")
    out = [f'<rect x="{x0:.1f}" y="{base - 8:.1f}" width="{x1 - x0:.1f}" height="8" rx="3.5" fill="#5d7a52" stroke="#33442c" stroke-width="0.8"/>']
    x = x0 + 2
    while x < x1 - 2:
        out.append(f'<ellipse cx="{x:.1f}" cy="{base - 7.5:.1f}" rx="3.4" ry="2.6" fill="#6f8a5e"/>')
        if rng.random() < 0.35:
            out.append(f'<circle cx="{x + 1:.1f}" cy="{base - 6:.1f}" r="1.2" fill="{rng.choice(("#e8a0a8", "#f0d070", "#f2f0e8"))}"/>')
        x += 5
    return out


# The houses of the town: width, wall height, roof height, tiles, what closes the yard (a plastered
# wall, a bamboo fence or a hedge), what stands by the house, and who is about in the yard.
HOUSES = [(76, 30, 30, "grey", "wall", "tree", ("#7a5436", "bun", 1, "broom")),
          (60, 26, 26, "indigo", "fence", "lantern", ("#4f7a8a", "cap", -1, "")),
          (88, 28, 32, "grey", "hedge", "tree", None),
          (64, 28, 26, "green", "fence", "tree", ("#b8332a", "bun", 1, "basket")),
          (56, 24, 24, "thatch", "fence", "jars", ("#8a7a4a", "straw", -1, "pole")),
          (80, 30, 30, "ochre", "hedge", "lantern", ("#5a6a4a", "cap", 1, ""))]


def yard_back(enclosure):
    """What closes a lot behind and beside its house: a plastered wall, or for a fence or a hedge
    only low posts of it down the sides, so that the yard opens to the lane."""
    if enclosure == "wall":
        return courtyard_back()
    out = []
    for x in (LOT_LEFT, LOT_RIGHT):
        y = LOT_BACK
        while y < LOT_FRONT - 4:
            if enclosure == "fence":
                out.append(f'<path d="M{x:.1f} {y + 6:.1f} V{y - 2:.1f}" stroke="#a89658" stroke-width="1.6" stroke-linecap="round"/>')
            else:
                out.append(f'<ellipse cx="{x:.1f}" cy="{y:.1f}" rx="3.2" ry="4" fill="#5d7a52" stroke="#33442c" stroke-width="0.6"/>')
            y += 7
    return out


def yard_front(enclosure, left, right):
    """The front of a lot on either side of its house, as its enclosure closes it."""
    if enclosure == "wall":
        return courtyard_front(left, right)
    draw = fence if enclosure == "fence" else hedge
    return draw(LOT_LEFT - 2, left, LOT_FRONT) + draw(right, LOT_RIGHT + 2, LOT_FRONT)


def house(variant):
    """A house of the town: white walls, red timbers and a roof with lifted eaves, standing on
    its cell and rising over the one above. They differ in breadth, roof, what closes their yard,
    what stands by them and who is about."""
    w, h, rh, tiles, enclosure, extra, folk = HOUSES[variant]
    x0, base = 64 - w / 2, 122
    top = base - h
    body = yard_back(enclosure)
    rng = random.Random(f"house{variant}")
    if extra == "tree":
        # A tree in the yard behind the house, its crown over the roof's shoulder.
        side = 1 if variant % 2 == 0 else -1
        tx = x0 + w - 4 if side > 0 else x0 + 4
        body.append(tree(tx, top - 4, 40, rng))
    body.append(shadow(w, base))
    body += storey(x0, w, base, h)
    body += roof(x0, w, top, rh, tiles)
    body += yard_front(enclosure, x0 - 4, x0 + w + 4)
    if extra == "lantern":
        body.append(f'<ellipse cx="{64 + 13}" cy="{top + 8:.1f}" rx="3" ry="4" fill="#c8402e" stroke="{INK}" stroke-width="0.6"/>'
                    f'<ellipse cx="{64 - 13}" cy="{top + 8:.1f}" rx="3" ry="4" fill="#c8402e" stroke="{INK}" stroke-width="0.6"/>')
    if extra == "jars":
        for jx in (x0 - 6, x0 + 1):
            body.append(f'<ellipse cx="{jx:.1f}" cy="{base - 4:.1f}" rx="4" ry="5" fill="#6a4a32" stroke="{INK}" stroke-width="0.8"/>'
                        f'<rect x="{jx - 2.5:.1f}" y="{base - 10.5:.1f}" width="5" height="2" fill="#4a3424"/>')
    if folk:
        robe, hat, facing, carry = folk
        # In the yard beside the house, a little in front of it.
        fx = x0 + w + 7 if facing < 0 else x0 - 7
        body.append(person(fx, base + 2, robe, hat, facing, carry))
    return big("A house of the town in its yard, on clear ground.", "\n".join(body), 1.6)


def pavilion():
    """A tower of two storeys over the houses round it, green-tiled, with a balcony rail."""
    base = 122
    body = courtyard_back() + [shadow(64, base)] + courtyard_front(36, 92)
    body += storey(40, 48, base, 28, windows=2)
    body += roof(40, 48, base - 28, 14, "green", lift=6, overhang=12, courses=10)
    upper = base - 42
    body.append(f'<rect x="38" y="{upper - 3}" width="52" height="4" fill="{TIMBER}" stroke="{INK}" stroke-width="0.7"/>')
    for k in range(9):
        body.append(f'<rect x="{39 + k * 6}" y="{upper - 9}" width="1.4" height="6" fill="{TIMBER}"/>')
    body.append(f'<rect x="38" y="{upper - 10}" width="52" height="1.6" fill="{TIMBER}"/>')
    body += storey(46, 36, upper - 2, 24, windows=2, door=False, plinth=False)
    body += roof(46, 36, upper - 26, 24, "green", lift=8, overhang=14, courses=9)
    body.append(f'<circle cx="64" cy="{upper - 52}" r="3" fill="#d4a648" stroke="{INK}" stroke-width="0.8"/>')
    return big("A tower of two storeys in the town, in its walled yard, on clear ground.", "\n".join(body), 1.6)


def temple():
    """A temple on a stone terrace with steps: red walls, a golden roof in two eaves and an
    incense burner before its door."""
    base = 122
    body = courtyard_back() + [shadow(84, base)] + courtyard_front(18, 110)
    body.append(f'<path d="M18 {base} L22 {base - 10} H106 L110 {base} Z" fill="#c9bfa6" stroke="{INK}" stroke-width="1.1"/>')
    body.append(f'<path d="M54 {base} V{base - 10} H74 V{base} Z" fill="#b3a88e" stroke="{INK}" stroke-width="0.8"/>')
    for k in range(1, 4):
        body.append(f'<path d="M54 {base - k * 2.5:.1f} H74" stroke="{INK}" stroke-width="0.6" opacity="0.6"/>')
    body += storey(30, 68, base - 10, 28, wall="#a8412e", timber="#6a2a1e", windows=2, plinth=False)
    body += roof(30, 68, base - 38, 12, "gold", lift=7, overhang=16, courses=14)
    body += roof(40, 48, base - 52, 16, "gold", lift=8, overhang=12, courses=11)
    body.append(f'<rect x="60" y="{base - 40}" width="8" height="6" fill="#2f3529"/>'
                f'<rect x="61" y="{base - 39}" width="6" height="4" fill="#d4a648"/>')
    # The burner, with a thread of smoke.
    body.append(f'<path d="M36 {base - 2} h10 l-2 -7 h-6 Z" fill="#6e5a3a" stroke="{INK}" stroke-width="0.8"/>'
                f'<path d="M41 {base - 10} q-3 -6 1 -11 t-1 -10" stroke="#8a8a80" stroke-width="1.2" fill="none" opacity="0.6"/>')
    return big("A temple of the town, in its walled yard, on clear ground.", "\n".join(body), 1.6)


def market(variant):
    """Stalls of the market by the square: cloth awnings on poles over tables of goods."""
    rng = random.Random(f"market{variant}")
    base = 122
    cloths = [("#b8332a", "#e8d8b8"), ("#3f6a8a", "#e8d8b8")] if variant == 0 else [("#c8902e", "#f0e2c0"), ("#4f7a4a", "#e8d8b8")]
    body = [shadow(70, base)]
    vendors = [("#7a5436", "cap", 1), ("#4f7a8a", "bun", -1)] if variant == 0 else [("#5a6a4a", "bun", 1), ("#8a4a3a", "cap", -1)]
    for k, (x, (cloth, stripe)) in enumerate(zip((22, 66), cloths)):
        y = base - 2 - k * 4
        # The awning's shadow falls on the ground to the south-east of the stall.
        body.append(f'<path d="M{x - 1} {y + 1} L{x + 40} {y + 1} L{x + 44} {y + 6} L{x + 4} {y + 6} Z" fill="#2f3529" opacity="0.22"/>')
        # The seller behind the table, and the table and its goods.
        robe, hat, facing = vendors[k]
        body.append(folk(x + 20, y - 6, 0.6, robe, hat, facing))
        body.append(f'<rect x="{x + 2}" y="{y - 12}" width="36" height="12" fill="#8a6a48" stroke="{INK}" stroke-width="0.9"/>')
        for g in range(4):
            gx = x + 7 + g * 8
            colour = rng.choice(("#c8402e", "#d4a648", "#6f8a5e", "#e8dcc0", "#7a5436"))
            body.append(f'<circle cx="{gx}" cy="{y - 15}" r="3.4" fill="{colour}" stroke="{INK}" stroke-width="0.6"/>')
        for px in (x + 2, x + 38):
            body.append(f'<path d="M{px} {y} V{y - 36}" stroke="#4a3a2a" stroke-width="1.8"/>')
        # The awning, in stripes, with a scalloped hem.
        body.append(f'<path d="M{x - 3} {y - 30} L{x + 6} {y - 42} H{x + 34} L{x + 43} {y - 30} Z" fill="{cloth}" stroke="{INK}" stroke-width="1"/>')
        for s in range(1, 4):
            sx = x + 6 + s * 7
            body.append(f'<path d="M{sx} {y - 42} L{sx - 3 + s * 0.3:.1f} {y - 30}" stroke="{stripe}" stroke-width="2.4" opacity="0.8"/>')
        hem = " q2.7 4 5.4 0" * 8
        body.append(f'<path d="M{x - 3} {y - 30}{hem}" stroke="{INK}" stroke-width="0.9" fill="{cloth}"/>')
    # A customer in front of the stalls.
    if variant == 0:
        body.append(folk(48, base + 3, 0.7, "#b8332a", "bun", 1, "basket"))
    else:
        body.append(folk(84, base + 3, 0.7, "#3f6a8a", "straw", -1))
    if variant == 0:
        body.append(f'<path d="M58 {base - 40} V{base - 62}" stroke="#4a3a2a" stroke-width="1.4"/>'
                    f'<path d="M58 {base - 62} h12 v16 h-12 Z" fill="#e8dcc0" stroke="{INK}" stroke-width="0.8"/>'
                    f'<path d="M61 {base - 58} h6 M61 {base - 54} h6 M61 {base - 50} h6" stroke="#b8332a" stroke-width="1.2"/>')
    else:
        for bx in (50, 58):
            body.append(f'<rect x="{bx}" y="{base - 14}" width="8" height="12" fill="#a8885c" stroke="{INK}" stroke-width="0.8"/>')
    return big("Stalls of the market, on clear ground.", "\n".join(body), 2.0)


STONE, STONE_DARK, STONE_TOP = "#b7ad98", "#8a8070", "#d4cab2"


def yard(variant):
    """What stands in the yards and by the lanes between the houses: a shade tree (0), a
    flowering plum (1), or a well under its little roof (2)."""
    rng = random.Random(f"yard{variant}")
    body = ['<ellipse cx="64" cy="121" rx="20" ry="4.5" fill="#2f3529" opacity="0.22"/>']
    if variant < 2:
        body.append(tree(64, 121, 44 if variant == 0 else 38, rng))
        if variant == 1:
            for _ in range(16):
                body.append(f'<circle cx="{64 + rng.uniform(-20, 20):.1f}" cy="{121 - rng.uniform(24, 50):.1f}" '
                            f'r="{rng.uniform(1.6, 2.6):.1f}" fill="{rng.choice(("#e8a0a8", "#f2c4c8", "#d8707c"))}" opacity="0.95"/>')
    else:
        body.append(f'<path d="M50 104 V116 Q64 123 78 116 V104 Z" fill="{STONE}" stroke="{INK}" stroke-width="1.1"/>')
        for y in (108, 112):
            body.append(f'<path d="M50 {y} Q64 {y + 5} 78 {y}" stroke="{STONE_DARK}" stroke-width="0.7" fill="none" opacity="0.8"/>')
        body.append(f'<ellipse cx="64" cy="104" rx="14" ry="5" fill="{STONE_TOP}" stroke="{INK}" stroke-width="1.1"/>'
                    f'<ellipse cx="64" cy="104.5" rx="10" ry="3.2" fill="#34433f"/>')
        body.append(f'<path d="M52 106 V80 M76 106 V80" stroke="#5a4030" stroke-width="2.6" stroke-linecap="round"/>'
                    f'<path d="M52 86 H76" stroke="#5a4030" stroke-width="2"/>'
                    f'<path d="M64 86 V98" stroke="#8a7a5a" stroke-width="0.8"/>'
                    f'<path d="M60.5 97 h7 l-1 5 h-5 Z" fill="#7a5436" stroke="{INK}" stroke-width="0.7"/>')
        body += roof(52, 24, 80, 9, "grey", lift=4, overhang=8, courses=6)
        body.append(f'<path d="M82 120 l1.5 -7 h8 l1.5 7 Z" fill="#8a6a48" stroke="{INK}" stroke-width="0.8"/>')
    return big("A tree or a well of the town's yards, on clear ground.", "\n".join(body), 1.5)



def lane(variant):
    """What stands along the lanes inside the town wall: a hand cart of sacks by its carter (0),
    crates and jars stacked under a mat (1), two townsfolk meeting (2), a willow over a bench
    (3), and a tea stall with its kettle steaming (4)."""
    rng = random.Random(f"lane{variant}")
    base = 121
    body = []
    if variant == 0:
        body.append('<ellipse cx="62" cy="121" rx="26" ry="4.5" fill="#2f3529" opacity="0.24"/>')
        body.append(f'<path d="M40 110 H84 L82 101 H42 Z" fill="#8a6a48" stroke="{INK}" stroke-width="1"/>'
                    f'<path d="M84 106 L100 100" stroke="#6e5430" stroke-width="2.2" stroke-linecap="round"/>')
        for sx, sy, c in ((50, 97, "#e8dcc0"), (62, 95, "#d8c8a0"), (74, 97, "#e8dcc0"), (56, 89, "#d8c8a0"), (68, 89, "#e8dcc0")):
            body.append(f'<ellipse cx="{sx}" cy="{sy}" rx="7" ry="5.5" fill="{c}" stroke="{INK}" stroke-width="0.8"/>'
                        f'<path d="M{sx - 2} {sy - 5} q2 2 4 0" stroke="#8a7a5a" stroke-width="0.8" fill="none"/>')
        body.append(f'<circle cx="52" cy="113" r="8" fill="none" stroke="#4a3a2a" stroke-width="2.4"/>'
                    f'<path d="M52 105 V121 M44 113 H60" stroke="#4a3a2a" stroke-width="1"/>')
        body.append(folk(100, base + 1, 0.75, "#7a6a4a", "straw", -1))
    elif variant == 1:
        body.append('<ellipse cx="64" cy="121" rx="24" ry="4.5" fill="#2f3529" opacity="0.24"/>')
        body.append(f'<path d="M44 104 Q64 96 86 104" stroke="#c8a860" stroke-width="1" fill="none"/>')
        for bx, by, bw, bh in ((44, 106, 18, 15), (62, 108, 16, 13), (50, 92, 16, 14)):
            body.append(f'<rect x="{bx}" y="{by}" width="{bw}" height="{bh}" fill="#a8885c" stroke="{INK}" stroke-width="0.9"/>'
                        f'<path d="M{bx} {by + bh / 2:.1f} H{bx + bw} M{bx + 3} {by} V{by + bh} M{bx + bw - 3} {by} V{by + bh}" stroke="#7a5a38" stroke-width="0.8"/>')
        for jx in (82, 90):
            body.append(f'<ellipse cx="{jx}" cy="{base - 6}" rx="5" ry="6.5" fill="#6a4a32" stroke="{INK}" stroke-width="0.8"/>'
                        f'<rect x="{jx - 3}" y="{base - 14}" width="6" height="2.5" fill="#4a3424"/>'
                        f'<path d="M{jx - 3} {base - 8} q3 -2 6 0" stroke="#8a6a4a" stroke-width="0.8" fill="none"/>')
        body.append(f'<path d="M48 92 q8 -4 16 0" stroke="#c8a860" stroke-width="1.2" fill="none"/>')
    elif variant == 2:
        body.append(folk(52, base, 0.8, "#4f7a8a", "cap", 1, "pole"))
        body.append(folk(78, base + 1, 0.8, "#a8412e", "bun", -1, "basket"))
    elif variant == 3:
        body.append('<ellipse cx="64" cy="121" rx="26" ry="5" fill="#2f3529" opacity="0.24"/>')
        body.append(f'<path d="M62 121 q-2 -20 2 -44" stroke="#4a3a2a" stroke-width="4.5" fill="none" stroke-linecap="round"/>'
                    f'<ellipse cx="64" cy="70" rx="24" ry="16" fill="#6f8a5e" opacity="0.92"/>'
                    f'<ellipse cx="56" cy="64" rx="14" ry="10" fill="#86a070" opacity="0.9"/>')
        for k in range(13):
            sx = 42 + k * 3.6 + rng.uniform(-1, 1)
            body.append(f'<path d="M{sx:.1f} {68 + rng.uniform(-4, 4):.1f} q{rng.uniform(-2, 2):.1f} 14 {rng.uniform(-3, 3):.1f} {rng.uniform(22, 34):.1f}" '
                        f'stroke="#5d7a52" stroke-width="1.3" fill="none" stroke-linecap="round" opacity="0.9"/>')
        body.append(f'<rect x="72" y="112" width="24" height="4" fill="#8a6a48" stroke="{INK}" stroke-width="0.8"/>'
                    f'<path d="M75 116 V121 M93 116 V121" stroke="#5a4030" stroke-width="2"/>')
    else:
        body.append('<ellipse cx="64" cy="121" rx="26" ry="4.5" fill="#2f3529" opacity="0.24"/>')
        body.append(folk(60, base - 8, 0.62, "#5a6a4a", "cap", 1))
        body.append(f'<rect x="40" y="104" width="40" height="16" fill="#8a6a48" stroke="{INK}" stroke-width="0.9"/>'
                    f'<path d="M38 104 H82" stroke="#6e5430" stroke-width="2.4"/>'
                    f'<ellipse cx="50" cy="101" rx="5.5" ry="4" fill="#3a3a36" stroke="{INK}" stroke-width="0.8"/>'
                    f'<path d="M50 96 q-4 -8 1 -14 t-1 -12" stroke="#9a9a90" stroke-width="1.2" fill="none" opacity="0.65"/>'
                    f'<circle cx="64" cy="102" r="2.4" fill="#e8dcc0" stroke="{INK}" stroke-width="0.5"/>'
                    f'<circle cx="71" cy="102" r="2.4" fill="#e8dcc0" stroke="{INK}" stroke-width="0.5"/>')
        body.append(f'<path d="M38 70 V104 M82 70 V104" stroke="#4a3a2a" stroke-width="1.6"/>'
                    f'<path d="M34 74 L42 64 H78 L86 74 Z" fill="#e8dcc0" stroke="{INK}" stroke-width="0.9"/>'
                    f'<path d="M56 64 V74 M64 64 V74" stroke="#b8332a" stroke-width="1.6"/>')
        body.append(f'<rect x="88" y="112" width="9" height="8" fill="#8a6a48" stroke="{INK}" stroke-width="0.7"/>')
        body.append(folk(96, base + 1, 0.72, "#8a7a4a", "straw", -1))
    return big("What stands along a lane inside the town wall, on clear ground.", "\n".join(body), 1.5)


def street(variant):
    """What stands by the sides of the streets from the gates to the market, narrow enough to
    leave the street's middle open: a post hung with red lanterns (0), a seller of candied haws
    with his straw pole of skewers (1), a fruit seller on her stool under an oil-paper parasol
    (2), and a noodle seller resting by the stove and the cupboard of his carrying pole (3)."""
    base = 121
    body = []
    if variant == 0:
        body.append('<ellipse cx="64" cy="121" rx="11" ry="3.2" fill="#2f3529" opacity="0.25"/>')
        body.append(f'<path d="M57 121 h14 v-5 h-14 Z" fill="{STONE}" stroke="{INK}" stroke-width="0.9"/>'
                    f'<path d="M64 116 V50" stroke="#5a4030" stroke-width="3.2" stroke-linecap="round"/>'
                    f'<path d="M48 56 H80" stroke="#5a4030" stroke-width="2.4" stroke-linecap="round"/>'
                    f'<path d="M46 53 Q64 47 82 53" stroke="{ROOF}" stroke-width="2.4" fill="none" stroke-linecap="round"/>')
        for lx in (51, 77):
            body.append(f'<path d="M{lx} 56 V61" stroke="{INK}" stroke-width="0.8"/>'
                        f'<rect x="{lx - 3.5}" y="60" width="7" height="2.2" fill="#3a2a20"/>'
                        f'<ellipse cx="{lx}" cy="69" rx="7" ry="8" fill="#c8372d" stroke="{INK}" stroke-width="0.9"/>'
                        f'<path d="M{lx - 4} 63 Q{lx - 6.5} 69 {lx - 4} 75 M{lx + 4} 63 Q{lx + 6.5} 69 {lx + 4} 75 M{lx} 61 V77" '
                        f'stroke="#8a1e18" stroke-width="0.7" fill="none"/>'
                        f'<ellipse cx="{lx - 2}" cy="66" rx="2" ry="3" fill="#f08a64" opacity="0.7"/>'
                        f'<rect x="{lx - 3.5}" y="76" width="7" height="2.2" fill="#3a2a20"/>'
                        f'<path d="M{lx} 78 V85" stroke="#d4a648" stroke-width="1.4"/>'
                        f'<ellipse cx="{lx}" cy="70" rx="13" ry="12" fill="#f6b86a" opacity="0.16"/>')
    elif variant == 1:
        body.append('<ellipse cx="64" cy="121" rx="14" ry="3.6" fill="#2f3529" opacity="0.25"/>')
        body.append(folk(60, base, 0.8, "#7a5436", "straw", 1))
        # The pole rests on the ground and leans on his shoulder; its straw head bristles with skewers.
        body.append(f'<path d="M74 121 L72 70" stroke="#8a6a3a" stroke-width="2" stroke-linecap="round"/>'
                    f'<ellipse cx="72" cy="66" rx="6" ry="12" fill="#d8b86a" stroke="{INK}" stroke-width="0.8"/>'
                    f'<path d="M69 58 V76 M72 55 V78 M75 58 V76" stroke="#a8883a" stroke-width="0.6"/>')
        for k, (dx, dy, a) in enumerate(((-10, -8, -35), (9, -10, 35), (-11, 2, -60), (10, 1, 60), (0, -16, 0), (-7, 10, -80), (8, 11, 80))):
            cx, cy = 72 + dx, 66 + dy
            body.append(f'<g transform="rotate({a} {cx} {cy})"><path d="M{cx} {cy + 6} V{cy - 7}" stroke="#8a6a3a" stroke-width="0.6"/>'
                        + "".join(f'<circle cx="{cx}" cy="{cy - 5 + b * 3.2:.1f}" r="1.8" fill="#c8272a" stroke="#6a1010" stroke-width="0.4"/>' for b in range(3))
                        + '</g>')
    elif variant == 2:
        body.append('<ellipse cx="64" cy="121" rx="22" ry="4.2" fill="#2f3529" opacity="0.25"/>')
        # The stool and the seller on it, then her baskets of fruit before her.
        body.append(f'<path d="M75 114 L71 50" stroke="#5a4030" stroke-width="1.4"/>')
        body.append(f'<rect x="56" y="110" width="14" height="3" fill="#8a6a48" stroke="{INK}" stroke-width="0.7"/>'
                    f'<path d="M58 113 V121 M68 113 V121" stroke="#5a4030" stroke-width="1.6"/>')
        body.append(folk(63, 114, 0.72, "#6a8a5a", "bun", -1))
        for bx, fruit in ((46, ("#e07a2a", "#f0a040", "#d86a20")), (80, ("#c8372d", "#e05a4a", "#a82a22"))):
            body.append(f'<path d="M{bx - 8} 110 h16 l-2 10 h-12 Z" fill="#b8945c" stroke="{INK}" stroke-width="0.8"/>'
                        f'<path d="M{bx - 7} 114 h14" stroke="#8a6a3a" stroke-width="0.7"/>'
                        + "".join(f'<circle cx="{bx - 5 + k * 3.4:.1f}" cy="{108.5 - (k % 2) * 1.6:.1f}" r="2.6" fill="{fruit[k % 3]}" stroke="{INK}" stroke-width="0.5"/>' for k in range(4)))
        # The parasol on its tall handle, oiled paper over bamboo ribs.
        body.append(f'<path d="M44 66 Q70 40 96 62 Q70 58 44 66 Z" fill="#d8573e" stroke="{INK}" stroke-width="0.9"/>'
                    + "".join(f'<path d="M70 48 L{44 + k * 6.5:.1f} {66 - abs(k - 4) * 0.9:.1f}" stroke="#f2c08a" stroke-width="0.6" opacity="0.8"/>' for k in range(9))
                    + f'<path d="M44 66 Q70 58 96 62" stroke="#8a2a1e" stroke-width="1.2" fill="none"/>'
                    f'<circle cx="70" cy="47.5" r="1.6" fill="#d4a648"/>')
    else:
        body.append('<ellipse cx="64" cy="121" rx="26" ry="4.5" fill="#2f3529" opacity="0.25"/>')
        # The stove end of the pole: a little brazier under a steaming pot; the other end a cupboard of bowls.
        body.append(f'<path d="M40 120 V100 H56 V120 Z" fill="#7a5436" stroke="{INK}" stroke-width="0.9"/>'
                    f'<rect x="43" y="110" width="10" height="6" fill="#e07a2a"/>'
                    f'<path d="M45 110 l2 -3 l2 3 l2 -4 l1 4" stroke="#f6c05a" stroke-width="0.9" fill="none"/>'
                    f'<path d="M38 100 Q48 92 58 100 Z" fill="#3a3a36" stroke="{INK}" stroke-width="0.8"/>'
                    f'<path d="M46 92 q-4 -8 1 -14 t-1 -12 M51 92 q4 -7 0 -13" stroke="#9a9a90" stroke-width="1.2" fill="none" opacity="0.6"/>')
        body.append(f'<path d="M74 120 V98 H92 V120 Z" fill="#8a6a48" stroke="{INK}" stroke-width="0.9"/>'
                    f'<path d="M74 106 H92 M74 113 H92" stroke="#5a4030" stroke-width="0.9"/>'
                    + "".join(f'<ellipse cx="{78 + k * 5}" cy="104" rx="2.2" ry="1.2" fill="#e8dcc0" stroke="{INK}" stroke-width="0.4"/>' for k in range(3))
                    + f'<path d="M48 88 V100 M83 88 V98" stroke="#4a3a2a" stroke-width="0.8"/>'
                    f'<path d="M40 88 L92 86" stroke="#6e5430" stroke-width="2" stroke-linecap="round"/>')
        body.append(folk(100, base + 1, 0.74, "#4f6a8a", "cap", -1))
    return big("What stands by the side of a street from a gate to the market, on clear ground.", "\n".join(body), 1.5)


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
        # Seen from above and the south: the paved walk on top between two rows of merlons, and
        # the face to the east in shade. Every pattern repeats every 16 pixels, so that the
        # pieces of cells one above the other, a cell (64 pixels) apart, run on as one wall.
        body.append(f'<rect x="62" y="28" width="24" height="{base - 24}" fill="#2f3529" opacity="0.18"/>')
        # Inked down the sides only: an edge across would show where two pieces meet.
        body.append(f'<rect x="74" y="22" width="9" height="{base - 22}" fill="#9d9380"/>')
        body.append(f'<rect x="44" y="22" width="30" height="{base - 22}" fill="{STONE_TOP}"/>')
        body.append(f'<rect x="50" y="22" width="18" height="{base - 22}" fill="#c2b79e"/>')
        body.append(f'<path d="M44 22 V{base} M74 22 V{base} M83 22 V{base}" stroke="{INK}" stroke-width="1"/>')
        for y in range(22, base, 8):
            # The walk's flagstones in staggered courses, and the face's courses of brick.
            body.append(f'<path d="M50 {y} H68" stroke="{STONE_DARK}" stroke-width="0.7" opacity="0.55"/>')
            jx = 59 if (y // 8) % 2 else 55
            body.append(f'<path d="M{jx} {y} V{min(y + 8, base)}" stroke="{STONE_DARK}" stroke-width="0.6" opacity="0.45"/>')
            body.append(f'<path d="M74 {y + 4} H83" stroke="#7a7060" stroke-width="0.7" opacity="0.7"/>')
        for y in range(24, base - 8, 16):
            for mx in (44, 68):
                body.append(f'<rect x="{mx}" y="{y + 7}" width="6" height="2" fill="#2f3529" opacity="0.25"/>'
                            f'<rect x="{mx}" y="{y}" width="6" height="7" fill="{STONE_TOP}" stroke="{INK}" stroke-width="0.8"/>')
    elif part in ("gate_h", "gate_v"):
        # A gatehouse where a road passes the wall: a wide block under a hall of two eaves with
        # a banner. Across a wall running east and west the gateway faces the viewer.
        top = base - 40
        body.append(f'<ellipse cx="64" cy="{base}" rx="38" ry="5" fill="#2f3529" opacity="0.25"/>')
        if part == "gate_v":
            body.append(f'<rect x="44" y="22" width="30" height="{top - 20}" fill="{STONE_TOP}" stroke="{INK}" stroke-width="1"/>')
        body.append(f'<path d="M32 {base} L35 {top} H93 L96 {base} Z" fill="{STONE}" stroke="{INK}" stroke-width="1.3"/>')
        for row in range(1, 5):
            y = top + row * 8
            body.append(f'<path d="M{33 + row * 0.4:.1f} {y:.1f} H{95 - row * 0.4:.1f}" stroke="{STONE_DARK}" stroke-width="0.8" opacity="0.7"/>')
        if part == "gate_h":
            body.append(f'<path d="M52 {base} V{base - 18} Q64 {base - 30} 76 {base - 18} V{base} Z" fill="#3b2c22" stroke="{INK}" stroke-width="1"/>'
                        f'<path d="M55 {base} V{base - 17} Q64 {base - 26} 73 {base - 17} V{base}" fill="none" stroke="#7a3b2a" stroke-width="1.6"/>')
        else:
            body.append(f'<path d="M35 {base - 2} H93" stroke="#3b2c22" stroke-width="3" opacity="0.5"/>')
        body.append(f'<rect x="40" y="{top - 18}" width="48" height="18" fill="{WALL}" stroke="{INK}" stroke-width="1"/>')
        for k in range(5):
            body.append(f'<rect x="{41.5 + k * 11:.1f}" y="{top - 18}" width="2.6" height="18" fill="{TIMBER}"/>')
        body += roof(40, 48, top - 18, 10, "grey", lift=6, overhang=14, courses=12)
        body += roof(46, 36, top - 30, 14, "grey", lift=7, overhang=10, courses=9)
        body.append(f'<rect x="56" y="{top - 14}" width="16" height="9" fill="#2f3529"/>'
                    f'<rect x="57.5" y="{top - 12.5}" width="13" height="6" fill="#d4a648"/>')
        body.append(f'<path d="M94 {top - 2} V{top - 40}" stroke="#4a3a2a" stroke-width="1.4"/>'
                    f'<path d="M94 {top - 40} q8 2 14 0 v14 q-6 2 -14 0 Z" fill="#b8332a" stroke="{INK}" stroke-width="0.7"/>')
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


def court():
    """The floor of a house's yard: packed earth, warmer than the street's flagstones, with a few
    stepping stones and tufts of grass and moss, every pattern repeating every 64 pixels."""
    base, dark, light = KINDS["earth"]
    rng = random.Random("court")
    body = [f'<rect x="-64" y="-64" width="192" height="192" fill="#cdb488"/>']
    for i in range(7):
        x, y = rng.uniform(0, S), rng.uniform(0, S)
        rx, ry = rng.uniform(9, 18), rng.uniform(5, 10)
        fill = ("#b9a074", "#dcc69c", "#a9b27c")[i % 3]
        for dx, dy in wrapped(x, y):
            body.append(f'<ellipse cx="{x + dx:.1f}" cy="{y + dy:.1f}" rx="{rx:.1f}" ry="{ry:.1f}" fill="{fill}" opacity="0.45"/>')
    for _ in range(3):
        x, y = rng.uniform(0, S), rng.uniform(0, S)
        rx, ry = rng.uniform(4, 6), rng.uniform(2.5, 3.5)
        for dx, dy in wrapped(x, y):
            body.append(f'<ellipse cx="{x + dx:.1f}" cy="{y + dy:.1f}" rx="{rx:.1f}" ry="{ry:.1f}" fill="#d8ceb4" '
                        f'stroke="#8a7a5a" stroke-width="0.7" opacity="0.85"/>')
    for _ in range(6):
        x, y = rng.uniform(0, S), rng.uniform(0, S)
        for dx, dy in wrapped(x, y):
            body.append(f'<path d="M{x + dx:.1f} {y + dy:.1f} l-1.5 -4 M{x + dx:.1f} {y + dy:.1f} l1.6 -3.6" '
                        f'stroke="#6f8a5e" stroke-width="0.9" stroke-linecap="round" opacity="0.7"/>')
    return head("The packed earth of a house's yard, repeating every 64 pixels.", "") + "\n".join(body) + "\n</svg>\n"


def ornament(kind):
    """What stands about the town's square: a stone lantern, a banner on its pole, or a bronze
    cauldron for incense, each on a small footprint in the middle of its cell."""
    body = ['<ellipse cx="64" cy="120" rx="16" ry="4" fill="#2f3529" opacity="0.25"/>']
    if kind == "lantern":
        body.append(f'<path d="M54 120 h20 v-5 h-20 Z M58 115 h12 v-16 h-12 Z" fill="{STONE}" stroke="{INK}" stroke-width="1"/>'
                    f'<rect x="53" y="83" width="22" height="16" fill="{STONE_TOP}" stroke="{INK}" stroke-width="1"/>'
                    f'<rect x="57" y="86" width="14" height="10" fill="#f0c060"/>'
                    f'<path d="M61 86 V96 M67 86 V96" stroke="{INK}" stroke-width="1"/>'
                    f'<path d="M48 84 Q56 78 64 72 Q72 78 80 84 Z" fill="{ROOF}" stroke="#22282c" stroke-width="1"/>'
                    f'<circle cx="64" cy="71" r="2" fill="{STONE_DARK}"/>'
                    '<ellipse cx="64" cy="91" rx="16" ry="12" fill="#f6d68a" opacity="0.22"/>')
    elif kind == "banner":
        body.append(f'<path d="M56 120 h16 v-6 h-16 Z" fill="{STONE}" stroke="{INK}" stroke-width="1"/>'
                    f'<path d="M64 114 V30" stroke="#4a3a2a" stroke-width="2.6"/>'
                    f'<path d="M64 30 l-3 -5 h6 Z" fill="#d4a648" stroke="{INK}" stroke-width="0.6"/>'
                    f'<path d="M66 36 H84 V78 L79 73 L75 79 L71 73 L66 78 Z" fill="#b8332a" stroke="{INK}" stroke-width="1"/>'
                    f'<path d="M66 36 H84" stroke="#d4a648" stroke-width="3"/>'
                    f'<circle cx="75" cy="53" r="5.5" fill="none" stroke="#ecd08a" stroke-width="1.6"/>'
                    f'<circle cx="75" cy="53" r="2" fill="#ecd08a"/>')
    else:
        body.append(f'<path d="M50 120 l4 -12 M78 120 l-4 -12 M64 121 v-12" stroke="#5a4a2e" stroke-width="3" stroke-linecap="round"/>'
                    f'<path d="M46 92 Q46 112 64 112 Q82 112 82 92 Z" fill="#8a6a3a" stroke="{INK}" stroke-width="1.2"/>'
                    f'<path d="M44 92 H84" stroke="#6e5430" stroke-width="4" stroke-linecap="round"/>'
                    f'<path d="M52 98 Q64 104 76 98" stroke="#b89a5a" stroke-width="1.2" fill="none"/>'
                    f'<path d="M50 92 v-7 h4 v7 M74 92 v-7 h4 v7" fill="none" stroke="#6e5430" stroke-width="2"/>'
                    f'<path d="M60 88 q-4 -10 2 -18 t-2 -16 M68 88 q4 -10 -1 -18" stroke="#9a9a90" stroke-width="1.3" fill="none" opacity="0.6"/>')
    return big(f"A {kind} about the town's square, on clear ground.", "\n".join(body), 1.8)


def detail(variant):
    """A small thing on open ground that nobody has to walk round: a tuft of grass (0), a few
    stones (1), a low bush (2), wild flowers (3), a lone tree (4), a haystack (5), a wayside
    shrine (6) or an egret (7)."""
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
    elif variant == 2:
        for x, y, r, c in ((58, 114, 7, "#5d7a52"), (68, 113, 8, "#4f6a48"), (63, 109, 6, "#6f8a5e")):
            body.append(f'<ellipse cx="{x}" cy="{y}" rx="{r}" ry="{r * 0.75:.1f}" fill="{c}" opacity="0.92"/>')
        for _ in range(4):
            body.append(f'<circle cx="{rng.uniform(54, 74):.1f}" cy="{rng.uniform(106, 116):.1f}" r="0.9" fill="{INK}" opacity="0.7"/>')
    elif variant == 3:
        # Wild flowers among their leaves.
        for k in range(9):
            x = 52 + k * 3 + rng.uniform(-1, 1)
            top = 119 - rng.uniform(6, 11)
            body.append(f'<path d="M{x:.1f} 119 q{rng.uniform(-2, 2):.1f} -4 {rng.uniform(-2, 2):.1f} {top - 119:.1f}" '
                        f'stroke="#5d7a52" stroke-width="1.1" fill="none" stroke-linecap="round"/>')
            if k % 2 == 0:
                colour = rng.choice(("#f4efe2", "#e8c04a", "#d8707c", "#c8402e"))
                body.append(f'<circle cx="{x:.1f}" cy="{top:.1f}" r="1.9" fill="{colour}" stroke="{INK}" stroke-width="0.35"/>'
                            f'<circle cx="{x:.1f}" cy="{top:.1f}" r="0.6" fill="#e8a030"/>')
    elif variant == 4:
        # A lone shade tree by the way.
        body = ['<ellipse cx="64" cy="118" rx="14" ry="3.4" fill="#2f3529" opacity="0.2"/>', tree(64, 118, 30, rng)]
    elif variant == 5:
        # A haystack on its stakes, and a rake leant against it.
        body.append(f'<path d="M50 118 Q50 100 64 92 Q78 100 78 118 Z" fill="#d8b86a" stroke="{INK}" stroke-width="0.9"/>'
                    f'<path d="M54 110 Q64 106 74 110 M52 116 Q64 112 76 116 M57 102 Q64 99 71 102" stroke="#a8883a" stroke-width="0.7" fill="none"/>'
                    f'<path d="M64 92 V86" stroke="#6e5430" stroke-width="1.4"/>'
                    f'<path d="M80 119 L72 96 M69 97 L75 95" stroke="#6e5430" stroke-width="1" fill="none"/>')
    elif variant == 6:
        # A little stone shrine by the way, with its incense.
        body.append(f'<path d="M57 119 h14 v-4 h-14 Z" fill="{STONE}" stroke="{INK}" stroke-width="0.8"/>'
                    f'<rect x="59" y="103" width="10" height="12" fill="{STONE_TOP}" stroke="{INK}" stroke-width="0.8"/>'
                    f'<rect x="61.5" y="106" width="5" height="6" fill="#3a3430"/>'
                    f'<path d="M55 104 L64 97 L73 104 Z" fill="{ROOF}" stroke="{INK}" stroke-width="0.8"/>'
                    f'<path d="M64 115 v-3" stroke="#c8402e" stroke-width="0.8"/>'
                    f'<path d="M64 111 q-2 -4 1 -7" stroke="#9a9a90" stroke-width="0.7" fill="none" opacity="0.6"/>')
    else:
        # An egret stepping through the grass.
        body.append(f'<path d="M62 118 L63 110 M67 118 L66 110" stroke="#3a3030" stroke-width="0.8"/>'
                    f'<path d="M56 104 Q62 98 72 103 Q70 110 62 110 Q57 109 56 104 Z" fill="#f4f1e8" stroke="{INK}" stroke-width="0.8"/>'
                    f'<path d="M70 104 Q73 96 70 90 Q69 86 72 85" stroke="#f4f1e8" stroke-width="2.4" fill="none" stroke-linecap="round"/>'
                    f'<path d="M70 104 Q73 96 70 90 Q69 86 72 85" stroke="{INK}" stroke-width="0.5" fill="none" opacity="0.5"/>'
                    f'<path d="M73 85 l5 1" stroke="#d8a030" stroke-width="1"/>'
                    f'<path d="M58 104 q-4 2 -6 6" stroke="#d8d4c8" stroke-width="1" fill="none"/>')
    # Drawn small, shown at twice the size, standing where it was drawn; the later ones a little
    # off the middle of their cell, so that what is scattered over open ground keeps to no grid.
    dx, dy = DETAIL_SHIFT[variant]
    return tall("A small thing on open ground.", "",
                f'<g transform="translate({64 + dx} {119 + dy}) scale(1.8) translate(-64 -119)">' + "\n".join(body) + "</g>")


DETAILS = 8
DETAIL_SHIFT = [(0, 0), (0, 0), (0, 0), (-14, -6), (10, -4), (-8, 4), (14, -2), (-4, -8)]


SHORE_WAVE = 2.5  # how far a straight stretch of bank swings from the line between cells
SHORE_BEND = 5  # how far the bank of some stretches bends further
SHORE_ROUND = 10  # how far a bank round a corner bows out from the straight cut across it


def lobe(cx, cy, reach):
    """A corner of the tile cut off by a bank from `reach` along one side to `reach` along the
    other, upright to both and bowing gently away from the corner."""
    ux = 1 if cx == 0 else -1
    uy = 1 if cy == 0 else -1
    bow = SHORE_ROUND * reach / (S / 2)
    ax, ay = cx + ux * reach, cy
    bx, by = cx, cy + uy * reach
    return (f"M{cx} {cy} L{ax:.1f} {ay:.1f} C{ax:.1f} {ay + uy * bow:.1f} {bx + ux * bow:.1f} {by:.1f} "
            f"{bx:.1f} {by:.1f} Z",
            f"M{ax:.1f} {ay:.1f} C{ax:.1f} {ay + uy * bow:.1f} {bx + ux * bow:.1f} {by:.1f} {bx:.1f} {by:.1f}")


def shore_lines(mask, inset, variant=0):
    """The bank of a shore tile as SVG shapes: the line where water meets land, moved `inset`
    pixels into the water. Returns (white, black, strokes): the water as white shapes, the
    land lobes cut out of it as black ones, and the bank as unfilled paths."""
    corners = {1: (0, 0), 2: (S, 0), 4: (S, S), 8: (0, S)}
    water = [bit for bit in corners if mask & bit]
    land = [bit for bit in corners if not mask & bit]
    half = S / 2
    white, black, strokes = [], [], []
    if len(water) == 1:
        area, line = lobe(*corners[water[0]], half - inset)
        white.append(f'<path d="{area}"/>')
        strokes.append(f'<path d="{line}"/>')
    elif len(water) == 2 and mask in (3, 6, 12, 9):
        # Half the tile: a bank across it, level with the sides at both ends, swinging between.
        turn = {3: 0, 6: 90, 12: 180, 9: 270}[mask]
        # The stretches of a long bank differ cell by cell, level with the sides at both ends:
        # a gentle bulge, a hollow, or a swing each way.
        y = half - inset
        if variant == 2:
            w = SHORE_BEND * 0.7
            line = (f"M-1 {y:.1f} C8 {y:.1f} 8 {y + w:.1f} 16 {y + w:.1f} S24 {y:.1f} 32 {y:.1f} "
                    f"S40 {y - w:.1f} 48 {y - w:.1f} S56 {y:.1f} 65 {y:.1f}")
        else:
            w = (SHORE_WAVE if variant == 0 else -SHORE_BEND) * (1 if mask in (3, 12) else -1)
            line = f"M-1 {y:.1f} C16 {y:.1f} 16 {y + w:.1f} 32 {y + w:.1f} S48 {y:.1f} 65 {y:.1f}"
        white.append(f'<path d="{line} L65 -1 L-1 -1 Z" transform="rotate({turn} 32 32)"/>')
        strokes.append(f'<path d="{line}" transform="rotate({turn} 32 32)"/>')
    else:
        # Three corners of water, or two across: land rounds the others, and the water between
        # them runs on through the tile.
        white.append('<rect x="-1" y="-1" width="66" height="66"/>')
        for bit in land:
            area, line = lobe(*corners[bit], half + inset)
            black.append(f'<path d="{area}"/>')
            strokes.append(f'<path d="{line}"/>')
    return white, black, strokes


STRAIGHT_SHORES = (3, 6, 12, 9)  # the masks of half a tile of water, whose bank runs straight across
SHORE_VARIANTS = 3  # of each of those


def shore(mask, variant=0):
    """A shore tile: damp earth along the bank, the water's wash over its side of it, and a
    line of foam at its edge with a ripple a little way out."""
    defs, body = wash("water")
    white, black, strokes = shore_lines(mask, 0, variant)
    _, _, ripples = shore_lines(mask, 7, variant)
    fill = "".join(w.replace("/>", ' fill="#fff"/>', 1) for w in white) + \
        "".join(b.replace("/>", ' fill="#000"/>', 1) for b in black)
    mask_def = (f'<mask id="m" maskUnits="userSpaceOnUse" x="-64" y="-64" width="192" height="192">'
                f'{fill}</mask>')
    out = [head(f"The water of shore mask {mask}, between four cell middles.", defs + mask_def)]
    out.append('<g fill="none" stroke="#6f5c3c" stroke-width="16" opacity="0.22">' + "".join(strokes) + "</g>")
    out.append('<g fill="none" stroke="#6f5c3c" stroke-width="7" opacity="0.25">' + "".join(strokes) + "</g>")
    out.append(f'<g mask="url(#m)">\n{body}\n</g>')
    out.append('<g fill="none" stroke="#e6eee6" stroke-width="2.6" stroke-linecap="round" opacity="0.7">' +
               "".join(strokes) + "</g>")
    out.append('<g mask="url(#m)"><g fill="none" stroke="#c4d6d4" stroke-width="1.6" opacity="0.75" '
               'stroke-dasharray="9 7">' + "".join(ripples) + "</g></g>")
    out.append("</svg>\n")
    return "\n".join(out)


def bridge():
    """A timber bridge seen from above, 96 x 384, its deck running up the picture: planks across
    two stringers, a rail with posts on each side, and a shadow on the water beneath."""
    w, h = 96, 384
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">',
           "<!-- A timber bridge for a road over water, its deck running up the picture. -->",
           '<defs><linearGradient id="plank" x1="0" y1="0" x2="1" y2="0">'
           '<stop offset="0" stop-color="#7a5634"/><stop offset="0.5" stop-color="#a07a50"/>'
           '<stop offset="1" stop-color="#7a5634"/></linearGradient>'
           '<linearGradient id="rail" x1="0" y1="0" x2="1" y2="0">'
           '<stop offset="0" stop-color="#4a321e"/><stop offset="1" stop-color="#6e4c2e"/></linearGradient></defs>']
    # The shadow on the water, to the south-east of the deck.
    out.append(f'<rect x="22" y="14" width="70" height="{h - 20}" rx="10" fill="#1e2a2c" opacity="0.28"/>')
    # Piles where the deck meets the banks and halfway.
    for y in (18, h / 2, h - 18):
        for x in (14, 82):
            out.append(f'<circle cx="{x}" cy="{y:.0f}" r="7" fill="#3e2a18"/>')
    out.append(f'<rect x="14" y="6" width="68" height="{h - 12}" rx="4" fill="url(#plank)" stroke="#3e2a18" stroke-width="2"/>')
    rng = random.Random("bridge")
    for y in range(12, h - 8, 11):
        shade = rng.choice(("#8c6640", "#96704a", "#82603c"))
        out.append(f'<rect x="16" y="{y}" width="64" height="9" fill="{shade}"/>')
        out.append(f'<path d="M16 {y + 9} H80" stroke="#4a321e" stroke-width="1.4" opacity="0.7"/>')
        if rng.random() < 0.5:
            out.append(f'<path d="M{rng.uniform(24, 60):.0f} {y + 4} h{rng.uniform(6, 14):.0f}" '
                       'stroke="#6a4a2c" stroke-width="0.9" opacity="0.6"/>')
    for x in (8, 80):
        out.append(f'<rect x="{x}" y="2" width="8" height="{h - 4}" rx="3" fill="url(#rail)" stroke="#2e1e10" stroke-width="1.2"/>')
        for y in range(8, h, 46):
            out.append(f'<rect x="{x - 2}" y="{y}" width="12" height="12" rx="2" fill="#3a2616" stroke="#24160a" stroke-width="1"/>')
    out.append("</svg>\n")
    return "\n".join(out)


def main():
    out = "res"
    with open(os.path.join(out, "tile_square.svg"), "w") as f:
        f.write(square())
    with open(os.path.join(out, "tile_court.svg"), "w") as f:
        f.write(court())
    for kind in KINDS:
        defs, body = wash(kind)
        for variant in range(VARIANTS):
            with open(os.path.join(out, f"tile_{kind}_{variant}.svg"), "w") as f:
                f.write(head(f"The wash of {kind}, repeating every 64 pixels, variant {variant}.", defs) + body +
                        "\n" + interior(kind, variant) + "\n</svg>\n")
        if kind == "water":
            # Water meets its banks in the shore tiles, not in fades.
            continue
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
    for mask in range(1, 15):
        with open(os.path.join(out, f"tile_shore{mask}.svg"), "w") as f:
            f.write(shore(mask))
    for mask in STRAIGHT_SHORES:
        for variant in range(1, SHORE_VARIANTS):
            with open(os.path.join(out, f"tile_shore{mask}_{variant}.svg"), "w") as f:
                f.write(shore(mask, variant))
    with open(os.path.join(out, "tile_bridge.svg"), "w") as f:
        f.write(bridge())
    for i in range(3):
        for name, draw in (("woods", woods), ("hills", hills)):
            with open(os.path.join(out, f"tile_{name}{i}.svg"), "w") as f:
                f.write(draw(i))
    for i in range(len(HOUSES)):
        with open(os.path.join(out, f"tile_house{i}.svg"), "w") as f:
            f.write(house(i))
    for i in range(2):
        with open(os.path.join(out, f"tile_market{i}.svg"), "w") as f:
            f.write(market(i))
    for name, draw in (("pavilion", pavilion), ("temple", temple)):
        with open(os.path.join(out, f"tile_{name}.svg"), "w") as f:
            f.write(draw())
    for i in range(3):
        with open(os.path.join(out, f"tile_yard{i}.svg"), "w") as f:
            f.write(yard(i))
    for i in range(5):
        with open(os.path.join(out, f"tile_lane{i}.svg"), "w") as f:
            f.write(lane(i))
    for i in range(4):
        with open(os.path.join(out, f"tile_street{i}.svg"), "w") as f:
            f.write(street(i))
    for kind in ("lantern", "banner", "cauldron"):
        with open(os.path.join(out, f"tile_square_{kind}.svg"), "w") as f:
            f.write(ornament(kind))
    for i in range(DETAILS):
        with open(os.path.join(out, f"tile_detail{i}.svg"), "w") as f:
            f.write(detail(i))
    for part in ("h", "v", "tower", "gate_h", "gate_v"):
        with open(os.path.join(out, f"tile_wall_{part}.svg"), "w") as f:
            f.write(wall(part))


if __name__ == "__main__":
    main()
