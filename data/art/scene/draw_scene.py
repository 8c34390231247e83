#!/usr/bin/python3
"""Draws the scenery of the game and writes its SVG sources into this folder:
the three wide landscapes behind the number line, the counter bubble, the
apple tree with its apple, fallen apples and count sign, and the two title
pictures of the project screen.

Run it after changing a drawing:  /usr/bin/python3 draw_scene.py
`--check [SHEET.png]` also renders the tree at the three resolutions and
verifies that every apple place lies on leaves (SHEET: a picture of the trees
with all 20 apples); `--verify` checks the apple places and the seamless wrap
of the landscapes without rewriting anything (needs rsvg-convert and
python3-pil).

All sizes are 640x480 design units; pictures.tsv scales them per resolution.
"""
import math, os, random, subprocess, sys, tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "tools"))
import artplaces  # noqa: E402  (the tables the program reads too)
OUTLINE = "#2b1d14"
LW = 2.5
SKY = "#b5e7f4"          # the program's sky fill: never used inside art

# palette (data/art/palette.tsv)
CREAM = "#fff8e7"
CREAM2 = "#fbe9c0"
SAND = "#f2d08a"
LWOOD = "#d9a066"
WOOD = "#b07a45"
DWOOD = "#7a4e2a"
LSKY = "#cfe9fb"
SKYBLUE = "#8ccbf2"
BLUE = "#3f8fd8"
LGRASS = "#b7e07a"
GRASS = "#6cbf45"
DGRASS = "#3d8a2e"
LEAF = "#2f6b2a"
SUN = "#ffd23f"
ORANGE = "#ff9f1c"
RED = "#e4463b"
DRED = "#a8281f"
PINK = "#f59ab8"
PURPLE = "#9b6bd3"
APPLEG = "#8fd14f"
WHITE = "#ffffff"
GREY = "#d7dbe0"


def svg(w, h, body):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<svg xmlns="http://www.w3.org/2000/svg" width="%g" height="%g" viewBox="0 0 %g %g">\n'
            '<g stroke-linejoin="round" stroke-linecap="round">\n%s\n</g>\n</svg>\n' % (w, h, w, h, body))


def write(name, text):
    with open(os.path.join(HERE, name), "w") as f:
        f.write(text)


def st(fill, lw=LW, extra=""):
    s = 'fill="%s"' % fill
    if "stroke=" in extra:
        pass
    elif lw:
        s += ' stroke="%s" stroke-width="%g"' % (OUTLINE, lw)
    else:
        s += ' stroke="none"'
    return s + extra


def f2(v):
    return ("%.2f" % v).rstrip("0").rstrip(".")


def circle(cx, cy, r, fill, lw=LW):
    return '<circle cx="%s" cy="%s" r="%s" %s/>' % (f2(cx), f2(cy), f2(r), st(fill, lw))


def ellipse(cx, cy, rx, ry, fill, lw=LW, extra=""):
    return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" %s/>' % (f2(cx), f2(cy), f2(rx), f2(ry), st(fill, lw, extra))


def rect(x, y, w, h, fill, lw=LW, rx=0):
    return '<rect x="%s" y="%s" width="%s" height="%s" rx="%s" %s/>' % (f2(x), f2(y), f2(w), f2(h), f2(rx), st(fill, lw))


def path(d, fill, lw=LW, extra=""):
    return '<path d="%s" %s/>' % (d, st(fill, lw, extra))


def line(pts, lw=LW, colour=OUTLINE):
    d = "M" + " L".join("%s %s" % (f2(x), f2(y)) for x, y in pts)
    return '<path d="%s" fill="none" stroke="%s" stroke-width="%g"/>' % (d, colour, lw)


def poly(pts, fill, lw=LW):
    d = "M" + " L".join("%s %s" % (f2(x), f2(y)) for x, y in pts) + " Z"
    return path(d, fill, lw)


