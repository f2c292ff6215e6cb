#!/usr/bin/env python3
"""Dresses the cast: writes every figure's folder and portrait from the shared rigs and the wardrobe.

    python3 assets/spines/_wardrobe/dress.py [NAME...]

Reads, beside this file:
  humanoid.rig, beast.rig   the shared rigs: skeleton, slots and the nine animations. A slot's
                            `part=@` is filled from the figure's wardrobe (`none` when it wears
                            nothing there); `part=@NAME` falls back to NAME.
  stance_*.rig              animations that replace the shared rig's animations of the same name
                            for the figures of that stance (bow, caster ...).
  cast.txt                  palettes and figures (see its head).
  parts/*.svg               the wardrobe: every picture drawn once, joint at the viewBox origin.

Writes, for each figure NAME:
  spines/roles/NAME/NAME_SkeletonData.rig and the pictures it names (recoloured by palettes, the far
  limbs shaded as NAME_back.svg), and imgs/face/NAME.svg, the portrait made of the same pictures.

Nothing here runs in the build: its output is committed, so every copy of a shared rig is the same
text below each figure's wardrobe block. Run it after changing anything in this folder, and commit
what it writes. With names it dresses only those figures.
"""

import math
import pathlib
import re
import sys

HERE = pathlib.Path(__file__).resolve().parent
ASSETS = HERE.parent.parent
PARTS = HERE / "parts"

# Slots of the far side, drawn from the near picture in shade.
BACK_SLOTS = {"upper_arm_b", "forearm_b", "hand_b", "thigh_b", "shin_b", "leg_fb", "leg_bb",
              "paw_fb", "paw_bb"}
SHADE = ('<filter id="shade" x="-10%" y="-10%" width="120%" height="120%">\n'
         '    <feColorMatrix values="0.68 0 0 0 0  0 0.66 0 0 0  0 0 0.72 0 0  0 0 0 1 0"/>\n'
         '  </filter>\n')

ROOT = re.compile(r'<svg[^>]*\swidth="([0-9.]+)"\s+height="([0-9.]+)"\s+viewBox="(-?[0-9.]+) (-?[0-9.]+) ([0-9.]+) ([0-9.]+)"[^>]*>')


def fail(message):
    sys.exit("dress: " + message)


def num(x):
    text = f"{x:.3f}".rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


# ---- the cast file ----

class Figure:
    def __init__(self, name):
        self.name = name
        self.about = []
        self.rig = "humanoid"
        self.stance = None
        self.scale = 1.0
        self.portrait = None
        self.bust = 1.35
        self.frame = (92.0, 1.24, 51.0)
        self.wear = {}


def read_cast():
    palettes, figures = {}, []
    block = None
    for number, raw in enumerate((HERE / "cast.txt").read_text(encoding="utf-8").splitlines(), 1):
        # A comment is a line starting with "#", or "# " after a blank; colours are #rrggbb.
        line = raw.strip()
        if re.match(r"#(\s|$|-)", line):
            continue
        if not line.startswith("about"):
            line = re.sub(r"\s#\s.*$", "", line).strip()
        if not line:
            continue
        words = line.split()
        where = f"cast.txt:{number}"
        if words[0] == "palette" and block is None:
            block = ("palette", words[1], [])
        elif words[0] == "figure" and block is None:
            block = ("figure", Figure(words[1]))
        elif words[0] == "end" and block is not None:
            if block[0] == "palette":
                palettes[block[1]] = block[2]
            else:
                figures.append(block[1])
            block = None
        elif block is None:
            fail(f"{where}: '{words[0]}' outside a block")
        elif block[0] == "palette":
            for pair in words:
                old, _, new = pair.partition("=")
                if not re.fullmatch(r"#[0-9a-fA-F]{6}", old) or not re.fullmatch(r"#[0-9a-fA-F]{6}", new):
                    fail(f"{where}: colour pair '{pair}'")
                block[2].append((old.lower(), new.lower()))
        else:
            f = block[1]
            key, rest = words[0], words[1:]
            if key == "about":
                f.about.append(line[len("about"):].strip())
            elif key == "rig":
                f.rig = rest[0]
            elif key == "stance":
                f.stance = rest[0]
            elif key == "scale":
                f.scale = float(rest[0])
            elif key == "frame":
                f.frame = (float(rest[0]), float(rest[1]), float(rest[2]) if len(rest) > 2 else 51.0)
            elif key == "bust":
                f.bust = float(rest[0])
            elif key == "portrait":
                f.portrait = rest
            elif key == "arms":
                for slot, ref in zip(("upper_arm", "forearm", "hand"), rest):
                    f.wear[slot + "_f"] = ref
                    f.wear[slot + "_b"] = ref
            elif key == "paws":
                for slot, ref in zip(("leg", "paw"), rest):
                    for side in ("ff", "fb", "bf", "bb"):
                        f.wear[f"{slot}_{side}"] = ref
            elif key == "legs":
                for slot, ref in zip(("thigh", "shin"), rest):
                    f.wear[slot + "_f"] = ref
                    f.wear[slot + "_b"] = ref
            else:
                f.wear[key] = rest[0]
    if block is not None:
        fail("cast.txt: a block is not closed")
    return palettes, figures


