#!/usr/bin/python3
"""Draws the three jumping animals and writes their SVG sources, pictures.tsv
and steps.tsv into this folder.

Run it after changing a pose or a placement:  /usr/bin/python3 draw_animals.py
(it needs rsvg-convert and python3-pil to measure the drawings).

Geometry. Every picture is drawn in "body" design units (640x480 scale):
x = 0 is the tick of the number the animal stands on, y = 0 the ground,
y grows downwards, the animal faces left (right-facing pictures are mirrored).
The program places a jump picture so that its hotspot offset (hotspots.tsv,
which the program is built with too) lands on one computed point; the canvas
of every jump picture is therefore cut around that point, and the canvases of the sequence pictures are cut so that the step
moves of the sequence tables keep the feet where they belong.
"""
import math, os, subprocess, sys, tempfile
from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "tools"))
import artplaces  # noqa: E402  (the tables the program reads too)
SCALES = (1.0, 1.25, 1.6)
OUTLINE = "#2b1d14"
LW = 2.5

# Hotspot offsets of the jump strips (hotspots.tsv, which the program reads
# too): per character and direction the x offsets per resolution, per
# character the y offsets per resolution.
XOFF, YOFF = artplaces.read_hotspots(os.path.join(HERE, "hotspots.tsv"))


def best_design(values):
    """Design position whose scalings come closest to the three per-resolution
    pixel values (the tables differ from exact scaling by a pixel or two)."""
    lo, hi = min(values) - 3.0, max(values) + 3.0
    best, err = None, None
    n = int((hi - lo) * 100)
    for i in range(n + 1):
        p = lo + i / 100.0
        e = max(abs(p * s - v) for s, v in zip(SCALES, values))
        if err is None or e < err - 1e-9:
            best, err = p, e
    return best


def hotspot(ch, d, f):
    xs, ys = XOFF[(ch, d)], YOFF[ch]
    return (best_design([xs[r][f] for r in range(3)]), best_design([ys[r][f] for r in range(3)]),
            [xs[r][f] for r in range(3)], [ys[r][f] for r in range(3)])


# ---------------------------------------------------------------- SVG parts
class Svg:
    def __init__(self):
        self.defs = []
        self.n = 0

    def uid(self, p):
        self.n += 1
        return "%s%d" % (p, self.n)


def fmt(v):
    s = "%.2f" % v
    return s.rstrip("0").rstrip(".") if "." in s else s


def ell(cx, cy, rx, ry, fill, rot=0.0, stroke=True, extra=""):
    t = ' transform="rotate(%s %s %s)"' % (fmt(rot), fmt(cx), fmt(cy)) if rot else ""
    st = ' stroke="%s" stroke-width="%s"' % (OUTLINE, LW) if stroke else ' stroke="none"'
    return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s"%s%s%s/>' % (
        fmt(cx), fmt(cy), fmt(rx), fmt(ry), fill, st, t, extra)


def path(d, fill, stroke=True, width=LW, extra=""):
    st = ' stroke="%s" stroke-width="%s"' % (OUTLINE, fmt(width)) if stroke else ' stroke="none"'
    return '<path d="%s" fill="%s"%s%s/>' % (d, fill, st, extra)


def line(d, width=LW, colour=OUTLINE):
    return '<path d="%s" fill="none" stroke="%s" stroke-width="%s"/>' % (d, colour, fmt(width))


def group(items, tf=""):
    t = ' transform="%s"' % tf if tf else ""
    return "<g%s>%s</g>" % (t, "".join(items))


def shaded(svg, shape_fill, shape_shade, shape_outline, shade):
    """A part with a flat fill, a soft shade clipped to it and its outline
    on top: the three strings are the same shape with different paints."""
    cid = svg.uid("c")
    svg.defs.append('<clipPath id="%s">%s</clipPath>' % (cid, shape_fill))
    return shape_fill + '<g clip-path="url(#%s)">%s</g>' % (cid, shade) + shape_outline


def sell(svg, cx, cy, rx, ry, fill, shade, rot=0.0, sdx=3.0, sdy=-3.0):
    """Shaded ellipse: the shade is the lower-back crescent."""
    body = ell(cx, cy, rx, ry, fill, rot, stroke=False)
    inner = ell(cx + sdx, cy + sdy, rx, ry, fill, rot, stroke=False)
    shade_g = ell(cx, cy, rx + 2, ry + 2, shade, rot, stroke=False) + inner
    out = ell(cx, cy, rx, ry, "none", rot)
    return shaded(svg, body, None, out, shade_g)


def rot(tf_deg, px, py):
    return "rotate(%s %s %s)" % (fmt(tf_deg), fmt(px), fmt(py))


def eye(x, y, r, look=-0.8, mood="open"):
    """An eye: mood open, happy (closed arc), surprised (wide), sad."""
    if mood == "happy":
        return line("M%s %s Q%s %s %s %s" % (fmt(x - r), fmt(y + r * 0.3), fmt(x), fmt(y - r * 1.1),
                                               fmt(x + r), fmt(y + r * 0.3)), 2.2)
    ry = r * (1.25 if mood == "surprised" else 1.1)
    rx = r * (1.05 if mood == "surprised" else 0.9)
    s = ell(x, y, rx, ry, "#ffffff", stroke=True, extra=' stroke-width="1.6"').replace(
        'stroke-width="%s" ' % LW, "")
    pr = r * (0.45 if mood == "surprised" else 0.6)
    s += ell(x + look * r * 0.35, y + r * 0.1, pr, pr * 1.1, OUTLINE, stroke=False)
    s += ell(x + look * r * 0.35 - pr * 0.35, y - pr * 0.45, pr * 0.35, pr * 0.35, "#ffffff", stroke=False)
    if mood == "sad":
        s += line("M%s %s L%s %s" % (fmt(x - r * 1.1), fmt(y - r * 1.5), fmt(x + r * 0.9), fmt(y - r * 1.0)), 1.8)
    return s


def question(x, y, size=1.0, colour="#e4463b"):
    """A big friendly question mark with its dot (its top-left near x, y)."""
    k = size
    d = ("M%s %s C%s %s %s %s %s %s C%s %s %s %s %s %s" % (
        fmt(x + 2 * k), fmt(y + 7 * k), fmt(x + 2 * k), fmt(y), fmt(x + 16 * k), fmt(y - 1 * k),
        fmt(x + 16 * k), fmt(y + 7 * k), fmt(x + 16 * k), fmt(y + 12 * k), fmt(x + 9 * k), fmt(y + 12 * k),
        fmt(x + 9 * k), fmt(y + 18 * k)))
    s = '<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round"/>' % (
        d, OUTLINE, fmt(7 * k + 2.5))
    s += '<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round"/>' % (d, colour, fmt(7 * k))
    s += ell(x + 9 * k, y + 25 * k, 3.6 * k, 3.6 * k, colour)
    return s


def sweat(x, y, k=1.0):
    d = "M%s %s Q%s %s %s %s A%s %s 0 1 1 %s %s Q%s %s %s %s Z" % (
        fmt(x), fmt(y), fmt(x + 1.5 * k), fmt(y + 4 * k), fmt(x + 3 * k), fmt(y + 6 * k),
        fmt(3 * k), fmt(3 * k), fmt(x - 3 * k), fmt(y + 6 * k), fmt(x - 1.5 * k), fmt(y + 4 * k), fmt(x), fmt(y))
    return path(d, "#8ccbf2", extra=' stroke-width="1.8"').replace('stroke-width="%s" ' % fmt(LW), "")