def blob(circles, fill, lw=LW):
    """Union of circles with one outline: outlined circles first (double
    width), then the same circles filled again on top, so that only the
    outer half of each stroke shows."""
    out = [circle(x, y, r, fill, lw * 2) for x, y, r in circles]
    out += [circle(x, y, r, fill, 0) for x, y, r in circles]
    return "\n".join(out)


# ------------------------------------------------------------ landscapes
# Wide strips drawn for a seamless wrap: every curve is periodic in the
# width W, and every object is drawn at x and at x - W / x + W.

W, H = 1280, 150


def hills(base, waves, fill, lw=LW, step=8):
    """Closed path of a periodic ridge y = base + sum(a sin(2 pi k x / W + p))."""
    pts = []
    x = -3 * step
    while x <= W + 3 * step:
        y = base + sum(a * math.sin(2 * math.pi * k * x / W + p) for a, k, p in waves)
        pts.append((x, y))
        x += step
    d = "M%s %s " % (f2(pts[0][0]), f2(H + 10)) + " ".join("L%s %s" % (f2(x), f2(y)) for x, y in pts)
    d += " L%s %s Z" % (f2(pts[-1][0]), f2(H + 10))
    return path(d, fill, lw)


def ridge_y(base, waves, x):
    return base + sum(a * math.sin(2 * math.pi * k * x / W + p) for a, k, p in waves)


def wrapped(x, draw):
    """draw(x) at x and at its wrapped copies that reach into the strip."""
    out = [draw(x)]
    if x < 120:
        out.append(draw(x + W))
    if x > W - 120:
        out.append(draw(x - W))
    return "\n".join(out)


def cloud(x, y, s):
    c = [(x, y, 12 * s), (x + 14 * s, y - 7 * s, 14 * s), (x + 30 * s, y - 2 * s, 12 * s), (x + 16 * s, y + 4 * s, 11 * s)]
    return blob(c, CREAM, 2.0)


def flower(x, y, colour):
    pet = "\n".join(circle(x + 3.2 * math.cos(a), y + 3.2 * math.sin(a), 2.6, colour, 1.2)
                    for a in [i * 2 * math.pi / 5 - math.pi / 2 for i in range(5)])
    return line([(x, y + 3), (x, y + 11)], 1.6, DGRASS) + "\n" + pet + "\n" + circle(x, y, 2.0, SUN, 1.0)


def round_tree(x, ground, s, leaf=GRASS):
    trunk = rect(x - 3 * s, ground - 16 * s, 6 * s, 17 * s, WOOD, 2.0)
    crown = blob([(x, ground - 30 * s, 13 * s), (x - 8 * s, ground - 22 * s, 9 * s), (x + 8 * s, ground - 22 * s, 9 * s)], leaf, 2.0)
    return trunk + "\n" + crown


def pine(x, ground, s):
    trunk = rect(x - 2.5 * s, ground - 8 * s, 5 * s, 9 * s, WOOD, 2.0)
    body = poly([(x, ground - 44 * s), (x + 13 * s, ground - 8 * s), (x - 13 * s, ground - 8 * s)], DGRASS, 2.0)
    return trunk + "\n" + body


def landscape_meadow():
    random.seed(11)
    o = []
    for x, y, s in [(90, 30, 1.0), (430, 18, 0.8), (760, 34, 1.1), (1100, 22, 0.9)]:
        o.append(wrapped(x, lambda xx, y=y, s=s: cloud(xx, y, s)))
    far = [(14, 2, 0.3), (8, 5, 1.7), (4, 9, 0.4)]
    o.append(hills(82, far, LGRASS))
    for x in (200, 560, 980):
        o.append(wrapped(x, lambda xx: round_tree(xx, ridge_y(82, far, xx) + 6, 0.9)))
    near = [(10, 3, 2.1), (6, 7, 0.2), (3, 11, 1.0)]
    o.append(hills(112, near, GRASS))
    o.append(hills(136, [(3, 4, 0.5), (2, 9, 2.0)], APPLEG))
    cols = [RED, PINK, SUN, CREAM, PURPLE]
    for i in range(46):
        x = i * W / 46 + random.uniform(-8, 8)
        y = max(ridge_y(112, near, x) + 10, 0) + random.uniform(0, 10)
        if y > 128:
            continue
        o.append(wrapped(x, lambda xx, y=y, c=cols[i % 5]: flower(xx, y, c)))
    for i in range(30):
        x = i * W / 30 + random.uniform(-10, 10)
        y = 140 + random.uniform(-2, 4)
        o.append(wrapped(x, lambda xx, y=y, c=cols[(i * 3) % 5]: flower(xx, y, c)))
    return svg(W, H, "\n".join(o))


