#!/usr/bin/env python3
"""Draws the silver pile of the money trial, res/money0.svg to money5.svg: an open chest bound
in bronze that fills with silver ingots stage by stage. Run from this folder with python3; the
SVGs are committed, this file is not packed."""
import random

INK = "#2a1a10"
DEFS = ('<linearGradient id="wood" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#9a5a2c"/>'
        '<stop offset="1" stop-color="#5a2e14"/></linearGradient>'
        '<linearGradient id="bronze" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#f0cf7a"/>'
        '<stop offset="1" stop-color="#a0702a"/></linearGradient>'
        '<linearGradient id="silver" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#ffffff"/>'
        '<stop offset="0.5" stop-color="#d6dce2"/><stop offset="1" stop-color="#8a949e"/></linearGradient>'
        '<radialGradient id="glow"><stop offset="0" stop-color="#fff6d0" stop-opacity="0.8"/>'
        '<stop offset="1" stop-color="#fff6d0" stop-opacity="0"/></radialGradient>')
# Where the ingots of each stage lie, the lowest first: three more a stage.
HEAP = [(48, 66), (75, 64), (102, 66), (60, 58), (90, 57), (75, 50), (38, 60), (112, 60), (52, 50),
        (98, 49), (66, 43), (84, 42), (75, 35), (58, 36), (92, 35)]


def ingot(x, y):
    return (f'<g transform="translate({x} {y})">'
            f'<path d="M-14 -4 Q-16 6 0 7 Q16 6 14 -4 Q10 0 6 -3 Q0 -6 -6 -3 Q-10 0 -14 -4 Z" fill="url(#silver)" '
            f'stroke="{INK}" stroke-width="1.4" stroke-linejoin="round"/>'
            f'<ellipse cx="0" cy="-4" rx="5" ry="4" fill="url(#silver)" stroke="{INK}" stroke-width="1.2"/></g>')


def chest(stage):
    body = [f'<ellipse cx="75" cy="104" rx="64" ry="5" fill="#000" opacity="0.3"/>',
            # The lid, thrown open behind.
            f'<path d="M22 60 L30 22 Q75 10 120 22 L128 60 Z" fill="url(#wood)" stroke="{INK}" stroke-width="2.5" stroke-linejoin="round"/>',
            f'<path d="M30 22 Q75 10 120 22" stroke="url(#bronze)" stroke-width="5" fill="none"/>',
            f'<path d="M46 18 L40 58 M104 18 L110 58" stroke="url(#bronze)" stroke-width="6"/>',
            f'<path d="M26 60 H124 L120 68 H30 Z" fill="#2a140a"/>']
    if stage:
        body.append('<ellipse cx="75" cy="52" rx="%d" ry="%d" fill="url(#glow)"/>' % (30 + stage * 6, 14 + stage * 4))
    body.extend(ingot(x, y) for x, y in HEAP[:stage * 3])
    body += [f'<rect x="18" y="64" width="114" height="40" rx="3" fill="url(#wood)" stroke="{INK}" stroke-width="2.5"/>',
             f'<path d="M18 78 H132 M18 91 H132" stroke="{INK}" stroke-width="1" opacity="0.4"/>',
             f'<rect x="16" y="62" width="118" height="7" rx="2" fill="url(#bronze)" stroke="{INK}" stroke-width="1.5"/>',
             f'<path d="M40 64 V104 M110 64 V104" stroke="url(#bronze)" stroke-width="7"/>',
             f'<path d="M40 64 V104 M110 64 V104" stroke="{INK}" stroke-width="1" opacity="0.5" stroke-dasharray="2 8"/>',
             f'<path d="M65 68 h20 v14 q-10 8 -20 0 Z" fill="url(#bronze)" stroke="{INK}" stroke-width="1.5"/>',
             f'<circle cx="75" cy="75" r="2.6" fill="{INK}"/>']
    note = f"The silver pile of the money trial, stage {stage} of 5: an open chest, bound in bronze, with {stage * 3} silver ingots."
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="150" height="110" viewBox="0 0 150 110">\n'
            f'  <!-- {note} -->\n  <defs>{DEFS}</defs>\n  ' + "\n  ".join(body) + "\n</svg>\n")


for stage in range(6):
    with open(f"res/money{stage}.svg", "w") as f:
        f.write(chest(stage))
