#!/usr/bin/env python3
"""Assembles the data folder the game runs in from the sources in data/.

    build_data.py --src data --out BUILD/gamedata --tools BUILD/tools --cache BUILD/datacache

Makes resource.bin (pictures, palette, icon, pointers, bitmap fonts),
dorva.str, ESERCIZI.TXT, config.ini, fonts/ and the help pages.  Everything
intermediate lives in the cache, named by a hash of all that makes it: its
sources, this script, and the programs that run on them (the project's own
tools of BUILD/tools as well as rsvg-convert, Python and PIL, each with the
libraries it loads; see buildkeys.py).  A second run only redoes what
changed, and two clean runs write the same bytes.

Sources:
  data/archive_groups.tsv         the archive's groups by name
  data/art/palette.tsv            the 256 palette colours
  data/art/<area>/pictures.tsv    pictures: group index source mode options
  data/art/slots.tsv              every archive slot the program reads; a
                                  missing required picture gets a neutral
                                  stand-in and a warning
  data/text/strings.txt           group<TAB>number<TAB>text (UTF-8)
  data/text/ESERCIZI.TXT          instruction templates (UTF-8)
  data/config.ini                 machine settings
  data/fonts.tsv                  which system font file becomes which fonts/ name
  data/help/*.htm                 help pages (UTF-8)
"""
import argparse
import concurrent.futures
import hashlib
import io
import os
import re
import struct
import subprocess
import sys
import tempfile

import archivegroups
import buildkeys

MAGIC = b"Talvereno data.\x00"
KEY_RGB = (255, 0, 255)          # transparent colour of keyed pictures
POINTER_CLEAR = 24               # transparent palette index of pointers
ICON_CLEAR = 19                  # palette index used for the icon's clear area
SCALES = {1: 1.0, 2: 1.25, 3: 1.6}


class BuildError(Exception):
    pass


def warn(msg):
    print("build_data: warning: " + msg, file=sys.stderr)


def digest(*parts):
    h = hashlib.sha1()
    for p in parts:
        if isinstance(p, str):
            p = p.encode("utf-8")
        h.update(struct.pack("<I", len(p)))
        h.update(p)
    return h.hexdigest()[:20]


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


def write_if_changed(path, data):
    """Writes only when the content differs, so mtimes stay meaningful."""
    try:
        if read_bytes(path) == data:
            return False
    except OSError:
        pass
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    tmp = "%s.%d.tmp" % (path, os.getpid())
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)
    return True


def remove_others(folder, keep):
    """Deletes the files of an output folder the build no longer makes, so
    that a built folder holds what a clean build would."""
    if not os.path.isdir(folder):
        return
    for name in os.listdir(folder):
        p = os.path.join(folder, name)
        if name not in keep and os.path.isfile(p):
            os.remove(p)


def table_rows(path):
    """Tab-separated rows of a source table, '#' comments and blank lines skipped."""
    rows = []
    with open(path, encoding="utf-8") as f:
        for ln, line in enumerate(f, 1):
            line = line.rstrip("\r\n")
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            rows.append((ln, line.split("\t")))
    return rows


# ---------------------------------------------------------------- palette

def load_palette(path):
    pal = [None] * 256
    for ln, cols in table_rows(path):
        if len(cols) < 2:
            raise BuildError("%s:%d: expected index<TAB>RRGGBB" % (path, ln))
        try:
            i = int(cols[0])
            rgb = bytes.fromhex(cols[1])
        except ValueError:
            raise BuildError("%s:%d: bad index or colour" % (path, ln))
        if not 0 <= i < 256 or len(rgb) != 3:
            raise BuildError("%s:%d: index must be 0..255 and the colour RRGGBB" % (path, ln))
        if pal[i] is not None:
            raise BuildError("%s:%d: index %d given twice" % (path, ln, i))
        pal[i] = tuple(rgb)
    missing = [i for i, c in enumerate(pal) if c is None]
    if missing:
        raise BuildError("%s: indexes %s have no colour" % (path, missing[:8]))
    return pal


# ---------------------------------------------------------------- pictures