# ---- pictures ----

def recolour(text, palette_names, palettes):
    for name in palette_names:
        if name not in palettes:
            fail(f"unknown palette '{name}'")
        pairs = dict(palettes[name])
        text = re.sub(r"#[0-9a-fA-F]{6}\b", lambda m: pairs.get(m.group(0).lower(), m.group(0)), text)
    return text


def picture(ref, back, palettes):
    """The output name and SVG text of a wardrobe reference BASE[+PALETTE...]."""
    base, *names = ref.split("+")
    source = PARTS / (base + ".svg")
    if not source.exists():
        fail(f"no picture parts/{base}.svg")
    text = source.read_text(encoding="utf-8")
    out = "_".join([base] + names)
    if names:
        text = recolour(text, names, palettes)
        text = re.sub(r"(<svg[^>]*>\n)", r"\1  <!-- Recoloured: " + ", ".join(names) + ". -->\n", text, count=1)
    if back:
        out += "_back"
        head, body = re.match(r"(<svg[^>]*>\n(?:\s*<!--.*?-->\n)?)(.*)</svg>\s*$", text, re.S).groups()
        head = re.sub(r"\.?\s*-->\n", "; the far limb, in shade. -->\n", head, count=1)
        body = "".join("  " + l if l.strip() else l for l in body.splitlines(True))
        text = head + "  " + SHADE + '  <g filter="url(#shade)">\n' + body + "  </g>\n</svg>\n"
    return out, text


def pivot(text, name):
    m = ROOT.search(text)
    if not m:
        fail(f"{name}: the root needs width, height and viewBox in that order")
    w, h, x, y, vw, vh = (float(v) for v in m.groups())
    if w != vw or h != vh:
        fail(f"{name}: width and height must equal the viewBox size")
    return -x, -y


# ---- rigs ----

def read_anims(text):
    """Splits a rig text into the part before the first anim and the anim blocks by name."""
    head, anims, current = [], {}, None
    order = []
    for line in text.splitlines(True):
        words = line.split()
        if words[:1] == ["anim"]:
            current = words[1]
            anims[current] = [line]
            order.append(current)
        elif current is not None:
            anims[current].append(line)
            if words[:1] == ["end"]:
                current = None
        elif not order:
            head.append(line)
    return "".join(head), anims, order


def scale_root(body, scale):
    if scale == 1:
        return body
    out = []
    for line in body.splitlines(True):
        words = line.split()
        if words[:2] == ["bone", "root"] and len(words) == 2:
            line = f"bone root scale={num(scale)}\n"
        elif words[:3] in (["bone", "root", "x"], ["bone", "root", "y"]):
            keys = []
            for key in words[3:]:
                t, v, *c = key.split(":")
                keys.append(":".join([t, num(float(v) * scale)] + c))
            line = line[:line.index(words[3])] + " ".join(keys) + "\n"
        out.append(line)
    return "".join(out)


