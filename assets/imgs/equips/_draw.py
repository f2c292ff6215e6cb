# Draws the equipment pictures of imgs/equips/: one drawing per kind of piece, coloured by its
# tier. Run from this folder with python3; the SVGs are committed, this file is not packed.
import math

HEAD = '<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128" viewBox="0 0 128 128">\n'
INK = "#2a1a14"


def shade(c, f):
    c = c.lstrip("#")
    r, g, b = (int(c[i:i + 2], 16) for i in (0, 2, 4))
    m = lambda v: max(0, min(255, int(v * f if f < 1 else v + (255 - v) * (f - 1))))
    return "#%02x%02x%02x" % (m(r), m(g), m(b))


def grad(id, c):
    return (f'<linearGradient id="{id}" x1="0" y1="0" x2="1" y2="1">'
            f'<stop offset="0" stop-color="{shade(c, 1.45)}"/><stop offset="0.55" stop-color="{c}"/>'
            f'<stop offset="1" stop-color="{shade(c, 0.55)}"/></linearGradient>')


def svg(note, defs, body):
    return HEAD + f'  <!-- {note} -->\n  <defs>{defs}</defs>\n' + body + '</svg>\n'


def sword(metal, grip, guard):
    return svg("A straight sword, point up, with a plain guard and a wrapped grip.", grad("m", metal) + grad("g", guard), f'''
  <g transform="rotate(45 64 64)" stroke="{INK}" stroke-width="2.5" stroke-linejoin="round">
    <path d="M64 8 L71 22 L71 84 L57 84 L57 22 Z" fill="url(#m)"/>
    <path d="M64 14 L64 82" stroke="{shade(metal, 1.6)}" stroke-width="2"/>
    <rect x="44" y="84" width="40" height="9" rx="4" fill="url(#g)"/>
    <rect x="59" y="93" width="10" height="20" fill="{grip}"/>
    <path d="M59 98 L69 101 M59 104 L69 107" stroke="{shade(grip, 1.5)}" stroke-width="2"/>
    <circle cx="64" cy="117" r="6" fill="url(#g)"/>
  </g>
''')


def ring_blade(metal, grip, guard):
    return svg("A single-edged straight blade whose pommel ends in a ring.", grad("m", metal) + grad("g", guard), f'''
  <g transform="rotate(40 64 64)" stroke="{INK}" stroke-width="2.5" stroke-linejoin="round">
    <path d="M60 6 Q72 12 72 24 L72 82 L58 82 L58 12 Z" fill="url(#m)"/>
    <path d="M61 14 L61 80" stroke="{shade(metal, 1.6)}" stroke-width="2"/>
    <rect x="52" y="82" width="26" height="7" rx="3" fill="url(#g)"/>
    <rect x="60" y="89" width="10" height="18" fill="{grip}"/>
    <circle cx="65" cy="115" r="9" fill="none" stroke="{INK}" stroke-width="7"/>
    <circle cx="65" cy="115" r="9" fill="none" stroke="{guard}" stroke-width="4"/>
  </g>
''')


def spear(metal, shaft, tassel):
    return svg("A spear head with a red tassel on a long shaft.", grad("m", metal), f'''
  <g transform="rotate(45 64 64)" stroke="{INK}" stroke-width="2.5" stroke-linejoin="round">
    <rect x="60" y="44" width="8" height="80" rx="3" fill="{shaft}"/>
    <path d="M64 4 L76 30 L68 46 L60 46 L52 30 Z" fill="url(#m)"/>
    <path d="M64 10 L64 42" stroke="{shade(metal, 1.6)}" stroke-width="2"/>
    <path d="M58 48 Q46 64 50 74 Q58 64 64 52 Q70 64 78 74 Q82 64 70 48 Z" fill="{tassel}"/>
    <rect x="56" y="44" width="16" height="7" rx="3" fill="{shade(metal, 0.7)}"/>
  </g>
''')