class Picture:
    """One archive entry made from an SVG (or a stand-in / empty entry)."""

    def __init__(self, group, index, source, mode, options, where):
        self.group = group
        self.index = index
        self.source = source        # absolute SVG path, or None for an empty entry
        self.mode = mode
        self.options = options      # dict
        self.where = where          # "file:line" for messages
        self.out = None             # BMP in the cache
        self.size = None
        self.standin = None         # (w, h) for a generated stand-in

    def name(self):
        if self.source:
            return os.path.splitext(os.path.basename(self.source))[0][:14]
        return ("g%d_%d" % (self.group, self.index))[:14]


def parse_options(text, where):
    opts = {}
    if not text or text == "-":
        return opts
    for item in text.split(","):
        item = item.strip()
        if not item:
            continue
        if "=" not in item:
            raise BuildError("%s: option %r is not key=value" % (where, item))
        k, v = item.split("=", 1)
        opts[k.strip()] = v.strip()
    return opts


def parse_size(text, where):
    try:
        w, h = (int(v) for v in text.lower().split("x"))
    except (ValueError, TypeError):
        raise BuildError("%s: size %r is not WxH" % (where, text))
    if not (0 < w <= 4096 and 0 < h <= 4096):
        raise BuildError("%s: size %r out of range" % (where, text))
    return w, h


def group_ids(groups, ref, where, single=False):
    """The group ids a reference to data/archive_groups.tsv names; `single`
    refuses NAME+r."""
    try:
        ids = archivegroups.resolve(groups, ref)
    except archivegroups.Bad as e:
        raise BuildError("%s: %s" % (where, e))
    if single and len(ids) != 1:
        raise BuildError("%s: %s names three groups: write %s+1, +2 or +3" % (where, ref, ref[:-2]))
    return ids


def collect_pictures(art_dir, groups):
    pics = []
    for area in sorted(os.listdir(art_dir)):
        tsv = os.path.join(art_dir, area, "pictures.tsv")
        if not os.path.isfile(tsv):
            continue
        base = os.path.dirname(tsv)
        for ln, cols in table_rows(tsv):
            where = "%s:%d" % (os.path.relpath(tsv, os.path.dirname(art_dir)), ln)
            cols = cols + [""] * (5 - len(cols))
            g, idx, source, mode, options = (c.strip() for c in cols[:5])
            try:
                index = int(idx)
            except ValueError:
                raise BuildError("%s: index %r is not a number" % (where, idx))
            if not 0 <= index < 65536:
                raise BuildError("%s: index %d out of range" % (where, index))
            opts = parse_options(options, where)
            if "bg" in opts and not re.fullmatch(r"[0-9a-fA-F]{6}", opts["bg"]):
                raise BuildError("%s: bg=%s is not RRGGBB" % (where, opts["bg"]))
            if "scale" in opts:
                try:
                    ok = 0 < float(opts["scale"]) <= 8
                except ValueError:
                    ok = False
                if not ok:
                    raise BuildError("%s: scale=%s is not a number in 0..8" % (where, opts["scale"]))
            unknown = set(opts) - {"bg", "scale", "sizes"}
            if unknown:
                raise BuildError("%s: unknown option %s" % (where, ", ".join(sorted(unknown))))
            if source != "-" and mode not in ("opaque", "keyed", "pointer8", "icon8"):
                raise BuildError("%s: unknown mode %r" % (where, mode))
            src = None
            if source != "-":
                src = os.path.normpath(os.path.join(base, source))
                if not os.path.isfile(src):
                    raise BuildError("%s: source %s does not exist" % (where, source))
            sizes = None
            if "sizes" in opts:
                sizes = [parse_size(s, where) for s in opts["sizes"].split("/")]
            if not re.fullmatch(r"[A-Za-z0-9]+(\+r)?", g):
                raise BuildError("%s: group %r is neither NAME nor NAME+r" % (where, g))
            ids = group_ids(groups, g, where)
            if g.endswith("+r"):
                if sizes is not None and len(sizes) != 3:
                    raise BuildError("%s: sizes= needs three sizes for a %s group" % (where, g))
                for r, gi in zip((1, 2, 3), ids):
                    o = dict(opts)
                    o["scale"] = str(SCALES[r] * float(opts.get("scale", "1")))
                    if sizes:
                        o["size"] = "%dx%d" % sizes[r - 1]
                    pics.append(Picture(gi, index, src, mode, o, where))
            else:
                gi = ids[0]
                o = dict(opts)
                if sizes:
                    if len(sizes) != 1:
                        raise BuildError("%s: a fixed group takes one size" % where)
                    o["size"] = "%dx%d" % sizes[0]
                pics.append(Picture(gi, index, src, mode, o, where))
    return pics


