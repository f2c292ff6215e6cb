#!/usr/bin/env python3
"""Draws the pictures of the commerce pages (activities, tasks, shop, top-up, VIP, gifts), the prop
pictures that their rewards show, and the currency icons, as SVG. Run from anywhere; it writes into
assets/. The look: parchment, lacquer, bronze and cinnabar, ink outlines."""
import functools
import os
import re

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
FONT = "LXGW WenKai, sans-serif"

def write(path, w, h, body, defs="", slice=None):
    """`slice` (one inset for all four sides) lets the picture stretch as nine pieces, its rounded
    corners and rim kept whole."""
    full = os.path.join(ROOT, path + ".svg")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    sliced = f' data-slice="{slice} {slice} {slice} {slice}"' if slice else ""
    with open(full, "w", encoding="utf-8") as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}"{sliced}>\n')
        if defs:
            f.write(f"  <defs>{defs}</defs>\n")
        f.write(body)
        f.write("</svg>\n")

def grad(id_, top, bottom, horizontal=False):
    x2, y2 = ("1", "0") if horizontal else ("0", "1")
    return (f'<linearGradient id="{id_}" x1="0" y1="0" x2="{x2}" y2="{y2}">'
            f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/></linearGradient>')

def radial(id_, inner, outer):
    return (f'<radialGradient id="{id_}" cx="0.5" cy="0.45" r="0.6">'
            f'<stop offset="0" stop-color="{inner}"/><stop offset="1" stop-color="{outer}"/></radialGradient>')

def text(x, y, s, size, color, weight="bold", outline=None):
    """A line of text centred on (x, y). The renderer sets text on its baseline whatever the
    dominant-baseline says, so the baseline is put where it centres the characters."""
    stroke = f' stroke="{outline}" stroke-width="{size / 9:.1f}" paint-order="stroke"' if outline else ""
    return (f'  <text x="{x}" y="{y + size * 0.35:.1f}" font-family="{FONT}" font-size="{size}" font-weight="{weight}" '
            f'fill="{color}" text-anchor="middle"{stroke}>{s}</text>\n')

# ----- shapes -----------------------------------------------------------------------------------

# The kit's button pictures whose faces a pictured button copies, and the ink of its label on each.
BUTTON_KINDS = {
    "primary": ("btn_primary_normal", "#fff1d6"),
    "secondary": ("btn_secondary_normal", "#4a2e12"),
    "disabled": ("btn_primary_disabled", "#efe6da"),
}

@functools.lru_cache(maxsize=None)
def kit_face(picture):
    """The colours of one of the kit's button pictures, read from the picture itself (once), so
    that a change to the kit's buttons reaches the pages' pictured buttons on the next run: the
    body's and the bronze trim's three gradient stops, the base's rim and fill, the end diamonds
    and the gloss's opacity."""
    with open(os.path.join(ROOT, "imgs", "common", picture + ".svg"), encoding="utf-8") as f:
        svg = f.read()
    def stops(gradient):
        block = re.search(rf'<linearGradient id="{gradient}".*?</linearGradient>', svg, re.S).group(0)
        return tuple(re.findall(r'stop-color="(#[0-9a-fA-F]{6})"', block))
    body, trim = stops("body"), stops("trim")
    base = re.findall(r'<rect x="[35]" y="[79]" [^>]*fill="(#[0-9a-fA-F]{6})"', svg)
    diamond = re.search(r'<path d="M8 [^"]*" fill="(#[0-9a-fA-F]{6})"', svg).group(1)
    gloss = float(re.search(r'<rect x="12" [^>]*fill="#fff" opacity="([0-9.]+)"', svg).group(1))
    if len(body) != 3 or len(trim) != 3 or len(base) != 2:
        raise SystemExit(f"{picture}.svg: its face is not drawn as the pictured buttons expect")
    return body, trim, tuple(base), diamond, gloss

def button(path, w, h, kind="primary", label=None):
    """A button drawn as the kit draws its own (cinnabar, bronze or drained lacquer in a bronze rim,
    standing on its base), so that a page's pictured buttons sit beside the kit's as one set."""
    picture, ink = BUTTON_KINDS[kind]
    (b0, b1, b2), (t0, t1, t2), (edge, base), diamond, gloss = kit_face(picture)
    face = h - 12  # the face stands on a base that shows 6 px under it
    mid = 1 + face / 2
    body = (f'  <rect x="2" y="9" width="{w - 4}" height="{h - 10}" rx="15" fill="#000" opacity="0.28"/>\n'
            f'  <rect x="3" y="7" width="{w - 6}" height="{h - 10}" rx="14" fill="{edge}"/>\n'
            f'  <rect x="5" y="9" width="{w - 10}" height="{h - 14}" rx="12" fill="{base}"/>\n'
            f'  <rect x="3" y="1" width="{w - 6}" height="{face}" rx="14" fill="{edge}"/>\n'
            f'  <rect x="4" y="2" width="{w - 8}" height="{face - 2}" rx="13" fill="url(#trim)"/>\n'
            f'  <rect x="7" y="5" width="{w - 14}" height="{face - 8}" rx="11" fill="url(#body)"/>\n'
            f'  <rect x="12" y="7" width="{w - 24}" height="{(face - 8) * 0.31:.0f}" rx="7.5" fill="#fff" opacity="{gloss}"/>\n'
            f'  <rect x="7" y="5" width="{w - 14}" height="{face - 8}" rx="11" fill="none" stroke="#000" stroke-opacity="0.25" stroke-width="1"/>\n'
            f'  <path d="M8 {mid:.0f} l4.5 -4.5 l4.5 4.5 l-4.5 4.5 z M{w - 8} {mid:.0f} l-4.5 -4.5 l-4.5 4.5 l4.5 4.5 z" '
            f'fill="{diamond}" stroke="#3a220e" stroke-width="0.8"/>\n')
    if label:
        body += text(w / 2, mid, label, round(face * 0.46), ink)
    defs = (f'<linearGradient id="body" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{b0}"/>'
            f'<stop offset="0.55" stop-color="{b1}"/><stop offset="1" stop-color="{b2}"/></linearGradient>'
            f'<linearGradient id="trim" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{t0}"/>'
            f'<stop offset="0.5" stop-color="{t1}"/><stop offset="1" stop-color="{t2}"/></linearGradient>')
    write(path, w, h, body, defs)

def tab(path, w, h, selected, label=None, light=False):
    """A tab open at its foot, to join the panel below: a bronze rim round a face of lacquer when
    idle, of cinnabar when chosen, or of parchment when chosen with `light`."""
    if light:
        face, edge, shine = ("#f8eed6", "#ead7b1"), "#5a3a1c", ("#ffffff", 0.7)
    elif selected:
        face, edge, shine = ("#c9483a", "#8e2a20"), "#3a120c", ("#ffd6b0", 0.6)
    else:
        face, edge, shine = ("#4a2c24", "#2a1814"), "#1a0e0a", ("#a07a48", 0.7)

    def arch(inset, r):
        return (f"M{inset} {h} L{inset} {inset + r} Q{inset} {inset} {inset + r} {inset} "
                f"L{w - inset - r} {inset} Q{w - inset} {inset} {w - inset} {inset + r} L{w - inset} {h} Z")

    body = (f'  <path d="{arch(2, 14)}" fill="{edge}"/>\n'
            f'  <path d="{arch(4, 12)}" fill="url(#trim)"/>\n'
            f'  <path d="{arch(7, 10)}" fill="url(#g)"/>\n'
            f'  <path d="M12 20 Q12 13 19 13 L{w - 19} 13 Q{w - 12} 13 {w - 12} 20" fill="none" '
            f'stroke="{shine[0]}" stroke-width="1.2" opacity="{shine[1]}"/>\n')
    if label:
        body += text(w / 2, h / 2 + 2, label, int(h * 0.42), "#fff1d6" if selected else "#d8c8b0", outline="#2a1a10")
    write(path, w, h, body, grad("g", *face) + grad("trim", "#f6e0a6", "#8a5e28"))

def word(path, w, h, label, color, outline="#2a1a10"):
    write(path, w, h, text(w / 2, h / 2, label, int(h * 0.7), color, outline=outline))

def chest(path, state):
    # box1 closed and dull, box2 closed and glowing (ready), box3 open and empty.
    lid = {"box1": ("#8a6a4a", "#5a4028"), "box2": ("#e0a83a", "#a8701c"), "box3": ("#8a6a4a", "#5a4028")}[state]
    body = ""
    defs = grad("lid", *lid) + grad("wood", "#9a5a2c", "#5e3416") + radial("glow", "#fff3b0", "#fff3b000")
    if state == "box2":
        body += '  <circle cx="48" cy="50" r="46" fill="url(#glow)"/>\n'
    body += '  <rect x="14" y="44" width="68" height="40" rx="6" fill="url(#wood)" stroke="#3a1e0c" stroke-width="3"/>\n'
    body += '  <rect x="44" y="44" width="8" height="40" fill="#c89a4a"/>\n'
    if state == "box3":
        body += '  <path d="M14 44 L22 18 L90 24 L82 46 Z" fill="url(#lid)" stroke="#3a1e0c" stroke-width="3"/>\n'
        body += '  <rect x="18" y="46" width="60" height="8" fill="#2a160a"/>\n'
    else:
        body += '  <path d="M12 46 Q48 16 84 46 Z" fill="url(#lid)" stroke="#3a1e0c" stroke-width="3"/>\n'
        body += '  <rect x="42" y="40" width="12" height="14" rx="2" fill="#f0d070" stroke="#3a1e0c" stroke-width="2"/>\n'
    write(path, 96, 96, body, defs)

def heap(ingots, metal="gold"):
    """A heap of ingots, each (cx, cy, k) as `ingot` takes them, drawn in order so that the later,
    front ones overlap the earlier."""
    return "".join(ingot(cx, cy, k, metal) for cx, cy, k in ingots)

def diamond_pile(path, n, w=160, h=140):
    """The top-up packs: a heap of the ingot that stands for the currency everywhere, larger with n."""
    body = f'  <ellipse cx="{w/2}" cy="{h*0.58}" rx="{w*0.46}" ry="{h*0.42}" fill="url(#halo)"/>\n'
    body += f'  <ellipse cx="{w/2}" cy="{h-18}" rx="{w*0.4}" ry="10" fill="#1a0e08" opacity="0.3"/>\n'
    # back rows first, so the front ingots overlap them
    spots = [(0.5, 0.34, 0.8), (0.3, 0.5, 0.85), (0.7, 0.5, 0.85), (0.5, 0.62, 1.0),
             (0.2, 0.72, 0.75), (0.8, 0.72, 0.75), (0.36, 0.74, 0.9), (0.64, 0.74, 0.9)]
    chosen = {1: [3], 2: [1, 2], 3: [1, 2, 3], 4: [0, 1, 2, 3], 5: [0, 1, 2, 6, 7], 6: [0, 1, 2, 4, 5, 6, 7]}[n]
    grow = 1.45 if n > 3 else 1.75 if n > 1 else 2.0
    body += heap([(w * spots[i][0], h * spots[i][1], spots[i][2] * grow) for i in chosen])
    body += glint(w * 0.84, h * 0.2, 8)
    write(path, w, h, body, prop_defs())

def emblem(kind, cx, cy, r):
    """A gilded emblem for the cards: "moon" a crescent over a cloud (a month), "blossom" a plum
    blossom (a season), "sun" a sun in its rays (for life)."""
    gold = 'fill="url(#rim)" stroke="#5a3a10" stroke-width="2.5" stroke-linejoin="round"'
    if kind == "moon":
        x = cx + r * 0.3
        return (f'  <path d="M{x:.1f} {cy - r:.1f} A{r} {r} 0 0 0 {x:.1f} {cy + r:.1f} '
                f'A{r * 1.25:.1f} {r * 1.25:.1f} 0 0 1 {x:.1f} {cy - r:.1f} Z" {gold}/>\n'
                f'  <path d="M{cx - r * 0.3:.1f} {cy + r * 0.95:.1f} q{r * 0.2:.1f} {-r * 0.45:.1f} {r * 0.55:.1f} {-r * 0.2:.1f} '
                f'q{r * 0.3:.1f} {-r * 0.4:.1f} {r * 0.65:.1f} {-r * 0.05:.1f} q{r * 0.4:.1f} 0 {r * 0.4:.1f} {r * 0.25:.1f} Z" '
                f'fill="#fff1d6" stroke="#5a3a10" stroke-width="1.5" opacity="0.95"/>\n'
                f'  <circle cx="{cx + r * 0.75:.1f}" cy="{cy - r * 0.55:.1f}" r="2.5" fill="#fff1d6"/>'
                f'<circle cx="{cx + r * 1.0:.1f}" cy="{cy - r * 0.1:.1f}" r="1.8" fill="#fff1d6"/>\n')
    if kind == "blossom":
        petals = "".join(f'<circle cx="{cx}" cy="{cy - r * 0.55:.1f}" r="{r * 0.48:.1f}" transform="rotate({i * 72} {cx} {cy})"/>'
                         for i in range(5))
        return (f'  <g {gold}>{petals}</g>\n'
                f'  <circle cx="{cx}" cy="{cy}" r="{r * 0.3:.1f}" fill="#c8372d" stroke="#5a1810" stroke-width="2"/>\n')
    rays = "".join(f'<path d="M{cx - r * 0.16:.1f} {cy - r * 0.62:.1f} L{cx} {cy - r * 1.05:.1f} L{cx + r * 0.16:.1f} {cy - r * 0.62:.1f} Z" '
                   f'transform="rotate({i * 30} {cx} {cy})"/>' for i in range(12))
    return (f'  <g {gold}>{rays}</g>\n'
            f'  <circle cx="{cx}" cy="{cy}" r="{r * 0.58:.1f}" {gold}/>\n'
            f'  <circle cx="{cx}" cy="{cy}" r="{r * 0.36:.1f}" fill="#c8372d" stroke="#5a1810" stroke-width="2"/>\n')

def card(path, color, kind, w=160, h=140):
    """A lacquered privilege card with a gilded rim and the emblem of its term (see `emblem`)."""
    defs = grad("c", color[0], color[1]) + grad("rim", "#f6e0a6", "#a8741c")
    turn = f'transform="rotate(-6 {w/2} {h/2})"'
    body = (f'  <rect x="20" y="27" width="{w-36}" height="{h-40}" rx="12" fill="#1a0e08" opacity="0.3" {turn}/>\n'
            f'  <g {turn}>\n'
            f'  <rect x="18" y="22" width="{w-36}" height="{h-40}" rx="12" fill="url(#c)" stroke="url(#rim)" stroke-width="5"/>\n'
            f'  <rect x="27" y="31" width="{w-54}" height="{h-58}" rx="7" fill="none" stroke="#f0d080" stroke-width="1.5" opacity="0.6"/>\n'
            f'  <path d="M30 34 L{w*0.6:.0f} 34" stroke="#ffffff" stroke-width="3" stroke-linecap="round" opacity="0.25"/>\n')
    body += emblem(kind, w / 2, h / 2 - 8, 26)
    body += '  </g>\n' + glint(w - 26, 24, 7)
    write(path, w, h, body, defs)

def gift(path, box, ribbon, w=160, h=140):
    defs = grad("b", *box) + grad("r", *ribbon)
    body = (f'  <ellipse cx="{w/2}" cy="{h-14}" rx="{w*0.36}" ry="10" fill="#3a2410" opacity="0.35"/>\n'
            f'  <rect x="{w*0.2}" y="{h*0.42}" width="{w*0.6}" height="{h*0.46}" rx="6" fill="url(#b)" stroke="#3a1e0c" stroke-width="3"/>\n'
            f'  <rect x="{w*0.16}" y="{h*0.32}" width="{w*0.68}" height="{h*0.14}" rx="5" fill="url(#b)" stroke="#3a1e0c" stroke-width="3"/>\n'
            f'  <rect x="{w*0.46}" y="{h*0.32}" width="{w*0.08}" height="{h*0.56}" fill="url(#r)"/>\n'
            f'  <path d="M{w*0.5} {h*0.32} C{w*0.3} {h*0.08} {w*0.2} {h*0.3} {w*0.5} {h*0.32} C{w*0.8} {h*0.3} {w*0.7} {h*0.08} {w*0.5} {h*0.32} Z" fill="url(#r)" stroke="#3a1e0c" stroke-width="2"/>\n')
    write(path, w, h, body, defs)

def ridges(w, h, color, opacity, peaks, base):
    """A line of ink-wash hills across the foot of a w x h picture: `peaks` are (x, height) as
    fractions of the width and the height, `base` the fraction of the height where they stand."""
    d = f"M0 {h} L0 {h * base:.1f}"
    x0 = 0.0
    for x, top in peaks:
        mid = (x0 + x) / 2
        d += f" Q{w * mid:.1f} {h * (base - top * 0.3):.1f} {w * x:.1f} {h * (base - top):.1f}"
        x0 = x
    d += f" Q{w * (x0 + 1) / 2:.1f} {h * base:.1f} {w} {h * base:.1f} L{w} {h} Z"
    return f'  <path d="{d}" fill="{color}" opacity="{opacity}"/>\n'

def banner(path, w, h, title, sub, top, bottom, aside=False, shift=0):
    """A lacquered plaque with a bronze rim over a hazy landscape: the title between two bronze
    flourishes, and the subtitle on a dark band beneath it. Text stays at least 22 px at the
    plaque's own size. The words stand in the middle; `aside` moves them into the left part and
    leaves the right part bare for the page's countdown; `shift` moves them that many pixels
    sideways, clear of a button the page lays over one end."""
    cx = w * 0.31 if aside else w / 2
    defs = (grad("g", top, bottom, horizontal=True) + grad("rim", "#f0d080", "#a8741c")
            + radial("sun", "#fff4c0", "#fff4c000")
            + f'<clipPath id="inside"><rect x="6" y="6" width="{w-12}" height="{h-12}" rx="12"/></clipPath>')
    body = f'  <rect x="4" y="4" width="{w-8}" height="{h-8}" rx="14" fill="url(#g)"/>\n'
    body += '  <g clip-path="url(#inside)">\n'
    body += f'  <circle cx="{w*(0.55 if aside else 0.84):.0f}" cy="{h*0.3:.0f}" r="{h*0.34:.0f}" fill="url(#sun)" opacity="0.22"/>\n'
    body += ridges(w, h, "#ffffff", 0.07, [(0.12, 0.34), (0.3, 0.16), (0.5, 0.42), (0.72, 0.22), (0.9, 0.5)], 0.86)
    body += ridges(w, h, "#000000", 0.18, [(0.2, 0.2), (0.42, 0.08), (0.64, 0.28), (0.84, 0.12)], 0.98)
    body += '  </g>\n'
    body += (f'  <rect x="4" y="4" width="{w-8}" height="{h-8}" rx="14" fill="none" stroke="url(#rim)" stroke-width="4"/>\n'
             f'  <rect x="11" y="11" width="{w-22}" height="{h-22}" rx="9" fill="none" stroke="#f0d080" stroke-width="1.2" opacity="0.45"/>\n')
    if shift:
        side = "left" if shift < 0 else "right"
        end = "right" if shift < 0 else "left"
        body += (f'  <!-- The words stand {side} of the middle, clear of the buy button at the banner\'s {end} end. -->\n'
                 f'  <g transform="translate({shift} 0)">\n')
    if title:
        size = int(h * (0.26 if sub else 0.34))
        ty = h * (0.38 if sub else 0.5)
        half = len(title) * size * 0.5 + 18
        for side in (-1, 1):
            x1, x2 = cx + side * half, cx + side * (half + w * 0.07)
            body += (f'  <path d="M{x1:.1f} {ty:.1f} L{x2:.1f} {ty:.1f}" stroke="#f0d080" stroke-width="2.5" opacity="0.8"/>\n'
                     f'  <path d="M{x2:.1f} {ty-6:.1f} L{x2 + side * 6:.1f} {ty:.1f} L{x2:.1f} {ty+6:.1f} L{x2 - side * 6:.1f} {ty:.1f} Z" fill="#f0d080"/>\n'
                     f'  <circle cx="{x1 - side * 2:.1f}" cy="{ty:.1f}" r="3" fill="#f0d080"/>\n')
        body += text(cx, ty, title, size, "#fff1d6", outline="#3a1a08")
    if sub:
        size = max(22, int(h * 0.15))
        band = len(sub) * size + 48
        # On a low plaque the band rises a little, so that it keeps clear of the inner rim.
        sy = h * (0.72 if h < 140 else 0.74)
        body += (f'  <rect x="{cx - band/2:.1f}" y="{sy - size * 0.8:.1f}" width="{band:.1f}" height="{size * 1.6:.1f}" '
                 f'rx="{size * 0.8:.1f}" fill="#1a0e08" opacity="0.35"/>\n')
        body += text(cx, sy, sub, size, "#f6e2b8", weight="bold")
    if shift:
        body += '  </g>\n'
    write(path, w, h, body, defs)

def dot_marker(path, w, h, lit):
    top, bottom = ("#f7d36a", "#c8891c") if lit else ("#8a7a66", "#5a4c3e")
    body = (f'  <circle cx="{w/2}" cy="{h/2}" r="{min(w,h)/2-4}" fill="url(#g)" stroke="#3a2410" stroke-width="3"/>\n')
    write(path, w, h, body, grad("g", top, bottom))

def arrow(path, down):
    """The fold mark of a menu group: a bronze boss with a lacquer face, on which a gilt chevron
    points down when the group is open and right when it is shut."""
    d = "M17 20 L26 29 L35 20" if down else "M22 15 L31 24 L22 33"
    body = ('  <circle cx="26" cy="25.5" r="20" fill="#1a0e08" opacity="0.35"/>\n'
            '  <circle cx="26" cy="24" r="20" fill="url(#bronze)" stroke="#4a2e10" stroke-width="2.5"/>\n'
            '  <circle cx="26" cy="24" r="14.5" fill="url(#lacquer)" stroke="#f0d080" stroke-width="1.5"/>\n'
            f'  <path d="{d}" fill="none" stroke="#3a1a08" stroke-width="6.5" stroke-linecap="round" stroke-linejoin="round"/>\n'
            f'  <path d="{d}" fill="none" stroke="url(#gilt)" stroke-width="4" stroke-linecap="round" stroke-linejoin="round"/>\n'
            '  <path d="M12 17 Q16 9 24 7" stroke="#ffffff" stroke-width="1.8" fill="none" stroke-linecap="round" opacity="0.5"/>\n')
    write(path, 52, 48, body, defs_of("bronze") + grad("lacquer", "#6a2a1e", "#2e120c") + grad("gilt", "#fff1c0", "#e0a842"))

def chevron(path, d):
    """A bronze chevron with an ink rim, to turn pages on parchment."""
    body = (f'  <path d="{d}" fill="none" stroke="#4a2e10" stroke-width="15" stroke-linecap="round" stroke-linejoin="round"/>\n'
            f'  <path d="{d}" fill="none" stroke="url(#g)" stroke-width="9" stroke-linecap="round" stroke-linejoin="round"/>\n')
    write(path, 60, 90, body, grad("g", "#f6e0a6", "#a8741c"))

def plaque(path, w, h, top, bottom, rim="#c89a4a"):
    body = f'  <rect x="3" y="3" width="{w-6}" height="{h-6}" rx="10" fill="url(#g)" stroke="{rim}" stroke-width="3"/>\n'
    write(path, w, h, body, grad("g", top, bottom), slice=min(16, h // 2 - 1))

def badge(path, label, top, bottom, w=60, h=96):
    """A top-up card's corner tag, hung as a streamer of two characters."""
    cx = w // 2
    body = ("  <!-- A hanging streamer: the two characters stand one above the other, large enough to read at a glance. -->\n"
            f'  <path d="M4 4 L{w-4} 4 L{w-4} {h-4} L{cx} {h-17} L4 {h-4} Z" fill="url(#g)" stroke="#5a1810" stroke-width="2"/>\n'
            f'  <path d="M9 9 L{w-9} 9" stroke="#f7d36a" stroke-width="1.5" opacity="0.7"/>\n')
    for ch, y in zip(label, (40, 70)):
        body += (f'  <text x="{cx}" y="{y}" font-family="{FONT}" font-size="27" font-weight="bold" fill="#fff1d6" '
                 f'text-anchor="middle" stroke="#3a0a04" stroke-width="2.4" paint-order="stroke">{ch}</text>\n')
    write(path, w, h, body, grad("g", top, bottom))

# ----- icons: currencies, props and tasks ---------------------------------------------------------
# Each thing has one picture, drawn here in the hand of the painted props (the gourd, the crystal,
# the bowl): a 3-pixel outline a shade darker than the fill, light from the top left, a soft
# shadow beneath, a glint. No icon carries a character: the packer refuses one that does.

PALETTE = {"gold": ("#fff0b0", "#e0a842", "#8a5a18"), "silver": ("#ffffff", "#cfd6dc", "#7c8a96"),
           "jade": ("#d4f6e2", "#5fb08a", "#2a6a4e"), "red": ("#f0694c", "#c8372d", "#8e1f1a"),
           "paper": ("#fbf3de", "#efe0bc", "#cdb98c"), "blue": ("#9ac4f4", "#4a7ac0", "#23447e"),
           "purple": ("#dcc4f4", "#8a5ac0", "#4a2a7a"), "wood": ("#b0703a", "#8a5428", "#5e3416"),
           "bamboo": ("#f4e4a0", "#d6b860", "#8a6a28"), "steel": ("#ffffff", "#cdd6dc", "#6c7a86"),
           "bronze": ("#f6e0a6", "#c4944c", "#6a461c"), "stone": ("#c8fff4", "#3ab8a8", "#16606a"),
           "soul": ("#f0f6ff", "#8ab0f0", "#4a4ab0")}
INK = {"gold": "#5a3a10", "silver": "#3e4a54", "jade": "#1a4a34", "red": "#4a1008", "paper": "#6b4a24",
       "blue": "#1a2e5a", "purple": "#2e1450", "wood": "#3a1e0c", "bamboo": "#4a3410", "steel": "#2e3a44",
       "bronze": "#4a2e10", "stone": "#0e3a40", "soul": "#2a2a70"}

def defs_of(*names):
    out = ""
    for n in names:
        top, mid, bottom = PALETTE[n]
        out += (f'<linearGradient id="{n}" x1="0" y1="0" x2="0.35" y2="1"><stop offset="0" stop-color="{top}"/>'
                f'<stop offset="0.5" stop-color="{mid}"/><stop offset="1" stop-color="{bottom}"/></linearGradient>')
    return out + radial("halo", "#fff4c0", "#fff4c000")

def shadow(cx, cy, rx, ry=5):
    return f'  <ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="#1a0e08" opacity="0.28"/>\n'

def glint(x, y, r, color="#fff8dc"):
    return (f'  <path d="M{x} {y-r} L{x+r*0.25:.1f} {y-r*0.25:.1f} L{x+r} {y} L{x+r*0.25:.1f} {y+r*0.25:.1f} L{x} {y+r} '
            f'L{x-r*0.25:.1f} {y+r*0.25:.1f} L{x-r} {y} L{x-r*0.25:.1f} {y-r*0.25:.1f} Z" fill="{color}"/>\n')

def ingot(cx, cy, k, metal="gold"):
    """A boat-shaped ingot with a domed middle, `k` times 56 pixels wide, centred on (cx, cy)."""
    ink = INK[metal]
    w = 3 / k
    return (f'  <g transform="translate({cx} {cy}) scale({k})" stroke="{ink}" stroke-width="{w:.2f}" stroke-linejoin="round">\n'
            f'    <path d="M-28 -6 Q-31 -19 -17 -14 Q-10 -8 0 -8 Q10 -8 17 -14 Q31 -19 28 -6 Q22 15 0 15 Q-22 15 -28 -6 Z" fill="url(#{metal})"/>\n'
            f'    <ellipse cx="0" cy="-9" rx="11" ry="9.5" fill="url(#{metal})"/>\n'
            f'    <path d="M-21 1 Q0 11 21 1" fill="none" stroke-width="{w * 0.6:.2f}" opacity="0.7"/>\n'
            f'    <path d="M-6 -14 Q-2 -17 3 -16.5 M-24 -11 Q-22 -14 -19 -13" fill="none" stroke="#ffffff" stroke-width="{w * 0.8:.2f}" stroke-linecap="round" opacity="0.85"/>\n'
            f'  </g>\n')

def scroll(silk, roller, cap, rich=False):
    """An open summoning scroll on two rollers: `silk` is the mount, `roller` and `cap` the rollers
    and their ends (palette names); a rich one glows and glints, for the supreme pool."""
    b = ""
    if rich:
        b += '  <circle cx="38" cy="36" r="36" fill="url(#halo)"/>\n'
    b += shadow(38, 66, 28)
    b += (f'  <rect x="13" y="14" width="50" height="46" rx="2" fill="url(#{silk})" stroke="{INK[silk]}" stroke-width="3"/>\n'
          f'  <rect x="19" y="19" width="38" height="36" fill="url(#paper)" stroke="{INK["paper"]}" stroke-width="1.5"/>\n'
          '  <path d="M22 48 Q28 36 34 44 Q40 30 48 42 L54 48 Z" fill="#5a6a60" opacity="0.45"/>\n'
          '  <path d="M22 50 L54 50" stroke="#5a6a60" stroke-width="1.5" opacity="0.5"/>\n'
          f'  <rect x="41" y="23" width="10" height="10" rx="1.5" fill="url(#red)" stroke="{INK["red"]}" stroke-width="1.5"/>\n'
          '  <rect x="43.5" y="25.5" width="5" height="5" fill="none" stroke="#ffd8c0" stroke-width="1.2"/>\n')
    for x in (8, 60):
        b += (f'  <rect x="{x}" y="9" width="8" height="56" rx="4" fill="url(#{roller})" stroke="{INK[roller]}" stroke-width="3"/>\n'
              f'  <rect x="{x-1}" y="5" width="10" height="6" rx="2" fill="url(#{cap})" stroke="{INK[cap]}" stroke-width="2"/>\n'
              f'  <rect x="{x-1}" y="63" width="10" height="6" rx="2" fill="url(#{cap})" stroke="{INK[cap]}" stroke-width="2"/>\n'
              f'  <path d="M{x+2.5} 14 V58" stroke="#ffffff" stroke-width="1.6" opacity="0.45"/>\n')
    b += ('  <path d="M38 60 Q34 66 30 72 M38 60 Q40 66 44 71" stroke="#c8372d" stroke-width="3" fill="none" stroke-linecap="round"/>\n'
          '  <circle cx="38" cy="60" r="3.5" fill="url(#gold)" stroke="#5a3a10" stroke-width="1.5"/>\n')
    if rich:
        b += glint(66, 10, 7) + glint(10, 30, 4)
    return b

def bamboo_slips():
    """A bundle of bamboo slips tied with a red cord: orders for a sweep of a cleared stage."""
    b = shadow(38, 66, 26)
    for i, (x, r) in enumerate([(22, -14), (30, -6), (38, 0), (46, 6), (54, 14)]):
        b += (f'  <g transform="rotate({r} 38 62)"><rect x="{x-4}" y="10" width="8" height="52" rx="3" fill="url(#bamboo)" '
              f'stroke="{INK["bamboo"]}" stroke-width="2.2"/>'
              f'<path d="M{x-1.5} 14 V58" stroke="#fff8d8" stroke-width="1.4" opacity="0.6"/>'
              f'<path d="M{x-4} 30 H{x+4}" stroke="{INK["bamboo"]}" stroke-width="1" opacity="0.5"/></g>\n')
    b += ('  <path d="M14 40 Q38 48 62 40" stroke="#4a1008" stroke-width="6" fill="none"/>\n'
          '  <path d="M14 40 Q38 48 62 40" stroke="url(#red)" stroke-width="3.6" fill="none"/>\n'
          '  <path d="M38 45 Q32 54 28 60 M38 45 Q44 54 46 60" stroke="#c8372d" stroke-width="2.6" fill="none" stroke-linecap="round"/>\n'
          '  <circle cx="38" cy="45" r="3.5" fill="url(#gold)" stroke="#5a3a10" stroke-width="1.5"/>\n'
          '  <path d="M60 18 q6 -2 10 2 M62 26 q5 -1 8 2" stroke="#fff1d6" stroke-width="2" fill="none" stroke-linecap="round" opacity="0.8"/>\n')
    return b

def crossed_swords():
    """A red lacquer challenge token with a bronze rim, two swords crossed over it."""
    b = shadow(38, 68, 22)
    b += ('  <path d="M18 10 L58 10 L58 46 L38 66 L18 46 Z" fill="url(#red)" stroke="#4a1008" stroke-width="3" stroke-linejoin="round"/>\n'
          '  <path d="M23 15 L53 15 L53 44 L38 59 L23 44 Z" fill="none" stroke="url(#bronze)" stroke-width="2.5" stroke-linejoin="round"/>\n'
          '  <path d="M22 14 L40 14" stroke="#ffffff" stroke-width="2" opacity="0.35" stroke-linecap="round"/>\n')
    for angle in (-42, 42):
        b += (f'  <g transform="rotate({angle} 38 38)" stroke="{INK["steel"]}" stroke-width="2" stroke-linejoin="round">'
              '<path d="M38 2 L42 9 L42 44 L34 44 L34 9 Z" fill="url(#steel)"/>'
              '<path d="M38 7 V42" stroke="#ffffff" stroke-width="1.2"/>'
              '<rect x="28" y="44" width="20" height="5" rx="2" fill="url(#gold)" stroke="#5a3a10"/>'
              '<rect x="35" y="49" width="6" height="12" fill="#5a2a14" stroke="#2a1008"/>'
              '<circle cx="38" cy="64" r="3.5" fill="url(#gold)" stroke="#5a3a10"/></g>\n')
    return b

def skill_stone():
    """A blue-green stone that glows from within, for learning skills."""
    b = '  <circle cx="38" cy="38" r="34" fill="url(#glowstone)"/>\n' + shadow(38, 67, 22)
    b += ('  <path d="M24 14 L50 12 L64 30 L56 58 L30 64 L12 44 Z" fill="url(#stone)" stroke="#0e3a40" stroke-width="3" stroke-linejoin="round"/>\n'
          '  <path d="M24 14 L34 30 L50 12 M34 30 L64 30 M34 30 L12 44 M34 30 L30 64 M34 30 L56 58" stroke="#0e5058" stroke-width="1.4" fill="none" opacity="0.6"/>\n'
          '  <path d="M26 17 L34 29 L47 15 Z" fill="#e8fff8" opacity="0.55"/>\n'
          '  <path d="M16 43 L32 33 L29 58 Z" fill="#0a3a40" opacity="0.25"/>\n'
          '  <circle cx="40" cy="40" r="7" fill="#d8fff6" opacity="0.55"/>\n')
    b += glint(60, 12, 6, "#e8fff8") + glint(14, 22, 3.5, "#e8fff8")
    return b

def soul_flame():
    """A hero's soul: a pale blue wisp of ghost fire with a curling tail."""
    b = '  <circle cx="38" cy="42" r="32" fill="url(#glowsoul)"/>\n' + shadow(38, 69, 16, 4)
    b += ('  <path d="M38 66 C20 66 14 52 20 40 C24 32 22 24 18 18 C30 20 34 30 34 34 C36 24 42 14 40 4 C54 14 60 30 58 46 C57 58 50 66 38 66 Z" '
          'fill="url(#soul)" stroke="#2a2a70" stroke-width="3" stroke-linejoin="round" opacity="0.95"/>\n'
          '  <path d="M38 60 C28 60 25 52 28 45 C30 40 33 40 34 36 C38 42 44 36 44 28 C50 38 50 48 48 53 C46 58 43 60 38 60 Z" fill="#f4f8ff" opacity="0.85"/>\n'
          '  <circle cx="33" cy="50" r="2.4" fill="#2a2a70" opacity="0.7"/><circle cx="42" cy="50" r="2.4" fill="#2a2a70" opacity="0.7"/>\n'
          '  <circle cx="62" cy="22" r="2.4" fill="#c8dcff"/><circle cx="12" cy="34" r="1.8" fill="#c8dcff"/><circle cx="58" cy="10" r="1.4" fill="#c8dcff"/>\n')
    return b

def medal():
    """Honour: a gold medal with a plum blossom in relief, hung from a red ribbon."""
    b = shadow(38, 70, 18, 4)
    b += ('  <path d="M22 4 L34 4 L42 30 L32 32 Z" fill="url(#red)" stroke="#4a1008" stroke-width="2.5" stroke-linejoin="round"/>\n'
          '  <path d="M54 4 L42 4 L34 30 L44 32 Z" fill="url(#red)" stroke="#4a1008" stroke-width="2.5" stroke-linejoin="round"/>\n'
          '  <path d="M26 6 L31 6" stroke="#ffffff" stroke-width="1.6" opacity="0.5"/>\n'
          '  <circle cx="38" cy="46" r="21" fill="url(#gold)" stroke="#5a3a10" stroke-width="3"/>\n'
          '  <circle cx="38" cy="46" r="15.5" fill="none" stroke="#8a5a18" stroke-width="1.6"/>\n')
    petals = ""
    for i in range(5):
        petals += f'<ellipse cx="38" cy="39.5" rx="4.6" ry="6" transform="rotate({i * 72} 38 46)"/>'
    b += f'  <g fill="#f6d67a" stroke="#8a5a18" stroke-width="1.3">{petals}</g>\n'
    b += '  <circle cx="38" cy="46" r="3.2" fill="#c8372d" stroke="#6a1a10" stroke-width="1"/>\n'
    b += '  <path d="M24 38 Q27 30 34 28" stroke="#ffffff" stroke-width="2.4" fill="none" stroke-linecap="round" opacity="0.8"/>\n'
    b += glint(62, 30, 5)
    return b

def jade_tally():
    """Merit: a jade tablet with a pointed head, carved with clouds, a red tassel below."""
    b = shadow(38, 70, 16, 4)
    b += ('  <path d="M26 18 L38 4 L50 18 L50 56 L26 56 Z" fill="url(#jade)" stroke="#1a4a34" stroke-width="3" stroke-linejoin="round"/>\n'
          '  <path d="M30 20 L38 10 L46 20 L46 52 L30 52 Z" fill="none" stroke="#e0fff0" stroke-width="1.3" opacity="0.55"/>\n'
          '  <path d="M32 28 q3 -4 6 0 q3 4 6 0 M32 36 q3 -4 6 0 q3 4 6 0 M32 44 q3 -4 6 0 q3 4 6 0" stroke="#1a4a34" stroke-width="1.6" fill="none" opacity="0.6"/>\n'
          '  <path d="M29 20 L29 50" stroke="#ffffff" stroke-width="2.2" stroke-linecap="round" opacity="0.55"/>\n'
          '  <rect x="24" y="54" width="28" height="6" rx="2" fill="url(#gold)" stroke="#5a3a10" stroke-width="2"/>\n'
          '  <path d="M38 60 V64" stroke="#8e1f1a" stroke-width="2.5"/>\n'
          '  <path d="M34 64 L42 64 L44 74 L32 74 Z" fill="url(#red)" stroke="#4a1008" stroke-width="1.6"/>\n'
          '  <path d="M35 66 V73 M38 66 V73 M41 66 V73" stroke="#f0a08a" stroke-width="0.9" opacity="0.7"/>\n')
    b += glint(58, 14, 5, "#effff6")
    return b

def cash_coin(cx, cy, r):
    """A bronze cash coin with its square hole."""
    h = r * 0.32
    return (f'  <circle cx="{cx}" cy="{cy}" r="{r}" fill="url(#bronze)" stroke="{INK["bronze"]}" stroke-width="3"/>\n'
            f'  <circle cx="{cx}" cy="{cy}" r="{r * 0.74:.1f}" fill="none" stroke="#8a5a18" stroke-width="1.6"/>\n'
            f'  <rect x="{cx - h:.1f}" y="{cy - h:.1f}" width="{2 * h:.1f}" height="{2 * h:.1f}" fill="#3a2410" stroke="{INK["bronze"]}" stroke-width="1.6"/>\n'
            f'  <path d="M{cx - r * 0.62:.1f} {cy - r * 0.3:.1f} Q{cx - r * 0.5:.1f} {cy - r * 0.62:.1f} {cx - r * 0.15:.1f} {cy - r * 0.7:.1f}" stroke="#ffffff" stroke-width="2.2" fill="none" stroke-linecap="round" opacity="0.8"/>\n')

def gift_box(x, y, w, h, fill, ink):
    """A gift box of the props, its top-left corner at (x, y), w x h, in the palette's `fill` with
    an `ink` outline, a gold band down the middle and a gold bow on top."""
    cx = x + w / 2
    reach = w / 2
    return (f'  <rect x="{x}" y="{y}" width="{w}" height="{h}" rx="4" fill="url(#{fill})" stroke="{ink}" stroke-width="3"/>\n'
            f'  <rect x="{cx - 4:g}" y="{y}" width="8" height="{h}" fill="url(#gold)"/>\n'
            f'  <path d="M{cx:g} {y} C{cx - 14 - (w - 48) / 4:g} {y - 20 - (w - 48) / 4:g} {cx - reach:g} {y - 2:g} {cx:g} {y} '
            f'C{cx + reach:g} {y - 2:g} {cx + 14 + (w - 48) / 4:g} {y - 20 - (w - 48) / 4:g} {cx:g} {y} Z" '
            f'fill="url(#gold)" stroke="#5a3a10" stroke-width="2"/>\n')

PROPS = {
    "money": lambda: shadow(38, 66, 32) + heap([(21, 40, 0.58), (55, 40, 0.58), (38, 53, 0.84)], "silver") + glint(64, 16, 5, "#ffffff"),
    "diamond": lambda: shadow(38, 62, 30) + heap([(38, 46, 1.12)]) + glint(60, 16, 7),
    "sweep_ticket": bamboo_slips,
    "challenge": crossed_swords,
    "skill_stone": skill_stone,
    "honor": medal,
    "merit": jade_tally,
    "hero_soul": soul_flame,
    "call_ticket": lambda: scroll("blue", "wood", "gold"),
    "rich_call_ticket": lambda: scroll("purple", "gold", "red", rich=True),
    "food": lambda: '  <path d="M10 40 Q38 76 66 40 Z" fill="url(#wood)" stroke="#3a1e0c" stroke-width="3"/>\n  <circle cx="28" cy="34" r="10" fill="url(#paper)"/><circle cx="44" cy="30" r="11" fill="url(#paper)"/><circle cx="38" cy="40" r="9" fill="url(#paper)"/>\n',
    "gift_small": lambda: gift_box(14, 30, 48, 36, "red", "#4a1008"),
    "gift_big": lambda: gift_box(10, 26, 56, 42, "purple", "#3a1a5a"),
}

def prop_defs():
    return (defs_of(*PALETTE) + radial("glowstone", "#a8fff0", "#a8fff000") + radial("glowsoul", "#c8d8ff", "#c8d8ff00"))

def prop(path, kind):
    write(path, 76, 76, PROPS[kind](), prop_defs())

def drum():
    """Activity: a red war drum with bronze studs and two sticks."""
    b = shadow(32, 58, 22, 4)
    b += ('  <path d="M10 24 Q10 56 32 56 Q54 56 54 24 Z" fill="url(#red)" stroke="#4a1008" stroke-width="3" stroke-linejoin="round"/>\n'
          '  <ellipse cx="32" cy="24" rx="22" ry="8" fill="url(#paper)" stroke="#6b4a24" stroke-width="3"/>\n'
          '  <path d="M12 36 Q32 44 52 36" stroke="url(#bronze)" stroke-width="3" fill="none"/>\n'
          '  <g fill="url(#gold)" stroke="#5a3a10" stroke-width="1"><circle cx="16" cy="37.5" r="2"/><circle cx="24" cy="40" r="2"/><circle cx="32" cy="40.8" r="2"/><circle cx="40" cy="40" r="2"/><circle cx="48" cy="37.5" r="2"/></g>\n'
          '  <path d="M15 30 Q15 44 22 50" stroke="#ffffff" stroke-width="2.4" fill="none" stroke-linecap="round" opacity="0.45"/>\n'
          '  <g stroke-linecap="round"><path d="M18 4 L30 20" stroke="#3a1e0c" stroke-width="5.5"/><path d="M18 4 L30 20" stroke="#b0703a" stroke-width="3"/>'
          '<path d="M50 2 L38 20" stroke="#3a1e0c" stroke-width="5.5"/><path d="M50 2 L38 20" stroke="#b0703a" stroke-width="3"/></g>\n'
          '  <circle cx="17" cy="3.5" r="3.5" fill="url(#red)" stroke="#4a1008" stroke-width="1.5"/><circle cx="51" cy="2.5" r="3.5" fill="url(#red)" stroke="#4a1008" stroke-width="1.5"/>\n')
    return b

def trophy():
    """Achievement: a gold three-legged wine cup on a lacquer stand."""
    b = shadow(32, 71, 22, 4)
    b += ('  <path d="M12 14 Q2 14 4 26 Q6 36 18 36" stroke="#5a3a10" stroke-width="6" fill="none"/>\n'
          '  <path d="M12 14 Q2 14 4 26 Q6 36 18 36" stroke="url(#gold)" stroke-width="3" fill="none"/>\n'
          '  <path d="M52 14 Q62 14 60 26 Q58 36 46 36" stroke="#5a3a10" stroke-width="6" fill="none"/>\n'
          '  <path d="M52 14 Q62 14 60 26 Q58 36 46 36" stroke="url(#gold)" stroke-width="3" fill="none"/>\n'
          '  <path d="M10 8 L54 8 Q54 40 32 44 Q10 40 10 8 Z" fill="url(#gold)" stroke="#5a3a10" stroke-width="3" stroke-linejoin="round"/>\n'
          '  <ellipse cx="32" cy="8" rx="22" ry="4" fill="#fbe8a8" stroke="#5a3a10" stroke-width="2"/>\n'
          '  <path d="M14 18 Q32 26 50 18" stroke="#8a5a18" stroke-width="1.6" fill="none"/>\n'
          '  <path d="M16 14 Q16 30 24 38" stroke="#ffffff" stroke-width="2.6" fill="none" stroke-linecap="round" opacity="0.7"/>\n'
          '  <rect x="27" y="43" width="10" height="10" fill="url(#gold)" stroke="#5a3a10" stroke-width="2"/>\n'
          '  <path d="M14 66 L18 54 L46 54 L50 66 Z" fill="url(#wood)" stroke="#3a1e0c" stroke-width="3" stroke-linejoin="round"/>\n'
          '  <path d="M22 60 H42" stroke="url(#bronze)" stroke-width="2.5"/>\n'
          '  <circle cx="32" cy="26" r="5" fill="url(#red)" stroke="#4a1008" stroke-width="1.6"/>\n')
    b += glint(56, 44, 5)
    return b

# The month, season and lifetime cards: their lacquer and their emblem.
CARDS = [(("#3a6aa0", "#1a2e5a"), "moon"), (("#2f8a64", "#1a4a34"), "blossom"), (("#c8891c", "#7a4410"), "sun")]

def main():
    # Props, as the reward cells, the bag, the shop and the currency bars show them. The lord's and
    # the heroes' experience and the strengthening stone are painted by hand in imgs/props.
    for name in PROPS:
        prop("imgs/props/" + name, name)
    # The price of what is bought with real money.
    write("imgs/common/icon_rmb", 64, 64, shadow(32, 58, 22, 4) + cash_coin(32, 30, 25)
          + '  <path d="M32 55 V62" stroke="#c8372d" stroke-width="3" stroke-linecap="round"/>\n', prop_defs())

    act = "pages/PageActivity/res/"
    plaque(act + "tab2", 240, 64, "#5a3a2a", "#3a241a")
    plaque(act + "title_bg", 240, 56, "#8e2a20", "#5e1a12")
    arrow(act + "arrow1", True)
    arrow(act + "arrow2", False)
    button(act + "btn_sign_today", 120, 52)
    button(act + "btn_sign_day", 120, 52, "disabled")
    dot_marker(act + "day1", 96, 96, False)
    dot_marker(act + "day2", 96, 96, True)
    # A glow that fades to nothing at its rim, so no edge shows whatever lies beneath.
    write(act + "light", 120, 120, '  <circle cx="60" cy="60" r="60" fill="url(#l)"/>\n',
          '<radialGradient id="l" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#fff3b0"/>'
          '<stop offset="0.55" stop-color="#fff3b0" stop-opacity="0.55"/><stop offset="1" stop-color="#fff3b0" stop-opacity="0"/></radialGradient>')
    banner(act + "fund", 820, 150, "成长基金", "购买后等级达标即可领取大量元宝", "#8e2a20", "#3a1a12", shift=-80)
    banner(act + "fund_locked", 820, 150, "成长基金", "尚未购买 · 购买后可领取付费档奖励", "#5a4c44", "#2e2622", shift=-80)
    button(act + "btn_buy_fund1", 200, 64, label="购买基金")
    button(act + "btn_buy_fund2", 200, 64, "disabled", label="已购买")
    button(act + "btn_hero_gift1", 220, 68, label="立即购买")
    button(act + "btn_hero_gift2", 220, 68, "secondary", label="立即购买")
    button(act + "btn_hero_gift3", 220, 68, "disabled", label="已购买")
    button(act + "btn_buy_day1", 200, 64, label="立即购买")
    button(act + "btn_buy_day2", 200, 64, "disabled", label="已购买")
    dot_marker(act + "activity_cz_s", 44, 44, True)
    dot_marker(act + "activity_cz_n", 44, 44, False)
    tab(act + "right_tab1", 180, 60, True, light=True)
    tab(act + "right_tab2", 180, 60, False)
    plaque(act + "bg_day1", 140, 56, "#f6e2b8", "#d8b47a", rim="#8a5a24")
    plaque(act + "bg_day2", 140, 56, "#8e2a20", "#5e1a12")
    banner(act + "banner_sell", 820, 150, "特卖礼包", "限时特惠 · 仅可购买一次", "#a83a2a", "#3a1a12", aside=True)
    banner(act + "banner_hero1", 820, 150, "武将养成", "立得海量武将经验 · 七日再领", "#2f6450", "#1a2e26", aside=True)
    banner(act + "banner_hero2", 820, 150, "名将养成", "至尊召唤券连领七日", "#4a3a7a", "#1e1a36", aside=True)
    banner(act + "banner_pay", 820, 110, "累计充值", "活动期间累计充值领取豪礼", "#8e2a20", "#3a1a12", aside=True)
    banner(act + "banner_use", 820, 110, "累计消费", "活动期间消费元宝领取豪礼", "#7a5a1a", "#3a2a0a", aside=True)
    banner(act + "banner_online", 820, 110, "在线奖励", "今日在线越久 · 奖励越丰厚", "#2f6450", "#16322a")
    banner(act + "banner_seven", 820, 110, "七日登录", "连续登录七日 · 每日一份好礼", "#2f4a6a", "#16222e")
    for i, (box, rib) in enumerate([(("#d4503e", "#8e2a20"), ("#f7e27a", "#c8891c")),
                                    (("#3a7a5a", "#1f4638"), ("#f7e27a", "#c8891c")),
                                    (("#7a4ab0", "#3a1a6a"), ("#f7e27a", "#c8891c"))]):
        gift(act + f"gift{i+1}", box, rib)
        gift(f"pages/PagePay/res/gift{i+1}", box, rib)
    for n, (colors, kind) in enumerate(CARDS, start=1):
        card(act + f"card{n}", colors, kind)
    gift(act + "day", ("#d4503e", "#8e2a20"), ("#f7e27a", "#c8891c"))

    task = "pages/PageTask/res/"
    tab(task + "tab", 200, 64, True, light=True)
    tab(task + "tab_gray", 200, 64, False)
    for s in ("box1", "box2", "box3"):
        chest(task + s, s)
    write(task + "icon_active", 64, 64, drum(), prop_defs())
    plaque(task + "row_bg", 1040, 120, "#f6ead2", "#e0cca4", rim="#a8741c")
    write(task + "icon_achievement", 64, 76, trophy(), prop_defs())

    shop = "pages/PageShop/res/"
    for k, (title, sub, top, bottom) in enumerate([("杂货铺", "银币与元宝 · 每日更新", "#8e2a20", "#3a1a12"),
                                                   ("荣誉商店", "竞技场荣誉兑换", "#7a5a1a", "#3a2a0a"),
                                                   ("联盟商店", "联盟功勋兑换", "#2f6450", "#16322a"),
                                                   ("珍宝阁", "稀有道具 · 限量供应", "#2f4a6a", "#16222e"),
                                                   ("将魂商店", "将魂兑换珍稀道具", "#4a3a7a", "#1e1a36")]):
        banner(shop + str(k), 860, 120, title, sub, top, bottom)
    plaque(shop + "goods_bg", 400, 150, "#f6ead2", "#e0cca4", rim="#a8741c")
    plaque(shop + "border", 400, 150, "#00000000", "#00000000", rim="#c89a4a")
    tab(shop + "tab", 150, 56, False)
    write(shop + "light", 150, 56, '  <rect x="4" y="4" width="142" height="52" rx="12" fill="none" stroke="#f7e27a" stroke-width="5"/>\n')

    pay = "pages/PagePay/res/"
    # The kit's tabs: the chosen one parchment like the page it opens, the others lacquer.
    tab(pay + "tab1", 180, 60, True, light=True)
    tab(pay + "tab2", 180, 60, False)
    for n, label in enumerate(["元宝", "月卡", "礼包"], start=1):
        word(pay + f"tab_txt_{n}_1", 120, 40, label, "#63494C", outline=None)
        word(pay + f"tab_txt_{n}_2", 120, 40, label, "#e2c8a5")
    for k in range(6):
        diamond_pile(pay + f"diamond{k+1}", k + 1)
    for n, (colors, kind) in enumerate(CARDS, start=1):
        card(pay + f"card{n}", colors, kind)
    badge(pay + "double", "双倍", "#d4503e", "#8e2a20")
    badge(pay + "recommon", "推荐", "#e8a83a", "#a8701c")
    plaque(pay + "goods_bg", 240, 260, "#f6ead2", "#e0cca4", rim="#a8741c")
    plaque(pay + "days_bg", 150, 32, "#5a1a12", "#3a0e08")

    vip = "pages/PageVip/res/"
    banner(vip + "level_bg", 760, 300, "", "", "#f6ead2", "#e0cca4")
    chevron(vip + "arrow_right", "M16 8 L48 45 L16 82")
    chevron(vip + "arrow", "M44 8 L12 45 L44 82")
    first = "pages/PageFristPay/res/"
    banner(first + "banner", 760, 200, "首充豪礼", "充值任意金额 · 即可领取", "#a83a2a", "#3a1a12")
    button(first + "btn_get", 240, 76, label="领取奖励")
    button(first + "btn_pay", 240, 76, "secondary", label="前往充值")
    gift("pages/PageDirectGift/res/gift", ("#d4503e", "#8e2a20"), ("#f7e27a", "#c8891c"))
    gift_ = "pages/PageDirectGift/res/"
    banner(gift_ + "banner", 536, 130, "限时礼包", "专属于你的特惠", "#a83a2a", "#3a1a12")
    # The countdown under the corner gift: a lacquer plate, so it reads over any scene behind.
    plaque(gift_ + "time_plate", 200, 36, "#5a2a1e", "#2e120c")
    write(gift_ + "hourglass", 40, 48, hourglass(), defs_of("bronze") + grad("sand", "#fff0b0", "#e0a842"))
    marks()


def hourglass():
    """Bronze caps over a glass whose sand has half run down."""
    return ('  <path d="M11 9 L29 9 Q29 20 21 24 Q29 28 29 39 L11 39 Q11 28 19 24 Q11 20 11 9 Z" fill="#fff8e8" '
            'fill-opacity="0.35" stroke="#f6e2b8" stroke-width="2"/>\n'
            '  <path d="M14 15 L26 15 Q25 20 20 22 Q15 20 14 15 Z" fill="url(#sand)"/>\n'
            '  <path d="M20 26 L20 33 M13 37 Q20 30 27 37 Z" fill="url(#sand)" stroke="#e0a842" stroke-width="1.5"/>\n'
            '  <rect x="6" y="3" width="28" height="7" rx="3" fill="url(#bronze)" stroke="#4a2e10" stroke-width="2"/>\n'
            '  <rect x="6" y="38" width="28" height="7" rx="3" fill="url(#bronze)" stroke="#4a2e10" stroke-width="2"/>\n')


def marks():
    """The claimed stamp, the lock veil and the claimable glow shared by the activity cells."""
    act = "pages/PageActivity/res/"
    write(act + "geted", 100, 100,
          '  <rect x="0" y="0" width="100" height="100" rx="10" fill="#1a0e08" opacity="0.45"/>\n'
          '  <circle cx="50" cy="50" r="34" fill="none" stroke="#c8302a" stroke-width="5" opacity="0.9"/>\n'
          + text(50, 52, "已领", 26, "#e0483a"))
    # Not yet reached: a small bronze seal with a padlock, worn at a corner of the cell so that the
    # reward itself stays in full view.
    write(act + "locked", 100, 100,
          '  <circle cx="50" cy="53" r="44" fill="#1a0e08" opacity="0.35"/>\n'
          '  <circle cx="50" cy="50" r="44" fill="url(#bronze)" stroke="#4a2e10" stroke-width="5"/>\n'
          '  <circle cx="50" cy="50" r="34" fill="url(#lacquer)" stroke="#f0d080" stroke-width="2.5"/>\n'
          '  <path d="M38 48 L38 38 Q50 20 62 38 L62 48" fill="none" stroke="#f6e2b8" stroke-width="7" stroke-linecap="round"/>\n'
          '  <rect x="31" y="46" width="38" height="28" rx="5" fill="#f6e2b8" stroke="#4a2e10" stroke-width="2.5"/>\n'
          '  <circle cx="50" cy="57" r="4" fill="#4a2e10"/><path d="M50 59 V67" stroke="#4a2e10" stroke-width="3.5" stroke-linecap="round"/>\n'
          '  <path d="M26 34 Q32 22 44 18" stroke="#ffffff" stroke-width="3" fill="none" stroke-linecap="round" opacity="0.5"/>\n',
          defs_of("bronze") + grad("lacquer", "#6a2a1e", "#2e120c"))
    write(act + "selected", 100, 100,
          '  <rect x="3" y="3" width="94" height="94" rx="12" fill="none" stroke="#f7d36a" stroke-width="6"/>\n', slice=18)
    write(act + "tag", 120, 32, '  <path d="M1 2 L110 2 L119 16 L110 30 L1 30 Z" fill="url(#g)" stroke="#5a1810" stroke-width="2"/>\n'
          '  <path d="M5 6 L107 6" stroke="#fff1d6" stroke-width="1.2" opacity="0.45"/>\n',
          grad("g", "#e8a83a", "#a8701c"))
    plaque(act + "cell_bg", 110, 110, "#f6ead2", "#e0cca4", rim="#a8741c")
    plaque(act + "row_bg", 860, 130, "#f6ead2", "#e0cca4", rim="#a8741c")
    plaque(act + "page_bg", 700, 300, "#f6ead2", "#e0cca4", rim="#a8741c")



if __name__ == "__main__":
    main()