def sparkle(x, y, k=1.0, colour="#ffd23f"):
    pts = []
    for i in range(8):
        a = math.pi / 4 * i - math.pi / 2
        r = 6 * k if i % 2 == 0 else 2.3 * k
        pts.append("%s %s" % (fmt(x + r * math.cos(a)), fmt(y + r * math.sin(a))))
    return path("M" + " L".join(pts) + " Z", colour, width=1.6)


def mouth(x, y, w, mood):
    """Mouth centred at x, y (w = half width)."""
    if mood in ("smile", "happy"):
        return line("M%s %s Q%s %s %s %s" % (fmt(x - w), fmt(y - 1), fmt(x), fmt(y + w * 0.9), fmt(x + w), fmt(y - 1)), 2.0)
    if mood in ("open", "grin"):
        d = "M%s %s Q%s %s %s %s Z" % (fmt(x - w), fmt(y - 1), fmt(x), fmt(y + w * 1.5), fmt(x + w), fmt(y - 1))
        tongue = ell(x, y + w * 0.55, w * 0.45, w * 0.3, "#f59ab8", stroke=False)
        return path(d, "#a8281f", width=1.8) + tongue + line(d[:-2], 1.8)
    if mood == "surprised":
        return ell(x, y + 1, w * 0.45, w * 0.6, "#a8281f", extra=' stroke-width="1.8"').replace(
            'stroke-width="%s" ' % LW, "")
    if mood == "sad":
        return line("M%s %s Q%s %s %s %s" % (fmt(x - w), fmt(y + 2), fmt(x), fmt(y - w * 0.7), fmt(x + w), fmt(y + 2)), 2.0)
    return line("M%s %s L%s %s" % (fmt(x - w), fmt(y), fmt(x + w), fmt(y)), 2.0)


def vrot(x, y, deg):
    a = math.radians(deg)
    return x * math.cos(a) - y * math.sin(a), x * math.sin(a) + y * math.cos(a)


def arm(svg, sx, sy, deg, length, fill, shade, paw=None):
    """A short limb hanging from (sx, sy) at angle deg (0 = straight down)."""
    dx, dy = vrot(0, length / 2.0, deg)
    s = sell(svg, sx + dx, sy + dy, 3.1, length / 2.0 + 1.0, fill, shade, rot=deg, sdx=1.2, sdy=0)
    px, py = vrot(0, length, deg)
    s += ell(sx + px, sy + py, 3.0, 2.6, paw or fill, rot=deg, extra="")
    return s


# ---------------------------------------------------------------- kangaroo
K_FUR, K_SHADE, K_BELLY, K_EAR = "#e0904a", "#b96d30", "#fbe3b9", "#f4a7a0"


def kangaroo(svg, p):
    """Facing left; p = pose."""
    hip = (8.0, -20.0)
    ax, ay = p.get("ankle", (13.0, -4.65))
    fdeg = p.get("foot", 0.0)
    up = p.get("up", (0.0, 0.0))
    lean = p.get("lean", 0.0)
    mood = p.get("face", "smile")
    items = []
    # tail
    tr = (13.0, -21.0)
    tail_d = "M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (
        fmt(tr[0] - 1), fmt(tr[1] - 5.5), fmt(tr[0] + 13), fmt(tr[1] + 3), fmt(tr[0] + 19.5), fmt(tr[1] + 16.5),
        fmt(tr[0] + 8), fmt(tr[1] + 11), fmt(tr[0] - 2), fmt(tr[1] + 6))
    tail = shaded(svg, path(tail_d, K_FUR, stroke=False),
                  None, path(tail_d, "none"),
                  path(tail_d, K_SHADE, stroke=False, extra=' transform="translate(0 4)"') +
                  path(tail_d, K_FUR, stroke=False, extra=' transform="translate(-2 -2)"'))
    items.append(group([tail], rot(p.get("tail", 0.0), tr[0], tr[1])))
    # far foot and leg (behind)
    def foot(ox, fill):
        cx, cy = vrot(-13.0, 0.0, fdeg)
        return ell(ax + ox + cx, ay + cy, 14.0, 3.4, fill, rot=fdeg) + ell(ax + ox + cx * 1.85, ay + cy * 1.85, 2.4, 2.6, fill, rot=fdeg)
    items.append(foot(-3.5, K_SHADE))
    # near thigh and foot
    tx, ty = hip[0] * 0.7 + ax * 0.3, hip[1] * 0.7 + ay * 0.3
    tdeg = math.degrees(math.atan2(ay - hip[1], ax - hip[0])) - 90.0
    items.append(foot(0.0, K_FUR))
    # upper body (body, belly, arms, head) leans about the hip
    ub = []
    ub.append(sell(svg, 1.0, -31.0, 13.0, 17.5, K_FUR, K_SHADE, rot=-14, sdx=-3, sdy=-2))
    ub.append(ell(-4.5, -29.0, 7.2, 12.5, K_BELLY, rot=-14, stroke=False))
    ub.append(line("M-9.5 -24 Q-4 -20 0.5 -24.5", 1.6))
    arms = p.get("arms", "front")
    # head
    hd = []
    far_ear = ell(2.0, -57.4, 3.4, 6.2, K_SHADE, rot=34 + p.get("ears", 0))
    near_ear = (ell(-2.0, -58.4, 3.7, 6.3, K_FUR, rot=16 + p.get("ears", 0)) +
                ell(-2.0, -57.9, 1.7, 3.9, K_EAR, rot=16 + p.get("ears", 0), stroke=False))
    hd.append(far_ear)
    hd.append(sell(svg, -9.0, -50.5, 10.5, 9.0, K_FUR, K_SHADE, sdx=-2.5, sdy=-2.5))
    hd.append(sell(svg, -18.0, -47.0, 8.0, 5.6, K_FUR, K_SHADE, rot=-8, sdx=-1, sdy=-2))
    hd.append(ell(-17.5, -45.5, 5.5, 3.2, K_BELLY, rot=-8, stroke=False))
    hd.append(group([near_ear], rot(0, 0, 0)))
    hd.append(ell(-25.0, -49.3, 2.7, 2.1, OUTLINE, stroke=False))
    hd.append(eye(-11.5, -53.0, 3.3, p.get("look", -0.8), {"smile": "open", "open": "open", "grin": "happy",
                                                           "happy": "happy"}.get(mood, mood)))
    hd.append(ell(-6.0, -46.5, 2.8, 1.8, "#f4968a", stroke=False))
    hd.append(mouth(-19.5, -44.3, 3.2, mood))
    head = group(hd, rot(p.get("head", 0.0), -6.0, -43.0))
    if arms == "up":
        a_far = arm(svg, -3.0, -40.0, 150, 13, K_SHADE, K_SHADE)
        a_near = arm(svg, -8.0, -38.5, 200, 13, K_FUR, K_SHADE)
        ub = [a_far] + ub + [head, a_near]
    elif arms == "out":
        a_far = arm(svg, -4.0, -39.0, 95, 11, K_SHADE, K_SHADE)
        a_near = arm(svg, -8.0, -38.5, 60, 11, K_FUR, K_SHADE)
        ub = [a_far] + ub + [head, a_near]
    elif arms == "cheek":
        a_near = arm(svg, -7.0, -38.5, 150, 10, K_FUR, K_SHADE)
        ub = ub + [head, a_near]
    else:
        deg = {"front": 40, "down": 10}.get(arms, 40)
        a_far = arm(svg, -5.0, -39.5, deg + 8, 10, K_SHADE, K_SHADE)
        a_near = arm(svg, -8.5, -38.5, deg, 10, K_FUR, K_SHADE)
        ub = [a_far] + ub + [head, a_near]
    items.append(sell(svg, tx, ty, 10.5, 12.5, K_FUR, K_SHADE, rot=tdeg, sdx=2.5, sdy=-1))
    items.append(group(ub, "translate(%s %s) %s" % (fmt(up[0]), fmt(up[1]), rot(lean, hip[0], hip[1]))))
    g = group(items, rot(p.get("whole", 0.0), 4.0, -26.0))
    mv = p.get("move", (0.0, 0.0))
    return group([group([g], "translate(%s %s)" % (fmt(mv[0]), fmt(mv[1])))] + p.get("extra", []))


