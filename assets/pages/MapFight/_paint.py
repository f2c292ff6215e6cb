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
    "ttk": ("#6f7f96", "#f1e3c8", "#7d8a94", "#56636b", "#aea38c", "#7f7360", "#f4ecdc", "pagodas", "#d9a93c"),
    "bg": ("#9fc7d8", "#f2ead0", "#7e9f8e", "#5e8069", "#a89a6a", "#7c6d45", "#f7f1dc", "houses", "#b8452e"),
    "barracks": ("#b9a78a", "#efe1c0", "#8d806b", "#6f6552", "#9a8456", "#6e5b38", "#f4e8cc", "tents", "#a8322a"),
    "sg": ("#3a1a22", "#d8905a", "#6a3a34", "#4a2624", "#7a5a48", "#4a342c", "#f0c090", "pillars", "#ffcf6b"),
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


STONE = ('<linearGradient id="stoneFace" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#b9ae97"/>'
         '<stop offset="1" stop-color="#8c8270"/></linearGradient>'
         '<linearGradient id="stoneCol" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="#f4eee0"/>'
         '<stop offset="0.45" stop-color="#ddd4c0"/><stop offset="1" stop-color="#a89d86"/></linearGradient>'
         '<linearGradient id="stoneRail" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#f4eee0"/>'
         '<stop offset="0.5" stop-color="#d6ccb6"/><stop offset="1" stop-color="#9a8f78"/></linearGradient>'
         '<linearGradient id="bronze" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="#c9a050"/>'
         '<stop offset="0.5" stop-color="#8a6a34"/><stop offset="1" stop-color="#5a421e"/></linearGradient>'
         '<linearGradient id="post" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="#e0664a"/>'
         '<stop offset="0.4" stop-color="#b3261e"/><stop offset="1" stop-color="#6e140e"/></linearGradient>'
         '<linearGradient id="footing" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#c7b186"/>'
         '<stop offset="1" stop-color="#8f7a54"/></linearGradient>'
         '<linearGradient id="barrel" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="#b08450"/>'
         '<stop offset="0.45" stop-color="#8a6234"/><stop offset="1" stop-color="#553a1c"/></linearGradient>')
SOFT = ('<filter id="soft" x="-30%" y="-200%" width="160%" height="500%"><feGaussianBlur stdDeviation="9"/></filter>'
        '<filter id="haze" x="-10%" y="-100%" width="120%" height="300%"><feGaussianBlur stdDeviation="4"/></filter>')


def sky(name, c, rng):
    top, bottom, mist = c[0], c[1], c[6]
    defs = ('<linearGradient id="s" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="%s"/>'
            '<stop offset="0.75" stop-color="%s"/><stop offset="1" stop-color="%s"/></linearGradient>'
            '<radialGradient id="sun" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="%s" stop-opacity="0.9"/>'
            '<stop offset="1" stop-color="%s" stop-opacity="0"/></radialGradient>' % (top, bottom, bottom, mist, mist)) + SOFT
    body = ['<rect width="%d" height="%d" fill="url(#s)"/>' % (W, H)]
    body.append('<circle cx="%d" cy="%d" r="150" fill="url(#sun)"/>' % (rng.randint(300, 1000), rng.randint(120, 220)))
    # Ink-wash cloud banks: a blurred body with a brushed lower edge, each drawn a width apart
    # on either side as well, so that the layer tiles.
    for i in range(6):
        y = rng.randint(70, 320)
        x = rng.randint(0, W)
        w = rng.randint(200, 420)
        h = rng.randint(14, 30)
        op = rng.uniform(0.25, 0.5)
        for dx in (-W, 0, W):
            cx = x + dx
            body.append('<path d="M%d %d q%d -%d %d -%d q%d -%d %d 0 q%d -%d %d %d q%d %d %d %d Z" fill="%s" opacity="%.2f" filter="url(#soft)"/>' % (
                cx - w / 2, y, w * 0.2, h, w * 0.35, h * 0.8, w * 0.15, h * 1.4, w * 0.3, w * 0.2, h, w * 0.35, h * 0.9, -w * 0.45, h * 0.5, -w, 0.2 * h,
                mist, op))
            body.append('<path d="M%d %d Q%d %d %d %d" stroke="%s" stroke-width="3" fill="none" opacity="%.2f" filter="url(#haze)"/>' % (
                cx - w * 0.45, y + 2, cx, y + 8, cx + w * 0.45, y + 1, mist, op * 0.8))
    if name == "lava":
        # The cavern's roof: dark rock hanging in teeth over the glow.
        body.extend(cave_roof(rng))
    # Under the road, where nothing of it is seen, the sky is ground: the bars beside a fight wash
    # this picture over the window, and so continue the sky above the field and the ground below.
    defs += ('<linearGradient id="under" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="%s"/>'
             '<stop offset="1" stop-color="%s"/></linearGradient>' % (c[4], c[5]))
    body.append('<rect y="%d" width="%d" height="%d" fill="url(#under)"/>' % (HORIZON + 40, W, H - HORIZON - 40))
    return svg("\n".join(body), defs)


