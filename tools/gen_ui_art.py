#!/usr/bin/env python3
"""Writes the SVG sources of the exercise screen's functional pictures
(number-line segments, instruction button, operation and command panels,
command, continue and help buttons, keypad) into data/art/ui/, with their
pictures.tsv.  The SVGs are the sources the data build renders; run this
again after changing the shared shapes here, or edit an SVG by hand.

    gen_ui_art.py [data/art/ui]

All sizes are 640x480 design pixels; the data build renders every picture
at the three resolutions (exact sizes where the layout needs them).
"""
import os
import sys

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "data", "art", "ui")

INK = "#2b1d14"          # outline colour of all art
LINE = 2.5               # outline width
RING = "#ffc400"         # focus ring
RING_EDGE = "#ff7a00"
FONT = "DejaVu Sans"

# Layout of the bottom band at 640x480 (bottom panel 180x200 at the left):
INSTR = (460, 96)        # instruction button: panelTop = 480 - 200 + 96
OPER = (200, 104)        # operation panel at (180, panelTop)
CMDP = (261, 104)        # command panel at (641 - 261, panelTop)
CMDB = {"left": (68, 62), "ok": (72, 62), "right": (68, 62)}
CONT = (241, 79)         # continue / help button: panel less the margins
KEY = (40, 32)           # keypad key
ENTER = (100, 32)
PAD = (180, 200)         # keypad background: covers the bottom panel
SEG = (58, 46)           # number-line segment


def sizes(w, h, exact=None):
    """The sizes= option for three resolutions (exact overrides per resolution)."""
    if exact:
        return "sizes=" + "/".join("%dx%d" % s for s in exact)
    return "sizes=" + "/".join("%dx%d" % (round(w * f), round(h * f)) for f in (1, 1.25, 1.6))


def svg(w, h, body, note):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%g" height="%g" viewBox="0 0 %g %g">\n'
            '  <!-- %s -->\n%s</svg>\n' % (w, h, w, h, note, body))


def rrect(x, y, w, h, r, fill, stroke=INK, sw=LINE, extra=""):
    s = ('  <rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="%s"' % (x, y, w, h, r, fill))
    if stroke:
        s += ' stroke="%s" stroke-width="%g" stroke-linejoin="round"' % (stroke, sw)
    return s + extra + "/>\n"


def ring(w, h, r):
    """The focus ring: bright, thick and edged so it shows on any background."""
    return (rrect(2.5, 2.5, w - 5, h - 5, r + 3, "none", INK, 5) +
            rrect(2.5, 2.5, w - 5, h - 5, r + 3, "none", RING, 3))


def body(w, h, state, face, shade, pressed_face, r=10, inset=6):
    """A pressable body: a face on a darker base; pressed sinks onto the base."""
    x, y, bw, bh = inset, inset, w - 2 * inset, h - 2 * inset - 3
    s = ""
    if state == "focused":
        s += ring(w, h, r)
    s += rrect(x, y + 3, bw, bh, r, shade)
    if state == "pressed":
        s += rrect(x, y + 3, bw, bh, r, pressed_face)
        dy = 3
    else:
        s += rrect(x, y, bw, bh, r, face)
        s += ('  <path d="M%g,%g H%g" stroke="#ffffff" stroke-opacity="0.55" stroke-width="3" stroke-linecap="round"/>\n'
              % (x + r, y + 4.5, x + bw - r))
        dy = 0
    return s, (x, y + dy, bw, bh)


def arrow(cx, cy, size, direction):
    """A fat arrow pointing left (-1) or right (+1)."""
    d = direction
    L = size
    pts = [(-0.5, -0.18), (0.05, -0.18), (0.05, -0.42), (0.5, 0), (0.05, 0.42), (0.05, 0.18), (-0.5, 0.18)]
    path = " ".join("%s%.2f,%.2f" % ("M" if i == 0 else "L", cx + d * px * L, cy + py * L) for i, (px, py) in enumerate(pts))
    return '  <path d="%s Z" fill="#ffffff" stroke="%s" stroke-width="%g" stroke-linejoin="round"/>\n' % (path, INK, LINE)