def svg_doc(svg, body, x0, y0, w, h, mirror=False):
    """One picture: the canvas (x0, y0, w, h) in body units of the final
    (possibly mirrored) drawing."""
    art = group([body], "scale(-1 1)") if mirror else body
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" viewBox="%s %s %s %s">\n'
            '<defs>%s</defs>\n<g stroke-linejoin="round" stroke-linecap="round">%s</g>\n</svg>\n' % (
                fmt(w), fmt(h), fmt(x0), fmt(y0), fmt(w), fmt(h), "".join(svg.defs), art))


def render(doc, zoom):
    with tempfile.TemporaryDirectory() as td:
        src, png = os.path.join(td, "a.svg"), os.path.join(td, "a.png")
        with open(src, "w") as f:
            f.write(doc)
        subprocess.run(["rsvg-convert", "-f", "png", "-z", str(zoom), "-o", png, src], check=True)
        return Image.open(png).convert("RGBA")


def measure(draw, pose, mirror):
    """Bounding box (body units) of the pixels a keyed picture keeps."""
    svg = Svg()
    body = draw(svg, pose)
    X0, Y0, W, H, Z = -260.0, -300.0, 520.0, 360.0, 4.0
    img = render(svg_doc(svg, body, X0, Y0, W, H, mirror), Z)
    a = img.getchannel("A").point(lambda v: 255 if v >= 128 else 0)
    bb = a.getbbox()
    return (X0 + bb[0] / Z, Y0 + bb[1] / Z, X0 + bb[2] / Z, Y0 + bb[3] / Z), svg, body



def tube(pts, w, fill):
    """A rounded limb along the points: the outline, then the fill."""
    d = "M" + " L".join("%s %s" % (fmt(x), fmt(y)) for x, y in pts)
    return ('<path d="%s" fill="none" stroke="%s" stroke-width="%s"/>' % (d, OUTLINE, fmt(w + LW)) +
            '<path d="%s" fill="none" stroke="%s" stroke-width="%s"/>' % (d, fill, fmt(w)))


def webfoot(x, y, deg, fill, k=1.0):
    """Three round toes fanned out at (x, y), pointing along deg (0 = left)."""
    s = ""
    for a in (-28, 0, 28):
        dx, dy = vrot(-6.5 * k, 0, deg + a)
        s += tube([(x, y), (x + dx, y + dy)], 3.2 * k, fill)
        s += ell(x + dx, y + dy, 2.3 * k, 2.3 * k, fill, extra=' stroke-width="1.6"').replace('stroke-width="%s" ' % LW, "")
    return s


def leg_chain(origin, angles, lengths):
    pts = [origin]
    x, y = origin
    for a, l in zip(angles, lengths):
        dx, dy = vrot(-l, 0, a)
        x, y = x + dx, y + dy
        pts.append((x, y))
    return pts


# ---------------------------------------------------------------- frog
F_SKIN, F_SHADE, F_BELLY, F_SPOT = "#72c94d", "#3d8a2e", "#eaf5a6", "#4fa23a"
FROG_HIND = {
    # ("bulge", thigh centre, rx, ry, rot) or None, then the leg's points from
    # the hip to the toes and the toes' direction (0 left, 180 right)
    "sit": ((13.0, -13.0, 11.0, 8.5, -25), [(19.0, -3.2), (-3.0, -3.2)], 0),
    "crouch": ((13.0, -10.0, 11.5, 8.0, -15), [(19.0, -3.2), (-4.0, -3.2)], 0),
    "land": ((12.0, -12.0, 11.0, 8.5, -20), [(21.0, -3.2), (-1.0, -3.2)], 0),
    "tuck": ((13.0, -12.0, 11.0, 8.5, -25), [(16.0, -4.0), (27.0, 1.0)], 200),
    "extend": (None, [(13.0, -14.0), (27.0, -9.0), (37.0, -16.0), (47.0, -13.0)], 170),
    "half": (None, [(13.0, -14.0), (22.0, -4.0), (31.0, -10.0), (39.0, -6.0)], 160),
}
FROG_FRONT = {"down": ([(-10.0, -18.0), (-11.0, -9.0), (-13.0, -3.5)], 0),
              "forward": ([(-10.0, -18.0), (-21.0, -15.0), (-30.0, -13.0)], 10),
              "reach": ([(-10.0, -18.0), (-17.0, -9.0), (-21.0, -1.0)], -30),
              "up": ([(-12.0, -18.0), (-27.0, -23.0), (-33.0, -33.0)], 60),
              "back": ([(-8.0, -18.0), (-2.0, -9.0), (2.0, -3.5)], 180)}


def frog(svg, p):
    hip = (13.0, -14.0)
    up = p.get("up", (0.0, 0.0))
    mood = p.get("face", "smile")
    items = []
    bulge, pts, toe = FROG_HIND[p.get("hind", "sit")]

    def hind_leg(ox, fill, near):
        q = [(x + ox, y) for x, y in pts]
        out = ""
        if bulge is None:
            out += tube(q[1:3], 6.0, fill) + tube(q[2:4], 4.5, fill) + webfoot(q[3][0], q[3][1], toe, fill)
            out += tube(q[0:2], 10.0, fill)
        else:
            out += tube(q, 5.0, fill) + webfoot(q[-1][0], q[-1][1], toe, fill)
            if near:
                out += sell(svg, bulge[0] + ox, bulge[1], bulge[2], bulge[3], fill, F_SHADE, rot=bulge[4], sdx=2, sdy=-2)
        return out
    items.append(hind_leg(-5, F_SHADE, False))
    fpts, ftoe = FROG_FRONT[p.get("front", "down")]
    if p.get("front", "down") == "down":
        # hands stay on the ground when the body sinks or leans
        fpts = fpts[:-1] + [(fpts[-1][0], fpts[-1][1] - up[1] - 0.45 * abs(p.get("lean", 0.0)))]

    def front_leg(ox, fill):
        q = [(x + ox, y) for x, y in fpts]
        return tube(q, 4.6, fill) + webfoot(q[-1][0], q[-1][1], ftoe, fill, 0.8)
    ub = []
    ub.append(front_leg(5.0, F_SHADE))
    ub.append(sell(svg, 3.0, -19.0, 21.0, 14.5, F_SKIN, F_SHADE, rot=-14, sdx=-2, sdy=-3))
    for x, y, r in ((8, -28, 3.2), (15, -22, 2.5), (3, -31, 2.0), (18, -29, 1.8)):
        ub.append(ell(x, y, r, r, F_SPOT, stroke=False))
    ub.append(ell(-9.5, -15.5, 10.0, 7.5, F_BELLY, rot=-14, stroke=False))
    # head
    hd = []
    hd.append(sell(svg, -2.0, -39.0, 6.8, 6.8, F_SKIN, F_SHADE, sdx=-1, sdy=-1))
    hd.append(sell(svg, -13.0, -29.5, 15.0, 10.5, F_SKIN, F_SHADE, rot=-6, sdx=-2, sdy=-2))
    hd.append(ell(-16.0, -25.0, 9.5, 4.2, F_BELLY, rot=-6, stroke=False))
    hd.append(ell(-2.0, -39.0, 6.8, 6.8, "none"))
    hd.append(ell(-14.0, -40.0, 7.6, 7.6, F_SKIN))
    em = {"smile": "open", "open": "open", "grin": "happy", "happy": "happy"}.get(mood, mood)
    hd.append(eye(-14.0, -40.5, 5.0, p.get("look", -0.8), em))
    hd.append(eye(-2.0, -39.5, 4.4, p.get("look", -0.8), em))
    hd.append(ell(-22.0, -30.5, 2.0, 1.5, F_SHADE, stroke=False) + ell(-26.5, -31.0, 0.9, 0.9, OUTLINE, stroke=False))
    hd.append(ell(-8.0, -27.5, 3.0, 1.9, "#f4968a", stroke=False))
    if mood in ("smile", "happy"):
        hd.append(line("M-26.5 -27.5 Q-19 -21.5 -10.5 -25.5", 2.0))
    else:
        hd.append(mouth(-19.0, -26.0, 4.2, mood))
    head = group(hd, rot(p.get("head", 0.0), -6.0, -22.0))
    ub.append(head)
    ub.append(front_leg(0.0, F_SKIN))
    items.append(group(ub, "translate(%s %s) %s" % (fmt(up[0]), fmt(up[1]), rot(p.get("lean", 0.0), hip[0], hip[1]))))
    items.append(hind_leg(0, F_SKIN, True))
    g = group(items, rot(p.get("whole", 0.0), 2.0, -20.0))
    mv = p.get("move", (0.0, 0.0))
    # drawn at 1.2 of the sketch size, the toes' lowest pixels on the ground
    return group([group([g], "translate(%s %s) scale(1.2)" % (fmt(mv[0] + 2.0), fmt(mv[1] - 3.3)))] +
                 p.get("extra", []))