def landscape_lake():
    random.seed(12)
    o = []
    for x, y, s in [(260, 24, 0.9), (700, 30, 1.0), (1150, 20, 0.8)]:
        o.append(wrapped(x, lambda xx, y=y, s=s: cloud(xx, y, s)))
    far = [(20, 2, 1.1), (10, 5, 0.4), (5, 8, 2.5)]
    o.append(hills(70, far, "#a9c7e8"))
    mid = [(6, 3, 0.2), (4, 7, 1.9)]
    o.append(hills(96, mid, LGRASS))
    # trees on the far shore
    for i in range(20):
        x = i * W / 20 + 18 * math.sin(i * 2.3)
        g = ridge_y(96, mid, x) + 10
        if i % 3 == 0:
            o.append(wrapped(x, lambda xx, g=g: pine(xx, g, 0.9)))
        else:
            o.append(wrapped(x, lambda xx, g=g, i=i: round_tree(xx, g, 0.85, GRASS if i % 2 else DGRASS)))
    # the water and its near shore
    o.append(rect(-10, 104, W + 20, 60, SKYBLUE, 0))
    o.append(line([(-10, 104), (W + 10, 104)], LW))
    for i in range(26):
        x = i * W / 26 + 20 * math.sin(i * 1.7)
        y = 111 + (i * 7) % 17
        o.append(wrapped(x, lambda xx, y=y: line([(xx - 9, y), (xx - 3, y - 2), (xx + 3, y), (xx + 9, y - 2)], 1.6, LSKY)))
    for x in (330, 900):
        o.append(wrapped(x, lambda xx: duck(xx, 118)))
    shore = [(3, 5, 0.7), (2, 11, 1.3)]
    o.append(hills(138, shore, GRASS))
    for i in range(24):
        x = i * W / 24 + 9 * math.sin(i * 3.1)
        y = ridge_y(138, shore, x)
        o.append(wrapped(x, lambda xx, y=y: reeds(xx, y + 2)))
    return svg(W, H, "\n".join(o))


def duck(x, y):
    body = ellipse(x, y, 11, 6, CREAM, 2.0)
    head = circle(x + 9, y - 8, 5, CREAM, 2.0)
    beak = poly([(x + 13, y - 9), (x + 19, y - 7.5), (x + 13, y - 6)], ORANGE, 1.4)
    eye = circle(x + 10, y - 9, 1.0, OUTLINE, 0)
    return body + "\n" + head + "\n" + beak + "\n" + eye


def reeds(x, y):
    o = [line([(x - 4, y), (x - 6, y - 14)], 1.8, DGRASS), line([(x, y), (x, y - 18)], 1.8, DGRASS),
         line([(x + 4, y), (x + 7, y - 13)], 1.8, DGRASS)]
    o.append(rect(x - 2, y - 24, 4, 9, DWOOD, 1.2, 2))
    return "\n".join(o)


def barn(x, g):
    o = [rect(x, g - 44, 60, 44, RED),
         poly([(x - 4, g - 42), (x + 30, g - 66), (x + 64, g - 42)], DRED),
         rect(x + 20, g - 28, 20, 28, CREAM, 2.0),
         line([(x + 20, g - 28), (x + 40, g)], 2.0), line([(x + 40, g - 28), (x + 20, g)], 2.0),
         rect(x + 24, g - 54, 12, 9, SUN, 2.0)]
    return "\n".join(o)


