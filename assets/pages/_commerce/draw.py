#!/usr/bin/env python3
"""Draws the pictures of the commerce pages (activities, tasks, shop, top-up, VIP, gifts), the prop
pictures that their rewards show, and the currency icons, as SVG. Run from anywhere; it writes into
assets/. The look: parchment, lacquer, bronze and cinnabar, ink outlines."""
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
FONT = "LXGW WenKai, sans-serif"

def write(path, w, h, body, defs=""):
    full = os.path.join(ROOT, path + ".svg")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n')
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
    stroke = f' stroke="{outline}" stroke-width="{size / 9:.1f}" paint-order="stroke"' if outline else ""
    return (f'  <text x="{x}" y="{y}" font-family="{FONT}" font-size="{size}" font-weight="{weight}" '
            f'fill="{color}" text-anchor="middle" dominant-baseline="central"{stroke}>{s}</text>\n')

# ----- shapes -----------------------------------------------------------------------------------

def button(path, w, h, top, bottom, rim="#6b3f12", label=None, label_color="#fff1d6"):
    body = (f'  <rect x="3" y="6" width="{w-6}" height="{h-8}" rx="{h/3:.0f}" fill="#2a1a10" opacity="0.45"/>\n'
            f'  <rect x="2" y="2" width="{w-4}" height="{h-8}" rx="{h/3:.0f}" fill="url(#g)" stroke="{rim}" stroke-width="3"/>\n'
            f'  <rect x="10" y="7" width="{w-20}" height="{(h-8)/3:.0f}" rx="{h/6:.0f}" fill="#ffffff" opacity="0.18"/>\n')
    if label:
        body += text(w / 2, (h - 6) / 2, label, int(h * 0.42), label_color, outline="#3a1a08")
    write(path, w, h, body, grad("g", top, bottom))

def tab(path, w, h, selected, label=None, light=False):
    top, bottom = ("#c9483a", "#8e2a20") if selected else ("#6b5a4c", "#473a30")
    if light:
        top, bottom = ("#fbf1dc", "#e6cf9e")
    body = (f'  <path d="M6 {h} L6 14 Q6 4 16 4 L{w-16} 4 Q{w-6} 4 {w-6} 14 L{w-6} {h} Z" fill="url(#g)" '
            f'stroke="#c89a4a" stroke-width="3"/>\n'
            f'  <rect x="14" y="10" width="{w-28}" height="6" rx="3" fill="#ffffff" opacity="0.18"/>\n')
    if label:
        body += text(w / 2, h / 2 + 2, label, int(h * 0.42), "#fff1d6" if selected else "#d8c8b0", outline="#2a1a10")
    write(path, w, h, body, grad("g", top, bottom))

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

def gem(cx, cy, r, fill="url(#gem)"):
    pts = f"{cx},{cy-r} {cx+r*0.9:.1f},{cy-r*0.3:.1f} {cx+r*0.55:.1f},{cy+r*0.8:.1f} {cx-r*0.55:.1f},{cy+r*0.8:.1f} {cx-r*0.9:.1f},{cy-r*0.3:.1f}"
    return (f'  <polygon points="{pts}" fill="{fill}" stroke="#2a3a6a" stroke-width="2"/>\n'
            f'  <polygon points="{cx},{cy-r} {cx+r*0.35:.1f},{cy-r*0.25:.1f} {cx-r*0.35:.1f},{cy-r*0.25:.1f}" fill="#ffffff" opacity="0.5"/>\n')

def diamond_pile(path, n, w=160, h=140):
    defs = grad("gem", "#f7e27a", "#c8891c") + radial("halo", "#fff6c8", "#fff6c800")
    body = f'  <ellipse cx="{w/2}" cy="{h*0.58}" rx="{w*0.46}" ry="{h*0.42}" fill="url(#halo)"/>\n'
    body += f'  <ellipse cx="{w/2}" cy="{h-16}" rx="{w*0.38}" ry="12" fill="#3a2410" opacity="0.35"/>\n'
    spots = [(0.5, 0.55, 0.22), (0.3, 0.68, 0.16), (0.7, 0.68, 0.16), (0.38, 0.42, 0.13), (0.64, 0.42, 0.13),
             (0.18, 0.8, 0.11), (0.82, 0.8, 0.11), (0.5, 0.8, 0.14), (0.5, 0.3, 0.1)]
    for x, y, r in spots[:n + 2]:
        body += gem(w * x, h * y, w * r * 0.55 + 8)
    write(path, w, h, body, defs)