def tick(cx, cy, size):
    p = "M%.2f,%.2f L%.2f,%.2f L%.2f,%.2f" % (cx - 0.42 * size, cy + 0.02 * size, cx - 0.12 * size, cy + 0.3 * size,
                                               cx + 0.45 * size, cy - 0.32 * size)
    return ('  <path d="%s" fill="none" stroke="%s" stroke-width="%g" stroke-linecap="round" stroke-linejoin="round"/>\n'
            '  <path d="%s" fill="none" stroke="#ffffff" stroke-width="%g" stroke-linecap="round" stroke-linejoin="round"/>\n'
            % (p, INK, size * 0.26 + 5, p, size * 0.26))


def text(x, y, s, size, fill=INK, weight="bold", anchor="middle"):
    return ('  <text x="%g" y="%g" font-family="%s" font-size="%g" font-weight="%s" fill="%s" text-anchor="%s">%s</text>\n'
            % (x, y, FONT, size, weight, fill, anchor, s))


# ---------------------------------------------------------------- pictures

def segment(kind):
    """One unit of the number line: a ruler strip with its tick in the middle."""
    w, h = SEG
    band = {"zero": "#fff8e7", "marked": "#ffd23f", "start": "#b7e07a", "plain": "#fff8e7"}[kind]
    tickc = {"zero": "#e4463b", "marked": INK, "start": "#2f6b2a", "plain": INK}[kind]
    s = '  <rect x="0" y="6" width="%g" height="%g" fill="%s"/>\n' % (w, h - 6, band)
    if kind in ("marked", "start"):
        # a softer plate under the label so the number stands out
        s += rrect(9, 23, w - 18, 20, 6, "#ffffff", None, 0, ' fill-opacity="0.55"')
    s += '  <rect x="0" y="6" width="%g" height="4" fill="%s"/>\n' % (w, INK)
    s += '  <rect x="0" y="%g" width="%g" height="1.5" fill="#b07a45"/>\n' % (h - 1.5, w)
    tw, tl = (4, 15) if kind == "zero" else (3, 11)
    s += '  <rect x="%g" y="8" width="%g" height="%g" rx="1" fill="%s"/>\n' % (w / 2 - tw / 2, tw, tl, tickc)
    return svg(w, h, s, "number-line segment: %s" % kind)


def instruction(state):
    w, h = INSTR
    s, (x, y, bw, bh) = body(w, h, state, "#fff8e7", "#d9a066", "#fbe9c0", r=16)
    # loudspeaker in the left margin: pressing the button reads the exercise aloud
    cx, cy = 26, y + bh / 2
    s += ('  <path d="M%g,%g h6 l8,-7 v22 l-8,-7 h-6 z" fill="#3f8fd8" stroke="%s" stroke-width="2" stroke-linejoin="round"/>\n'
          % (cx - 10, cy - 4, INK))
    s += ('  <path d="M%g,%g q4,6 0,12 M%g,%g q7,10 0,20" fill="none" stroke="%s" stroke-width="2" stroke-linecap="round"/>\n'
          % (cx + 8, cy - 6, cx + 11, cy - 10, INK))
    return svg(w, h, s, "instruction button, %s" % state)


def operation(kind):
    w, h = OPER
    s = '  <rect x="0" y="0" width="%g" height="%g" fill="#f2d08a"/>\n' % (w, h)
    paper = "#ffe98a" if kind == "highlighted" else "#fff8e7"
    edge = RING_EDGE if kind == "highlighted" else INK
    s += rrect(6, 5, w - 12, h - 10, 10, paper, edge, 4 if kind == "highlighted" else LINE)
    if kind != "empty":
        grid = "#f6c75a" if kind == "highlighted" else "#cfe9fb"
        lines = "".join("M%g,%g H%g " % (12, y, w - 12) for y in range(15, h - 8, 10))
        lines += "".join("M%g,%g V%g " % (x, 11, h - 11) for x in range(16, w - 8, 10))
        s += '  <path d="%s" stroke="%s" stroke-width="1" fill="none"/>\n' % (lines, grid)
        s += rrect(6, 5, w - 12, h - 10, 10, "none", edge, 4 if kind == "highlighted" else LINE)
    else:
        # a pencil resting on the empty sheet
        s += ('  <g transform="translate(150,78) rotate(-20)">\n'
              '    <rect x="-24" y="-4" width="40" height="8" fill="#ffd23f" stroke="%s" stroke-width="1.8"/>\n'
              '    <path d="M16,-4 L26,0 L16,4 Z" fill="#f2d08a" stroke="%s" stroke-width="1.8" stroke-linejoin="round"/>\n'
              '    <rect x="-30" y="-4" width="6" height="8" fill="#f59ab8" stroke="%s" stroke-width="1.8"/>\n'
              '  </g>\n' % (INK, INK, INK))
    return svg(w, h, s, "operation panel, %s" % kind)