def glaive(metal, shaft, gem):
    return svg("A crescent glaive on a pole, its blade carved with a coiling dragon.", grad("m", metal), f'''
  <g transform="rotate(38 64 64)" stroke="{INK}" stroke-width="2.5" stroke-linejoin="round">
    <rect x="60" y="50" width="8" height="76" rx="3" fill="{shaft}"/>
    <path d="M66 4 Q92 22 84 50 L60 52 L60 40 Q74 30 66 4 Z" fill="url(#m)"/>
    <path d="M70 16 Q80 30 74 44" fill="none" stroke="{shade(metal, 0.5)}" stroke-width="2.5"/>
    <path d="M66 26 q6 4 2 10 q-4 6 4 10" fill="none" stroke="{gem}" stroke-width="3"/>
    <rect x="55" y="50" width="18" height="8" rx="3" fill="{gem}"/>
    <circle cx="64" cy="122" r="5" fill="{shade(metal, 0.7)}"/>
  </g>
''')


def helm(metal, trim, plume, kind):
    crest = {
        "leather": f'<path d="M40 58 Q64 30 88 58" fill="none" stroke="{trim}" stroke-width="5"/>',
        "iron": f'<path d="M64 24 Q58 10 68 6 Q64 16 72 22 Z" fill="{plume}"/><rect x="61" y="22" width="6" height="10" fill="{trim}"/>',
        "tiger": f'<path d="M44 40 L50 26 L58 38 Z M84 40 L78 26 L70 38 Z" fill="{plume}"/><path d="M52 60 L58 52 M76 60 L70 52 M64 50 L64 62" stroke="{INK}" stroke-width="3"/>',
        "dragon": f'<path d="M64 28 Q40 10 30 26 Q44 22 50 34 Z M64 28 Q88 10 98 26 Q84 22 78 34 Z" fill="{plume}"/><circle cx="64" cy="46" r="5" fill="{plume}"/>',
    }[kind]
    return svg(f"A {kind} helmet seen from the front, with cheek guards.", grad("m", metal), f'''
  <g stroke="{INK}" stroke-width="2.5" stroke-linejoin="round">
    <path d="M30 78 Q28 32 64 28 Q100 32 98 78 L98 96 L84 100 L84 80 L44 80 L44 100 L30 96 Z" fill="url(#m)"/>
    <path d="M30 78 L98 78" stroke="{trim}" stroke-width="6"/>
    <path d="M44 84 L44 106 Q54 112 64 112 Q74 112 84 106 L84 84" fill="none" stroke="{shade(metal, 0.6)}" stroke-width="3"/>
    {crest}
  </g>
''')