def render_svg(svg, opts, png):
    cmd = ["rsvg-convert", "-f", "png", "-o", png]
    if "size" in opts:
        w, h = parse_size(opts["size"], svg)
        cmd += ["-w", str(w), "-h", str(h)]
    else:
        cmd += ["-z", opts.get("scale", "1")]
    cmd.append(svg)
    r = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if r.returncode != 0:
        raise BuildError("rsvg-convert failed on %s: %s" % (svg, r.stderr.decode(errors="replace").strip()))


def nearest_index(rgb, palette, allowed):
    best, bd = None, None
    r, g, b = rgb
    for i in allowed:
        pr, pg, pb = palette[i]
        d = (pr - r) ** 2 * 3 + (pg - g) ** 2 * 4 + (pb - b) ** 2 * 2
        if bd is None or d < bd:
            best, bd = i, d
    return best


def to_indexed(img, palette, clear, exclude):
    """RGBA picture -> 8-bit picture on the game palette: alpha < 50% is
    `clear`, other pixels the nearest allowed palette colour."""
    from PIL import Image
    allowed = [i for i in range(256) if i not in exclude and i != clear]
    w, h = img.size
    px = img.load()
    out = Image.new("P", (w, h), clear)
    flat = []
    for c in palette:
        flat.extend(c)
    out.putpalette(flat)
    op = out.load()
    cache = {}
    for y in range(h):
        for x in range(w):
            r, g, b, a = px[x, y]
            if a < 128:
                continue
            k = (r, g, b)
            if k not in cache:
                cache[k] = nearest_index(k, palette, allowed)
            op[x, y] = cache[k]
    return out