def cave_roof(rng):
    out = ['<defs><linearGradient id="rock" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#120706"/>'
           '<stop offset="0.7" stop-color="#2a120c"/><stop offset="1" stop-color="#5a2410"/></linearGradient></defs>']
    pts = []
    for x in range(0, W + 1, 20):
        y = 70 + periodic(x, [(26, 3, 0.4), (14, 7, 1.3), (8, 13, 2.0)])
        pts.append((x, y))
    d = "M0 0 " + " ".join("L%d %.1f" % p for p in pts) + " L%d 0 Z" % W
    out.append('<path d="%s" fill="url(#rock)"/>' % d)
    # Stalactites, each repeated a width apart.
    for i in range(16):
        x = rng.randint(0, W)
        l = rng.randint(40, 130)
        w = rng.randint(14, 34)
        for dx in (-W, 0, W):
            cx = x + dx
            top = 60 + periodic(x, [(26, 3, 0.4), (14, 7, 1.3), (8, 13, 2.0)])
            out.append('<path d="M%.1f %.1f Q%.1f %.1f %.1f %.1f Q%.1f %.1f %.1f %.1f Z" fill="url(#rock)"/>' % (
                cx - w / 2, top, cx - w * 0.1, top + l * 0.7, cx, top + l, cx + w * 0.15, top + l * 0.6, cx + w / 2, top))
            out.append('<path d="M%.1f %.1f Q%.1f %.1f %.1f %.1f" stroke="#ff8a3d" stroke-width="1.5" fill="none" opacity="0.35"/>' % (
                cx + w * 0.2, top + 6, cx + w * 0.12, top + l * 0.6, cx + 1, top + l - 4))
    return out


def wash(gid, colour, mist, top, bottom):
    return ('<linearGradient id="%s" x1="0" y1="%d" x2="0" y2="%d" gradientUnits="userSpaceOnUse">'
            '<stop offset="0" stop-color="%s"/><stop offset="0.55" stop-color="%s" stop-opacity="0.85"/>'
            '<stop offset="1" stop-color="%s" stop-opacity="0.15"/></linearGradient>' % (gid, top, bottom, colour, colour, mist))


def back(name, c, rng):
    far, near, mist = c[2], c[3], c[6]
    defs = (wash("w1", far, mist, 170, HORIZON) + wash("w2", near, mist, 240, HORIZON + 10) + wash("w3", near, mist, 300, HORIZON + 20) + SOFT +
            '<linearGradient id="m" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="%s" stop-opacity="0"/>'
            '<stop offset="0.5" stop-color="%s" stop-opacity="0.55"/><stop offset="1" stop-color="%s" stop-opacity="0"/>'
            '</linearGradient>' % (mist, mist, mist))
    body = []
    # Three ranges, far to near: pale peaks washed into the mist, then darker ridges before them.
    body.append('<path d="%s" fill="url(#w1)" opacity="0.6"/>' % ridge(270, rand_waves(rng, 90, [2, 3, 5, 9, 14])))
    body.append('<rect y="%d" width="%d" height="70" fill="url(#m)" filter="url(#soft)"/>' % (300, W))
    body.append('<path d="%s" fill="url(#w2)" opacity="0.8"/>' % ridge(330, rand_waves(rng, 60, [1, 4, 7, 11, 17])))
    body.append('<path d="%s" fill="url(#w3)" opacity="0.9"/>' % ridge(380, rand_waves(rng, 30, [3, 5, 9, 15])))
    # Brush texture on the ridges: short dry strokes along the crests.
    for i in range(60):
        x = rng.randint(0, W)
        y = rng.randint(300, HORIZON - 10)
        for dx in (-W, 0, W):
            body.append('<path d="M%d %d q%d -%d %d -%d" stroke="%s" stroke-width="1.6" fill="none" opacity="0.18"/>' % (
                x + dx, y, rng.randint(6, 14), rng.randint(2, 8), rng.randint(12, 26), rng.randint(0, 6), INK))
    body.append('<rect y="%d" width="%d" height="90" fill="url(#m)"/>' % (HORIZON - 60, W))
    body.extend(BACKDROPS.get(name, lambda c, rng: [])(c, rng))
    return svg("\n".join(body), defs + ROOFS)


def backdrop_tower(c, rng):
    """Far pagodas on the peaks, pale in the mist: the tower's sister towers."""
    out = []
    for x, base, floors, s in ((200, 330, 5, 0.42), (1030, 318, 7, 0.38)):
        for dx in (-W, 0, W):
            out.extend(pagoda(x + dx, base, floors, s, c, pale=True))
    return out


def backdrop_lava(c, rng):
    """The cavern's far wall: lava falls down the rock into a glowing lake."""
    out = ['<defs><linearGradient id="fall" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#ffd27a"/>'
           '<stop offset="0.6" stop-color="#ff7a22"/><stop offset="1" stop-color="#b8300c"/></linearGradient></defs>']
    for x, top, w in ((260, 150, 22), (700, 120, 30), (1080, 170, 18)):
        for dx in (-W, 0, W):
            cx = x + dx
            out.append('<path d="M%d %d Q%d %d %d %d L%d %d Q%d %d %d %d Z" fill="url(#fall)" opacity="0.9"/>' % (
                cx - w / 2, top, cx - w, (top + HORIZON) / 2, cx - w * 0.8, HORIZON - 20, cx + w * 0.9, HORIZON - 20,
                cx + w * 0.6, (top + HORIZON) / 2, cx + w / 2, top))
            out.append('<ellipse cx="%d" cy="%d" rx="%d" ry="16" fill="#ffb35a" opacity="0.55" filter="url(#soft)"/>' % (cx, HORIZON - 18, w * 3))
    out.append('<rect y="%d" width="%d" height="30" fill="#ff6a1a" opacity="0.35" filter="url(#haze)"/>' % (HORIZON - 30, W))
    return out