# ---------------------------------------------------------------- rabbit
R_FUR, R_SHADE, R_BELLY, R_EAR = "#cbc3ea", "#978cc8", "#fbfaff", "#f59ab8"
RABBIT_HIND = {
    # haunch (centre, rx, ry, rot), then the foot: heel, toe
    "sit": ((12.0, -13.0, 12.0, 10.5, -20), (16.0, -3.6), (-6.0, -3.6)),
    "crouch": ((12.0, -11.0, 12.5, 9.5, -10), (16.0, -3.6), (-7.0, -3.6)),
    "push": ((13.0, -13.0, 11.0, 10.0, -40), (22.0, -2.0), (34.0, 6.0)),
    "extend": ((14.0, -14.0, 11.0, 9.5, -60), (26.0, -8.0), (40.0, -6.0)),
    "tuck": ((12.0, -13.0, 12.0, 10.0, -20), (15.0, -5.0), (-4.0, -7.0)),
    "reach": ((11.0, -13.0, 11.5, 10.0, -10), (10.0, -3.0), (-10.0, -1.0)),
    "land": ((12.0, -12.0, 12.5, 9.5, -10), (17.0, -3.6), (-5.0, -3.6)),
}
RABBIT_FRONT = {"down": [(-10.0, -24.0), (-12.0, -13.0), (-13.0, -4.0)],
                "chest": [(-10.0, -26.0), (-15.0, -20.0), (-16.0, -15.0)],
                "forward": [(-10.0, -24.0), (-20.0, -20.0), (-28.0, -19.0)],
                "reach": [(-10.0, -24.0), (-16.0, -14.0), (-19.0, -4.0)],
                "up": [(-9.0, -26.0), (-24.0, -27.0), (-31.0, -36.0)]}


def rabbit(svg, p):
    up = p.get("up", (0.0, 0.0))
    mood = p.get("face", "smile")
    items = []
    haunch, heel, toe = RABBIT_HIND[p.get("hind", "sit")]
    fpts = RABBIT_FRONT[p.get("front", "down")]
    if p.get("front", "down") == "down":
        fpts = fpts[:-1] + [(fpts[-1][0], fpts[-1][1] - up[1] - 0.5 * abs(p.get("lean", 0.0)))]

    def foot(ox, fill):
        return (tube([(heel[0] + ox, heel[1]), (toe[0] + ox, toe[1])], 6.4, fill) +
                ell(toe[0] + ox, toe[1], 3.6, 3.3, fill, extra=' stroke-width="1.6"').replace('stroke-width="%s" ' % LW, ""))

    def front(ox, fill):
        q = [(x + ox, y) for x, y in fpts]
        return tube(q, 5.0, fill) + ell(q[-1][0], q[-1][1], 3.2, 2.8, fill, extra=' stroke-width="1.6"').replace(
            'stroke-width="%s" ' % LW, "")
    items.append(foot(-4.5, R_SHADE))
    items.append(ell(25.0, -19.0, 6.0, 6.0, R_BELLY))   # tail
    ub = []
    ub.append(front(5.0, R_SHADE))
    ub.append(sell(svg, 5.0, -22.0, 16.0, 15.0, R_FUR, R_SHADE, rot=-12, sdx=-2, sdy=-3))
    ub.append(ell(-4.5, -20.0, 8.0, 10.5, R_BELLY, rot=-12, stroke=False))
    ea = p.get("ears", 0.0)
    hd = []
    hd.append(ell(-1.5, -59.0, 4.6, 12.0, R_SHADE, rot=24 + ea))
    hd.append(ell(-7.5, -60.0, 4.8, 12.5, R_FUR, rot=10 + ea) + ell(-7.5, -59.5, 2.3, 8.8, R_EAR, rot=10 + ea, stroke=False))
    hd.append(sell(svg, -11.0, -39.0, 12.5, 11.0, R_FUR, R_SHADE, sdx=-2, sdy=-2))
    hd.append(ell(-19.0, -34.5, 6.5, 4.6, R_BELLY, stroke=False))
    hd.append(ell(-24.0, -38.0, 2.2, 1.8, R_EAR, extra=' stroke-width="1.4"').replace('stroke-width="%s" ' % LW, ""))
    em = {"smile": "open", "open": "open", "grin": "happy", "happy": "happy"}.get(mood, mood)
    hd.append(eye(-14.5, -42.5, 3.6, p.get("look", -0.8), em))
    hd.append(ell(-7.0, -34.5, 2.8, 1.8, "#f4968a", stroke=False))
    hd.append(line("M-27 -36 L-33 -37.5 M-27 -34.5 L-33 -33", 1.2))
    if mood in ("smile", "happy"):
        hd.append(line("M-24 -34.5 Q-22.5 -31.5 -20.5 -33.5 Q-18.5 -31.5 -17 -34", 1.8))
    else:
        hd.append(mouth(-20.5, -32.0, 3.2, mood))
    ub.append(group(hd, rot(p.get("head", 0.0), -6.0, -30.0)))
    ub.append(front(0.0, R_FUR))
    items.append(sell(svg, haunch[0], haunch[1], haunch[2], haunch[3], R_FUR, R_SHADE, rot=haunch[4], sdx=2, sdy=-2))
    items.append(group(ub, "translate(%s %s) %s" % (fmt(up[0]), fmt(up[1]), rot(p.get("lean", 0.0), 10.0, -16.0))))
    items.append(foot(0.0, R_FUR))
    g = group(items, rot(p.get("whole", 0.0), 4.0, -22.0))
    mv = p.get("move", (0.0, 0.0))
    return group([group([g], "translate(%s %s)" % (fmt(mv[0]), fmt(mv[1] - 1.0)))] + p.get("extra", []))