def armour(metal, trim, cloth, kind):
    pattern = {
        "cloth": f'<path d="M44 50 L84 50 M44 66 L84 66 M44 82 L84 82 M44 98 L84 98" stroke="{shade(cloth, 0.6)}" stroke-width="3"/>',
        "chain": ''.join(f'<circle cx="{x}" cy="{y}" r="3.5" fill="none" stroke="{shade(metal, 0.5)}" stroke-width="1.6"/>'
                         for y in range(48, 108, 9) for x in range(44 + (y // 9 % 2) * 4, 86, 8)),
        "tiger": f'<path d="M46 52 Q56 58 50 70 M82 52 Q72 58 78 70 M50 84 Q64 92 78 84 M56 98 L72 98" fill="none" stroke="{INK}" stroke-width="4"/>',
        "dragon": ''.join(f'<path d="M{x} {y} q5 6 10 0" fill="none" stroke="{shade(metal, 0.55)}" stroke-width="2"/>'
                          for y in range(50, 106, 8) for x in range(42, 84, 10)),
    }[kind]
    return svg(f"A {kind} body armour with shoulder guards and a belt.", grad("m", metal), f'''
  <g stroke="{INK}" stroke-width="2.5" stroke-linejoin="round">
    <path d="M40 34 L56 28 Q64 36 72 28 L88 34 L90 112 L38 112 Z" fill="url(#m)"/>
    {pattern}
    <path d="M22 40 Q30 28 44 32 L46 56 Q32 58 22 50 Z M106 40 Q98 28 84 32 L82 56 Q96 58 106 50 Z" fill="{trim}"/>
    <rect x="38" y="86" width="52" height="9" fill="{cloth}"/>
    <circle cx="64" cy="90" r="6" fill="{trim}"/>
  </g>
''')


def ring(band, gem, kind):
    top = {
        "bronze": f'<path d="M50 40 L78 40 L74 52 L54 52 Z" fill="{gem}"/><path d="M56 44 q4 4 8 0 q4 -4 8 0" fill="none" stroke="{INK}" stroke-width="2"/>',
        "silver": f'<path d="M64 22 L78 38 L64 54 L50 38 Z" fill="{gem}"/><path d="M58 34 L64 28" stroke="#ffffff" stroke-width="3"/>',
        "tiger": f'<ellipse cx="64" cy="38" rx="16" ry="13" fill="{gem}"/><path d="M64 28 L64 48" stroke="{INK}" stroke-width="5"/>',
        "dragon": f'<path d="M42 44 Q44 24 64 26 Q84 24 86 44 Q74 36 64 40 Q54 36 42 44 Z" fill="{band}"/><circle cx="64" cy="36" r="9" fill="{gem}"/>',
    }[kind]
    return svg(f"A {kind} finger ring with its stone.", grad("b", band), f'''
  <g stroke="{INK}" stroke-width="2.5" stroke-linejoin="round">
    <ellipse cx="64" cy="80" rx="34" ry="30" fill="none" stroke="{INK}" stroke-width="16"/>
    <ellipse cx="64" cy="80" rx="34" ry="30" fill="none" stroke="url(#b)" stroke-width="11"/>
    <path d="M40 60 Q64 48 88 60" fill="none" stroke="{shade(band, 1.6)}" stroke-width="3"/>
    {top}
  </g>
''')


def beads(wood, tassel):
    circles = ''.join(f'<circle cx="{64 + 34 * math.cos(a):.1f}" cy="{58 + 34 * math.sin(a):.1f}" r="8" fill="{wood}"/>'
                      for a in [math.pi * (i / 7.5) - math.pi / 2 + 0.21 for i in range(14)])
    return svg("A string of sandalwood prayer beads with a tassel.", "", f'''
  <g stroke="{INK}" stroke-width="2.5">
    {circles}
    <circle cx="64" cy="96" r="10" fill="{shade(wood, 0.7)}"/>
    <path d="M58 104 L52 122 L76 122 L70 104 Z" fill="{tassel}"/>
  </g>
''')


def pendant(jade, cord, kind):
    shape = {
        "jade": f'<circle cx="64" cy="76" r="30" fill="url(#j)"/><circle cx="64" cy="76" r="10" fill="#f5ecd8"/>',
        "dragon": f'<path d="M64 46 Q98 50 92 80 Q86 108 60 104 Q34 98 40 74 Q46 56 64 62 Q80 68 74 84 Q66 94 58 84" fill="url(#j)" stroke-width="3"/><circle cx="60" cy="56" r="3" fill="{INK}"/>',
    }[kind]
    return svg(f"A carved {kind} pendant on a silk cord.", grad("j", jade), f'''
  <g stroke="{INK}" stroke-width="2.5" stroke-linejoin="round">
    <path d="M40 8 Q64 40 88 8" fill="none" stroke="{cord}" stroke-width="4"/>
    <rect x="58" y="34" width="12" height="10" rx="3" fill="{cord}"/>
    {shape}
    <path d="M58 108 L54 124 M64 108 L64 126 M70 108 L74 124" stroke="{cord}" stroke-width="3"/>
  </g>
''')


def lock(gold):
    return svg("A golden longevity lock on a chain.", grad("g", gold), f'''
  <g stroke="{INK}" stroke-width="2.5" stroke-linejoin="round">
    <path d="M38 20 Q64 2 90 20" fill="none" stroke="{gold}" stroke-width="5" stroke-dasharray="6 3"/>
    <path d="M24 50 Q24 34 44 34 L84 34 Q104 34 104 50 Q104 96 64 110 Q24 96 24 50 Z" fill="url(#g)"/>
    <path d="M50 56 L78 56 M64 48 L64 86 M52 72 L76 72" stroke="{shade(gold, 0.5)}" stroke-width="4"/>
    <circle cx="44" cy="100" r="5" fill="{gold}"/><circle cx="84" cy="100" r="5" fill="{gold}"/>
  </g>
''')


def book(cover, paper, kind):
    if kind == "scroll":
        return svg("A torn bamboo-slip scroll, half rolled.", "", f'''
  <g stroke="{INK}" stroke-width="2.5" stroke-linejoin="round">
    {''.join(f'<rect x="{18 + 12 * i}" y="{30 + (i % 3) * 3}" width="10" height="{64 - (i % 4) * 6}" fill="{paper}"/>' for i in range(6))}
    <path d="M24 44 L86 44 M24 70 L86 70" stroke="{cover}" stroke-width="3"/>
    <ellipse cx="98" cy="62" rx="14" ry="36" fill="{shade(paper, 0.8)}"/>
    <ellipse cx="98" cy="62" rx="6" ry="30" fill="{shade(paper, 0.6)}"/>
  </g>
''')
    return svg(f"A thread-bound book of strategy ({kind}).", grad("c", cover), f'''
  <g stroke="{INK}" stroke-width="2.5" stroke-linejoin="round">
    <path d="M30 22 L98 16 L104 104 L36 112 Z" fill="{paper}"/>
    <path d="M24 20 L92 14 L98 102 L30 110 Z" fill="url(#c)"/>
    <path d="M32 30 L36 102 M32 46 L26 46 M33 62 L27 62 M34 78 L28 78 M35 94 L29 94" stroke="{shade(cover, 1.6)}" stroke-width="2"/>
    <rect x="56" y="28" width="24" height="56" fill="{paper}" transform="rotate(-4 68 56)"/>
    <path d="M62 40 L76 39 M62 52 L76 51 M63 64 L77 63 M63 74 L75 73" stroke="{INK}" stroke-width="2.5"/>
    {'<circle cx="84" cy="94" r="8" fill="#c23b2a"/>' if kind != "six" else ''}
  </g>
''')


PIECES = {
    "iron_sword": sword("#9aa4ad", "#6b4a2b", "#8a6a3a"),
    "leather_helm": helm("#9a6a3c", "#6b4a2b", "#6b4a2b", "leather"),
    "cloth_armour": armour("#c9b58c", "#8a6a3a", "#7a5234", "cloth"),
    "bronze_ring": ring("#b07a3a", "#5aa07a", "bronze"),
    "wood_beads": beads("#8a5a34", "#b83a2a"),
    "torn_scroll": book("#6b4a2b", "#d8c49a", "scroll"),
    "ring_blade": ring_blade("#b8c2cc", "#3a2a20", "#a07a3a"),
    "iron_helm": helm("#7f8a94", "#4a5560", "#c23b2a", "iron"),
    "chain_armour": armour("#8f9aa4", "#5a6570", "#6b3a2a", "chain"),
    "silver_ring": ring("#d0d6dc", "#3aa0c8", "silver"),
    "jade_pendant": pendant("#9ad0b0", "#b83a2a", "jade"),
    "six_secrets": book("#3a6a8a", "#efe2c4", "six"),
    "tiger_spear": spear("#c8d0d8", "#5a3a22", "#c23b2a"),
    "tiger_helm": helm("#c8902a", "#5a3a1a", "#e0b040", "tiger"),
    "tiger_armour": armour("#d8a23a", "#6a4a1a", "#3a2a1a", "tiger"),
    "tiger_ring": ring("#c8a040", "#d89a20", "tiger"),
    "gold_lock": lock("#e8c040"),
    "three_strategies": book("#7a3a8a", "#efe2c4", "three"),
    "dragon_glaive": glaive("#c8e0d8", "#2a4a3a", "#2a9a6a"),
    "dragon_helm": helm("#3a8a6a", "#c8a040", "#c8a040", "dragon"),
    "dragon_armour": armour("#3a9a72", "#c8a040", "#1a3a2a", "dragon"),
    "dragon_ring": ring("#c8a040", "#2ac08a", "dragon"),
    "dragon_pendant": pendant("#5ac89a", "#c8a040", "dragon"),
    "dragon_book": book("#2a7a5a", "#efe2c4", "dragon"),
}

for name, text in PIECES.items():
    with open(name + ".svg", "w") as f:
        f.write(text)