def command_panel(with_slots):
    w, h = CMDP
    s = '  <rect x="0" y="0" width="%g" height="%g" fill="#f2d08a"/>\n' % (w, h)
    s += rrect(4, 5, w - 9, h - 10, 12, "#d9a066")
    if with_slots:
        # a groove along the top edge; the buttons sit on the board below it
        s += '  <path d="M24,19 H%g" stroke="#b07a45" stroke-width="3" stroke-linecap="round"/>\n' % (w - 25)
    for x, y in ((14, 15), (w - 15, 15), (14, h - 15), (w - 15, h - 15)):
        s += '  <circle cx="%g" cy="%g" r="3" fill="#7a4e2a"/>\n' % (x, y)
    return svg(w, h, s, "command panel%s" % ("" if with_slots else " without buttons"))


BUTTON_LOOKS = {
    "left": ("#3f8fd8", "#24507e", "#3577b8"),
    "right": ("#3f8fd8", "#24507e", "#3577b8"),
    "ok": ("#6cbf45", "#3d8a2e", "#58a437"),
    "ok2": ("#2bb3a8", "#1b7a72", "#23978e"),
    "cont": ("#6cbf45", "#3d8a2e", "#58a437"),
    "help": ("#9b6bd3", "#5e3d8f", "#8759c2"),
}


def command_button(which, state):
    w, h = CMDB["ok" if which.startswith("ok") else which]
    face, shade, pressed = BUTTON_LOOKS[which]
    s, (x, y, bw, bh) = body(w, h, state, face, shade, pressed, r=12)
    cx, cy = x + bw / 2, y + bh / 2
    if which in ("left", "right"):
        s += arrow(cx, cy, 38, -1 if which == "left" else 1)
    else:
        s += tick(cx, cy, 30)
        if which == "ok2":
            s += '  <circle cx="%g" cy="%g" r="3.5" fill="#ffd23f" stroke="%s" stroke-width="1.5"/>\n' % (x + bw - 9, y + 8, INK)
    return svg(w, h, s, "command button %s, %s" % (which, state))


def wide_button(which, state):
    w, h = CONT
    face, shade, pressed = BUTTON_LOOKS[which]
    s, (x, y, bw, bh) = body(w, h, state, face, shade, pressed, r=16)
    cx, cy = x + bw / 2, y + bh / 2
    if which == "cont":
        # "go on": two big arrows
        s += arrow(cx - 28, cy, 52, 1) + arrow(cx + 28, cy, 52, 1)
    else:
        # "help": a question mark between the two jump arrows
        s += ('  <circle cx="%g" cy="%g" r="22" fill="#ffffff" stroke="%s" stroke-width="%g"/>\n' % (cx, cy, INK, LINE))
        s += text(cx, cy + 12, "?", 34, "#e4463b")
        s += arrow(cx - 62, cy, 36, -1) + arrow(cx + 62, cy, 36, 1)
    return svg(w, h, s, "%s button, %s" % ("continue" if which == "cont" else "help", state))


KEY_LABELS = ["1", "2", "3", "4", "5", "6", "7", "8", "9", "minus", "0", "back", "enter"]


def key(label, focused):
    w, h = ENTER if label == "enter" else KEY
    if focused:
        face, shade, pressed = "#ffd23f", "#c98b4f", "#ffd23f"
    else:
        face, shade, pressed = ("#6cbf45", "#3d8a2e", "#58a437") if label == "enter" else ("#fff8e7", "#b07a45", "#fbe9c0")
    s, (x, y, bw, bh) = body(w, h, "focused" if focused else "normal", face, shade, pressed, r=6, inset=4)
    cx, cy = x + bw / 2, y + bh / 2
    if label.isdigit():
        s += text(cx, cy + 7, label, 19)
    elif label == "minus":
        s += '  <rect x="%g" y="%g" width="12" height="4" rx="1.5" fill="%s"/>\n' % (cx - 6, cy - 2, INK)
    elif label == "back":
        s += ('  <path d="M%g,%g l6,-6 h11 v12 h-11 z" fill="#e4463b" stroke="%s" stroke-width="1.8" stroke-linejoin="round"/>\n'
              % (cx - 10, cy, INK))
        s += ('  <path d="M%g,%g l5,5 M%g,%g l-5,5" stroke="#ffffff" stroke-width="1.8" stroke-linecap="round"/>\n'
              % (cx - 1, cy - 3, cx + 4, cy - 3))
    else:
        s += tick(cx, cy, 16)
    return svg(w, h, s, "keypad key %s%s" % (label, ", focused" if focused else ""))