# ---------------------------------------------------------------- layout
class Pic:
    def __init__(self, index, pose, mirror, kind, frame=None):
        self.index, self.pose, self.mirror, self.kind, self.frame = index, pose, mirror, kind, frame
        self.tl = None      # canvas top-left, body units
        self.br = None      # canvas bottom-right
        self.bb = None      # art bounding box
        self.minbr = None   # the canvas must reach at least here (hotspot inside)


def floor1(v):
    return math.floor(v) - 1.0


def ceil1(v):
    return math.ceil(v) + 1.0


def build_character(ch):
    c = CHARS[ch]
    n = c["nper"]
    pics = {}
    for d in (0, 1):
        for f, pose in enumerate(c["jump"]):
            pose = dict(pose, **c.get("jump_r" if d else "jump_l", {}).get(f, {}))
            pics[d * n + f] = Pic(d * n + f, pose, d == 1, "jump", f)
        for i, (kl, kr, pose) in enumerate(c["seq"]):
            pose = dict(pose, **c.get("seq_r", {}).get(i, {})) if d else pose
            k = kr if d else kl
            pics[k] = Pic(k, pose, d == 1, "seq")
    for p in pics.values():
        p.bb, p.svg, p.body = measure(c["draw"], p.pose, p.mirror)
    H0 = c["H0"]
    problems = []
    for d in (0, 1):
        std = pics[d * n]
        p0, q0, _, _ = hotspot(ch, d, 0)
        for f in range(n):
            pic = pics[d * n + f]
            pf, qf, _, _ = hotspot(ch, d, f)
            if ch == 1:
                jx = -34.0 + p0
            elif f in (1, 2):
                jx = None
            else:
                jx = -34.0 + c.get("drift", {}).get(d, {}).get(f, 0.0)
            jy = -H0 + q0
            if f == 0:
                pic.tl = (-34.0, -float(H0))
                pic.minbr = (-34.0 + pf + 0.5, 0.0)
            elif jx is not None:
                pic.tl = (jx - pf, jy - qf)
                pic.minbr = (jx + 0.5, jy + 0.5)
            else:
                pic.tl = None
        # crouch pictures (characters 2, 3) are placed by the crouch table
        seqpos = c["place"](d)
        for k, pos in seqpos.items():
            pic = pics[k]
            pos = pos or (None, None)
            if pos[0] == "crouch2":
                pos = (-hotspot(ch, d, 2)[0], pos[1])
            pic.tl = (floor1(pic.bb[0]) if pos[0] is None else std.tl[0] + pos[0],
                      floor1(pic.bb[1]) if pos[1] is None else std.tl[1] + pos[1])
            hx = pics[k].frame
            if hx is not None and pic.minbr is None:
                pf, qf, _, _ = hotspot(ch, d, hx)
                pic.minbr = (pic.tl[0] + pf + 0.5, pic.tl[1] + qf + 0.5)
        for k in c["tie"](d):
            # pictures that must share one canvas corner (a loop returns there)
            a, b = pics[k[0]], pics[k[1]]
            t = (min(a.tl[0], b.tl[0]), min(a.tl[1], b.tl[1]))
            a.tl = b.tl = t
    for pic in pics.values():
        bx0, by0, bx1, by1 = pic.bb
        if pic.tl is None:
            problems.append("picture %d has no placement" % pic.index)
            continue
        if bx0 < pic.tl[0] - 0.01 or by0 < pic.tl[1] - 0.01:
            problems.append("picture %d: art %s sticks out of the canvas corner %s" % (
                pic.index, (bx0, by0), pic.tl))
        br = [ceil1(bx1), ceil1(by1)]
        if pic.minbr:
            br = [max(br[0], math.ceil(pic.minbr[0])), max(br[1], math.ceil(pic.minbr[1]))]
        if pic.kind == "jump" and pic.frame == 0:
            br[1] = 0.0
            if abs(by1) > 0.3:
                problems.append("standing picture %d: feet at %.2f, not on the ground" % (pic.index, by1))
        pic.br = tuple(br)
    return pics, problems


# ---------------------------------------------------------------- characters
def q_mark(x, y, k=1.0):
    return question(x, y, k)


K_JUMP = [
    {},
    {"whole": -28, "ankle": (17.0, 0.0), "foot": -95, "tail": -8, "face": "open", "arms": "down", "move": (-3, 5)},
    {"whole": -42, "ankle": (18.0, -2.0), "foot": -75, "tail": -22, "face": "open", "arms": "out", "move": (0, 2)},
    {"whole": -8, "ankle": (5.0, -9.0), "foot": 14, "tail": -12, "face": "grin", "arms": "front", "move": (2, -1)},
    {"whole": 10, "ankle": (0.0, -5.0), "foot": 22, "tail": 6, "face": "open", "arms": "out", "move": (-1, 3.5)},
    {"up": (0, 4), "lean": -12, "face": "smile", "arms": "down", "tail": 4, "move": (-1, 0)},
]
K_SEQ = [
    # 12, 13: mistake, first part
    {"face": "surprised", "ears": -10, "arms": "out", "head": 6,
     "extra": [question(-18, -121, 1.55)]},
    {"face": "sad", "ears": 28, "arms": "down", "look": 0.4,
     "extra": [question(-13, -104, 1.25)]},
    # 14, 15, 16: mistake, second part (shaking the head)
    {"face": "sad", "ears": 28, "arms": "down", "head": 0,
     "extra": [question(-13, -108, 1.25)]},
    {"face": "sad", "ears": 34, "arms": "down", "head": -10, "look": -1,
     "extra": [question(-22, -103, 1.2), sweat(-32, -62)]},
    {"face": "sad", "ears": 22, "arms": "down", "head": 10, "look": 1,
     "extra": [question(-7, -103, 1.2), sweat(14, -58)]},
    # 17, 18, 19: success leap (crouch, stretch, high in the air)
    {"up": (1, 6), "lean": -10, "face": "grin", "arms": "down", "move": (0, 0)},
    {"ankle": (15.0, -3.0), "foot": -32, "face": "open", "arms": "up", "move": (-6, -14), "whole": -6},
    {"ankle": (5.0, -9.0), "foot": 14, "face": "grin", "arms": "up", "move": (-68, -110), "whole": 4,
     "extra": [sparkle(-108, -150, 1.2), sparkle(-50, -176, 1.0), sparkle(-38, -140, 0.8)]},
]
K_RIGHT_SEQ_FIX = {}


def k_place(d):
    if d == 0:
        pos = {12: (3, -60), 13: (3, -43), 14: (-2, -47), 15: (-11, -41), 16: (0, -41),
               22: (-12, 5), 23: (-18, -14), 24: (-88, -123)}
        return pos
    return {k: None for k in range(17, 22)} | {k: None for k in range(25, 28)}


def k_tie(d):
    return []