def convert(img, mode, opts, palette):
    """Rendered RGBA -> the picture the archive stores."""
    from PIL import Image
    img = img.convert("RGBA")
    if mode == "opaque":
        bg = tuple(bytes.fromhex(opts.get("bg", "ffffff")))
        base = Image.new("RGB", img.size, bg)
        base.paste(img, mask=img.getchannel("A"))
        return base
    if "bg" in opts:
        bg = tuple(bytes.fromhex(opts["bg"]))
        base = Image.new("RGBA", img.size, bg + (255,))
        base.alpha_composite(img)
        img = base
    if mode == "keyed":
        rgb = img.convert("RGB")
        # The key colour must not appear inside the art: nudge it.
        colours = rgb.getcolors(maxcolors=img.size[0] * img.size[1] + 1) or []
        if any(c == KEY_RGB for _, c in colours):
            px = rgb.load()
            for y in range(rgb.size[1]):
                for x in range(rgb.size[0]):
                    if px[x, y] == KEY_RGB:
                        px[x, y] = (254, 0, 254)
        mask = img.getchannel("A").point(lambda v: 255 if v >= 128 else 0)
        out = Image.new("RGB", img.size, KEY_RGB)
        out.paste(rgb, mask=mask)
        out.putpixel((0, 0), KEY_RGB)
        return out
    if mode == "pointer8":
        return to_indexed(img, palette, POINTER_CLEAR, {ICON_CLEAR})
    if mode == "icon8":
        w, h = img.size
        if w % 8:
            wider = Image.new("RGBA", ((w + 7) // 8 * 8, h), (0, 0, 0, 0))
            wider.paste(img, (0, 0))
            img = wider
        out = to_indexed(img, palette, ICON_CLEAR, {POINTER_CLEAR})
        out.putpixel((0, 0), ICON_CLEAR)
        return out
    raise BuildError("unknown mode " + mode)


def bmp_bytes(img):
    buf = io.BytesIO()
    img.save(buf, format="BMP")
    return buf.getvalue()


def make_standin(w, h, mode, palette):
    """A neutral grey box for a picture nobody has drawn yet."""
    from PIL import Image, ImageDraw
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.rectangle([1, 1, max(1, w - 2), max(1, h - 2)], fill=(216, 216, 216, 255), outline=(140, 140, 140, 255))
    if w > 6 and h > 6:
        d.line([2, 2, w - 3, h - 3], fill=(140, 140, 140, 255))
        d.line([2, h - 3, w - 3, 2], fill=(140, 140, 140, 255))
    return convert(img, mode, {}, palette)


def build_picture(job):
    """Worker: renders and converts one picture into the cache. Returns (path, size)."""
    from PIL import Image
    source, mode, opts, palette, out, standin = job
    if os.path.exists(out):
        with Image.open(out) as im:
            return out, im.size
    if standin:
        img = make_standin(standin[0], standin[1], mode, palette)
    else:
        with tempfile.TemporaryDirectory() as tmp:
            png = os.path.join(tmp, "r.png")
            render_svg(source, opts, png)
            with Image.open(png) as im:
                img = convert(im, mode, opts, palette)
    data = bmp_bytes(img)
    write_if_changed(out, data)
    return out, img.size


# ---------------------------------------------------------------- archive

def unescape(text, where):
    out, i = [], 0
    while i < len(text):
        c = text[i]
        if c == "\\" and i + 1 < len(text):
            n = text[i + 1]
            if n in "\\tn":
                out.append({"\\": "\\", "t": "\t", "n": "\n"}[n])
                i += 2
                continue
            raise BuildError("%s: unknown escape \\%s" % (where, n))
        out.append(c)
        i += 1
    return "".join(out)


def read_strings(path):
    texts = {}
    with open(path, encoding="utf-8") as f:
        for ln, line in enumerate(f, 1):
            line = line.rstrip("\r\n")
            if not line.strip() or line.startswith("#"):
                continue
            where = "%s:%d" % (path, ln)
            cols = line.split("\t", 2)
            if len(cols) < 2:
                raise BuildError("%s: expected group<TAB>number<TAB>text" % where)
            try:
                g, n = int(cols[0]), int(cols[1])
            except ValueError:
                raise BuildError("%s: group and number must be numbers" % where)
            if not (0 <= g < 65536 and 0 <= n < 65536):
                raise BuildError("%s: group or number out of range" % where)
            t = unescape(cols[2] if len(cols) > 2 else "", where)
            try:
                b = t.encode("latin-1")
            except UnicodeEncodeError as e:
                raise BuildError("%s: character %r has no Latin-1 code" % (where, t[e.start]))
            if (g, n) in texts:
                raise BuildError("%s: text (%d, %d) given twice" % (where, g, n))
            texts[(g, n)] = b
    return texts


def check_translation(path, texts, english):
    """A translated string file must address only texts the English one
    has, and keep each text's placeholders (%A %B %C %T %s %d) and the
    number of its '~' marks: the program fills and colours them."""
    marks = re.compile(rb"%[ABCTsd]")
    for key, text in sorted(texts.items()):
        if key not in english:
            raise BuildError("%s: text (%d, %d) has no English original" % (path, key[0], key[1]))
        original = english[key]
        if set(marks.findall(text)) != set(marks.findall(original)):
            raise BuildError("%s: text (%d, %d) must keep the placeholders of %r" % (path, key[0], key[1], original))
        if text.count(b"~") != original.count(b"~"):
            raise BuildError("%s: text (%d, %d) must keep the %d '~' mark(s) of %r"
                             % (path, key[0], key[1], original.count(b"~"), original))


# ---------------------------------------------------------------- catalogue

def group_purpose(groups, g):
    """(name, what it holds) of group g for the catalogue."""
    for grp in groups:
        if g in grp.ids():
            if grp.per_resolution:
                return grp.name + "+%d" % (g - grp.base), "%s; r = group - %d" % (grp.holds, grp.base)
            return grp.name, grp.holds
    return "-", "-"


# ---------------------------------------------------------------- the build

class Builder:
    def __init__(self, src, out, tools, cache, jobs, catalogue=None):
        self.catalogue_path = catalogue
        self.src = os.path.abspath(src)
        self.out = os.path.abspath(out)
        self.tools = os.path.abspath(tools) if tools else None
        self.cache = os.path.abspath(cache)
        self.jobs = jobs
        os.makedirs(self.out, exist_ok=True)
        os.makedirs(self.cache, exist_ok=True)
        self.prints = buildkeys.Prints(self.cache)
        self.seed = self.prints.scripts(os.path.abspath(__file__), os.path.abspath(archivegroups.__file__))

    def key(self, *parts):
        """Cache key of a step: this script's fingerprint and the step's inputs."""
        return digest(self.seed, *parts)

    def stamp_matches(self, stamp, key, out):
        """True when `out` is what the step with this key made last time (and
        nobody changed it since)."""
        try:
            return read_bytes(stamp).decode() == key + " " + self.prints.file(out)
        except (OSError, UnicodeDecodeError):
            return False

    def write_stamp(self, stamp, key, out):
        write_if_changed(stamp, (key + " " + self.prints.file(out)).encode())

    def tool(self, name):
        p = os.path.join(self.tools or "", name)
        if not os.access(p, os.X_OK):
            raise BuildError("the data tool %s is not built (expected in %s)" % (name, self.tools))
        return p

    def run_tool(self, args):
        r = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        if r.returncode != 0:
            raise BuildError("%s failed: %s" % (os.path.basename(args[0]),
                                                (r.stderr or r.stdout).decode(errors="replace").strip()))

    def cached(self, key, suffix=""):
        d = os.path.join(self.cache, key[:2])
        os.makedirs(d, exist_ok=True)
        return os.path.join(d, key + suffix)

    # --- entries made here

    def palette_entry(self):
        data = b"".join(bytes(c) for c in self.palette)
        p = self.cached(self.key("palette", data), ".pal")
        write_if_changed(p, data)
        return p

    def font_entry(self, spec):
        """spec: (ttf, size); a bitmap font file in the cache, or None."""
        ttf, size = spec
        tool = self.tool("mkfont")
        key = self.key("font", read_bytes(ttf), str(size), self.prints.program(tool))
        p = self.cached(key + "t", ".fnt")
        if not os.path.exists(p):
            self.run_tool([tool, ttf, str(size), p + ".tmp", "32", "255"])
            os.replace(p + ".tmp", p)
        return p

    # --- pictures

    def load_slots(self):
        """(group, index) -> (kind, w, h) of every slot the program reads."""
        path = os.path.join(self.src, "art", "slots.tsv")
        slots = {}
        if not os.path.isfile(path):
            return slots
        for ln, cols in table_rows(path):
            if len(cols) < 4:
                raise BuildError("%s:%d: expected group index kind WxH" % (path, ln))
            g = group_ids(self.groups, cols[0].strip(), "%s:%d" % (path, ln), single=True)[0]
            try:
                k = int(cols[1])
            except ValueError:
                raise BuildError("%s:%d: the index must be a number" % (path, ln))
            size = parse_size(cols[3], "%s:%d" % (path, ln)) if cols[3] not in ("", "-") else None
            slots[(g, k)] = (cols[2], size)
        return slots

    def pictures(self):
        pics = collect_pictures(os.path.join(self.src, "art"), self.groups)
        seen = {}
        for p in pics:
            key = (p.group, p.index)
            if key in seen:
                raise BuildError("%s: entry (%d, %d) already given at %s" % (p.where, p.group, p.index, seen[key]))
            seen[key] = p.where
        # entries made here
        fixed = {(self.group("Palette"), 0): "palette", (self.group("BitmapFonts"), 0): "font",
                 (self.group("BitmapFonts"), 1): "font"}
        for key in fixed:
            if key in seen:
                raise BuildError("%s: entry (%d, %d) is made by the pipeline" % (seen[key], key[0], key[1]))
        # stand-ins for slots nobody has drawn yet
        slots = self.load_slots()
        standins = []
        for (g, k), (kind, size) in sorted(slots.items()):
            if (g, k) in seen or (g, k) in fixed:
                continue
            if kind == "placeholder" or size is None:
                pics.append(Picture(g, k, None, "empty", {}, "slots.tsv"))
            else:
                mode = {"pointer": "pointer8", "icon": "icon8", "opaque": "opaque"}.get(kind, "keyed")
                p = Picture(g, k, None, mode, {}, "slots.tsv")
                p.standin = size
                pics.append(p)
                standins.append((g, k))
        if standins:
            groups = sorted(set(g for g, _ in standins))
            warn("%d pictures are not drawn yet; neutral stand-ins fill groups %s"
                 % (len(standins), ", ".join(str(g) for g in groups)))
        jobs = []
        # Pictures are drawn by PIL, SVGs rendered by rsvg-convert first.
        painter = self.prints.python(with_pil=True)
        renderer = self.prints.external("rsvg-convert")
        for p in pics:
            if p.source is None and p.standin is None:
                continue
            pal = self.palette if p.mode in ("pointer8", "icon8") else None
            if p.standin:
                key = self.key("standin", p.mode, "%dx%d" % p.standin, repr(pal), painter)
            else:
                key = self.key("svg", read_bytes(p.source), p.mode, repr(sorted(p.options.items())), repr(pal),
                               painter, renderer)
            p.out = self.cached(key, ".bmp")
            jobs.append((p, (p.source, p.mode, p.options, pal, p.out, p.standin)))
        # identical jobs (same inputs) share one output: run each once
        unique = {}
        for p, j in jobs:
            unique.setdefault(p.out, (p, j))
        todo = [j for p, j in unique.values() if not os.path.exists(p.out)]
        if todo:
            print("build_data: rendering %d pictures" % len(todo))
        sizes = {}
        if self.jobs > 1 and len(todo) > 1:
            with concurrent.futures.ProcessPoolExecutor(max_workers=self.jobs) as ex:
                futs = [(ex.submit(build_picture, j), p) for p, j in unique.values()]
                for f, p in futs:
                    try:
                        out, sizes[out] = f.result()
                    except BuildError as e:
                        raise BuildError("%s: %s" % (p.where, e))
        else:
            for p, j in unique.values():
                try:
                    out, sizes[out] = build_picture(j)
                except BuildError as e:
                    raise BuildError("%s: %s" % (p.where, e))
        for p, _ in jobs:
            p.size = sizes[p.out]
        return pics

    def group(self, name):
        """The id of a group the build makes entries of itself."""
        return group_ids(self.groups, name, "archive_groups.tsv", single=True)[0]

    def archive(self):
        path = os.path.join(self.src, "archive_groups.tsv")
        try:
            self.groups = archivegroups.read(path)
        except (archivegroups.Bad, OSError) as e:
            raise BuildError(str(e))
        self.palette = load_palette(os.path.join(self.src, "art", "palette.tsv"))
        pics = self.pictures()
        entries = []   # (group, index, name, path or None)
        for p in pics:
            entries.append((p.group, p.index, p.name(), p.out))
        entries.append((self.group("Palette"), 0, "palette", self.palette_entry()))
        fonts = self.font_table()
        for k, name in ((0, "menufont"), (1, "titlefont")):
            spec = fonts.get("bitmap%d" % k)
            if spec:
                entries.append((self.group("BitmapFonts"), k, name, self.font_entry(spec)))
        entries.sort(key=lambda e: (e[0], e[1]))
        self.check_gaps(entries)
        self.entries = entries
        self.pics = pics
        # paths relative to the manifest's folder (the cache)
        manifest = "".join("%d\t%d\t%s\t%s\n" % (g, k, n, os.path.relpath(p, self.cache) if p else "-")
                           for g, k, n, p in entries)
        joinpack = self.tool("joinpack")
        key = self.key("archive", manifest, self.prints.program(joinpack))
        stamp = os.path.join(self.cache, "resource.stamp")
        out = os.path.join(self.out, "resource.bin")
        if self.stamp_matches(stamp, key, out):
            return
        mpath = os.path.join(self.cache, "resource.manifest")
        write_if_changed(mpath, ("# made by build_data.py\n" + manifest).encode("utf-8"))
        self.run_tool([joinpack, out + ".tmp", mpath])
        os.replace(out + ".tmp", out)
        self.write_stamp(stamp, key, out)
        print("build_data: resource.bin with %d entries" % len(entries))

    def catalogue(self):
        """A Markdown table of the archive: what each group holds, its sources
        and its picture sizes."""
        from collections import OrderedDict
        by = OrderedDict()
        pics = {(p.group, p.index): p for p in self.pics}
        for g, k, name, path in self.entries:
            by.setdefault(g, []).append((k, name, path, pics.get((g, k))))
        out = ["# Catalogue of resource.bin", "",
               "Written by the data build; regenerate with `tools/build_data.py --src data --out build/gamedata --tools build/tools --cache build/datacache --catalogue data/CATALOGUE.md`.",
               "Entry (g, k) is the k-th entry from the first entry of group g. The names come from "
               "`data/archive_groups.tsv`; the program calls group NAME `kGroupNAME` and group NAME+r "
               "`kGroupNAME + r`.",
               "Sizes are pixels; r = resolution (1 = 640x480, 2 = 800x600, 3 = 1024x768).", "",
               "| group | name | holds | entries | sizes | sources |", "|---|---|---|---|---|---|"]
        for g, rows in by.items():
            sizes, sources = [], []
            for k, name, path, p in rows:
                if p is not None and p.size:
                    sz = "%dx%d" % p.size
                    if sz not in sizes:
                        sizes.append(sz)
                if p is None:
                    src = "made by the build"
                elif p.source:
                    src = os.path.relpath(p.source, self.src)
                elif p.standin:
                    src = "stand-in (not drawn yet)"
                else:
                    src = "empty slot"
                if src not in sources:
                    sources.append(src)
            if len(sources) > 6:
                dirs = sorted(set(os.path.dirname(s) for s in sources if "/" in s))
                sources = ["%d files in %s" % (len(sources), ", ".join(dirs) or "-")]
            name, holds = group_purpose(self.groups, g)
            out.append("| %d | %s | %s | %d | %s | %s |" % (g, name, holds, len(rows),
                                                              ", ".join(sizes) or "-", "<br>".join(sources)))
        return ("\n".join(out) + "\n").encode("utf-8")

    @staticmethod
    def check_gaps(entries):
        by = {}
        for g, k, _, _ in entries:
            by.setdefault(g, []).append(k)
        for g, ks in by.items():
            if ks != list(range(len(ks))):
                missing = sorted(set(range(max(ks) + 1)) - set(ks))
                raise BuildError("group %d has no entry for index %s: later entries would shift; "
                                 "add them (a '-' source makes an empty slot)" % (g, ", ".join(map(str, missing))))

    # --- fonts

    def font_table(self):
        """data/fonts.tsv: name<TAB>system font file<TAB>[point size for bitmap fonts]."""
        path = os.path.join(self.src, "fonts.tsv")
        table = {}
        for ln, cols in table_rows(path):
            where = "%s:%d" % (path, ln)
            if len(cols) < 2:
                raise BuildError("%s: expected name<TAB>font file" % where)
            name, ttf = cols[0].strip(), cols[1].strip()
            if not os.path.isfile(ttf):
                raise BuildError("%s: font %s is not installed (Debian fonts-dejavu-core, fonts-liberation2, fonts-freefont-ttf)" % (where, ttf))
            if name.startswith("bitmap"):
                if len(cols) < 3 or not cols[2].strip().isdigit() or not 4 <= int(cols[2]) <= 96:
                    raise BuildError("%s: a bitmap font needs a point size of 4..96" % where)
                table[name] = (ttf, int(cols[2]))
            else:
                if "/" in name or not name.endswith(".ttf") or name != name.lower():
                    raise BuildError("%s: %r must be a lower-case file name ending in .ttf" % (where, name))
                table[name] = ttf
        return table

    def fonts(self):
        table = self.font_table()
        d = os.path.join(self.out, "fonts")
        os.makedirs(d, exist_ok=True)
        made = set()
        for name, ttf in sorted(table.items()):
            if name.startswith("bitmap"):
                continue
            write_if_changed(os.path.join(d, name), read_bytes(ttf))
            made.add(name)
        remove_others(d, made)

    # --- texts

    def strings(self, src=None, out=None, stamp_name="strings.stamp"):
        src = src or os.path.join(self.src, "text", "strings.txt")
        out = out or os.path.join(self.out, "dorva.str")
        texts = read_strings(src)   # validates before any tool runs
        if stamp_name == "strings.stamp":
            self.texts = texts
        else:
            check_translation(src, texts, self.texts)
        tool = self.tool("strcomp")
        key = self.key("strings", read_bytes(src), self.prints.program(tool))
        stamp = os.path.join(self.cache, stamp_name)
        if self.stamp_matches(stamp, key, out):
            return
        os.makedirs(os.path.dirname(out), exist_ok=True)
        self.run_tool([tool, src, out + ".tmp"])
        os.replace(out + ".tmp", out)
        self.write_stamp(stamp, key, out)

    def latin1_copy(self, src, dst):
        with open(src, encoding="utf-8") as f:
            text = f.read()
        try:
            data = text.encode("latin-1")
        except UnicodeEncodeError as e:
            line = text.count("\n", 0, e.start) + 1
            raise BuildError("%s:%d: character %r has no Latin-1 code" % (src, line, text[e.start]))
        write_if_changed(dst, data)

    def templates(self, src=None, out=None):
        src = src or os.path.join(self.src, "text", "ESERCIZI.TXT")
        with open(src, encoding="utf-8") as f:
            lines = [l.rstrip("\r\n") for l in f.read().split("\n")]
        while lines and lines[-1] == "":
            lines.pop()
        if len(lines) != 5 or any(not l.strip() for l in lines):
            raise BuildError("%s: needs exactly five non-empty lines, one per operation" % src)
        self.latin1_copy(src, out or os.path.join(self.out, "ESERCIZI.TXT"))

    def config(self):
        write_if_changed(os.path.join(self.out, "config.ini"), read_bytes(os.path.join(self.src, "config.ini")))

    def help_pages(self, d=None, out=None):
        d = d or os.path.join(self.src, "help")
        out = out or os.path.join(self.out, "help")
        made = set()
        for name in sorted(os.listdir(d)) if os.path.isdir(d) else []:
            if name.lower().endswith((".htm", ".html", ".txt")):
                self.latin1_copy(os.path.join(d, name), os.path.join(out, name))
                made.add(name)
        remove_others(out, made)

    def languages(self):
        """lang/<code>/ of every language of data/lang/: its string file,
        instruction templates and help pages (the sounds are
        build_sounds.py's). What a language lacks, the program takes from
        English."""
        root = os.path.join(self.src, "lang")
        for code in sorted(os.listdir(root)) if os.path.isdir(root) else []:
            src = os.path.join(root, code)
            out = os.path.join(self.out, "lang", code)
            if not re.fullmatch(r"[a-z][a-z]", code) or not os.path.isdir(src):
                raise BuildError("%s: a language folder is named by its two-letter code" % src)
            if os.path.isfile(os.path.join(src, "strings.txt")):
                self.strings(os.path.join(src, "strings.txt"), os.path.join(out, "dorva.str"), code + ".strings.stamp")
            if os.path.isfile(os.path.join(src, "ESERCIZI.TXT")):
                self.templates(os.path.join(src, "ESERCIZI.TXT"), os.path.join(out, "ESERCIZI.TXT"))
            self.help_pages(os.path.join(src, "help"), os.path.join(out, "help"))

    def run(self):
        try:
            self.strings()
            self.templates()
            self.config()
            self.fonts()
            self.help_pages()
            self.languages()
            self.archive()
        finally:
            self.prints.save()
        cat = self.catalogue()
        write_if_changed(os.path.join(self.cache, "CATALOGUE.md"), cat)
        if self.catalogue_path:
            write_if_changed(self.catalogue_path, cat)


def main(argv):
    ap = argparse.ArgumentParser(description="Assemble the game's data folder.")
    ap.add_argument("--src", required=True, help="the data sources (data/)")
    ap.add_argument("--out", required=True, help="the data folder to make")
    ap.add_argument("--tools", help="folder of the built data tools (joinpack, strcomp, mkfont)")
    ap.add_argument("--cache", required=True, help="folder for intermediate files")
    ap.add_argument("--jobs", type=int, default=max(1, os.cpu_count() or 1))
    ap.add_argument("--catalogue", help="also write the archive catalogue (Markdown) here")
    a = ap.parse_args(argv)
    try:
        Builder(a.src, a.out, a.tools, a.cache, a.jobs, a.catalogue).run()
    except BuildError as e:
        print("build_data: error: %s" % e, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
