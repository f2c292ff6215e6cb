#!/usr/bin/env python3
"""Paints the battlefield maps: four layers per map (sky, back, mid1, road), each 1280 x 720 and
seamless left to right, so that two side by side scroll without a seam. Run from this folder:
    python3 _paint.py
It rewrites res/<map>/<map>_<layer>.svg. The shapes come from sums of sines whose periods divide
the width, so every ridge, wall and road ends where it began."""
import math
import os
import random

W, H = 1280, 720
HORIZON = 410  # the far edge of the ground, in pixels from the top

MAPS = {
    # name: sky top, sky bottom, far hills, near hills, ground far, ground near, mist, features, accent
    "ttk": ("#2b2447", "#c9879a", "#4a3f66", "#3a3252", "#6b6377", "#4b4456", "#e8c7d0", "pagodas", "#f0b44c"),
    "bg": ("#9fc7d8", "#f2ead0", "#7e9f8e", "#5e8069", "#a89a6a", "#7c6d45", "#f7f1dc", "houses", "#b8452e"),
    "barracks": ("#b9a78a", "#efe1c0", "#8d806b", "#6f6552", "#9a8456", "#6e5b38", "#f4e8cc", "tents", "#a8322a"),
    "sg": ("#3a0f14", "#b0452f", "#4d1c1f", "#35141a", "#5a3a34", "#3b2623", "#e39a6d", "pillars", "#ffcf6b"),
    "lava": ("#1f0b0b", "#8c2c12", "#3a1a14", "#2a1210", "#3d2a26", "#261816", "#ff8a3d", "vents", "#ff6a1a"),
    "king": ("#d7b46a", "#fbeccb", "#a88d5c", "#8a7043", "#c9ad79", "#9c7f4d", "#fff5da", "palace", "#b3261e"),
    "lakes": ("#8fb7c9", "#e7efe9", "#6f8f9c", "#55737e", "#7d9384", "#56695b", "#f1f5f1", "reeds", "#3f6f5a"),
}


def periodic(x, waves):
    return sum(a * math.sin(2 * math.pi * (k * x / W) + p) for a, k, p in waves)


def ridge(base, waves, step=16):
    pts = [(x, base + periodic(x, waves)) for x in range(0, W + step, step)]
    d = "M0 %d " % H + " ".join("L%.1f %.1f" % (x, y) for x, y in pts) + " L%d %d Z" % (W, H)
    return d


def rand_waves(rng, amp, kinds):
    return [(amp / (i + 1) * rng.uniform(0.6, 1.0), k, rng.uniform(0, 6.28)) for i, k in enumerate(kinds)]


def svg(body, defs=""):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
            "<defs>%s</defs>\n%s\n</svg>\n" % (W, H, W, H, defs, body))


def sky(name, c, rng):
    top, bottom, mist = c[0], c[1], c[6]
    defs = ('<linearGradient id="s" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="%s"/>'
            '<stop offset="0.75" stop-color="%s"/><stop offset="1" stop-color="%s"/></linearGradient>'
            '<radialGradient id="sun" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="%s" stop-opacity="0.9"/>'
            '<stop offset="1" stop-color="%s" stop-opacity="0"/></radialGradient>' % (top, bottom, bottom, mist, mist))
    body = ['<rect width="%d" height="%d" fill="url(#s)"/>' % (W, H)]
    body.append('<circle cx="%d" cy="%d" r="150" fill="url(#sun)"/>' % (rng.randint(300, 1000), rng.randint(120, 220)))
    # Long ink-wash cloud bands; each is drawn twice, a width apart, so the layer tiles.
    for i in range(7):
        y = rng.randint(60, 330)
        x = rng.randint(0, W)
        w = rng.randint(180, 420)
        h = rng.randint(10, 26)
        op = rng.uniform(0.18, 0.4)
        for dx in (-W, 0, W):
            body.append('<ellipse cx="%d" cy="%d" rx="%d" ry="%d" fill="%s" opacity="%.2f"/>' % (x + dx, y, w, h, mist, op))
    return svg("\n".join(body), defs)