def silo(x, g):
    return "\n".join([rect(x, g - 56, 20, 56, GREY), path("M%s %s A10 10 0 0 1 %s %s Z" % (f2(x), f2(g - 56), f2(x + 20), f2(g - 56)), BLUE),
                      line([(x, g - 38), (x + 20, g - 38)], 1.6), line([(x, g - 20), (x + 20, g - 20)], 1.6)])


def haystack(x, g):
    return path("M%s %s Q%s %s %s %s Z" % (f2(x - 14), f2(g), f2(x), f2(g - 34), f2(x + 14), f2(g)), SAND, 2.0) + "\n" + \
        line([(x - 6, g - 10), (x + 2, g - 14)], 1.4, WOOD) + "\n" + line([(x - 2, g - 4), (x + 7, g - 8)], 1.4, WOOD)


def landscape_farm():
    random.seed(13)
    o = []
    # a sun low over the fields, drawn once (it scrolls with the landscape)
    for x, y, s in [(180, 26, 1.0), (620, 20, 0.8), (1040, 30, 1.0)]:
        o.append(wrapped(x, lambda xx, y=y, s=s: cloud(xx, y, s)))
    far = [(10, 2, 0.6), (6, 5, 2.0)]
    o.append(hills(80, far, LGRASS))
    # bushes dotted over the far fields
    for i in range(9):
        x = i * W / 9 + 60
        y = ridge_y(80, far, x) + 14
        o.append(wrapped(x, lambda xx, y=y: blob([(xx - 6, y, 6), (xx + 4, y - 2, 7)], DGRASS, 1.6)))
    mid = [(4, 3, 1.2), (3, 6, 0.1)]
    o.append(hills(118, mid, GRASS))
    for x in (240, 860):
        g = ridge_y(118, mid, x + 30) + 4
        o.append(wrapped(x, lambda xx, g=g: barn(xx, g)))
        o.append(wrapped(x + 74, lambda xx, g=g: silo(xx, g)))
    for x in (120, 470, 560, 1140):
        g = ridge_y(118, mid, x) + 6
        o.append(wrapped(x, lambda xx, g=g: haystack(xx, g)))
    for x in (400, 1010):
        o.append(wrapped(x, lambda xx: round_tree(xx, ridge_y(118, mid, xx) + 4, 1.1)))
    o.append(rect(-10, 136, W + 20, 20, APPLEG, 0))
    o.append(line([(-10, 136), (W + 10, 136)], 2.0))
    # fence along the front: posts every 32 units (40 posts: wraps exactly)
    o.append(rect(-10, 124, W + 20, 5, LWOOD, 2.0))
    o.append(rect(-10, 134, W + 20, 5, LWOOD, 2.0))
    for i in range(41):
        x = i * 32
        o.append(path("M%s 150 L%s 122 L%s 118 L%s 122 L%s 150" % (f2(x - 4), f2(x - 4), f2(x), f2(x + 4), f2(x + 4)), LWOOD, 2.0))
    return svg(W, H, "\n".join(o))


# ------------------------------------------------------------ counter bubble

def bubble_shape(cx, cy, rx, ry, lw):
    """A cloud-like thought bubble: a ring of bumps around a white oval."""
    n = 11
    c = []
    for i in range(n):
        a = 2 * math.pi * i / n + 0.2
        br = min(rx, ry) * 0.42
        c.append((cx + (rx - br * 0.9) * math.cos(a), cy + (ry - br * 0.9) * math.sin(a), br))
    c.append((cx, cy, 0))
    body = [ellipse(cx, cy, rx * 0.86, ry * 0.8, WHITE, lw * 2)]
    body += [circle(x, y, r, WHITE, lw * 2) for x, y, r in c if r]
    body += [circle(x, y, r, WHITE, 0) for x, y, r in c if r]
    body.append(ellipse(cx, cy, rx * 0.86, ry * 0.8, WHITE, 0))
    return "\n".join(body)