def card(path, color, title, w=160, h=140):
    defs = grad("c", color[0], color[1]) + grad("rim", "#f0d080", "#a8741c")
    body = (f'  <rect x="18" y="22" width="{w-36}" height="{h-40}" rx="12" fill="url(#c)" stroke="url(#rim)" stroke-width="5" transform="rotate(-6 {w/2} {h/2})"/>\n'
            f'  <circle cx="{w/2}" cy="{h/2-8}" r="22" fill="#fff1d6" opacity="0.25" transform="rotate(-6 {w/2} {h/2})"/>\n')
    body += text(w / 2, h / 2 - 6, title, 34, "#fff1d6", outline="#3a1a08")
    write(path, w, h, body, defs)

def gift(path, box, ribbon, w=160, h=140):
    defs = grad("b", *box) + grad("r", *ribbon)
    body = (f'  <ellipse cx="{w/2}" cy="{h-14}" rx="{w*0.36}" ry="10" fill="#3a2410" opacity="0.35"/>\n'
            f'  <rect x="{w*0.2}" y="{h*0.42}" width="{w*0.6}" height="{h*0.46}" rx="6" fill="url(#b)" stroke="#3a1e0c" stroke-width="3"/>\n'
            f'  <rect x="{w*0.16}" y="{h*0.32}" width="{w*0.68}" height="{h*0.14}" rx="5" fill="url(#b)" stroke="#3a1e0c" stroke-width="3"/>\n'
            f'  <rect x="{w*0.46}" y="{h*0.32}" width="{w*0.08}" height="{h*0.56}" fill="url(#r)"/>\n'
            f'  <path d="M{w*0.5} {h*0.32} C{w*0.3} {h*0.08} {w*0.2} {h*0.3} {w*0.5} {h*0.32} C{w*0.8} {h*0.3} {w*0.7} {h*0.08} {w*0.5} {h*0.32} Z" fill="url(#r)" stroke="#3a1e0c" stroke-width="2"/>\n')
    write(path, w, h, body, defs)

def banner(path, w, h, title, sub, top, bottom):
    defs = grad("g", top, bottom, horizontal=True) + grad("rim", "#f0d080", "#a8741c")
    body = (f'  <rect x="4" y="4" width="{w-8}" height="{h-8}" rx="14" fill="url(#g)" stroke="url(#rim)" stroke-width="4"/>\n'
            f'  <path d="M{w*0.62} {h-6} Q{w*0.75} {h*0.3} {w-8} {h*0.2} L{w-8} {h-6} Z" fill="#ffffff" opacity="0.08"/>\n'
            f'  <path d="M20 {h*0.78} Q{w*0.3} {h*0.55} {w*0.55} {h*0.8}" fill="none" stroke="#ffffff" stroke-width="2" opacity="0.15"/>\n')
    body += text(w * 0.3, h * 0.38, title, int(h * 0.28), "#fff1d6", outline="#3a1a08")
    if sub:
        body += text(w * 0.3, h * 0.72, sub, int(h * 0.13), "#f6e2b8", weight="normal")
    write(path, w, h, body, defs)

def dot_marker(path, w, h, lit):
    top, bottom = ("#f7d36a", "#c8891c") if lit else ("#8a7a66", "#5a4c3e")
    body = (f'  <circle cx="{w/2}" cy="{h/2}" r="{min(w,h)/2-4}" fill="url(#g)" stroke="#3a2410" stroke-width="3"/>\n')
    write(path, w, h, body, grad("g", top, bottom))

def arrow(path, down):
    d = "M12 14 L40 14 L26 34 Z" if down else "M16 8 L36 24 L16 40 Z"
    write(path, 52, 48, f'  <path d="{d}" fill="#e2c8a5" stroke="#3a2410" stroke-width="2"/>\n')

def plaque(path, w, h, top, bottom, rim="#c89a4a"):
    body = f'  <rect x="3" y="3" width="{w-6}" height="{h-6}" rx="10" fill="url(#g)" stroke="{rim}" stroke-width="3"/>\n'
    write(path, w, h, body, grad("g", top, bottom))