def back(name, c, rng):
    far, near, mist = c[2], c[3], c[6]
    body = []
    body.append('<path d="%s" fill="%s" opacity="0.55"/>' % (ridge(300, rand_waves(rng, 70, [2, 3, 5, 9])), far))
    body.append('<path d="%s" fill="%s" opacity="0.8"/>' % (ridge(360, rand_waves(rng, 50, [1, 4, 7, 11])), near))
    # A band of mist over the foot of the hills, fading out above and below.
    defs = ('<linearGradient id="m" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="%s" stop-opacity="0"/>'
            '<stop offset="0.5" stop-color="%s" stop-opacity="0.45"/><stop offset="1" stop-color="%s" stop-opacity="0"/>'
            '</linearGradient>' % (mist, mist, mist))
    body.append('<rect y="%d" width="%d" height="90" fill="url(#m)"/>' % (HORIZON - 60, W))
    if name == "lava":
        body.append('<path d="M560 %d L640 170 L660 175 L740 %d Z" fill="%s"/>' % (HORIZON, HORIZON, "#2a100c"))
        body.append('<ellipse cx="650" cy="172" rx="26" ry="8" fill="#ff7a2a" opacity="0.9"/>')
        for i in range(5):
            body.append('<circle cx="%d" cy="%d" r="%d" fill="#5a4a48" opacity="0.4"/>' % (650 + rng.randint(-40, 40), 150 - i * 25, 20 + i * 8))
    if name == "lakes":
        body.append('<rect y="%d" width="%d" height="%d" fill="#9fc3cf" opacity="0.8"/>' % (HORIZON - 30, W, 40))
    return svg("\n".join(body), defs)


INK = "#2e2620"
ROOFS = ('<linearGradient id="roof" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#5a6870"/>'
         '<stop offset="0.7" stop-color="#3c4850"/><stop offset="1" stop-color="#29323a"/></linearGradient>'
         '<linearGradient id="roofDark" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#4a3e34"/>'
         '<stop offset="0.7" stop-color="#32291f"/><stop offset="1" stop-color="#221b14"/></linearGradient>'
         '<linearGradient id="rail" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#c4452e"/>'
         '<stop offset="1" stop-color="#7e2218"/></linearGradient>')


def roof(x, top, w, h, fill, ridge):
    """A tiled roof whose eaves sweep up at the corners, its ridge at `top`."""
    l, r = x - w / 2, x + w / 2
    eave = top + h
    out = ['<path d="M%.1f %.1f Q%.1f %.1f %.1f %.1f L%.1f %.1f Q%.1f %.1f %.1f %.1f Q%.1f %.1f %.1f %.1f Z" '
           'fill="%s" stroke="%s" stroke-width="2" stroke-linejoin="round"/>' % (
               l - 26, eave - 6, l - 2, eave, l + 14, top, r - 14, top, r + 2, eave, r + 26, eave - 6,
               x, eave + 8, l - 26, eave - 6, fill, INK)]
    # Rows of tiles, from the ridge down to the eave.
    for i in range(1, int(w / 9)):
        tx = l + 14 + (w - 28) * i / int(w / 9)
        bx = l - 10 + (w + 20) * i / int(w / 9)
        out.append('<path d="M%.1f %.1f Q%.1f %.1f %.1f %.1f" stroke="#000" stroke-opacity="0.25" stroke-width="1.4" fill="none"/>' % (
            tx, top + 3, (tx + bx) / 2, eave - h * 0.3, bx, eave + 2))
    out.append('<path d="M%.1f %.1f L%.1f %.1f" stroke="%s" stroke-width="6" stroke-linecap="round"/>' % (l + 10, top, r - 10, top, ridge))
    out.append('<path d="M%.1f %.1f q-6 -1 -9 -8 M%.1f %.1f q6 -1 9 -8" stroke="%s" stroke-width="4" fill="none" stroke-linecap="round"/>' % (
        l + 10, top, r - 10, top, ridge))
    return out