def bubbles():
    # full bubble 118 x 68 at most (it hangs from the top of the screen and
    # must fit in the saved 120 x 80 around its centre); the stages grow
    # towards it
    for k, (w, h) in enumerate([(116, 66), (88, 50), (60, 34)]):
        pic = 4 - k
        write("bubble_%d.svg" % pic, svg(w + 2, h + 2, bubble_shape((w + 2) / 2, (h + 2) / 2, w / 2 - LW, h / 2 - LW, LW)))
    write("bubble_0.svg", svg(12, 12, circle(6, 6, 4.3, WHITE, 2.2)))
    write("bubble_1.svg", svg(20, 18, ellipse(10, 9, 8, 6.8, WHITE, 2.4)))


# ------------------------------------------------------------ apple tree
# The tree fills the slot between the animal's home and the command panel
# (200 x 200 design units); its canopy covers the apple places of all three
# resolutions (apple_places.tsv, measured from the picture's top-left
# corner), and the whole crown lies inside the picture.
TREE_W, TREE_H = 200, 200
SCALES = (1.0, 1.25, 1.6)
TREE_SIZES = [(200, 200), (250, 250), (319, 320)]
APPLE_SIZES = [16, 20, 26]
# apple places per resolution, (xs, ys) from the canopy origin (apple_places.tsv,
# which the program reads too)
PLACES = artplaces.read_apple_places(os.path.join(HERE, "apple_places.tsv"))
GROUND_Y = 150  # design y (tree-relative) where a falling apple lands

# The canopy and trunk below are drawn this far left and down (design units):
# the crown's outline then ends inside the picture on every side.
CROWN_SHIFT = (32, 4)
CANOPY = [(128, 84, 62), (86, 58, 32), (84, 108, 32), (168, 52, 34), (176, 100, 34), (196, 76, 26),
          (128, 30, 28), (104, 36, 24), (152, 32, 24), (108, 136, 24), (150, 136, 24), (68, 84, 22), (166, 124, 22)]


def canopy_origin(r):
    """As the program takes it: the tree picture's top-left corner."""
    return 0, 0


def tree():
    o = []
    # grass mound the tree stands on; apples land on it
    o.append(path("M-4 204 L-4 178 Q30 160 100 158 Q170 160 204 178 L204 204 Z", GRASS))
    # trunk, roots and canopy, moved left and down from where they were first
    # drawn so that the whole crown lies inside the picture
    o.append('<g transform="translate(%s %s)">' % (f2(-CROWN_SHIFT[0]), f2(CROWN_SHIFT[1])))
    # trunk and roots
    o.append(path("M114 170 Q118 152 116 124 L142 124 Q140 152 146 170 Q152 176 160 176 L100 176 Q108 176 114 170 Z", WOOD))
    o.append(line([(124, 152), (126, 168)], 1.6, DWOOD))
    o.append(line([(136, 142), (134, 162)], 1.6, DWOOD))
    # canopy
    o.append(blob(CANOPY, GRASS))
    # a few leaf-cluster strokes away from the apples
    for x, y in [(58, 100), (128, 8)]:
        o.append(path("M%s %s q6 -6 12 0" % (f2(x - 6), f2(y)), "none", 0, ' stroke="%s" stroke-width="2"' % DGRASS))
    o.append("</g>")
    # flowers in the grass
    for x, y, c in [(16, 186, RED), (40, 178, SUN), (172, 184, PINK), (190, 192, SUN), (160, 194, CREAM), (8, 196, PINK)]:
        o.append(flower(x, y, c))
    return svg(TREE_W, TREE_H, "\n".join(o))