def backdrop_marsh(c, rng):
    """Open water under the far hills, with the hills' pale reflection and a skiff."""
    out = ['<defs><linearGradient id="water" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#c7dde2"/>'
           '<stop offset="1" stop-color="#86a9b2"/></linearGradient></defs>']
    out.append('<rect y="%d" width="%d" height="%d" fill="url(#water)"/>' % (HORIZON - 34, W, 60))
    for i in range(24):
        x = rng.randint(0, W)
        y = rng.randint(HORIZON - 30, HORIZON + 20)
        for dx in (-W, 0, W):
            out.append('<path d="M%d %d h%d" stroke="#f4f8f6" stroke-width="1.4" opacity="0.6" stroke-linecap="round"/>' % (x + dx, y, rng.randint(20, 60)))
    for dx in (-W, 0, W):
        x = 880 + dx
        y = HORIZON - 22
        out.append('<path d="M%d %d q40 10 80 0 l-8 7 q-32 6 -64 0 Z" fill="#3a3a30" stroke="%s" stroke-width="1"/>' % (x - 40, y, INK))
        out.append('<path d="M%d %d l-2 -34 M%d %d q-12 -14 -4 -30" stroke="%s" stroke-width="1.5" fill="none"/>' % (x + 8, y, x - 4, y - 4, INK))
        out.append('<path d="M%d %d q8 -8 16 0 Z" fill="#6a5a3a"/>' % (x - 12, y - 2))
    return out


def backdrop_grounds(c, rng):
    """The trial grounds: a great gate of three bays far off between the peaks, under smoke."""
    out = []
    for dx in (-W, 0, W):
        x = 640 + dx
        base = HORIZON - 30
        out.append('<g opacity="0.75">')
        for px in (-96, -36, 36, 96):
            out.append('<rect x="%d" y="%d" width="12" height="%d" fill="#3a1614"/>' % (x + px - 6, base - 120, 120))
        out.append('<rect x="%d" y="%d" width="220" height="10" fill="#3a1614"/>' % (x - 110, base - 96))
        out.append('<rect x="%d" y="%d" width="40" height="22" fill="#6a2a1c" stroke="#d9a93c" stroke-width="1.5"/>' % (x - 20, base - 118))
        out.extend(roof(x, base - 138, 150, 18, "#2a0e0e", "#d9a93c"))
        out.extend(roof(x - 96, base - 128, 50, 12, "#2a0e0e", "#d9a93c"))
        out.extend(roof(x + 96, base - 128, 50, 12, "#2a0e0e", "#d9a93c"))
        out.append('</g>')
        out.append('<ellipse cx="%d" cy="%d" rx="160" ry="40" fill="#e39a6d" opacity="0.25" filter="url(#soft)"/>' % (x, base - 150))
    return out


BACKDROPS = {"ttk": backdrop_tower, "lava": backdrop_lava, "lakes": backdrop_marsh, "sg": backdrop_grounds}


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
    """The arena's fence across the whole width, lit from the upper left: a stone footing with its
    top in light and its shadow on the sand, lacquered posts with a lit and a shaded side under
    bronze caps, two rounded rails and a lattice between them, with banners on every fourth post.
    Posts fall every 64 px, so it tiles."""
    out = []
    top = base - 46
    out.append('<rect x="0" y="%d" width="%d" height="10" fill="#3a2a1c" opacity="0.22" filter="url(#haze)"/>' % (base + 2, W))
    out.append('<rect x="0" y="%d" width="%d" height="4" fill="#e6d3a8" stroke="%s" stroke-width="1"/>' % (base - 6, W, INK))
    out.append('<rect x="0" y="%d" width="%d" height="8" fill="url(#footing)" stroke="%s" stroke-width="1"/>' % (base - 2, W, INK))
    for px in range(0, W, 64):
        for k in range(4):
            lx = px + 8 + k * 14
            # Each lattice bar casts a thin shade to its lower right.
            out.append('<path d="M%d %d L%d %d M%d %d L%d %d" stroke="#4a140e" stroke-width="2.2" opacity="0.55"/>' % (
                lx + 1.5, top + 13.5, lx + 13.5, base - 10.5, lx + 13.5, top + 13.5, lx + 1.5, base - 10.5))
            out.append('<path d="M%d %d L%d %d M%d %d L%d %d" stroke="#a83424" stroke-width="2.2"/>' % (
                lx, top + 12, lx + 12, base - 12, lx + 12, top + 12, lx, base - 12))
    for y, h in ((top + 4, 9), (base - 13, 8)):
        out.append('<rect x="0" y="%d" width="%d" height="%d" rx="3" fill="url(#rail)" stroke="%s" stroke-width="1.5"/>' % (y, W, h, INK))
        out.append('<path d="M0 %d H%d" stroke="#f08a66" stroke-width="1.4" opacity="0.8"/>' % (y + 2, W))
    for px in range(0, W + 1, 64):
        out.append('<rect x="%d" y="%d" width="12" height="%d" fill="url(#post)" stroke="%s" stroke-width="1.5"/>' % (px - 6, top - 4, base - top - 1, INK))
        out.append('<path d="M%d %d h16 l-3 -6 h-10 Z" fill="#d9a93c" stroke="%s" stroke-width="1.2"/>' % (px - 8, top - 4, INK))
        out.append('<path d="M%d %d h6" stroke="#fbe3a0" stroke-width="1.2"/>' % (px - 5, top - 8))
        out.append('<circle cx="%d" cy="%d" r="3.8" fill="#d9a93c" stroke="%s" stroke-width="1"/>' % (px, top - 13, INK))
        out.append('<circle cx="%d" cy="%d" r="1.3" fill="#fbe3a0"/>' % (px - 1.3, top - 14.3))
        if px % 512 == 128:
            out.append('<path d="M%d %d V%d" stroke="%s" stroke-width="3"/>' % (px, top - 12, top - 110, INK))
            out.append('<path d="M%d %d h34 q-6 24 0 48 h-34 Z" fill="#b3261e" stroke="%s" stroke-width="1.5"/>' % (px + 1, top - 106, INK))
            out.append('<path d="M%d %d h34 M%d %d h34" stroke="#d9a93c" stroke-width="2"/>' % (px + 1, top - 100, px + 1, top - 64))
    return out


