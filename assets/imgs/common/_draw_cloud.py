#!/usr/bin/env python3
"""Draws the cloud curtain that closes over the screen before a fight: cloud_curtain_left.svg and
its mirror cloud_curtain_right.svg, 900 x 760, a bank of auspicious clouds in layers, whose
scrolled lobes, each with its curl, face the other half. Run from this folder with python3; the
SVGs are committed, this file is not packed."""
import math
import random

W, H = 900, 760
LINE = "#a8916a"
LAYERS = [  # back to front: edge x of the layer's lobes, lobe radius, fill at the edge, fill inside
    (790, 72, "#e2d6bd", "#c9b996"),
    (700, 96, "#f1e8d6", "#d9cbad"),
    (610, 118, "#fffaf0", "#ebe0c8"),
]


def curl(cx, cy, r, rng):
    """The scroll of one lobe: a spiral turning inwards, opening towards the edge."""
    pts = []
    turns = 1.6
    for i in range(0, 41):
        t = i / 40
        a = math.pi * 0.9 + t * turns * 2 * math.pi
        rr = r * 0.62 * (1 - t * 0.8)
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    d = "M%.1f %.1f " % pts[0] + " ".join("L%.1f %.1f" % p for p in pts[1:])
    return '<path d="%s" fill="none" stroke="%s" stroke-width="%.1f" stroke-linecap="round" opacity="0.8"/>' % (
        d, LINE, max(2.5, r / 22))


def layer(i, edge, r, top, bottom, rng):
    out = ['<linearGradient id="g%d" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="%d" y2="0">'
           '<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/></linearGradient>' % (i, edge + r, bottom, top)]
    lobes = []
    y = -r * 0.4 + rng.uniform(0, r * 0.5)
    while y < H + r:
        lobes.append((edge + rng.uniform(-r * 0.35, r * 0.2), y, r * rng.uniform(0.8, 1.1)))
        y += r * rng.uniform(1.15, 1.45)
    # The body of the layer and its lobes as one shape, outlined once.
    shape = ['<rect x="-10" y="-10" width="%.1f" height="%d" fill="url(#g%d)"/>' % (edge + 10, H + 20, i)]
    for cx, cy, rr in lobes:
        shape.append('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="url(#g%d)" stroke="%s" stroke-width="3"/>' % (cx, cy, rr, i, LINE))
    # Paint the fill again over the inner halves of the outlines, so only the outer edge shows.
    for cx, cy, rr in lobes:
        shape.append('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="url(#g%d)"/>' % (cx - 6, cy, rr - 1, i))
    shape.append('<rect x="-10" y="-10" width="%.1f" height="%d" fill="url(#g%d)"/>' % (edge - r * 0.55, H + 20, i))
    for cx, cy, rr in lobes:
        shape.append(curl(cx + rr * 0.05, cy, rr, rng))
    return out, shape


def main():
    rng = random.Random(7)
    defs, body = [], []
    for i, (edge, r, top, bottom) in enumerate(LAYERS):
        d, b = layer(i, edge, r, top, bottom, rng)
        defs += d
        body += b
    note = ("Curtain cloud: one half of the bank of auspicious clouds that closes over the screen before a "
            "fight, in three layers whose scrolled lobes face the other half. This is the left half; "
            "cloud_curtain_right is its mirror image.")
    head = '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n' % (W, H, W, H)
    text = "\n  ".join(body)
    with open("cloud_curtain_left.svg", "w") as f:
        f.write(head + "  <!-- %s -->\n  <defs>%s</defs>\n  %s\n</svg>\n" % (note, "".join(defs), text))
    with open("cloud_curtain_right.svg", "w") as f:
        f.write(head + "  <!-- %s -->\n  <defs>%s</defs>\n  <g transform=\"translate(%d 0) scale(-1 1)\">\n  %s\n  </g>\n</svg>\n" % (
            note.replace("This is the left half; cloud_curtain_right is its mirror image.",
                         "This is the right half, the mirror image of cloud_curtain_left."), "".join(defs), W, text))


if __name__ == "__main__":
    main()
