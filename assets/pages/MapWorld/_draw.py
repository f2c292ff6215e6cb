#!/usr/bin/env python3
"""Draws the world map's ground in ink wash. Run from this folder with python3; the SVGs are
committed, this file is not packed. It writes into res/:

  tile_<kind>_<i>.svg      the wash of each kind of ground, 64 x 64, seamless on every side, in
                           variants that differ only in their middle;
  tile_<kind>_<dir>.svg    the same wash faded in from one side (n, e, s, w) or one corner
                           (ne, nw, se, sw): laid over a cell whose neighbour there is of that
                           kind, it softens the border between the two;
  tile_woods<i>.svg,       trees and peaks, on transparent ground, laid over the woods and
  tile_hills<i>.svg        hills cells after the borders, in a few variants.

Every pattern repeats every 64 pixels and every border fade is drawn from the same wavy line,
so that two cells side by side meet without a seam, whatever their neighbours."""
import math
import os
import random

S = 64
KINDS = {
    # name: base, darker mottle, lighter mottle
    "paving": ("#d2c7aa", "#b9ad8f", "#e2d9c0"),
    "road": ("#c4a478", "#a98a60", "#d6bb92"),
    "grass": ("#a3b27f", "#8b9d6c", "#bcc898"),
    "earth": ("#c9b283", "#b39b6f", "#d9c69c"),
    "meadow": ("#b9ba8d", "#a3a77b", "#cdcca2"),
    "water": ("#86a5aa", "#6e8f98", "#a8c2c2"),
    "woods": ("#8a9c72", "#6f8560", "#a0ae84"),
    "hills": ("#b2a886", "#978d6e", "#c8bf9e"),
}
INK = "#2f3529"
FADE = 42  # how far, in pixels, a border fades into the cell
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
    defs = (f'<radialGradient id="d"><stop offset="0" stop-color="{dark}" stop-opacity="0.32"/>'
            f'<stop offset="1" stop-color="{dark}" stop-opacity="0"/></radialGradient>'
            f'<radialGradient id="l"><stop offset="0" stop-color="{light}" stop-opacity="0.36"/>'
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
        # Worn flagstones: a few ink joints, never on a grid.
        for _ in range(5):
            x, y = rng.uniform(0, S), rng.uniform(0, S)
            w = rng.uniform(10, 20)
            for dx, dy in wrapped(x, y):
                body.append(f'<path d="M{x + dx:.1f} {y + dy:.1f} h{w:.1f} v{rng.uniform(8, 14):.1f}" stroke="{dark}" '
                            'stroke-width="0.8" fill="none" opacity="0.4"/>')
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
        out.append(f'<ellipse cx="{x:.1f}" cy="{y:.1f}" rx="{rng.uniform(8, 16):.1f}" ry="{rng.uniform(5, 10):.1f}" '
                   f'fill="url(#{"dl"[(i + variant) % 2]})"/>')
    return "\n".join(out)


BANDS = 8  # the steps of a fade


def wave(t, band):
    """The line of one step of a border fade, as a depth for t along the side: it is 0 at both
    ends of the side, where it meets the corner fades of the cells beside."""
    k = 2 + band % 2
    return (5.0 * math.sin(2 * math.pi * k * t / S + (math.pi if band % 3 == 0 else 0)) +
            2.0 * math.sin(2 * math.pi * (k + 2) * t / S)) * (0.4 + 0.6 * band / BANDS)


def fade_shape(direction):
    """The white of the mask that fades a wash in from one side or corner: nested steps, the
    i-th of opacity 1/i, so that a point under m of the N steps is m/N white."""
    out = []
    for band in range(1, BANDS + 1):
        depth = FADE * (band / BANDS) ** 0.6
        if len(direction) == 1:
            d = f"M0 -1 L64 -1 " + " ".join(f"L{t} {depth + wave(t, band):.1f}" for t in range(64, -1, -2)) + " Z"
            # n is drawn as such; the other sides turn it about the middle of the cell.
            angle = {"n": 0, "e": 90, "s": 180, "w": 270}[direction]
            out.append(f'<path d="{d}" fill="#fff" fill-opacity="{1 / band:.4f}" transform="rotate({angle} 32 32)"/>')
        else:
            cx = S if "e" in direction else 0
            cy = 0 if "n" in direction else S
            out.append(f'<circle cx="{cx}" cy="{cy}" r="{depth:.1f}" fill="#fff" fill-opacity="{1 / band:.4f}"/>')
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


def woods(variant):
    rng = random.Random(f"woods{variant}")
    spots = [[(18, 30, 22), (44, 26, 20), (30, 56, 24), (54, 58, 20)],
             [(14, 34, 22), (38, 22, 18), (50, 46, 24), (22, 60, 20)],
             [(30, 28, 24), (12, 52, 18), (48, 58, 22)]][variant]
    # Each tree is kept whole inside its cell: the cell beside may have none.
    spots = [(min(max(x, 0.68 * s + 1), 63 - 0.68 * s), max(y, 1.3 * s + 1), s) for x, y, s in spots]
    shadow = "".join(f'<ellipse cx="{x}" cy="{y}" rx="{s * 0.45:.1f}" ry="{s * 0.14:.1f}" fill="#33442c" opacity="0.3"/>'
                     for x, y, s in spots)
    body = shadow + "".join(tree(x, y, s, rng) for x, y, s in sorted(spots, key=lambda p: p[1]))
    return head("Trees of the woods, in ink, on clear ground.", "") + body + "\n</svg>\n"


def hills(variant):
    rng = random.Random(f"hills{variant}")
    peaks = [[(22, 54, 30, 34), (44, 58, 26, 26)], [(32, 58, 36, 40)],
             [(18, 60, 22, 24), (40, 56, 30, 36)]][variant]
    defs = ('<linearGradient id="p" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#5d5c4d"/>'
            '<stop offset="0.55" stop-color="#8a8668" stop-opacity="0.85"/>'
            '<stop offset="1" stop-color="#b2a886" stop-opacity="0"/></linearGradient>')
    body = []
    for x, y, w, h in peaks:
        top = (x + rng.uniform(-3, 3), y - h)
        left, right = (x - w, y), (x + w, y)
        shoulder = (x + w * 0.45, y - h * 0.45)
        body.append(f'<path d="M{left[0]:.1f} {left[1]} C{x - w * 0.55:.1f} {y - h * 0.5:.1f} {top[0] - w * 0.3:.1f} {top[1]:.1f} '
                    f'{top[0]:.1f} {top[1]:.1f} C{top[0] + w * 0.25:.1f} {top[1]:.1f} {shoulder[0]:.1f} {shoulder[1] - 6:.1f} '
                    f'{right[0]:.1f} {right[1]} Z" fill="url(#p)"/>')
        # The ridge in a dry stroke, thick at the top, and the folds down the slope.
        body.append(f'<path d="M{left[0] + w * 0.3:.1f} {y - h * 0.3:.1f} C{x - w * 0.45:.1f} {y - h * 0.6:.1f} {top[0] - w * 0.3:.1f} {top[1]:.1f} '
                    f'{top[0]:.1f} {top[1]:.1f} C{top[0] + w * 0.25:.1f} {top[1]:.1f} {shoulder[0]:.1f} {shoulder[1] - 6:.1f} {right[0] - w * 0.25:.1f} {y - h * 0.2:.1f}" '
                    f'stroke="{INK}" stroke-width="1.6" fill="none" stroke-linecap="round" opacity="0.8"/>')
        for k in range(2):
            fx = top[0] + (k * 2 - 1) * w * 0.18
            body.append(f'<path d="M{top[0]:.1f} {top[1] + 3:.1f} Q{fx:.1f} {y - h * 0.5:.1f} {fx + (k * 2 - 1) * 3:.1f} {y - h * 0.15:.1f}" '
                        f'stroke="{INK}" stroke-width="0.9" fill="none" opacity="0.45"/>')
        for _ in range(4):
            body.append(f'<circle cx="{top[0] + rng.uniform(-w * 0.4, w * 0.4):.1f}" cy="{top[1] + rng.uniform(3, h * 0.5):.1f}" '
                        f'r="{rng.uniform(0.8, 1.4):.1f}" fill="{INK}" opacity="0.7"/>')
    return head("Peaks of the hills, in ink, on clear ground.", defs) + "\n".join(body) + "\n</svg>\n"


def main():
    out = "res"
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
    for i in range(3):
        with open(os.path.join(out, f"tile_woods{i}.svg"), "w") as f:
            f.write(woods(i))
        with open(os.path.join(out, f"tile_hills{i}.svg"), "w") as f:
            f.write(hills(i))


if __name__ == "__main__":
    main()