def badge(path, w, h, label, top, bottom):
    body = (f'  <path d="M4 4 L{w-4} 4 L{w-4} {h-4} L{w/2} {h-16} L4 {h-4} Z" fill="url(#g)" stroke="#5a1810" stroke-width="2"/>\n')
    body += text(w / 2, (h - 12) / 2 + 2, label, int(w * 0.34), "#fff1d6", outline="#3a0a04")
    write(path, w, h, body, grad("g", top, bottom))

def ribbon_tag(path, w, h, label, top, bottom):
    body = f'  <path d="M0 6 L{w-10} 6 L{w} {h/2} L{w-10} {h-6} L0 {h-6} Z" fill="url(#g)" stroke="#5a1810" stroke-width="2"/>\n'
    body += text((w - 10) / 2, h / 2, label, int(h * 0.5), "#fff1d6", outline="#3a0a04")
    write(path, w, h, body, grad("g", top, bottom))

# ----- icons: currencies and props ----------------------------------------------------------------

def coin(path, face, rim, mark, mark_color="#5a3a10"):
    defs = radial("c", face, rim)
    body = (f'  <circle cx="32" cy="32" r="28" fill="url(#c)" stroke="#5a3a10" stroke-width="3"/>\n'
            f'  <circle cx="32" cy="32" r="20" fill="none" stroke="{rim}" stroke-width="2"/>\n')
    body += text(32, 33, mark, 26, mark_color)
    write(path, 64, 64, body, defs)

def prop(path, kind):
    defs = (grad("gold", "#f7e27a", "#c8891c") + grad("jade", "#9ae0c0", "#2f8a64") + grad("red", "#e0604a", "#8e2a20")
            + grad("paper", "#f4ecd8", "#cdb98c") + grad("blue", "#8ab8f0", "#2e5a9a") + grad("purple", "#c49ae8", "#6a3a9a")
            + grad("wood", "#9a5a2c", "#5e3416") + grad("grey", "#d8d4c8", "#8e8a7c"))
    b = ""
    if kind == "lord_exp":
        b = '  <path d="M38 8 L46 30 L70 30 L50 44 L58 68 L38 54 L18 68 L26 44 L6 30 L30 30 Z" fill="url(#gold)" stroke="#5a3a10" stroke-width="3"/>\n' + text(38, 40, "经", 20, "#5a2a08")
    elif kind == "hero_exp":
        b = '  <path d="M14 66 L38 8 L62 66 Z" fill="url(#jade)" stroke="#1a4a34" stroke-width="3"/>\n' + text(38, 46, "验", 20, "#0e3020")
    elif kind == "money":
        b = '  <ellipse cx="38" cy="52" rx="30" ry="14" fill="url(#grey)" stroke="#4a4a44" stroke-width="3"/>\n  <path d="M10 40 Q38 10 66 40 L60 50 Q38 34 16 50 Z" fill="url(#grey)" stroke="#4a4a44" stroke-width="3"/>\n'
    elif kind == "diamond":
        b = '  <ellipse cx="38" cy="54" rx="30" ry="12" fill="url(#gold)" stroke="#5a3a10" stroke-width="3"/>\n  <path d="M8 44 Q38 4 68 44 L60 54 Q38 36 16 54 Z" fill="url(#gold)" stroke="#5a3a10" stroke-width="3"/>\n  <ellipse cx="38" cy="28" rx="10" ry="6" fill="#fff6c8" opacity="0.6"/>\n'
    elif kind == "sweep_ticket":
        b = '  <rect x="10" y="18" width="56" height="40" rx="6" fill="url(#paper)" stroke="#6b4a24" stroke-width="3"/>\n' + text(38, 38, "扫", 24, "#8e2a20")
    elif kind == "challenge":
        b = '  <path d="M20 8 L56 8 L56 50 L38 68 L20 50 Z" fill="url(#red)" stroke="#4a1008" stroke-width="3"/>\n' + text(38, 34, "战", 24, "#fff1d6")
    elif kind == "skill_stone":
        b = '  <polygon points="38,6 66,28 56,66 20,66 10,28" fill="url(#blue)" stroke="#1a2e5a" stroke-width="3"/>\n' + text(38, 40, "技", 22, "#e8f0ff")
    elif kind == "strong_stone":
        b = '  <polygon points="38,6 66,28 56,66 20,66 10,28" fill="url(#red)" stroke="#4a1008" stroke-width="3"/>\n' + text(38, 40, "强", 22, "#fff1d6")
    elif kind == "honor":
        b = '  <circle cx="38" cy="34" r="24" fill="url(#gold)" stroke="#5a3a10" stroke-width="3"/>\n  <path d="M24 52 L18 72 L30 64 L38 72 L46 64 L58 72 L52 52" fill="url(#red)" stroke="#4a1008" stroke-width="2"/>\n' + text(38, 34, "荣", 22, "#5a2a08")
    elif kind == "merit":
        b = '  <rect x="12" y="12" width="52" height="52" rx="8" fill="url(#jade)" stroke="#1a4a34" stroke-width="3" transform="rotate(45 38 38)"/>\n' + text(38, 38, "勋", 22, "#0e3020")
    elif kind == "food":
        b = '  <path d="M10 40 Q38 76 66 40 Z" fill="url(#wood)" stroke="#3a1e0c" stroke-width="3"/>\n  <circle cx="28" cy="34" r="10" fill="url(#paper)"/><circle cx="44" cy="30" r="11" fill="url(#paper)"/><circle cx="38" cy="40" r="9" fill="url(#paper)"/>\n'
    elif kind == "hero_soul":
        b = '  <path d="M38 6 C62 26 64 46 50 62 C44 70 32 70 26 62 C12 46 16 26 38 6 Z" fill="url(#purple)" stroke="#3a1a5a" stroke-width="3"/>\n' + text(38, 46, "魂", 20, "#f4e8ff")
    elif kind == "call_ticket":
        b = '  <rect x="8" y="16" width="60" height="44" rx="6" fill="url(#blue)" stroke="#1a2e5a" stroke-width="3"/>\n' + text(38, 38, "召", 24, "#e8f0ff")
    elif kind == "rich_call_ticket":
        b = '  <rect x="8" y="16" width="60" height="44" rx="6" fill="url(#gold)" stroke="#5a3a10" stroke-width="3"/>\n' + text(38, 38, "尊", 24, "#8e2a20")
    elif kind == "gift_small":
        b = '  <rect x="14" y="30" width="48" height="36" rx="4" fill="url(#red)" stroke="#4a1008" stroke-width="3"/>\n  <rect x="34" y="30" width="8" height="36" fill="url(#gold)"/>\n  <path d="M38 30 C24 10 14 28 38 30 C62 28 52 10 38 30 Z" fill="url(#gold)" stroke="#5a3a10" stroke-width="2"/>\n'
    elif kind == "gift_big":
        b = '  <rect x="10" y="26" width="56" height="42" rx="4" fill="url(#purple)" stroke="#3a1a5a" stroke-width="3"/>\n  <rect x="34" y="26" width="8" height="42" fill="url(#gold)"/>\n  <path d="M38 26 C22 4 10 24 38 26 C66 24 54 4 38 26 Z" fill="url(#gold)" stroke="#5a3a10" stroke-width="2"/>\n'
    write(path, 76, 76, b, defs)