def house(x, base, w, h, wall, roof_fill, rng, columns="#6b4a30", ridge="#29323a"):
    """A house of plastered walls in a timber frame, with a lattice window, a door and a roof."""
    l = x - w / 2
    out = ['<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="%s" stroke="%s" stroke-width="2"/>' % (l, base - h, w, h, wall, INK),
           '<rect x="%.1f" y="%.1f" width="%.1f" height="8" fill="#000" opacity="0.18"/>' % (l, base - h, w),
           '<rect x="%.1f" y="%.1f" width="%.1f" height="6" fill="#9a8f78" stroke="%s" stroke-width="1.5"/>' % (l - 4, base - 6, w + 8, INK)]
    posts = max(2, int(w / 40) + 1)
    for i in range(posts):
        px = l + (w - 6) * i / (posts - 1)
        out.append('<rect x="%.1f" y="%.1f" width="6" height="%.1f" fill="%s" stroke="%s" stroke-width="1"/>' % (px, base - h, h - 6, columns, INK))
    # The door in the middle bay and a lattice window either side.
    out.append('<path d="M%.1f %.1f v-%.1f q9 -7 18 0 v%.1f Z" fill="#5a3a26" stroke="%s" stroke-width="1.5"/>' % (
        x - 9, base - 6, h * 0.55, h * 0.55, INK))
    for wx in (l + w * 0.2, l + w * 0.8 - 18):
        wy = base - h * 0.72
        out.append('<rect x="%.1f" y="%.1f" width="18" height="14" fill="#7a5a3a" stroke="%s" stroke-width="1.5"/>' % (wx, wy, INK))
        out.append('<path d="M%.1f %.1f v14 M%.1f %.1f v14 M%.1f %.1f h18" stroke="#e8d8b0" stroke-width="1.2"/>' % (
            wx + 6, wy, wx + 12, wy, wx, wy + 7))
    out.extend(roof(x, base - h - 26, w + 4, 28, roof_fill, ridge))
    return out


def fence(base):
    """The arena's fence across the whole width: lacquered posts with bronze caps, two rails and
    a lattice between, with banners on every fourth post. Posts fall every 64 px, so it tiles."""
    out = []
    top = base - 46
    out.append('<rect x="0" y="%d" width="%d" height="8" fill="url(#rail)" stroke="%s" stroke-width="1.5"/>' % (top + 4, W, INK))
    out.append('<rect x="0" y="%d" width="%d" height="7" fill="url(#rail)" stroke="%s" stroke-width="1.5"/>' % (base - 12, W, INK))
    for px in range(0, W, 64):
        for k in range(4):
            lx = px + 8 + k * 14
            out.append('<path d="M%d %d L%d %d M%d %d L%d %d" stroke="#7e2218" stroke-width="2.2"/>' % (
                lx, top + 12, lx + 12, base - 12, lx + 12, top + 12, lx, base - 12))
    for px in range(0, W + 1, 64):
        out.append('<rect x="%d" y="%d" width="10" height="%d" fill="url(#rail)" stroke="%s" stroke-width="1.5"/>' % (px - 5, top - 4, base - top + 6, INK))
        out.append('<path d="M%d %d h14 l-3 -6 h-8 Z" fill="#d9a93c" stroke="%s" stroke-width="1.2"/>' % (px - 7, top - 4, INK))
        out.append('<circle cx="%d" cy="%d" r="3.5" fill="#d9a93c" stroke="%s" stroke-width="1"/>' % (px, top - 12, INK))
        if px % 256 == 128:
            out.append('<path d="M%d %d V%d" stroke="%s" stroke-width="3"/>' % (px, top - 12, top - 110, INK))
            out.append('<path d="M%d %d h34 q-6 24 0 48 h-34 Z" fill="#b3261e" stroke="%s" stroke-width="1.5"/>' % (px + 1, top - 106, INK))
            out.append('<path d="M%d %d h34 M%d %d h34" stroke="#d9a93c" stroke-width="2"/>' % (px + 1, top - 100, px + 1, top - 64))
    return out