def keypad_background():
    w, h = PAD
    s = '  <rect x="0" y="0" width="%g" height="%g" fill="#f2d08a"/>\n' % (w, h)
    s += rrect(3, 3, w - 6, h - 6, 12, "#d9a066")
    s += rrect(22, 9, w - 36, h - 17, 8, "#b07a45", INK, 1.5)
    return svg(w, h, s, "keypad background")


# ---------------------------------------------------------------- output

def main():
    os.makedirs(OUT, exist_ok=True)
    files = {}
    rows = []

    def add(group, index, name, content, mode, options=""):
        files[name] = content
        rows.append((group, index, name, mode, options))

    rows_fixed = [("Icon", 0, "icon.svg", "icon8", ""), ("Pointers", 0, "pointer.svg", "pointer8", "")]
    rows_fixed += [("Pointers", i, "-", "-", "") for i in range(1, 10)]
    rows_fixed += [("Pointers", 10, "pointer_game.svg", "pointer8", "")]

    seg_sizes = sizes(*SEG, exact=[(58, 46), (72, 57), (93, 74)])
    for k, kind in enumerate(("zero", "marked", "start", "plain")):
        add("Segments+r", k, "segment_%s.svg" % kind, segment(kind), "keyed", seg_sizes)
    for k, st in enumerate(("normal", "pressed", "focused")):
        add("InstructionButton+r", k, "instruction_%s.svg" % st, instruction(st), "keyed", sizes(*INSTR))
    for k, kind in enumerate(("normal", "empty", "highlighted")):
        add("OperationPanel+r", k, "operation_%s.svg" % kind, operation(kind), "opaque", sizes(*OPER))
    k = 0
    for which in ("ok", "ok2", "right", "left"):
        for st in ("normal", "pressed", "focused"):
            w, h = CMDB["ok" if which.startswith("ok") else which]
            add("CommandButtons+r", k, "cmd_%s_%s.svg" % (which, st), command_button(which, st), "keyed", sizes(w, h))
            k += 1
    add("CommandButtons+r", 12, "cmd_panel.svg", command_panel(True), "opaque", sizes(*CMDP))
    add("CommandButtons+r", 13, "cmd_panel_empty.svg", command_panel(False), "opaque", sizes(*CMDP))
    k = 14
    for which in ("cont", "help"):
        for st in ("normal", "pressed", "focused"):
            add("CommandButtons+r", k, "%s_%s.svg" % (which, st), wide_button(which, st), "keyed",
                sizes(*CONT, exact=[(241, 79), (302, 100), (385, 126)]))
            k += 1
    for focused, base in ((False, "Keypad+r"), (True, "KeypadFocused+r")):
        for k, label in enumerate(KEY_LABELS):
            w, h = ENTER if label == "enter" else KEY
            add(base, k, "key_%s%s.svg" % (label, "_focus" if focused else ""), key(label, focused), "keyed", sizes(w, h))
    for r, f in ((1, 1), (2, 1.25), (3, 1.6)):
        rows.append(("KeypadBackground", r - 1, "keypad.svg", "opaque",
                     "sizes=%dx%d" % (round(PAD[0] * f), round(PAD[1] * f))))
    files["keypad.svg"] = keypad_background()

    for name, content in files.items():
        with open(os.path.join(OUT, name), "w") as f:
            f.write(content)
    with open(os.path.join(OUT, "pictures.tsv"), "w") as f:
        f.write("# Functional pictures of the program (written by tools/gen_ui_art.py):\n"
                "# icon, pointers, number-line segments, instruction button, operation and\n"
                "# command panels, buttons, keypad.\n"
                "# group<TAB>index<TAB>source<TAB>mode<TAB>options\n")
        for g, i, name, mode, opts in rows_fixed + rows:
            f.write("%s\t%d\t%s\t%s\t%s\n" % (g, i, name, mode, opts))


if __name__ == "__main__":
    main()