def apple_body(cx, cy, s, squash=1.0):
    rx, ry = 6.6 * s / squash ** 0.5, 6.2 * s * squash
    o = [path("M%s %s C%s %s %s %s %s %s C%s %s %s %s %s %s Z" % (
        f2(cx), f2(cy - ry + 1.5 * s),
        f2(cx + rx * 1.1), f2(cy - ry - 1 * s), f2(cx + rx * 1.25), f2(cy + ry), f2(cx), f2(cy + ry),
        f2(cx - rx * 1.25), f2(cy + ry), f2(cx - rx * 1.1), f2(cy - ry - 1 * s), f2(cx), f2(cy - ry + 1.5 * s)), RED, 1.6 * s)]
    o.append(ellipse(cx - rx * 0.45, cy - ry * 0.25, 1.3 * s, 2.1 * s, "#ffb3a8", 0))
    o.append(line([(cx, cy - ry + 1.5 * s), (cx + 0.6 * s, cy - ry - 1.6 * s)], 1.4 * s, DWOOD))
    o.append(path("M%s %s q3.5 -3.5 6 -1 q-3 3.2 -6 1 Z" % (f2(cx + 0.8 * s), f2(cy - ry - 0.8 * s)), APPLEG, 1.0 * s))
    return "\n".join(o)


def apples():
    write("apple.svg", svg(16, 16, apple_body(8, 8.8, 1.0)))
    # settling: squashed on landing, then resting in the grass
    tufts = lambda: "\n".join(path("M%s 20 l2 -6 l2 6 Z" % f2(x), DGRASS, 0) for x in (3, 9, 24, 27))
    write("fallen_1.svg", svg(30, 20, "\n".join([
        line([(4, 9), (1, 7)], 1.4), line([(26, 9), (29, 7)], 1.4), line([(6, 4), (4, 1)], 1.4), line([(24, 4), (26, 1)], 1.4),
        apple_body(15, 12, 1.0, 0.8), tufts()])))
    write("fallen_2.svg", svg(30, 20, "\n".join([apple_body(15, 11, 1.0), tufts()])))


def sign():
    # short and wide: it sits between the tree's top and the command panel
    # (95 units apart); the count numeral is written at (15, 10), the number
    # word right-aligned, bottom-right at (-20, -18). 80 units tall, so that
    # the 60-point numeral keeps a margin of board below it as above it.
    o = [rect(1.5, 1.5, 217, 77, WOOD, LW, 8),
         rect(6.5, 5.5, 207, 72, CREAM, 2.0, 5)]
    for x, y in ((4.5, 40), (215.5, 40)):
        o.append(circle(x, y, 1.6, DWOOD, 0))
    # a small apple in the free top-right corner
    o.append(apple_body(199, 17, 0.85))
    return svg(220, 80, "\n".join(o))


# ------------------------------------------------------------ title pictures

def emblem():
    o = [circle(60, 60, 56, SUN, 3.0), circle(60, 60, 47, CREAM, 2.0)]
    # a small number line with an arc jump over it
    o.append(line([(22, 78), (98, 78)], 3.0))
    for i, x in enumerate((28, 48, 68, 88)):
        o.append(line([(x, 72), (x, 84)], 2.5))
    o.append(path("M28 70 Q38 42 48 70", "none", 0, ' stroke="%s" stroke-width="3" stroke-dasharray="4 4"' % RED))
    o.append(path("M48 70 Q58 42 68 70", "none", 0, ' stroke="%s" stroke-width="3" stroke-dasharray="4 4"' % RED))
    o.append(poly([(62, 64), (69, 71), (71, 62)], RED, 1.5))
    o.append(text(60, 44, "+ −", 18, BLUE))
    for i, x in enumerate((28, 48, 68, 88)):
        o.append(text(x, 100, str(i), 12, OUTLINE))
    return svg(120, 120, "\n".join(o))


def text(x, y, s, size, fill, spacing=0):
    return ('<text x="%s" y="%s" font-family="DejaVu Sans" font-weight="bold" font-size="%s" text-anchor="middle" '
            'fill="%s" stroke="none" letter-spacing="%s">%s</text>' % (f2(x), f2(y), f2(size), fill, f2(spacing), s))