def dress(figure, palettes):
    canon = (HERE / f"{figure.rig}.rig").read_text(encoding="utf-8")
    head, anims, order = read_anims(canon)
    if figure.stance:
        _, stance, _ = read_anims((HERE / f"stance_{figure.stance}.rig").read_text(encoding="utf-8"))
        for name, lines in stance.items():
            if name not in anims:
                fail(f"stance {figure.stance}: '{name}' is no animation of {figure.rig}")
            anims[name] = lines
    body = head + "".join("".join(anims[n]) + ("\n" if n != order[-1] else "") for n in order)
    body = body.split("# ---- skeleton", 1)[1]
    body = "# ---- skeleton" + body

    folder = ASSETS / "spines" / "roles" / figure.name
    pictures = {}  # output name -> (text, pivot)
    unused = set(figure.wear)

    def slot_part(slot, fallback):
        ref = figure.wear.get(slot, fallback or "none")
        unused.discard(slot)
        if ref == "none":
            return "part=none"
        out, text = picture(ref, slot in BACK_SLOTS, palettes)
        pictures[out] = (text, pivot(text, out))
        return "part=" + out

    lines = []
    for line in body.splitlines(True):
        m = re.match(r"slot\s+(\S+)", line)
        if m:
            line = re.sub(r"part=@(\S*)", lambda p, slot=m.group(1): slot_part(slot, p.group(1)), line)
        lines.append(line)
    body = scale_root("".join(lines), figure.scale)
    if unused:
        fail(f"{figure.name}: no slot {', '.join(sorted(unused))} in {figure.rig}.rig")

    width = max(len(n) for n in pictures)
    wardrobe = "".join(f"part {n:<{width}} pivot={num(p[0])},{num(p[1])}\n"
                       for n, (_, p) in pictures.items())
    about = "".join(f"# {line}\n" for line in figure.about)
    rig = (f"rig 1\n# {figure.name}: on the shared {figure.rig} rig"
           + (f", {figure.stance} stance" if figure.stance else "")
           + (f", at {num(figure.scale)} times the size" if figure.scale != 1 else "") + ".\n" + about
           + "# Written by assets/spines/_wardrobe/dress.py from the shared rig and cast.txt: change those\n"
           + "# and run it again rather than editing this file.\n\n# ---- wardrobe ----\n" + wardrobe
           + "\n" + body)
    folder.mkdir(parents=True, exist_ok=True)
    for old in folder.glob("*.svg"):
        if old.stem not in pictures:
            old.unlink()
    for n, (text, _) in pictures.items():
        write(folder / (n + ".svg"), text)
    write(folder / f"{figure.name}_SkeletonData.rig", rig)
    if figure.portrait:
        write(ASSETS / "imgs" / "face" / f"{figure.name}.svg", portrait(figure, canon, palettes))


def write(path, text):
    if not path.exists() or path.read_text(encoding="utf-8") != text:
        path.write_text(text, encoding="utf-8")
        print("wrote", path.relative_to(ASSETS))


# ---- portraits ----

def setup_bones(canon):
    bones = {}
    for line in canon.split("\nanim ", 1)[0].splitlines():
        words = line.split("#", 1)[0].split()
        if words[:1] != ["bone"]:
            continue
        attrs = dict(w.split("=", 1) for w in words[2:])
        bones[words[1]] = (attrs.get("parent"), float(attrs.get("x", 0)), float(attrs.get("y", 0)),
                           float(attrs.get("rot", 0)))
    world = {}

    def of(name):
        if name not in world:
            parent, x, y, rot = bones[name]
            px, py, prot = of(parent) if parent else (0.0, 0.0, 0.0)
            c, s = math.cos(math.radians(prot)), math.sin(math.radians(prot))
            world[name] = (px + c * x - s * y, py + s * x + c * y, prot + rot)
        return world[name]

    for name in bones:
        of(name)
    return world


