#!/usr/bin/python3
"""Draws the program's launcher icon (dorva.svg in this folder): the kangaroo
of the game in mid-jump over a number line, on a rounded sky-and-grass tile.

Run it after changing the icon or the kangaroo:  /usr/bin/python3 draw_icon.py
(it borrows the kangaroo from ../art/animals/draw_animals.py, so the icon
always matches the animal of the game; it needs rsvg-convert and python3-pil
to measure the drawing). The build renders the PNG sizes from the SVG.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "art", "animals"))
import draw_animals as da  # noqa: E402

OUTLINE = da.OUTLINE
SKY, LIGHT_SKY = "#8ccbf2", "#cfe9fb"
GRASS, LIGHT_GRASS = "#6cbf45", "#b7e07a"
CREAM, SUN, RED = "#fff8e7", "#ffd23f", "#e4463b"

SIZE = 256
TILE = (12, 12, 232, 232, 46)          # x, y, w, h, corner radius
LINE_Y = 170                           # the number line
TICKS = (54, 128, 202)                 # the numbers 0, 1, 2
DIGIT_Y = 214                          # centre of the digits


def tile_clip(svg):
    cid = svg.uid("tile")
    x, y, w, h, r = TILE
    svg.defs.append('<clipPath id="%s"><rect x="%d" y="%d" width="%d" height="%d" rx="%d"/></clipPath>'
                    % (cid, x, y, w, h, r))
    return cid


def digit(n, cx, cy, k, width):
    """The digits 0, 1, 2 as strokes, so the icon needs no font."""
    h = 13.0 * k
    w = 8.0 * k
    if n == 0:
        return da.ell(cx, cy, w, h, "none", extra=' stroke-width="%s"' % da.fmt(width)).replace(
            'stroke-width="%s" ' % da.LW, "")
    if n == 1:
        d = "M%s %s L%s %s V%s" % (da.fmt(cx - w * 0.7), da.fmt(cy - h * 0.55), da.fmt(cx + 1 * k),
                                   da.fmt(cy - h), da.fmt(cy + h))
        return da.line(d, width)
    d = "M%s %s Q%s %s %s %s Q%s %s %s %s H%s" % (
        da.fmt(cx - w), da.fmt(cy - h * 0.45), da.fmt(cx), da.fmt(cy - h * 1.55),
        da.fmt(cx + w), da.fmt(cy - h * 0.45), da.fmt(cx + w * 0.2), da.fmt(cy + h * 0.35),
        da.fmt(cx - w), da.fmt(cy + h), da.fmt(cx + w * 1.05))
    return da.line(d, width)


def backdrop(svg):
    """Sky, sun, hills and grass, inside a group clipped to the tile (the
    caller closes it)."""
    cid = tile_clip(svg)
    s = ['<g clip-path="url(#%s)">' % cid]
    s.append('<rect x="0" y="0" width="%d" height="%d" fill="%s"/>' % (SIZE, SIZE, SKY))
    s.append('<rect x="0" y="100" width="%d" height="60" fill="%s"/>' % (SIZE, LIGHT_SKY))
    s.append(da.ell(58, 58, 21, 21, SUN, extra=' stroke-width="5"').replace('stroke-width="%s" ' % da.LW, ""))
    s.append(da.path("M0 140 Q70 104 140 132 Q200 112 256 128 V256 H0 Z", LIGHT_GRASS, width=5))
    s.append(da.path("M0 156 Q120 146 256 154 V256 H0 Z", GRASS, width=5))
    return "".join(s)


def number_line(marked):
    """The game's number line: a cream strip under a dark line, the ticks
    hanging from it (zero in red) and the numbers below; the `marked`
    number's segment is yellow, as the number the animal must reach."""
    s = [da.path("M0 %d H256 V256 H0 Z" % LINE_Y, CREAM, stroke=False)]
    half = (TICKS[1] - TICKS[0]) / 2
    mx = TICKS[marked]
    s.append('<rect x="%s" y="%d" width="%s" height="%d" fill="%s"/>' % (
        da.fmt(mx - half), LINE_Y, da.fmt(2 * half), SIZE - LINE_Y, SUN))
    s.append(da.line("M0 %d H256" % LINE_Y, 9))
    for i, tx in enumerate(TICKS):
        s.append(da.line("M%d %d V%d" % (tx, LINE_Y, LINE_Y + 20), 7, RED if i == 0 else OUTLINE))
        s.append(digit(i, tx, DIGIT_Y, 1.0, 6))
    return "".join(s)


def jump_arc(x0, x1, top):
    d = "M%d %d Q%s %d %d %d" % (x0, LINE_Y - 12, da.fmt((x0 + x1) / 2), top, x1, LINE_Y - 12)
    return ('<path d="%s" fill="none" stroke="%s" stroke-width="7" stroke-dasharray="13 11"/>' % (d, RED))


def frame():
    x, y, w, h, r = TILE
    return '<rect x="%s" y="%s" width="%d" height="%d" rx="%d" fill="none" stroke="%s" stroke-width="8"/>' % (
        x, y, w, h, r, OUTLINE)


def kangaroo(svg):
    """The game's kangaroo in flight, facing right (forwards on the line)."""
    pose = {"whole": 14, "ankle": (25.0, -8.0), "foot": -55, "tail": -14, "face": "open", "arms": "front"}
    bb, _, _ = da.measure(da.kangaroo, pose, True)
    body = da.kangaroo(svg, pose)
    art = da.group([body], "scale(-1 1)")
    # Fit the drawing into the box above the line between the ticks 1 and 2,
    # a little wider than one jump so that it reads at 48 px.
    bx0, by0, bx1, by1 = 100, 24, 244, 158
    k = min((bx1 - bx0) / (bb[2] - bb[0]), (by1 - by0) / (bb[3] - bb[1]))
    cx, cy = (bb[0] + bb[2]) / 2, (bb[1] + bb[3]) / 2
    return da.group([art], "translate(%s %s) scale(%s) translate(%s %s)" % (
        da.fmt((bx0 + bx1) / 2), da.fmt((by0 + by1) / 2), da.fmt(k), da.fmt(-cx), da.fmt(-cy)))


def write(name, defs, inner):
    doc = ('<?xml version="1.0" encoding="UTF-8"?>\n'
           '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
           '<defs>%s</defs>\n<g stroke-linejoin="round" stroke-linecap="round">%s</g>\n</svg>\n' % (
               SIZE, SIZE, SIZE, SIZE, "".join(defs), inner))
    with open(os.path.join(HERE, name), "w") as f:
        f.write(doc)


def main():
    svg = da.Svg()
    inner = (backdrop(svg) + number_line(2) + jump_arc(TICKS[0], TICKS[1], 92) + "</g>" +
             kangaroo(svg) + frame())
    write("dorva.svg", svg.defs, inner)


if __name__ == "__main__":
    main()