F_JUMP = [
    {},
    {"hind": "crouch", "up": (0, 2)},
    {"hind": "crouch", "up": (0, 4), "lean": -8},
    {"hind": "half", "whole": 22, "front": "forward", "face": "open", "move": (0, 4)},
    {"hind": "extend", "whole": 8, "front": "forward", "face": "grin", "move": (0, 2)},
    {"hind": "half", "whole": -6, "front": "forward", "face": "grin"},
    {"hind": "tuck", "whole": -16, "front": "reach", "face": "open"},
    {"hind": "land", "up": (0, 3), "front": "reach"},
]
F_SEQ = [
    {"hind": "crouch", "up": (0, 4), "face": "grin"},
    {"hind": "half", "whole": 25, "front": "up", "face": "grin", "move": (0, -12)},
    {"hind": "extend", "whole": 55, "front": "up", "face": "grin", "move": (4, -38)},
    {"hind": "tuck", "front": "up", "face": "grin", "move": (0, -60),
     "extra": [sparkle(-34, -112, 1.0), sparkle(30, -104, 0.8)]},
    {"hind": "half", "front": "up", "face": "grin", "whole": -8, "move": (0, -64),
     "extra": [sparkle(-38, -100, 1.2), sparkle(28, -118, 1.0), sparkle(34, -86, 0.7)]},
    {"hind": "tuck", "front": "reach", "face": "open", "move": (0, -34)},
    {"hind": "land", "up": (0, 4), "front": "reach", "face": "grin"},
    {"front": "up", "face": "grin", "extra": [sparkle(-30, -70, 0.9), sparkle(26, -66, 0.9)]},
    # mistake: surprised, sad, sadder; then shaking the head
    {"face": "surprised", "front": "back", "move": (3, -2), "extra": [question(-12, -104, 1.3)]},
    {"face": "sad", "look": 0.3, "extra": [question(-12, -100, 1.2)]},
    {"face": "sad", "head": 10, "look": 0.5, "extra": [question(-12, -98, 1.15)]},
    {"face": "sad", "head": -8, "look": -1, "extra": [question(-17, -97, 1.15), sweat(-34, -60)]},
    {"face": "sad", "head": 8, "look": 1, "extra": [question(-7, -97, 1.15), sweat(20, -62)]},
]
R_JUMP = [
    {},
    {"hind": "crouch", "up": (0, 2)},
    {"hind": "crouch", "up": (0, 5), "lean": -10, "ears": 20},
    {"hind": "push", "whole": 22, "front": "forward", "face": "open", "ears": 25},
    {"hind": "extend", "whole": 10, "front": "forward", "ears": 35, "face": "grin"},
    {"hind": "extend", "whole": -4, "front": "forward", "ears": 30, "face": "grin"},
    {"hind": "reach", "whole": -14, "front": "reach", "ears": 15, "face": "open"},
    {"hind": "land", "up": (0, 3), "front": "reach", "ears": 10},
]
R_SEQ = [
    {"hind": "crouch", "up": (0, 5), "face": "grin", "ears": 15},
    {"hind": "push", "whole": 12, "front": "up", "face": "grin", "move": (0, -12), "ears": 20},
    {"hind": "extend", "whole": 40, "front": "up", "face": "grin", "move": (4, -40), "ears": 30},
    {"hind": "tuck", "front": "up", "face": "grin", "move": (0, -62), "ears": 10,
     "extra": [sparkle(-36, -124, 1.0), sparkle(30, -130, 0.8)]},
    {"hind": "reach", "front": "up", "face": "grin", "whole": -8, "move": (0, -66), "ears": -8,
     "extra": [sparkle(-40, -112, 1.2), sparkle(30, -140, 1.0), sparkle(36, -100, 0.7)]},
    {"hind": "reach", "front": "reach", "face": "open", "move": (0, -36), "ears": 25},
    {"hind": "land", "up": (0, 4), "front": "reach", "face": "grin", "ears": 15},
    {"front": "up", "face": "grin", "extra": [sparkle(-32, -82, 0.9), sparkle(30, -74, 0.9)]},
    {"face": "surprised", "front": "chest", "move": (3, -2), "ears": -6, "extra": [question(-12, -122, 1.3)]},
    {"face": "sad", "look": 0.3, "ears": 22, "front": "chest", "extra": [question(-6, -108, 1.2)]},
    {"face": "sad", "head": 10, "look": 0.5, "ears": 28, "extra": [question(-6, -110, 1.15)]},
    {"face": "sad", "head": -8, "look": -1, "ears": 26, "extra": [question(-12, -110, 1.15), sweat(-36, -50)]},
    {"face": "sad", "head": 8, "look": 1, "ears": 30, "extra": [question(0, -110, 1.15), sweat(22, -56)]},
]


def seq23_place(fixed_left):
    def place(d):
        pos = {k: None for k in range(16 + 13 * d, 29 + 13 * d)}
        if d == 0 and fixed_left:
            pos[1], pos[2] = (-1, 2), (-31, -5)
        else:
            pos[8 * d + 1] = None
            pos[8 * d + 2] = ("crouch2", None)
        return pos
    return place


def seq23_tie(d):
    b = 16 if d == 0 else 29
    return [(b + 10, b + 12)]

CHARS = {
    1: {"name": "kangaroo", "draw": kangaroo, "H0": 66, "nper": 6, "jump": K_JUMP,
        # sequence pictures in strip order: 12..16 mistakes, 22..24 success
        "seq": [(12 + i, 17 + i, K_SEQ[i]) for i in range(5)] + [(22 + i, 25 + i, K_SEQ[5 + i]) for i in range(3)],
        "place": k_place, "tie": k_tie,
        # right-facing frames: the take-off pictures sit further forward
        "jump_r": {1: {"move": (-20, 5)}, 2: {"move": (-12.5, 2)}, 3: {"move": (0.5, -1)}}},
    2: {"name": "frog", "draw": frog, "H0": 66, "nper": 8, "jump": F_JUMP,
        "seq": [(16 + i, 29 + i, F_SEQ[i]) for i in range(13)],
        "place": seq23_place(True), "tie": seq23_tie,
        # the given crouch of the left-facing frog ends 19 px short of a
        # drift-free start: the crouch leans back and the flight takes the rest
        "crouch_fixed": {0: [(-1, 2), (-31, -5)]},
        "drift": {0: {3: 10.5, 4: 6.0, 5: 3.0, 6: 1.0, 7: 0.0}},
        "jump_l": {2: {"move": (8.5, 0)}}},
    3: {"name": "rabbit", "draw": rabbit, "H0": 76, "nper": 8, "jump": R_JUMP,
        "seq": [(16 + i, 29 + i, R_SEQ[i]) for i in range(13)],
        "place": seq23_place(False), "tie": seq23_tie},
}


# ---------------------------------------------------------------- tables
GROUP_BASE = {1: "Animal1Strip", 2: "Animal2Strip", 3: "Animal3Strip"}   # data/archive_groups.tsv
SHIFT = {0: [(-5, -4), (-7, -5), (-9, -6)], 1: [(0, -4), (0, -5), (0, -6)]}   # character 1


def rnd(v):
    return int(math.floor(abs(v) + 0.5)) * (1 if v >= 0 else -1)


def sequences(ch, d):
    """Picture lists of the sequences, in the strip's numbering."""
    if ch == 1:
        m = 0 if d == 0 else 5
        s = 0 if d == 0 else 3
        std = 0 if d == 0 else 6
        return {"success": [22 + s, 23 + s, 24 + s, 23 + s, 22 + s, std, std, std, std, std],
                "mistake1": [12 + m, 13 + m], "mistake2": [15 + m, 16 + m, 14 + m]}
    b = 16 if d == 0 else 29
    std = 0 if d == 0 else 8
    return {"crouch": [std, std + 1, std + 2],
            "success": [b + i for i in range(8)] + [std],
            "mistake1": [b + 8, b + 9, b + 10], "mistake2": [b + 11, b + 12]}