def frog(x, y, s):
    """A frog in mid-leap to the right: hind legs stretched back, front legs
    reaching for the landing."""
    def rot(px, py, deg, e):
        return e + ' transform="rotate(%s %s %s)"' % (f2(deg), f2(px), f2(py))
    o = [ellipse(x - 26 * s, y + 12 * s, 15 * s, 4.5 * s, APPLEG, 2.0, rot(x - 26 * s, y + 12 * s, 28, "")),
         ellipse(x - 38 * s, y + 19 * s, 7 * s, 3.5 * s, APPLEG, 2.0, rot(x - 38 * s, y + 19 * s, 10, "")),
         ellipse(x + 20 * s, y + 13 * s, 9 * s, 3.5 * s, APPLEG, 2.0, rot(x + 20 * s, y + 13 * s, 55, "")),
         ellipse(x, y, 22 * s, 14 * s, GRASS, LW, rot(x, y, -15, "")),
         ellipse(x + 3 * s, y + 5 * s, 13 * s, 6.5 * s, LGRASS, 0, rot(x + 3 * s, y + 5 * s, -15, "")),
         circle(x + 16 * s, y - 15 * s, 7 * s, GRASS, LW), circle(x + 2 * s, y - 18 * s, 7 * s, GRASS, LW),
         circle(x + 16 * s, y - 16 * s, 4.2 * s, WHITE, 1.5), circle(x + 2 * s, y - 19 * s, 4.2 * s, WHITE, 1.5),
         circle(x + 17.5 * s, y - 16 * s, 2 * s, OUTLINE, 0), circle(x + 3.5 * s, y - 19 * s, 2 * s, OUTLINE, 0),
         path("M%s %s Q%s %s %s %s" % (f2(x + 6 * s), f2(y - 7 * s), f2(x + 14 * s), f2(y - 1 * s), f2(x + 21 * s), f2(y - 9 * s)), "none", 2.0)]
    return "\n".join(o)


def title():
    w, h = 560, 230
    o = [rect(-5, -5, w + 10, h + 10, SKY, 0)]
    # sun
    for i in range(12):
        a = i * math.pi / 6
        o.append(line([(70 + 38 * math.cos(a), 52 + 38 * math.sin(a)), (70 + 50 * math.cos(a), 52 + 50 * math.sin(a))], 4.0, ORANGE))
    o.append(circle(70, 52, 28, SUN, 3.0))
    o.append(circle(61, 48, 2.6, OUTLINE, 0) + circle(79, 48, 2.6, OUTLINE, 0))
    o.append(path("M60 59 Q70 68 80 59", "none", 2.5))
    for x, y, s in ((250, 40, 1.2), (430, 62, 1.0)):
        o.append(cloud(x, y, s))
    o.append(path("M-5 150 Q80 102 190 140 Q300 176 400 128 Q480 92 565 132 L565 240 L-5 240 Z", LGRASS))
    o.append(path("M-5 176 Q120 146 270 168 Q420 188 565 160 L565 240 L-5 240 Z", GRASS))
    # the number line
    o.append(rect(20, 187, 520, 8, CREAM, LW, 3))
    for i in range(11):
        x = 30 + i * 50
        o.append(line([(x, 180), (x, 202)], 3.0))
        o.append(text(x, 220, str(i), 15, OUTLINE))
    # jump arcs: from 2 to 5 and on
    o.append(path("M130 174 Q205 64 280 174", "none", 0, ' stroke="%s" stroke-width="3.5" stroke-dasharray="7 6"' % RED))
    o.append(path("M280 174 Q318 119 336 112", "none", 0, ' stroke="%s" stroke-width="3.5" stroke-dasharray="7 6"' % RED))
    o.append(poly([(270, 160), (282, 176), (288, 157)], RED, 2.0))
    o.append(frog(362, 112, 1.25))
    for x, y, c in ((40, 168, RED), (500, 150, PINK), (470, 172, SUN), (100, 176, PURPLE)):
        o.append(flower(x, y, c))
    return svg(w, h, "\n".join(o))