def main():
    # Props, as the reward cells show them.
    for name in ["lord_exp", "hero_exp", "money", "diamond", "sweep_ticket", "challenge", "skill_stone", "strong_stone",
                 "honor", "merit", "food", "hero_soul", "call_ticket", "rich_call_ticket", "gift_small", "gift_big"]:
        prop("imgs/props/" + name, name)
    # Price icons of the shop.
    coin("imgs/item/icon_money", "#f4f2ea", "#9a968a", "银")
    coin("imgs/item/item_diamond", "#fff0a0", "#c8891c", "宝", "#8e2a20")
    coin("imgs/item/ico_honor", "#f8c878", "#b86a1c", "荣", "#5a2a08")
    coin("imgs/item/ico_gongxian", "#b8f0d0", "#2f8a64", "勋", "#0e3020")
    coin("imgs/item/item_hero_point", "#e0c8f8", "#6a3a9a", "魂", "#2a0a4a")
    coin("imgs/common/icon_rmb", "#f8a890", "#b8301c", "￥", "#fff1d6")

    act = "pages/PageActivity/res/"
    plaque(act + "tab2", 240, 64, "#5a3a2a", "#3a241a")
    plaque(act + "title_bg", 240, 56, "#8e2a20", "#5e1a12")
    arrow(act + "arrow1", True)
    arrow(act + "arrow2", False)
    button(act + "btn_sign_today", 120, 52, "#d4503e", "#8e2a20")
    button(act + "btn_sign_day", 120, 52, "#8a7a66", "#5a4c3e", rim="#3a2e24")
    dot_marker(act + "day1", 96, 96, False)
    dot_marker(act + "day2", 96, 96, True)
    write(act + "light", 120, 120, '  <circle cx="60" cy="60" r="56" fill="url(#l)"/>\n', radial("l", "#fff3b0", "#fff3b000"))
    banner(act + "fund", 820, 150, "成长基金", "购买后等级达标即可领取大量元宝", "#8e2a20", "#3a1a12")
    banner(act + "fund_locked", 820, 150, "成长基金", "尚未购买 · 购买后可领取付费档奖励", "#5a4c44", "#2e2622")
    button(act + "btn_buy_fund1", 200, 64, "#d4503e", "#8e2a20", label="购买基金")
    button(act + "btn_buy_fund2", 200, 64, "#8a7a66", "#5a4c3e", rim="#3a2e24", label="已购买")
    button(act + "btn_hero_gift1", 220, 68, "#d4503e", "#8e2a20", label="立即购买")
    button(act + "btn_hero_gift2", 220, 68, "#c07a2a", "#7a4410", label="立即购买")
    button(act + "btn_hero_gift3", 220, 68, "#8a7a66", "#5a4c3e", rim="#3a2e24", label="已购买")
    button(act + "btn_buy_day1", 200, 64, "#d4503e", "#8e2a20", label="立即购买")
    button(act + "btn_buy_day2", 200, 64, "#8a7a66", "#5a4c3e", rim="#3a2e24", label="已购买")
    dot_marker(act + "activity_cz_s", 44, 44, True)
    dot_marker(act + "activity_cz_n", 44, 44, False)
    tab(act + "right_tab1", 180, 60, True, light=True)
    tab(act + "right_tab2", 180, 60, False)
    plaque(act + "bg_day1", 140, 56, "#f6e2b8", "#d8b47a", rim="#8a5a24")
    plaque(act + "bg_day2", 140, 56, "#8e2a20", "#5e1a12")
    banner(act + "banner_sell", 820, 150, "特卖礼包", "限时特惠 · 仅可购买一次", "#a83a2a", "#3a1a12")
    banner(act + "banner_hero1", 820, 150, "武将养成", "立得海量武将经验 · 七日再领", "#2f6450", "#1a2e26")
    banner(act + "banner_hero2", 820, 150, "名将养成", "至尊召唤券连领七日", "#4a3a7a", "#1e1a36")
    banner(act + "banner_pay", 820, 110, "累计充值", "活动期间累计充值领取豪礼", "#8e2a20", "#3a1a12")
    banner(act + "banner_use", 820, 110, "累计消费", "活动期间消费元宝领取豪礼", "#7a5a1a", "#3a2a0a")
    banner(act + "banner_online", 820, 110, "在线奖励", "今日在线越久 · 奖励越丰厚", "#2f6450", "#16322a")
    banner(act + "banner_seven", 820, 110, "七日登录", "连续登录七日 · 每日一份好礼", "#2f4a6a", "#16222e")
    for i, (box, rib) in enumerate([(("#d4503e", "#8e2a20"), ("#f7e27a", "#c8891c")),
                                    (("#3a7a5a", "#1f4638"), ("#f7e27a", "#c8891c")),
                                    (("#7a4ab0", "#3a1a6a"), ("#f7e27a", "#c8891c"))]):
        gift(act + f"gift{i+1}", box, rib)
        gift(f"pages/PagePay/res/gift{i+1}", box, rib)
    for n in range(1, 4):
        card(act + f"card{n}", [("#3a6aa0", "#1a2e5a"), ("#2f8a64", "#1a4a34"), ("#c8891c", "#7a4410")][n - 1],
             ["月卡", "季卡", "终身"][n - 1])
    gift(act + "day", ("#d4503e", "#8e2a20"), ("#f7e27a", "#c8891c"))

    task = "pages/PageTask/res/"
    tab(task + "tab", 200, 64, True, light=True)
    tab(task + "tab_gray", 200, 64, False)
    for s in ("box1", "box2", "box3"):
        chest(task + s, s)
    write(task + "icon_active", 64, 64, '  <circle cx="32" cy="32" r="26" fill="url(#g)" stroke="#5a3a10" stroke-width="3"/>\n' + text(32, 33, "活", 26, "#8e2a20"), grad("g", "#fff0a0", "#c8891c"))
    plaque(task + "row_bg", 1040, 120, "#f6ead2", "#e0cca4", rim="#a8741c")
    badge(task + "icon_achievement", 64, 76, "成", "#d4503e", "#8e2a20")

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
    tab(pay + "tab1", 180, 60, True)
    tab(pay + "tab2", 180, 60, False)
    for n, label in enumerate(["元宝", "月卡", "礼包"], start=1):
        word(pay + f"tab_txt_{n}_1", 120, 40, label, "#fff1d6")
        word(pay + f"tab_txt_{n}_2", 120, 40, label, "#d8c8b0")
    for k in range(6):
        diamond_pile(pay + f"diamond{k+1}", k + 1)
    for n in range(1, 4):
        card(pay + f"card{n}", [("#3a6aa0", "#1a2e5a"), ("#2f8a64", "#1a4a34"), ("#c8891c", "#7a4410")][n - 1],
             ["月卡", "季卡", "终身"][n - 1])
    badge(pay + "double", 56, 70, "双倍", "#d4503e", "#8e2a20")
    ribbon_tag(pay + "recommon", 84, 34, "推荐", "#e8a83a", "#a8701c")
    plaque(pay + "goods_bg", 240, 260, "#f6ead2", "#e0cca4", rim="#a8741c")
    plaque(pay + "days_bg", 150, 32, "#5a1a12", "#3a0e08")

    vip = "pages/PageVip/res/"
    banner(vip + "level_bg", 760, 300, "", "", "#f6ead2", "#e0cca4")
    write(vip + "arrow_right", 60, 90, '  <path d="M16 8 L48 45 L16 82" fill="none" stroke="#e2c8a5" stroke-width="10" stroke-linecap="round" stroke-linejoin="round"/>\n')
    write(vip + "arrow", 60, 90, '  <path d="M44 8 L12 45 L44 82" fill="none" stroke="#e2c8a5" stroke-width="10" stroke-linecap="round" stroke-linejoin="round"/>\n')
    first = "pages/PageFristPay/res/"
    banner(first + "banner", 760, 200, "首充豪礼", "充值任意金额 · 即可领取", "#a83a2a", "#3a1a12")
    button(first + "btn_get", 240, 76, "#d4503e", "#8e2a20", label="领取奖励")
    button(first + "btn_pay", 240, 76, "#e0a83a", "#a8701c", label="前往充值", label_color="#3a1a08")
    gift("pages/PageDirectGift/res/gift", ("#d4503e", "#8e2a20"), ("#f7e27a", "#c8891c"))
    banner("pages/PageDirectGift/res/banner", 620, 140, "限时礼包", "专属于你的特惠", "#a83a2a", "#3a1a12")
    marks()