def pagoda(x, base, floors, k, c, pale=False):
    """A tower of `floors` storeys at scale k: white walls between red columns, a railed gallery
    and a sweeping tiled roof on every floor, narrowing upward, and a bronze finial."""
    out = []
    op = ' opacity="0.45"' if pale else ''
    y = base
    w = 120 * k
    fh = 40 * k
    out.append('<g%s>' % op)
    out.append('<path d="M%.1f %.1f h%.1f l-%.1f -%.1f h-%.1f Z" fill="#b8ad98" stroke="%s" stroke-width="1.5"/>' % (
        x - w * 0.75, y, w * 1.5, w * 0.12, 12 * k, w * 1.26, INK))
    y -= 12 * k
    for f in range(floors):
        ww = w * (1 - f * 0.07)
        l = x - ww / 2
        out.append('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="#efe6d0" stroke="%s" stroke-width="1.5"/>' % (l, y - fh, ww, fh, INK))
        for i in range(4):
            px = l + (ww - 5 * k) * i / 3
            out.append('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="#a8261c"/>' % (px, y - fh, 5 * k, fh))
        out.append('<path d="M%.1f %.1f v-%.1f q%.1f -%.1f %.1f 0 v%.1f Z" fill="#5a2a1c"/>' % (
            x - 6 * k, y, fh * 0.6, 6 * k, 6 * k, 12 * k, fh * 0.6))
        # The gallery rail round the floor.
        out.append('<path d="M%.1f %.1f h%.1f" stroke="#7e2218" stroke-width="%.1f"/>' % (l - 6 * k, y - fh * 0.25, ww + 12 * k, 3 * k))
        for i in range(int(ww / (10 * k)) + 1):
            out.append('<path d="M%.1f %.1f v%.1f" stroke="#7e2218" stroke-width="%.1f"/>' % (l - 4 * k + i * 10 * k, y - fh * 0.25, fh * 0.25, 1.2 * k))
        top = y - fh - 14 * k
        out.extend(roof(x, top, ww + 14 * k, 16 * k, "url(#roof)" if not pale else c[3], "#d9a93c"))
        y = top
    out.append('<path d="M%.1f %.1f v-%.1f" stroke="#d9a93c" stroke-width="%.1f"/>' % (x, y, 34 * k, 3 * k))
    for i in range(3):
        out.append('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="#d9a93c" stroke="%s" stroke-width="1"/>' % (x, y - 8 * k - i * 8 * k, (4 - i) * k, INK))
    out.append('</g>')
    return out


def pine(x, base, h, colour="#2f4a3a"):
    """A pine in a few ink strokes: a bent trunk and flat tiers of needles."""
    out = ['<path d="M%.1f %.1f q-6 -%.1f 4 -%.1f" stroke="#3a2a1e" stroke-width="5" fill="none"/>' % (x, base, h * 0.5, h)]
    for i in range(4):
        ty = base - h * (0.45 + i * 0.17)
        tw = h * (0.5 - i * 0.09)
        out.append('<path d="M%.1f %.1f q%.1f -14 %.1f 0 q-%.1f 6 -%.1f 0 Z" fill="%s" opacity="0.9"/>' % (
            x - tw / 2 + i * 2, ty, tw / 2, tw, tw / 2, tw, colour))
    return out