def feature(kind, x, base, c, rng):
    accent, dark = c[8], c[3]
    out = []
    if kind == "pagodas":
        h = rng.randint(120, 180)
        for t in range(4):
            w = 70 - t * 12
            y = base - t * h / 4
            out.append('<rect x="%d" y="%d" width="%d" height="%d" fill="%s"/>' % (x - w / 2 + 8, y - h / 4, w - 16, h / 4, dark))
            out.append('<path d="M%d %d Q%d %d %d %d L%d %d Q%d %d %d %d Z" fill="%s"/>' % (
                x - w / 2 - 14, y - h / 4 + 4, x, y - h / 4 - 14, x + w / 2 + 14, y - h / 4 + 4,
                x + w / 2, y - h / 4 + 10, x, y - h / 4, x - w / 2, y - h / 4 + 10, "#2a2238"))
        out.append('<circle cx="%d" cy="%d" r="5" fill="%s"/>' % (x, base - h - 10, accent))
    elif kind == "houses":
        w = rng.randint(90, 130)
        h = rng.randint(44, 58)
        out.extend(house(x, base, w, h, "#ece2c8", "url(#roof)", rng))
    elif kind == "tents":
        # A camp tent of canvas over a ridge pole: sagging slopes, a painted hem, the door flap
        # tied back, guy ropes to pegs, and the camp's banner on a pole beside it.
        w = rng.randint(100, 136)
        hh = w * 0.52
        l, r, top = x - w / 2, x + w / 2, base - hh
        out.append('<ellipse cx="%d" cy="%d" rx="%d" ry="6" fill="#000" opacity="0.18"/>' % (x, base, w / 2 + 16))
        out.append('<path d="M%.1f %d Q%.1f %.1f %.1f %.1f Q%.1f %.1f %.1f %d Z" fill="#e2d3ac" stroke="%s" stroke-width="2.5" stroke-linejoin="round"/>' % (
            l, base, x - w * 0.28, base - hh * 0.42, x, top, x + w * 0.28, base - hh * 0.42, r, base, INK))
        out.append('<path d="M%.1f %d Q%.1f %.1f %.1f %.1f L%.1f %d Z" fill="#000" opacity="0.12"/>' % (
            x, top, x + w * 0.28, base - hh * 0.42, r, base, x, base))
        for k in (-1, 1):
            out.append('<path d="M%.1f %.1f Q%.1f %.1f %.1f %d" stroke="%s" stroke-width="1.2" fill="none" opacity="0.5"/>' % (
                x, top + 4, x + k * w * 0.14, base - hh * 0.45, x + k * w * 0.26, base, INK))
        out.append('<path d="M%.1f %d Q%.1f %.1f %.1f %.1f Q%.1f %.1f %.1f %d" stroke="%s" stroke-width="5" fill="none"/>' % (
            l + 6, base - 6, x - w * 0.28, base - hh * 0.42 - 4, x, top + 8, x + w * 0.28, base - hh * 0.42 - 4, r - 6, base - 6, accent))
        out.append('<path d="M%.1f %d L%.1f %.1f L%.1f %d Z" fill="#4a3a22" stroke="%s" stroke-width="1.5"/>' % (
            x - 13, base, x, base - hh * 0.55, x + 13, base, INK))
        out.append('<path d="M%.1f %d L%.1f %.1f L%.1f %.1f Z" fill="#cdbb8e" stroke="%s" stroke-width="1.5"/>' % (
            x + 13, base, x, base - hh * 0.55, x + 24, base - hh * 0.2, INK))
        out.append('<path d="M%.1f %.1f L%.1f %.1f" stroke="%s" stroke-width="3" stroke-linecap="round"/>' % (x, top, x, top - 12, INK))
        for k in (-1, 1):
            out.append('<path d="M%.1f %.1f L%.1f %d" stroke="%s" stroke-width="1" opacity="0.6"/>' % (
                x + k * w * 0.3, base - hh * 0.4, x + k * (w / 2 + 16), base, INK))
        fx = r + 18
        out.append('<line x1="%.1f" y1="%d" x2="%.1f" y2="%d" stroke="%s" stroke-width="3"/>' % (fx, base, fx, base - 124, INK))
        out.append('<path d="M%.1f %d Q%.1f %d %.1f %d Q%.1f %d %.1f %d L%.1f %d Z" fill="%s" stroke="%s" stroke-width="1.5"/>' % (
            fx, base - 120, fx + 24, base - 126, fx + 48, base - 112, fx + 30, base - 104, fx + 44, base - 92, fx, base - 96, accent, INK))
    elif kind == "pillars":
        h = rng.randint(100, 170)
        out.append('<rect x="%d" y="%d" width="26" height="%d" fill="#4a2a26"/>' % (x - 13, base - h, h))
        out.append('<rect x="%d" y="%d" width="40" height="12" fill="#5a3430"/>' % (x - 20, base - h - 10))
        out.append('<path d="M%d %d L%d %d" stroke="%s" stroke-width="2" opacity="0.7"/>' % (x - 6, base - h + 20, x + 4, base - h + 60, accent))
    elif kind == "vents":
        out.append('<path d="M%d %d Q%d %d %d %d" stroke="#ff6a1a" stroke-width="6" fill="none" opacity="0.8"/>' % (x - 60, base, x, base - 18, x + 70, base + 4))
        out.append('<path d="M%d %d L%d %d L%d %d Z" fill="#1c0e0c"/>' % (x - 40, base, x - 10, base - rng.randint(50, 90), x + 30, base))
    elif kind == "palace":
        # A hall behind the arena: red columns on a stone terrace under a dark double roof.
        w = rng.randint(170, 220)
        out.append('<path d="M%d %d L%d %d L%d %d L%d %d Z" fill="#cbbf9f" stroke="#5e5236" stroke-width="2"/>' % (
            x - w / 2 - 14, base, x - w / 2 - 6, base - 12, x + w / 2 + 6, base - 12, x + w / 2 + 14, base))
        out.extend(house(x, base - 12, w, 56, "#e6d7b6", "url(#roofDark)", rng, columns="#a8261c", ridge="#d9a93c"))
        out.extend(roof(x, base - 12 - 56 - 30, w * 0.55, 24, "url(#roofDark)", "#d9a93c"))
    elif kind == "reeds":
        for i in range(9):
            rx = x + rng.randint(-50, 50)
            rh = rng.randint(40, 90)
            out.append('<path d="M%d %d Q%d %d %d %d" stroke="#3f5a44" stroke-width="3" fill="none"/>' % (rx, base + 6, rx + rng.randint(-12, 12), base - rh / 2, rx + rng.randint(-16, 16), base - rh))
            out.append('<ellipse cx="%d" cy="%d" rx="3" ry="9" fill="#6a5a3a"/>' % (rx + rng.randint(-16, 16), base - rh))
    return out


