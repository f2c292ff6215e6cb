#!/usr/bin/env python3
"""Draws cloud_bank.svg, 960 x 540: the whole bank of auspicious clouds that the fight's curtain
becomes while a talk is held over it, rows of scrolled lobes in the curtain's own colours, back to
front, so that the closed curtain reads as one sea of cloud without a seam. Run from this folder
with python3; the SVG is committed, this file is not packed."""
import math
import random

W, H = 960, 540
LINE = "#b9a47e"
ROWS = [  # back to front: top of the row's lobes, lobe radius, fill at the top, fill below
    (40, 54, "#d9cbad", "#cfc09f"),
    (150, 66, "#e2d6bd", "#d9cbad"),
    (270, 80, "#ebe0c8", "#e2d6bd"),
    (400, 96, "#fffaf0", "#ebe0c8"),
]


def curl(cx, cy, r, flip):
    """The scroll of one lobe: a spiral turning inwards."""
    pts = []
    for i in range(0, 41):
        t = i / 40
        a = math.pi * 1.4 + (t * 1.6 * 2 * math.pi) * (-1 if flip else 1)
        rr = r * 0.55 * (1 - t * 0.8)
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    d = "M%.1f %.1f " % pts[0] + " ".join("L%.1f %.1f" % p for p in pts[1:])
    return ('<path d="%s" fill="none" stroke="%s" stroke-width="%.1f" stroke-linecap="round" '
            'opacity="0.4"/>' % (d, LINE, max(2.5, r / 24)))


def row(i, top, r, upper, lower, rng):
    grad = ('<linearGradient id="r%d" gradientUnits="userSpaceOnUse" x1="0" y1="%d" x2="0" y2="%d">'
            '<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/></linearGradient>'
            % (i, top - r, H, upper, lower))
    lobes = []
    x = -r * 0.6 + rng.uniform(0, r * 0.6) + (r * 0.6 if i % 2 else 0)
    while x < W + r:
        lobes.append((x, top + rng.uniform(-r * 0.2, r * 0.25), r * rng.uniform(0.8, 1.1)))
        x += r * rng.uniform(1.3, 1.6)
    shape = []
    for cx, cy, rr in lobes:
        shape.append('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="url(#r%d)" stroke="%s" stroke-width="2.5"/>'
                     % (cx, cy, rr, i, LINE))
    # The fill again over the lower halves of the outlines, so only the lobes' crowns show.
    for cx, cy, rr in lobes:
        shape.append('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="url(#r%d)"/>' % (cx, cy + 6, rr - 1, i))
    shape.append('<rect x="-10" y="%.1f" width="%d" height="%d" fill="url(#r%d)"/>'
                 % (top + r * 0.3, W + 20, H, i))
    # A curl in every other lobe: a soft sea of cloud that stays behind what is shown over it.
    for k, (cx, cy, rr) in enumerate(lobes):
        if k % 2 == i % 2:
            shape.append(curl(cx, cy + rr * 0.05, rr, k % 4 == 1))
    return grad, shape


def main():
    rng = random.Random(11)
    defs = ['<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="#cbbb98"/><stop offset="1" stop-color="#d9cbad"/></linearGradient>']
    body = ['<rect x="0" y="0" width="%d" height="%d" fill="url(#sky)"/>' % (W, H)]
    for i, (top, r, upper, lower) in enumerate(ROWS):
        g, s = row(i, top, r, upper, lower, rng)
        defs.append(g)
        body += s
    note = ("Cloud bank: the whole bank of auspicious clouds that the fight's curtain becomes while a talk "
            "is held over it; rows of scrolled lobes in the curtain's colours, back to front.")
    with open("cloud_bank.svg", "w") as f:
        f.write('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
                '  <!-- %s -->\n  <defs>%s</defs>\n  %s\n</svg>\n'
                % (W, H, W, H, note, "".join(defs), "\n  ".join(body)))


if __name__ == "__main__":
    main()