def feature(kind, x, base, c, rng):
    accent, dark = c[8], c[3]
    out = []
    if kind == "pagodas":
        # The tower's forecourt: a carved stone balustrade across the back of the terrace, lit
        # from the upper left: a plinth with its top in light and its face in shade, vase-turned
        # balusters, sunk panels between them, a rounded handrail, lotus-capped newels at each
        # end and its shadow on the flags; a pine and a bronze incense burner in each bay.
        left, right = x - 124, x + 124
        out.append('<ellipse cx="%d" cy="%d" rx="134" ry="7" fill="#3a3024" opacity="0.22" filter="url(#haze)"/>' % (x + 6, base + 4))
        out.append('<rect x="%d" y="%d" width="%d" height="5" fill="#efe8d8" stroke="%s" stroke-width="1.2"/>' % (left - 6, base - 14, right - left + 12, INK))
        out.append('<rect x="%d" y="%d" width="%d" height="11" fill="url(#stoneFace)" stroke="%s" stroke-width="1.2"/>' % (left - 6, base - 9, right - left + 12, INK))
        for i in range(7):
            px = left + 12 + i * 32
            # A sunk panel: its upper and left edges in shade, the lower in light.
            out.append('<rect x="%d" y="%d" width="22" height="18" fill="#c9bfa8" stroke="%s" stroke-width="0.8" opacity="0.9"/>' % (px, base - 36, INK))
            out.append('<path d="M%d %d v-16 h20" stroke="#8f846c" stroke-width="2" fill="none"/>' % (px + 2, base - 19))
            out.append('<path d="M%d %d h20" stroke="#f4eee0" stroke-width="1.5"/>' % (px + 2, base - 19))
        # Bays side by side share the newel between them; the one before the tower's gate ends its run.
        last = 7 if x % W == 384 else None
        for i in range(8):
            bx = left + 6 + i * 32 if 0 < i < 7 else (left + 2 if i == 0 else right - 2)
            if i == 7 and last is None:
                continue
            if i in (0, 7):
                # A newel: a square post with a lit side and a shaded side under a lotus cap.
                out.append('<rect x="%d" y="%d" width="14" height="40" fill="url(#stoneCol)" stroke="%s" stroke-width="1.3"/>' % (bx - 7, base - 54, INK))
                out.append('<path d="M%d %d h18 l-3 -5 h-12 Z" fill="#ddd4c0" stroke="%s" stroke-width="1.1"/>' % (bx - 9, base - 54, INK))
                out.append('<path d="M%d %d q7 -16 14 0 Z" fill="#efe8d8" stroke="%s" stroke-width="1.1"/>' % (bx - 7, base - 59, INK))
                out.append('<path d="M%d %d q3 -7 7 -11" stroke="#a89d86" stroke-width="1" fill="none"/>' % (bx - 2, base - 60))
            else:
                # A vase-turned baluster under the rail.
                out.append('<path d="M%d %d c-5 -4 -5 -10 0 -13 c-4 -3 -3 -6 0 -8 h6 c3 2 4 5 0 8 c5 3 5 9 0 13 Z" '
                           'fill="url(#stoneCol)" stroke="%s" stroke-width="1.1"/>' % (bx - 3, base - 14, INK))
        # The handrail: a lit top, a shaded underside, over the balusters and between the newels.
        out.append('<rect x="%d" y="%d" width="%d" height="9" rx="4" fill="url(#stoneRail)" stroke="%s" stroke-width="1.3"/>' % (left + 5, base - 46, right - left - 10, INK))
        out.append('<path d="M%d %d H%d" stroke="#fbf7ee" stroke-width="1.6" opacity="0.9"/>' % (left + 8, base - 44, right - 8))
        out.extend(pine(x - 70, base - 40, 90))
        # The burner: a bronze bowl on three legs, lit on its left, under a rimmed lid.
        out.append('<path d="M%d %d l-3 10 M%d %d v10 M%d %d l3 10" stroke="%s" stroke-width="3"/>' % (x + 54, base - 50, x + 64, base - 48, x + 74, base - 50, INK))
        out.append('<path d="M%d %d q14 16 28 0 l4 -24 h-36 Z" fill="url(#bronze)" stroke="%s" stroke-width="1.5"/>' % (x + 50, base - 48, INK))
        out.append('<path d="M%d %d h40" stroke="#f0cf7a" stroke-width="1.5" opacity="0.8"/>' % (x + 44, base - 70))
        out.append('<path d="M%d %d h44 l-5 -6 h-34 Z" fill="#b08840" stroke="%s" stroke-width="1.2"/>' % (x + 42, base - 72, INK))
        out.append('<path d="M%d %d h12" stroke="#6a4e22" stroke-width="2"/>' % (x + 58, base - 60))
        out.append('<path d="M%d %d q-6 -20 4 -36 q6 -12 -2 -24" stroke="#e8e0d0" stroke-width="3" fill="none" opacity="0.5"/>' % (x + 64, base - 70))
    elif kind == "houses":
        # A street of the town: houses of one or two storeys behind a low wall, red lanterns at
        # the eaves, and a pine or willow between each and the next.
        w = rng.randint(100, 130)
        h = rng.randint(44, 58)
        two = x % 500 < 250
        tx = x + w / 2 + 62
        if rng.random() < 0.5:
            out.extend(pine(tx, base - 2, rng.randint(80, 110)))
        else:
            out.append('<path d="M%.1f %d q-4 -40 4 -86" stroke="#4a3a2a" stroke-width="5" fill="none"/>' % (tx, base))
            for k in range(9):
                sx = tx + 4 + (k - 4) * 7
                out.append('<path d="M%.1f %d q%d 30 %d 62" stroke="#6f8f5a" stroke-width="2.2" fill="none" opacity="0.85"/>' % (
                    sx, base - 86 + abs(k - 4) * 3, (k - 4) * 2, (k - 4) * 3))
        if two:
            out.extend(house(x, base - h - 22, w * 0.72, 38, "#ece2c8", "url(#roof)", rng))
            out.append('<rect x="%.1f" y="%.1f" width="%.1f" height="5" fill="#6b4a30" stroke="%s" stroke-width="1"/>' % (x - w * 0.42, base - h - 26, w * 0.84, INK))
        out.extend(house(x, base, w, h, "#ece2c8", "url(#roof)", rng))
        for lx in (x - w / 2 + 6, x + w / 2 - 6):
            out.append('<path d="M%.1f %.1f v8" stroke="%s" stroke-width="1.2"/>' % (lx, base - h - 2, INK))
            out.append('<ellipse cx="%.1f" cy="%.1f" rx="6" ry="8" fill="#c8372d" stroke="%s" stroke-width="1.2"/>' % (lx, base - h + 13, INK))
            out.append('<path d="M%.1f %.1f h6 M%.1f %.1f h6" stroke="#d9a93c" stroke-width="1.5"/>' % (lx - 3, base - h + 6, lx - 3, base - h + 20))
        out.append('<path d="M%.1f %d h%.1f v-16 h-%.1f Z" fill="#d8cfb8" stroke="%s" stroke-width="1.5"/>' % (x - w / 2 - 30, base + 2, 24, 24, INK))
        out.extend(roof(x - w / 2 - 18, base - 22, 26, 6, "url(#roof)", "#29323a"))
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
        # Between this tent and the next: a rack of spears, or two barrels of supplies under a
        # lashed sack, each lit on its left and casting its shade on the ground.
        gx = x + 168
        out.append('<ellipse cx="%d" cy="%d" rx="30" ry="4" fill="#000" opacity="0.16"/>' % (gx + 4, base))
        if x % W in (130, 660, 1190):
            out.append('<path d="M%d %d v-46 M%d %d v-46" stroke="#5a4026" stroke-width="5" stroke-linecap="round"/>' % (gx - 22, base, gx + 22, base))
            out.append('<path d="M%d %d h52 M%d %d h52" stroke="#6e5030" stroke-width="4"/>' % (gx - 26, base - 40, gx - 26, base - 16))
            for k in range(4):
                sx = gx - 15 + k * 10
                out.append('<path d="M%d %d l%d -74" stroke="#7a5a36" stroke-width="2.4"/>' % (sx, base - 4, (k - 1.5) * 3))
                tip_x = sx + (k - 1.5) * 3
                out.append('<path d="M%.1f %d l-3 8 h6 Z" fill="#d8dde0" stroke="%s" stroke-width="1"/>' % (tip_x, base - 86, INK))
                out.append('<path d="M%.1f %d h6" stroke="%s" stroke-width="2"/>' % (tip_x - 3, base - 76, accent))
        else:
            for bx in (gx - 13, gx + 13):
                out.append('<rect x="%d" y="%d" width="24" height="30" rx="5" fill="url(#barrel)" stroke="%s" stroke-width="1.5"/>' % (bx - 12, base - 30, INK))
                out.append('<path d="M%d %d h24 M%d %d h24" stroke="#3a2a18" stroke-width="2"/>' % (bx - 12, base - 23, bx - 12, base - 8))
            out.append('<path d="M%d %d q20 -22 40 0 Z" fill="#cdb98c" stroke="%s" stroke-width="1.5"/>' % (gx - 20, base - 30, INK))
            out.append('<path d="M%d %d q6 -10 14 -12" stroke="#f2e6c6" stroke-width="1.5" fill="none"/>' % (gx - 14, base - 33))
    elif kind == "pillars":
        # The trial grounds: carved stone pillars with a coiling dragon band, braziers between.
        h = rng.randint(150, 200)
        out.append('<path d="M%d %d h56 l-6 -12 h-44 Z" fill="#5a3430" stroke="%s" stroke-width="1.5"/>' % (x - 28, base, INK))
        out.append('<rect x="%d" y="%d" width="30" height="%d" fill="#6a3e36" stroke="%s" stroke-width="2"/>' % (x - 15, base - 12 - h, h, INK))
        out.append('<rect x="%d" y="%d" width="10" height="%d" fill="#000" opacity="0.2"/>' % (x + 5, base - 12 - h, h))
        for i in range(5):
            yy = base - 30 - i * h / 5
            out.append('<path d="M%d %d q15 -14 30 0" stroke="%s" stroke-width="3" fill="none" opacity="0.85"/>' % (x - 15, yy, accent))
        out.append('<path d="M%d %d h46 l-5 -14 h-36 Z" fill="#4a2a26" stroke="%s" stroke-width="1.5"/>' % (x - 23, base - 12 - h, INK))
        out.append('<path d="M%d %d q12 -30 0 -44 q14 10 12 30 q8 -8 4 -20 q10 16 -4 34 Z" fill="#ffb04a" opacity="0.9"/>' % (x - 4, base - 26 - h))
        bx = x + 110
        out.append('<path d="M%d %d l8 -40 h24 l8 40 Z" fill="#3a2220" stroke="%s" stroke-width="1.5"/>' % (bx - 20, base, INK))
        out.append('<path d="M%d %d h44 l-6 -8 h-32 Z" fill="#7a4a2a" stroke="%s" stroke-width="1.5"/>' % (bx - 22, base - 40, INK))
        out.append('<path d="M%d %d q10 -34 -2 -50 q18 14 14 36 q8 -6 6 -18 q12 20 -6 32 Z" fill="#ff8a3d"/>' % (bx - 10, base - 46))
        out.append('<ellipse cx="%d" cy="%d" rx="40" ry="30" fill="#ffcf6b" opacity="0.35" filter="url(#soft)"/>' % (bx, base - 70))
    elif kind == "vents":
        # The cavern floor: basalt columns and spires with glowing seams, lava pooling between.
        h = rng.randint(90, 170)
        w = rng.randint(50, 80)
        out.append('<ellipse cx="%d" cy="%d" rx="%d" ry="10" fill="#ff6a1a" opacity="0.6" filter="url(#haze)"/>' % (x, base, w + 40))
        out.append('<path d="M%d %d L%d %d L%d %d L%d %d L%d %d Z" fill="#1c0e0c" stroke="#0a0404" stroke-width="2"/>' % (
            x - w / 2, base, x - w * 0.3, base - h * 0.7, x - 4, base - h, x + w * 0.28, base - h * 0.55, x + w / 2, base))
        out.append('<path d="M%d %d L%d %d L%d %d" stroke="#ff7a2a" stroke-width="2.5" fill="none" opacity="0.85"/>' % (
            x - w * 0.1, base - 4, x - 6, base - h * 0.5, x + 2, base - h * 0.85))
        out.append('<path d="M%d %d L%d %d L%d %d Z" fill="#3a1a14"/>' % (x - 4, base - h, x + w * 0.28, base - h * 0.55, x + 6, base - h * 0.5))
        for i in range(3):
            out.append('<circle cx="%d" cy="%d" r="%.1f" fill="#ffb35a" opacity="0.8"/>' % (
                x + rng.randint(-60, 60), base - rng.randint(20, 140), rng.uniform(1.5, 3)))
    elif kind == "reeds":
        # A bed of reeds at the water's edge: leaning stems, brush-stroke blades and brown heads.
        out.append('<ellipse cx="%d" cy="%d" rx="90" ry="8" fill="#4e6a52" opacity="0.5"/>' % (x, base + 4))
        for i in range(22):
            rx = x + rng.randint(-80, 80)
            rh = rng.randint(60, 150)
            lean = rng.randint(-26, 26)
            col = rng.choice(("#3f5a44", "#4f6a4a", "#2f4a38", "#6a7a4a"))
            out.append('<path d="M%d %d Q%d %d %d %d" stroke="%s" stroke-width="%.1f" fill="none" stroke-linecap="round"/>' % (
                rx, base + 6, rx + lean / 3, base - rh / 2, rx + lean, base - rh, col, rng.uniform(1.6, 3)))
            if i % 2 == 0:
                out.append('<path d="M%d %d q%d -%d %d -%d" stroke="%s" stroke-width="2.5" fill="none" stroke-linecap="round"/>' % (
                    rx + lean / 4, base - rh * 0.3, lean / 2 + rng.choice((-20, 20)), rh * 0.3, lean / 2 + rng.choice((-30, 30)), rh * 0.2, col))
            if i % 3 == 0:
                out.append('<path d="M%d %d q3 -10 0 -20 q-3 10 0 20 Z" fill="#7a5a34" stroke="#4a3420" stroke-width="2.5"/>' % (
                    rx + lean, base - rh + 14))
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
    if kind == "pagodas":
        spots = [128, 384, 896, 1152]
    if kind == "pillars":
        spots = [120, 440, 800, 1120]
    if kind == "vents":
        spots = [90, 330, 560, 780, 1010, 1210]
    if kind == "reeds":
        spots = [100, 330, 560, 800, 1050, 1230]
    if kind == "pagodas":
        # The tower itself rises behind its forecourt, floor above floor.
        for dx in (-W, 0, W):
            body.extend(pagoda(640 + dx, HORIZON - 26, 5, 1.0, c))
    for x in spots:
        for dx in (-W, 0, W):
            if -200 < x + dx < W + 200:
                body.extend(feature(kind, x + dx, HORIZON + 8, c, random.Random(x)))
    if kind == "palace":
        body.extend(fence(HORIZON + 44))
    return svg("\n".join(body), ROOFS + SOFT + (STONE if kind in ("pagodas", "palace", "tents") else ""))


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
            if name in ("ttk", "sg"):
                continue
            if name in ("lakes", "bg", "barracks", "king") and i % 3 == 0:
                body.append('<path d="M%d %d q4 -%d 8 0 q3 -%d 6 0" stroke="%s" stroke-width="2" fill="none" opacity="0.6"/>' % (x + dx, y, 10 * s, 8 * s, "#4e6a3c" if name != "king" else "#8a6a34"))
            else:
                body.append('<ellipse cx="%d" cy="%d" rx="%.1f" ry="%.1f" fill="%s" opacity="0.45"/>' % (x + dx, y, 7 * s, 3 * s, c[3]))
            if name == "lava" and i % 4 == 0:
                body.append('<path d="M%d %d l%d %d l%d %d" stroke="%s" stroke-width="2.5" fill="none" opacity="0.8"/>' % (x + dx, y, 20 * s, 4, 14 * s, -3, accent))
    if name == "lakes":
        body.append('<path d="%s" fill="#7fa9b8" opacity="0.35"/>' % ridge(HORIZON + 36, rand_waves(rng, 4, [4, 8])))
    body.extend(GROUNDS.get(name, lambda c, rng: [])(c, rng))
    # Dry brush over every ground: short strokes that lie flatter and longer toward the front.
    for i in range(140):
        x = rng.randint(0, W)
        y = rng.randint(HORIZON + 40, H)
        s = 1 + (y - HORIZON) / 160
        for dx in (-W, 0, W):
            body.append('<path d="M%d %d q%.1f -%.1f %.1f 0" stroke="%s" stroke-width="%.1f" fill="none" opacity="0.16" stroke-linecap="round"/>' % (
                x + dx, y, 8 * s, 1.5 * s, 18 * s, INK, 1.2 * s))
    return svg("\n".join(body), defs + SOFT)


