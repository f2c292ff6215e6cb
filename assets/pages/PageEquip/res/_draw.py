# Draws the equipment page's pictures. Run from this folder with python3; the SVGs are committed,
# this file is not packed.
import math
import random

INK = "#2a1a14"
BRONZE = "#a8793e"
random.seed(11)


def write(name, w, h, note, body, slice_=None, defs=""):
    attr = f' data-slice="{slice_}"' if slice_ else ""
    with open(name + ".svg", "w") as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}"{attr}>\n'
                f'  <!-- {note} -->\n  <defs>{defs}</defs>\n{body}</svg>\n')


def vgrad(id, a, b):
    return f'<linearGradient id="{id}" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{a}"/><stop offset="1" stop-color="{b}"/></linearGradient>'


# The backdrop: an armoury hall in ink wash, weapon racks and banners fading into mist.
hills = ""
for layer, (base, col, amp) in enumerate([(330, "#b9ad96", 60), (420, "#9d917c", 80), (520, "#7e735f", 50)]):
    pts = [(0, 720)]
    for x in range(0, 1300, 40):
        pts.append((x, base - amp * (0.5 + 0.5 * math.sin(x / (90 + 40 * layer) + layer)) - random.randint(0, 18)))
    pts.append((1280, 720))
    hills += f'  <path d="M{" L".join(f"{x} {y:.0f}" for x, y in pts)} Z" fill="{col}" opacity="0.55"/>\n'
racks = ""
for i, x in enumerate([70, 1190]):
    racks += f'  <g opacity="0.35" stroke="#3a2a20" stroke-width="6"><path d="M{x - 40} 690 L{x - 40} 360 M{x + 40} 690 L{x + 40} 360 M{x - 50} 420 L{x + 50} 420 M{x - 50} 600 L{x + 50} 600"/>'
    for k in range(3):
        racks += f'<path d="M{x - 30 + 30 * k} 700 L{x - 30 + 30 * k} 300" stroke-width="4"/><path d="M{x - 38 + 30 * k} 300 L{x - 30 + 30 * k} 270 L{x - 22 + 30 * k} 300 Z" fill="#3a2a20" stroke-width="2"/>'
    racks += '</g>\n'
write("bg", 1280, 720, "The armoury hall: mist over ink hills beyond, weapon racks at both sides, a warm floor.", f'''
  <rect width="1280" height="720" fill="url(#sky)"/>
  <circle cx="980" cy="150" r="70" fill="#f6ead0" opacity="0.7"/>
{hills}{racks}  <rect y="600" width="1280" height="120" fill="url(#floor)"/>
  <path d="M0 600 L1280 600" stroke="#5a4030" stroke-width="3" opacity="0.5"/>
''', defs=vgrad("sky", "#efe4cc", "#d6c6a4") + vgrad("floor", "#8a6a4a", "#4a3424"))