def step_rows(ch, pics):
    rows = []
    for d in (0, 1):
        std = pics[0 if d == 0 else CHARS[ch]["nper"]]
        seqs = sequences(ch, d)
        for r in (1, 2, 3):
            s = SCALES[r - 1]

            def pos(k):
                if k == std.index:
                    return (0, 0)
                t = pics[k].tl
                return (rnd(s * (t[0] - std.tl[0])), rnd(s * (t[1] - std.tl[1])))
            for name, lst in seqs.items():
                p = [pos(k) for k in lst]
                if name == "crouch":
                    xo = XOFF[(ch, d)][r - 1]
                    fixed = CHARS[ch].get("crouch_fixed", {}).get(d)
                    if fixed:
                        p = [(0, 0)] + [(rnd(s * x), rnd(s * y)) for x, y in fixed]
                    else:
                        p[2] = (-xo[2], p[2][1])   # the jump starts without drift
                    start = (0, 0)
                elif name == "mistake2":
                    start = p[-1]
                    if ch == 1:
                        m1 = [pos(k) for k in seqs["mistake1"]][-1]
                        sh = SHIFT[d][r - 1]
                        p[-1] = (m1[0] + sh[0], m1[1] + sh[1])
                        start = p[-1]
                    else:
                        m1 = [pos(k) for k in seqs["mistake1"]][-1]
                        assert p[-1] == m1, (ch, d, r, p[-1], m1)
                elif name == "success":
                    start = (0, 0)
                    assert p[-1] == (0, 0)
                else:
                    start = (0, 0)
                prev = start
                for i, (k, q) in enumerate(zip(lst, p)):
                    rows.append((ch, d, r, name, i, k, q[0] - prev[0], q[1] - prev[1]))
                    prev = q
            if ch == 1:
                sh = SHIFT[d][r - 1]
                rows.append((ch, d, r, "shift", 0, -1, sh[0], sh[1]))
    return rows


def write_all(chars):
    pic_lines, step_lines = [], []
    for ch in chars:
        c = CHARS[ch]
        pics, problems = build_character(ch)
        for p in problems:
            print("character %d: %s" % (ch, p))
        if problems:
            sys.exit(1)
        for k in sorted(pics):
            p = pics[k]
            name = "%s_%02d.svg" % (c["name"], k)
            doc = svg_doc(p.svg, p.body, p.tl[0], p.tl[1], p.br[0] - p.tl[0], p.br[1] - p.tl[1], p.mirror)
            with open(os.path.join(HERE, name), "w") as f:
                f.write(doc)
            pic_lines.append("%s+r\t%d\t%s\tkeyed\t" % (GROUP_BASE[ch], k, name))
        step_lines += step_rows(ch, pics)
        # hotspot error report
        for d in (0, 1):
            for f in range(c["nper"]):
                px, py, xs, ys = hotspot(ch, d, f)
                tl = pics[d * c["nper"] + f].tl
    return pics, pic_lines, step_lines


# ---------------------------------------------------------------- homes and portraits
def badge(cx, cy, r=28.0):
    """The light round badge the program writes the jump length on; a small
    arc arrow above it says "one jump"."""
    s = ell(cx, cy + 2, r + 1, r + 1, "#000000", stroke=False, extra=' opacity="0.18"')
    s += ell(cx, cy, r, r, "#fdf6e3", extra=' stroke-width="3"').replace('stroke-width="%s" ' % LW, "")
    s += ell(cx, cy, r - 5, r - 5, "none", extra=' stroke="#f2d08a" stroke-width="2"').replace(
        ' stroke="%s" stroke-width="%s"' % (OUTLINE, LW), "")
    return s


def jump_arc(cx, cy, w=34.0):
    x0, x1 = cx - w / 2, cx + w / 2
    d = "M%s %s Q%s %s %s %s" % (fmt(x0), fmt(cy), fmt(cx), fmt(cy - w * 0.75), fmt(x1), fmt(cy))
    head = "M%s %s L%s %s L%s %s" % (fmt(x1 - 6), fmt(cy - 5), fmt(x1), fmt(cy), fmt(x1 + 1.5), fmt(cy - 7))
    return (line(d, 6.0) + line(d, 3.0, "#ff9f1c") + line(head, 6.0) + line(head, 3.0, "#ff9f1c") +
            ell(x0, cy, 2.5, 2.5, "#ff9f1c", extra=' stroke-width="1.5"').replace('stroke-width="%s" ' % LW, ""))


def frame_panel(inner):
    """A 180x200 panel with a rounded frame (it sits under the number line)."""
    return ('<rect x="0" y="0" width="180" height="200" fill="#b5e7f4"/>' + inner +
            '<rect x="1.5" y="1.5" width="177" height="197" rx="10" fill="none" stroke="%s" stroke-width="3"/>' % OUTLINE +
            '<path d="M0 0 H12 A10.5 10.5 0 0 0 1.5 11.5 V0 Z M180 0 H168 A10.5 10.5 0 0 1 178.5 11.5 V0 Z '
            'M0 200 H12 A10.5 10.5 0 0 1 1.5 188.5 V200 Z M180 200 H168 A10.5 10.5 0 0 0 178.5 188.5 V200 Z" fill="#fdf6e3"/>')


def home_kangaroo(svg):
    s = []
    s.append('<circle cx="150" cy="30" r="14" fill="#ffd23f" stroke="%s" stroke-width="2.5"/>' % OUTLINE)
    s.append(path("M0 88 Q45 62 95 80 Q140 60 180 76 V200 H0 Z", "#f2c27a"))
    s.append(path("M0 120 Q60 104 120 118 Q160 126 180 114 V200 H0 Z", "#e8a25e"))
    # a eucalyptus tree
    s.append(path("M146 100 Q150 80 147 62 L155 62 Q157 82 156 100 Z", "#b07a45"))
    s.append(ell(140, 52, 16, 11, "#8fbf6a") + ell(160, 48, 15, 12, "#7aad58") + ell(151, 38, 14, 10, "#8fbf6a"))
    # the house: wooden, with a round door and a red roof
    s.append(path("M18 58 H72 V104 H18 Z", "#d9a066"))
    s.append(line("M18 70 H72 M18 82 H72 M18 94 H72", 1.4, "#b07a45"))
    s.append(path("M18 58 H72 V104 H18 Z", "none"))
    s.append(path("M10 60 L45 30 L80 60 Z", "#e4463b"))
    s.append(path("M37 104 V88 A8 8 0 0 1 53 88 V104 Z", "#7a4e2a"))
    s.append(ell(50, 96, 1.3, 1.3, "#ffd23f", stroke=False))
    s.append(path("M22 66 H34 V78 H22 Z", "#cfe9fb"))
    s.append(line("M28 66 V78 M22 72 H34", 1.5))
    # grass tufts and pebbles
    for x, y in ((12, 150), (140, 160), (160, 186), (30, 188), (120, 130)):
        s.append(line("M%d %d l3 -9 M%d %d l0 -11 M%d %d l-3 -8" % (x, y, x + 3, y, x + 6, y), 2.0, "#6b8f2e"))
    s.append(ell(150, 140, 6, 4, "#c9b79c") + ell(20, 172, 5, 3.5, "#c9b79c"))
    s.append(jump_arc(78, 110))
    s.append(badge(78, 147))
    return frame_panel("".join(s))