def paving(c, rng, stone, joint):
    """Flags laid in courses that widen toward the front, each course set half a flag over, with
    worn and darker flags here and there; the widths divide the layer's, so it tiles."""
    out = []
    y = HORIZON + 40
    row = 0
    while y < H:
        h = 12 + (y - HORIZON) * 0.16
        n = 16 if y < 520 else 10 if y < 620 else 8
        fw = W / n
        off = fw / 2 if row % 2 else 0
        out.append('<path d="M0 %.1f H%d" stroke="%s" stroke-width="%.1f" opacity="0.55"/>' % (y, W, joint, 1 + h / 30))
        for i in range(n + 1):
            jx = i * fw + off
            out.append('<path d="M%.1f %.1f v%.1f" stroke="%s" stroke-width="%.1f" opacity="0.45"/>' % (jx, y, h, joint, 1 + h / 40))
            if rng.random() < 0.25:
                out.append('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="%s" opacity="0.18"/>' % (jx + 2, y + 2, fw - 4, h - 3, stone))
        y += h
        row += 1
    return out


def ground_tower(c, rng):
    return paving(c, rng, "#5a5040", "#4a4236")


def ground_trial(c, rng):
    out = paving(c, rng, "#2a1a14", "#2a1812")
    # Cracks across the flags, and a carved ring where the champions meet.
    out.append('<ellipse cx="640" cy="585" rx="330" ry="74" fill="none" stroke="#2a1812" stroke-width="5" opacity="0.45"/>')
    out.append('<ellipse cx="640" cy="585" rx="300" ry="64" fill="none" stroke="#ffcf6b" stroke-width="2" opacity="0.3"/>')
    for i in range(10):
        x = rng.randint(0, W)
        y = rng.randint(HORIZON + 60, H - 20)
        for dx in (-W, 0, W):
            out.append('<path d="M%d %d l%d %d l%d %d l%d %d" stroke="#1a0e0a" stroke-width="2" fill="none" opacity="0.6"/>' % (
                x + dx, y, rng.randint(10, 30), rng.randint(-6, 6), rng.randint(10, 30), rng.randint(-6, 6), rng.randint(8, 20), rng.randint(-6, 6)))
    return out