# ------------------------------------------------------------ check

def render(svgfile, w, h):
    from PIL import Image
    with tempfile.TemporaryDirectory() as tmp:
        png = os.path.join(tmp, "t.png")
        subprocess.run(["rsvg-convert", "-w", str(w), "-h", str(h), "-o", png, svgfile], check=True)
        return Image.open(png).convert("RGBA").copy()


def check_tree(sheet=None):
    """Every apple place (plus the apple's size) must lie on leaves."""
    from PIL import Image
    bad = 0
    shots = []
    for r in (1, 2, 3):
        tw, th = TREE_SIZES[r - 1]
        img = render(os.path.join(HERE, "tree.svg"), tw, th)
        ox, oy = canopy_origin(r)
        a = APPLE_SIZES[r - 1]
        px = img.load()
        leaf = (0x6c, 0xbf, 0x45)
        xs, ys = PLACES[r - 1]
        for i, (x, y) in enumerate(zip(xs, ys)):
            for dx in (0, a - 1):
                for dy in (0, a - 1):
                    p = px[ox + x + dx, oy + y + dy]
                    if p[3] < 255 or abs(p[0] - leaf[0]) + abs(p[1] - leaf[1]) + abs(p[2] - leaf[2]) > 30:
                        print("res %d place %d corner (%d,%d) not on leaves: %r" % (r, i, dx, dy, p))
                        bad += 1
        if sheet:
            ap = render(os.path.join(HERE, "apple.svg"), a, a)
            full = Image.new("RGBA", img.size, (181, 231, 244, 255))
            full.alpha_composite(img)
            for x, y in zip(xs, ys):
                full.alpha_composite(ap, (ox + x, oy + y))
            shots.append(full)
    if sheet:
        wsum = sum(s.size[0] for s in shots) + 40
        out = Image.new("RGB", (wsum, max(s.size[1] for s in shots) + 20), (255, 255, 255))
        x = 10
        for s in shots:
            out.paste(s, (x, 10))
            x += s.size[0] + 10
        out.save(sheet)
    return bad


def check_wrap():
    """The landscapes wrap around: the last column must continue into the
    first one at every resolution (compared against neighbouring columns)."""
    bad = 0
    for name in ("landscape_meadow", "landscape_lake", "landscape_farm"):
        for w, h in ((1280, 150), (1600, 188), (2048, 240)):
            img = render(os.path.join(HERE, name + ".svg"), w, h)
            px = img.load()

            def diff(x1, x2):
                return sum(abs(a - b) for y in range(h) for a, b in zip(px[x1, y], px[x2, y])) / h

            seam, inner = diff(w - 1, 0), max(diff(w // 2, w // 2 + 1), diff(w // 3, w // 3 + 1), 1.0)
            if seam > 3 * inner + 20:
                print("%s at %dx%d: the wrap seam differs by %.1f per row (inside: %.1f)" % (name, w, h, seam, inner))
                bad += 1
    return bad


def main(argv):
    if "--verify" in argv:
        # checks the committed SVGs without rewriting them
        bad = check_tree() + check_wrap()
        print("problems: %d" % bad)
        return 1 if bad else 0
    write("landscape_meadow.svg", landscape_meadow())
    write("landscape_lake.svg", landscape_lake())
    write("landscape_farm.svg", landscape_farm())
    bubbles()
    write("tree.svg", tree())
    apples()
    write("sign.svg", sign())
    write("emblem.svg", emblem())
    write("title.svg", title())
    if "--check" in argv:
        sheet = argv[argv.index("--check") + 1] if len(argv) > argv.index("--check") + 1 else None
        bad = check_tree(sheet)
        print("apple places off the leaves: %d" % bad)
        return 1 if bad else 0
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