write("btn_back", 72, 64, "Back: a bronze-rimmed lacquer plaque with an arrow pointing left.", f'''
  <rect x="3" y="3" width="66" height="58" rx="12" fill="#3a1e18" stroke="{BRONZE}" stroke-width="4"/>
  <path d="M44 16 L22 32 L44 48 Z" fill="#e2c8a5" stroke="{INK}" stroke-width="2"/>
  <rect x="40" y="27" width="14" height="10" fill="#e2c8a5"/>
''')
write("res_bar", 120, 48, "A resource bar: dark lacquer capsule with a bronze line.", f'''
  <rect x="2" y="4" width="116" height="40" rx="20" fill="#2e1a16" stroke="{BRONZE}" stroke-width="3"/>
''', slice_="24 20 24 20")
write("tab1", 150, 56, "Upper tab, chosen: cinnabar lacquer in a bronze edge.", f'''
  <path d="M4 56 L4 14 Q4 4 14 4 L136 4 Q146 4 146 14 L146 56 Z" fill="url(#t)" stroke="{BRONZE}" stroke-width="4"/>
''', slice_="30 24 30 8", defs=vgrad("t", "#b8412e", "#7a2418"))
write("tab2", 150, 56, "Upper tab, idle: parchment in a bronze edge.", f'''
  <path d="M6 56 L6 16 Q6 8 16 8 L134 8 Q144 8 144 16 L144 56 Z" fill="url(#t)" stroke="{BRONZE}" stroke-width="3"/>
''', slice_="30 24 30 8", defs=vgrad("t", "#f6ebd0", "#dcc9a2"))
write("tab_right", 70, 150, "Right tab, idle: a lacquer bookmark hanging from the panel edge.", f'''
  <path d="M0 6 L58 6 Q66 6 66 14 L66 136 Q66 144 58 144 L0 144 Z" fill="#3a1e18" stroke="{BRONZE}" stroke-width="3"/>
''', slice_="10 24 24 24")
write("tab_right_on", 70, 150, "Right tab, chosen: the bookmark in parchment.", f'''
  <path d="M0 6 L58 6 Q66 6 66 14 L66 136 Q66 144 58 144 L0 144 Z" fill="url(#t)" stroke="{BRONZE}" stroke-width="3"/>
''', slice_="10 24 24 24", defs=vgrad("t", "#f6ebd0", "#dcc9a2"))

# Empty slots: the outline of what the slot holds, pale on the frame.
outline = 'fill="none" stroke="#c9b48e" stroke-width="5" stroke-linejoin="round" stroke-linecap="round" opacity="0.85"'
shapes = [
    ("weapon", '<path d="M30 98 L90 38 M84 30 L98 44 M28 84 L44 100 M22 106 L30 98"/>'),
    ("helmet", '<path d="M28 84 Q26 38 64 34 Q102 38 100 84 L84 88 L84 72 L44 72 L44 88 Z"/>'),
    ("armour", '<path d="M40 34 L56 28 Q64 36 72 28 L88 34 L90 104 L38 104 Z M22 40 Q30 28 44 32 L46 56 Q32 58 22 50 M106 40 Q98 28 84 32 L82 56 Q96 58 106 50"/>'),
    ("ring", '<ellipse cx="64" cy="74" rx="30" ry="26"/><path d="M52 40 L76 40 L70 50 L58 50 Z"/>'),
    ("necklace", '<path d="M38 22 Q64 64 90 22"/><circle cx="64" cy="80" r="20"/>'),
    ("book", '<path d="M30 26 L94 20 L100 102 L36 108 Z M56 34 L58 86 L80 84 L78 32 Z"/>'),
]
for i, (what, path) in enumerate(shapes):
    write(f"equip_empty{i}", 128, 128, f"An empty {what} slot: its outline in pale bronze.", f'  <g {outline}>{path}</g>\n')