def portrait(ch, svg):
    c = CHARS[ch]
    body = c["draw"](svg, c.get("portrait_pose", {"face": "grin"}))
    bb = measure(c["draw"], c.get("portrait_pose", {"face": "grin"}), True)[0]
    w, h = bb[2] - bb[0], bb[3] - bb[1]
    k = min(150.0 / w, 70.0 / h)
    cx, cy = (bb[0] + bb[2]) / 2, (bb[1] + bb[3]) / 2
    ground = ell(88, 71, 48, 5, "#6cbf45", extra=' stroke-width="2"').replace('stroke-width="%s" ' % LW, "")
    art = group([group([body], "scale(-1 1)")], "translate(%s %s) scale(%s) translate(%s %s)" % (
        fmt(88), fmt(39), fmt(k), fmt(-(-cx)), fmt(-cy)))
    return ground + art


def write_doc(name, w, h, defs, inner):
    doc = ('<?xml version="1.0" encoding="UTF-8"?>\n'
           '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
           '<defs>%s</defs>\n<g stroke-linejoin="round" stroke-linecap="round">%s</g>\n</svg>\n' % (
               w, h, w, h, "".join(defs), inner))
    with open(os.path.join(HERE, name), "w") as f:
        f.write(doc)




def home_frog(svg):
    s = []
    s.append('<circle cx="30" cy="28" r="13" fill="#ffd23f" stroke="%s" stroke-width="2.5"/>' % OUTLINE)
    s.append(path("M0 70 Q50 52 100 66 Q140 56 180 64 V200 H0 Z", "#8fd14f"))
    # the pond
    s.append(path("M6 104 Q10 84 60 82 Q130 78 170 92 Q182 110 170 128 Q150 188 90 190 Q20 190 8 150 Q2 130 6 104 Z", "#5fb6e8"))
    s.append(line("M30 110 Q45 106 60 110 M110 100 Q124 96 138 100 M130 176 Q142 172 154 176", 2.0, "#cfe9fb"))
    # reeds and a stone house by the water
    for x in (150, 158, 166):
        s.append(line("M%d 96 Q%d 60 %d 40" % (x, x - 2, x + 2), 4.5) + line("M%d 96 Q%d 60 %d 40" % (x, x - 2, x + 2), 2.2, "#3d8a2e"))
        s.append(ell(x + 2, 44, 2.6, 7, "#7a4e2a", extra=' stroke-width="1.6"').replace('stroke-width="%s" ' % LW, ""))
    s.append(path("M60 74 Q60 46 90 44 Q120 46 120 74 Z", "#d7dbe0"))
    s.append(line("M70 58 Q80 54 86 60 M96 52 Q104 50 110 58 M72 68 Q84 66 90 70", 1.4, "#8a8f99"))
    s.append(path("M82 74 V64 A8 8 0 0 1 98 64 V74 Z", "#7a4e2a"))
    s.append(path("M56 50 Q90 22 124 50 Q90 40 56 50 Z", "#e4463b"))
    # lily pads and a flower
    s.append(path("M22 150 A14 9 0 1 1 36 160 L30 151 Z", "#6cbf45"))
    s.append(path("M140 140 A13 8 0 1 1 152 149 L147 141 Z", "#6cbf45"))
    s.append(ell(30, 147, 4, 3, "#f59ab8", extra=' stroke-width="1.5"').replace('stroke-width="%s" ' % LW, ""))
    s.append(jump_arc(85, 110))
    s.append(badge(85, 147, 28.0))
    return frame_panel("".join(s))


def home_rabbit(svg):
    s = []
    s.append('<circle cx="152" cy="26" r="13" fill="#ffd23f" stroke="%s" stroke-width="2.5"/>' % OUTLINE)
    s.append(path("M0 78 Q60 40 130 70 Q160 60 180 66 V200 H0 Z", "#9fd65f"))
    s.append(path("M0 110 Q80 92 180 106 V200 H0 Z", "#7cc34a"))
    # the burrow in a grassy hill, with a little round door
    burrow = []
    burrow.append(path("M8 104 Q14 48 64 46 Q112 48 120 104 Z", "#8fd14f"))
    burrow.append(path("M40 104 V84 A16 16 0 0 1 88 84 V104 Z", "#7a4e2a"))
    burrow.append(path("M46 104 V86 A12 12 0 0 1 82 86 V104 Z", "#d9a066"))
    burrow.append(line("M64 76 V104", 1.6, "#7a4e2a"))
    burrow.append(ell(75, 92, 1.6, 1.6, "#ffd23f", stroke=False))
    burrow.append(ell(26, 70, 5, 5, "#cfe9fb") + line("M26 65 V75 M21 70 H31", 1.4))
    s.append(group(burrow, "translate(-6 -4) scale(0.86)"))
    # carrots in the garden
    for x, y in ((136, 150), (152, 160), (146, 184), (20, 176)):
        s.append(path("M%d %d l6 0 l-3 18 Z" % (x - 3, y), "#ff9f1c", width=2.0))
        s.append(line("M%d %d l-4 -7 M%d %d l0 -8 M%d %d l4 -7" % (x, y, x, y, x, y), 3.0, "#3d8a2e"))
    for x, y in ((150, 120), (20, 140), (110, 190)):
        s.append(line("M%d %d l3 -9 M%d %d l0 -11 M%d %d l-3 -8" % (x, y, x + 3, y, x + 6, y), 2.0, "#3d8a2e"))
    s.append(jump_arc(86, 97, 30))
    s.append(badge(84, 135, 29.0))
    return frame_panel("".join(s))


HOMES = {1: home_kangaroo, 2: home_frog, 3: home_rabbit}
HOME_GROUP = {1: "Animal1Home", 2: "Animal2Home", 3: "Animal3Home"}


def main():
    chars = [int(a) for a in sys.argv[1:]] or sorted(CHARS)
    pics, pic_lines, step_lines = write_all(chars)
    for ch in chars:
        svg = Svg()
        name = "home_%s.svg" % CHARS[ch]["name"]
        write_doc(name, 180, 200, svg.defs, HOMES[ch](svg))
        pic_lines.append("%s+r\t0\t%s\topaque\t" % (HOME_GROUP[ch], name))
    for ch in chars:
        svg = Svg()
        inner = portrait(ch, svg)
        name = "portrait_%s.svg" % CHARS[ch]["name"]
        write_doc(name, 176, 78, svg.defs, inner)
        pic_lines.append("Portraits+r\t%d\t%s\tkeyed\t" % (ch - 1, name))
    with open(os.path.join(HERE, "pictures.tsv"), "w") as f:
        f.write("# The jumping animals: picture strips (generated by draw_animals.py),\n"
                "# the animals' homes (bottom panels) and their portraits (options dialog).\n"
                "# group<TAB>index<TAB>source<TAB>mode<TAB>options\n")
        f.write("\n".join(pic_lines) + "\n")
    with open(os.path.join(HERE, "steps.tsv"), "w") as f:
        f.write("# Step tables of the animals' animation sequences (generated by draw_animals.py\n"
                "# with the pictures: every move keeps the feet where the pictures expect them).\n"
                "# direction 0 left, 1 right; resolution 1 640x480, 2 800x600, 3 1024x768;\n"
                "# sequence crouch, success, mistake1, mistake2, or shift (the move made before\n"
                "# the second mistake part; picture -1 = none).\n")
        f.write("character\tdirection\tresolution\tsequence\tstep\tpicture\tdx\tdy\n")
        for r in step_lines:
            f.write("\t".join(str(v) for v in r) + "\n")


if __name__ == "__main__":
    main()