def marks():
    """The claimed stamp, the lock veil and the claimable glow shared by the activity cells."""
    act = "pages/PageActivity/res/"
    write(act + "geted", 100, 100,
          '  <rect x="0" y="0" width="100" height="100" rx="10" fill="#1a0e08" opacity="0.45"/>\n'
          '  <circle cx="50" cy="50" r="34" fill="none" stroke="#c8302a" stroke-width="5" opacity="0.9"/>\n'
          + text(50, 52, "已领", 26, "#e0483a"))
    write(act + "locked", 100, 100,
          '  <rect x="0" y="0" width="100" height="100" rx="10" fill="#1a0e08" opacity="0.5"/>\n'
          '  <rect x="34" y="46" width="32" height="26" rx="4" fill="#c8b48a" stroke="#3a2410" stroke-width="2"/>\n'
          '  <path d="M40 46 L40 38 Q50 26 60 38 L60 46" fill="none" stroke="#c8b48a" stroke-width="5"/>\n')
    write(act + "selected", 100, 100,
          '  <rect x="3" y="3" width="94" height="94" rx="12" fill="none" stroke="#f7d36a" stroke-width="6"/>\n')
    write(act + "tag", 100, 30, '  <path d="M0 3 L92 3 L100 15 L92 27 L0 27 Z" fill="url(#g)" stroke="#5a1810" stroke-width="2"/>\n',
          grad("g", "#e8a83a", "#a8701c"))
    plaque(act + "cell_bg", 110, 110, "#f6ead2", "#e0cca4", rim="#a8741c")
    plaque(act + "row_bg", 860, 130, "#f6ead2", "#e0cca4", rim="#a8741c")
    plaque(act + "page_bg", 700, 300, "#f6ead2", "#e0cca4", rim="#a8741c")



if __name__ == "__main__":
    main()