write("icon_add", 40, 40, "A plus in a ring: something can go here.", '''
  <circle cx="20" cy="20" r="16" fill="#3a1e18" opacity="0.6"/>
  <path d="M20 10 L20 30 M10 20 L30 20" stroke="#f3d9a8" stroke-width="5" stroke-linecap="round"/>
''')
write("pedestal", 220, 60, "A round stone dais under the hero.", f'''
  <ellipse cx="110" cy="34" rx="104" ry="22" fill="#5a4636" stroke="{INK}" stroke-width="3"/>
  <ellipse cx="110" cy="28" rx="96" ry="18" fill="url(#p)"/>
  <ellipse cx="110" cy="28" rx="70" ry="11" fill="none" stroke="{BRONZE}" stroke-width="2" opacity="0.7"/>
''', defs=vgrad("p", "#b0a08a", "#7a6a58"))
write("arrow_right", 36, 22, "An arrow pointing right, from the old value to the new.", '''
  <path d="M2 7 L20 7 L20 1 L34 11 L20 21 L20 15 L2 15 Z" fill="#2f8a3e" stroke="#1a4a22" stroke-width="1.5"/>
''')
write("check_box", 68, 40, "A tick box on parchment.", f'''
  <rect x="4" y="6" width="28" height="28" rx="5" fill="#f6ebd0" stroke="{BRONZE}" stroke-width="3"/>
''')
write("check_tick", 32, 32, "A cinnabar tick.", '''
  <path d="M6 16 L13 24 L27 6" fill="none" stroke="#b8412e" stroke-width="5" stroke-linecap="round" stroke-linejoin="round"/>
''')
write("furnace", 160, 150, "A bronze smelting cauldron on three legs, coals glowing under it.", f'''
  <ellipse cx="80" cy="138" rx="60" ry="8" fill="#000000" opacity="0.25"/>
  <path d="M40 110 L30 140 M120 110 L130 140 M80 118 L80 146" stroke="{INK}" stroke-width="9" stroke-linecap="round"/>
  <path d="M40 110 L30 140 M120 110 L130 140 M80 118 L80 146" stroke="#7a5a2a" stroke-width="5" stroke-linecap="round"/>
  <path d="M20 50 L140 50 Q140 118 80 122 Q20 118 20 50 Z" fill="url(#c)" stroke="{INK}" stroke-width="3"/>
  <rect x="14" y="40" width="132" height="14" rx="6" fill="#8a6a2a" stroke="{INK}" stroke-width="3"/>
  <path d="M30 40 Q22 20 36 14 M130 40 Q138 20 124 14" fill="none" stroke="{INK}" stroke-width="6"/>
  <path d="M44 76 q12 -10 24 0 q12 10 24 0 q12 -10 24 0" fill="none" stroke="#3a2a10" stroke-width="3"/>
  <path d="M52 40 Q60 20 70 34 Q78 12 90 32 Q100 22 106 40 Z" fill="#e8742a" opacity="0.85"/>
''', defs=vgrad("c", "#b8903a", "#5a4018"))
# The silver and the strengthening stone show their pictures from imgs/props.

# The smelt burst: flames rise and sparks fly outward over eight frames.
for k in range(1, 9):
    t = k / 8
    flames = ""
    for j in range(7):
        a = -math.pi / 2 + (j - 3) * 0.32
        r = 30 + 70 * t
        x, y = 100 + r * math.cos(a) * 0.8, 130 + r * math.sin(a)
        flames += f'<path d="M{100 + (j - 3) * 10} 140 Q{x - 10:.0f} {y + 20:.0f} {x:.0f} {y:.0f} Q{x + 12:.0f} {y + 24:.0f} {100 + (j - 3) * 10 + 12} 140 Z" fill="{["#ffd25a", "#ff9a3a", "#e8542a"][j % 3]}" opacity="{1 - 0.6 * t:.2f}"/>'
    sparks = "".join(f'<circle cx="{100 + (40 + 90 * t) * math.cos(i * 0.9):.0f}" cy="{110 + (40 + 90 * t) * math.sin(i * 0.9) * 0.7:.0f}" r="{4 - 2.5 * t:.1f}" fill="#fff1b0" opacity="{1 - t:.2f}"/>' for i in range(8))
    write(f"split_{k}", 200, 200, f"Smelt burst, frame {k} of 8.", f"  {flames}{sparks}\n")

# The strengthen flash: a bright ring that widens and fades, with a rising glint.
for k in range(1, 7):
    t = k / 6
    write(f"strong_{k}", 120, 120, f"Strengthen flash, frame {k} of 6.", f'''
  <circle cx="60" cy="60" r="{14 + 40 * t:.0f}" fill="none" stroke="#ffe27a" stroke-width="{10 - 7 * t:.1f}" opacity="{1 - 0.8 * t:.2f}"/>
  <path d="M60 {60 - 50 * t:.0f} L66 60 L60 {60 + 20 * (1 - t):.0f} L54 60 Z" fill="#ffffff" opacity="{1 - t:.2f}"/>
  <circle cx="60" cy="60" r="{10 * (1 - t) + 2:.0f}" fill="#fff6c8" opacity="{1 - t:.2f}"/>
''')