def inline(name, text):
    """The picture's content without its root element, its ids made its own."""
    inner = re.sub(r"^.*?<svg[^>]*>", "", text, count=1, flags=re.S)
    inner = inner[:inner.rindex("</svg>")]
    inner = re.sub(r'id="([^"]+)"', rf'id="{name}_\1"', inner)
    inner = re.sub(r"url\(#([^)]+)\)", rf"url(#{name}_\1)", inner)
    return inner


def portrait(figure, canon, palettes):
    """The portrait: the figure's head and shoulders, drawn from its own pictures."""
    world = setup_bones(canon)
    nx, ny, _ = world["neck"]
    slot_bone, slot_scale, parent = {}, {}, {}
    for line in canon.split("\nanim ", 1)[0].splitlines():
        m = re.match(r"slot\s+(\S+)\s+bone=(\S+)", line)
        if m:
            slot_bone[m.group(1)] = m.group(2)
            s = re.search(r"\sscale=([0-9.]+)", line)
            slot_scale[m.group(1)] = float(s.group(1)) if s else 1.0
        m = re.match(r"bone\s+(\S+)(?:.*\sparent=(\S+))?", line)
        if m:
            parent[m.group(1)] = m.group(2)

    def on_head(bone):
        while bone and bone != "neck":
            bone = parent.get(bone)
        return bone == "neck"
    inner, outer, mid = figure.portrait[0], figure.portrait[1], figure.portrait[2]
    ring = figure.portrait[3] if len(figure.portrait) > 3 else "#ffffff"
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">\n',
           f"  <!-- Portrait of {figure.name}: head and shoulders drawn from the pictures of its figure.",
           " Written by dress.py. -->\n",
           '  <defs>\n    <radialGradient id="bg" cx="50%" cy="40%" r="70%">\n',
           f'      <stop offset="0" stop-color="{inner}"/>\n      <stop offset="0.6" stop-color="{mid}"/>\n',
           f'      <stop offset="1" stop-color="{outer}"/>\n    </radialGradient>\n  </defs>\n',
           '  <rect width="100" height="100" fill="url(#bg)"/>\n',
           '  <path d="M0 70 Q14 58 26 64 Q38 52 52 62 Q66 50 80 60 Q90 56 100 62 L100 100 L0 100 Z"'
           f' fill="{ring}" opacity="0.25"/>\n',
           f'  <g transform="translate({num(figure.frame[2])} {num(figure.frame[0])}) scale({num(figure.frame[1])})">\n']
    order = ["body", "hair", "cape", "back", "upper_arm_b", "armour", "upper_arm_f", "jaw", "head", "beard",
             "helmet"]
    for slot in order:
        ref = figure.wear.get(slot)
        if not ref or ref == "none":
            continue
        name, text = picture(ref, slot in BACK_SLOTS, palettes)
        bone = slot_bone[slot]
        bx, by, brot = world[bone]
        # The head is drawn at its own size, the shoulders enlarged round the neck.
        k = 1.0 if on_head(bone) else figure.bust
        ks = k * slot_scale[slot]
        # Skeleton space (y up) to portrait space (y down, neck at the origin).
        c, s = math.cos(math.radians(brot)), math.sin(math.radians(brot))
        tx, ty = k * (bx - nx), -k * (by - ny)
        # picture (u, v) -> bone (u, -v) -> rotate -> scale, flip y
        a, b, cc, d = ks * c, -ks * s, ks * s, ks * c
        out.append(f'    <g transform="matrix({num(a)} {num(b)} {num(cc)} {num(d)} {num(tx)} {num(ty)})">')
        out.append(inline(name, text).rstrip() + "\n    </g>\n")
    out.append("  </g>\n</svg>\n")
    return "".join(out)


def main():
    palettes, figures = read_cast()
    wanted = set(sys.argv[1:])
    names = {f.name for f in figures}
    for name in wanted - names:
        fail(f"no figure '{name}' in cast.txt")
    for figure in figures:
        if not wanted or figure.name in wanted:
            dress(figure, palettes)


if __name__ == "__main__":
    main()