def mid(name, c, rng):
    kind = MAPS[name][7]
    body = ['<path d="%s" fill="%s" opacity="0.9"/>' % (ridge(HORIZON + 6, rand_waves(rng, 10, [3, 7, 13])), c[4])]
    spots = sorted(rng.sample(range(60, W - 60, 40), 5))
    # Buildings stand apart: a street of houses, two halls behind the arena, a row of tents.
    if kind == "houses":
        spots = [110, 360, 610, 850, 1110]
    if kind == "palace":
        spots = [330, 970]
    if kind == "tents":
        spots = [130, 400, 660, 930, 1190]
    for x in spots:
        for dx in (-W, 0, W):
            if -200 < x + dx < W + 200:
                body.extend(feature(kind, x + dx, HORIZON + 8, c, random.Random(x)))
    if kind == "palace":
        body.extend(fence(HORIZON + 44))
    return svg("\n".join(body), ROOFS)


def road(name, c, rng):
    far, near, accent = c[4], c[5], c[8]
    defs = ('<linearGradient id="g" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="%s"/>'
            '<stop offset="1" stop-color="%s"/></linearGradient>' % (far, near))
    body = ['<path d="%s" fill="url(#g)"/>' % ridge(HORIZON + 30, rand_waves(rng, 6, [2, 5, 9]))]
    # A worn band where the fighters stand, darker at its edges.
    body.append('<path d="%s" fill="%s" opacity="0.25"/>' % (ridge(470, rand_waves(rng, 8, [3, 6])), near))
    body.append('<path d="%s" fill="#000" opacity="0.12"/>' % ridge(650, rand_waves(rng, 10, [2, 4, 8])))
    # Stones, tufts and cracks, each repeated a width apart so the road tiles.
    for i in range(40):
        x = rng.randint(0, W)
        y = rng.randint(HORIZON + 40, H - 10)
        s = 1 + (y - HORIZON) / 200
        for dx in (-W, 0, W):
            if name in ("lakes", "bg", "barracks", "king") and i % 3 == 0:
                body.append('<path d="M%d %d q4 -%d 8 0 q3 -%d 6 0" stroke="%s" stroke-width="2" fill="none" opacity="0.6"/>' % (x + dx, y, 10 * s, 8 * s, "#4e6a3c" if name != "king" else "#8a6a34"))
            else:
                body.append('<ellipse cx="%d" cy="%d" rx="%.1f" ry="%.1f" fill="%s" opacity="0.45"/>' % (x + dx, y, 7 * s, 3 * s, c[3]))
            if name == "lava" and i % 4 == 0:
                body.append('<path d="M%d %d l%d %d l%d %d" stroke="%s" stroke-width="2.5" fill="none" opacity="0.8"/>' % (x + dx, y, 20 * s, 4, 14 * s, -3, accent))
    if name == "lakes":
        body.append('<path d="%s" fill="#7fa9b8" opacity="0.35"/>' % ridge(HORIZON + 36, rand_waves(rng, 4, [4, 8])))
    return svg("\n".join(body), defs)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for name, colours in MAPS.items():
        folder = os.path.join(here, "res", name)
        os.makedirs(folder, exist_ok=True)
        for suffix, painter in (("_sky", sky), ("_back", back), ("_mid1", mid), ("_road", road)):
            rng = random.Random(name + suffix)
            with open(os.path.join(folder, name + suffix + ".svg"), "w") as out:
                out.write(painter(name, colours, rng))


if __name__ == "__main__":
    main()