def ground_lava(c, rng):
    out = []
    # Glowing seams: a blurred glow under a bright core, in long branching runs.
    for i in range(9):
        x = rng.randint(0, W)
        y = rng.randint(HORIZON + 50, H - 20)
        pts = [(x, y)]
        for k in range(5):
            px, py = pts[-1]
            pts.append((px + rng.randint(20, 60), py + rng.randint(-14, 14)))
        for dx in (-W, 0, W):
            d = "M" + " L".join("%d %d" % (px + dx, py) for px, py in pts)
            out.append('<path d="%s" stroke="#ff6a1a" stroke-width="9" fill="none" opacity="0.5" filter="url(#haze)"/>' % d)
            out.append('<path d="%s" stroke="#ffd27a" stroke-width="2.2" fill="none"/>' % d)
    for i in range(30):
        x = rng.randint(0, W)
        y = rng.randint(HORIZON + 40, H)
        for dx in (-W, 0, W):
            out.append('<circle cx="%d" cy="%d" r="%.1f" fill="#ffb35a" opacity="0.7"/>' % (x + dx, y, rng.uniform(1, 2.5)))
    return out


def ground_marsh(c, rng):
    out = []
    # Puddles that hold the sky, each with a bright rim, and tufts of marsh grass.
    for i in range(12):
        x = rng.randint(0, W)
        y = rng.randint(HORIZON + 60, H - 20)
        s = 1 + (y - HORIZON) / 200
        for dx in (-W, 0, W):
            out.append('<ellipse cx="%d" cy="%d" rx="%.1f" ry="%.1f" fill="#bcd5da" opacity="0.7"/>' % (x + dx, y, 46 * s, 7 * s))
            out.append('<path d="M%.1f %.1f q%.1f -%.1f %.1f 0" stroke="#f4f8f6" stroke-width="1.5" fill="none" opacity="0.8"/>' % (
                x + dx - 30 * s, y - 2, 20 * s, 3 * s, 40 * s))
    for i in range(26):
        x = rng.randint(0, W)
        y = rng.randint(HORIZON + 50, H)
        s = 1 + (y - HORIZON) / 180
        for dx in (-W, 0, W):
            for k in range(5):
                out.append('<path d="M%.1f %.1f q%.1f -%.1f %.1f -%.1f" stroke="#3f5a44" stroke-width="1.6" fill="none"/>' % (
                    x + dx + k * 3 * s, y, (k - 2) * 3 * s, 10 * s, (k - 2) * 5 * s, 18 * s + k * 2))
    return out


GROUNDS = {"ttk": ground_tower, "sg": ground_trial, "lava": ground_lava, "lakes": ground_marsh}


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
