"""Fingerprints of what makes the data: the cache keys of build_data.py and
build_sounds.py include them, so that a changed tool remakes exactly what it
made and nothing else.

A program's fingerprint covers its file, the shared libraries it loads (each
by content) and what it says its version is; an external program may add the
data it reads (espeak-ng's voices, the fonts rsvg-convert can pick). A
script's fingerprint covers its own source and this module's.

Hashing some 100 MB of programs and libraries and asking every program for
its libraries and version on every run would cost seconds, so the answers
are remembered in the cache folder together with what they depend on (size,
inode and change times of the files: the kernel updates the change time on
every write).
"""
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys

_MEMO_NAME = "fileprints.json"


def sha1_hex(*parts):
    h = hashlib.sha1()
    for p in parts:
        if isinstance(p, str):
            p = p.encode("utf-8")
        h.update(len(p).to_bytes(4, "little"))
        h.update(p)
    return h.hexdigest()


def _stamp(path):
    """What changes whenever a file is replaced or written: size, inode,
    modification and change times (the change time cannot be set back)."""
    try:
        st = os.stat(path)
    except OSError:
        return None
    return [st.st_size, st.st_ino, st.st_mtime_ns, st.st_ctime_ns]


def _run(args):
    """stdout and stderr of a short command, or '' when it cannot run."""
    try:
        r = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=60)
    except (OSError, subprocess.SubprocessError):
        return ""
    return r.stdout.decode("utf-8", "replace")


class Prints:
    def __init__(self, cache_dir):
        self.memo_path = os.path.join(cache_dir, _MEMO_NAME)
        try:
            with open(self.memo_path, encoding="utf-8") as f:
                self.memo = json.load(f)
            if not isinstance(self.memo, dict):
                self.memo = {}
        except (OSError, ValueError):
            self.memo = {}
        self.dirty = False
        self.done = {}

    def save(self):
        if not self.dirty:
            return
        tmp = "%s.%d.tmp" % (self.memo_path, os.getpid())
        with open(tmp, "w", encoding="utf-8") as f:
            json.dump(self.memo, f, sort_keys=True, indent=0)
        os.replace(tmp, self.memo_path)
        self.dirty = False

    def _remember(self, kind, name, stamp, make):
        """The memo entry for (kind, name) when `stamp` still matches, else
        make() stored under `stamp`."""
        key = kind + " " + name
        m = self.memo.get(key)
        if m and m[0] == stamp:
            return m[1]
        value = make()
        self.memo[key] = [stamp, value]
        self.dirty = True
        return value

    def file(self, path):
        """Hash of a file's content ('missing' when there is none)."""
        real = os.path.realpath(path)
        stamp = _stamp(real)
        if stamp is None:
            return "missing"

        def make():
            h = hashlib.sha1()
            with open(real, "rb") as f:
                for block in iter(lambda: f.read(1 << 20), b""):
                    h.update(block)
            return h.hexdigest()
        return self._remember("file", real, stamp, make)

    def tree(self, folder):
        """Hash of every file below a folder, names included."""
        parts = []
        for base, dirs, files in os.walk(folder):
            dirs.sort()
            for name in sorted(files):
                p = os.path.join(base, name)
                parts += [os.path.relpath(p, folder), self.file(p)]
        return sha1_hex(*parts)

    def libraries(self, program):
        """The shared libraries the dynamic loader maps for a program. What
        it maps follows from the program, the loader's cache and the search
        path."""
        stamp = [_stamp(program), _stamp("/etc/ld.so.cache"), os.environ.get("LD_LIBRARY_PATH", "")]

        def make():
            libs = []
            for line in _run(["ldd", program]).splitlines():
                m = re.match(r"\s*(\S+) => (\S+)", line)
                if m:
                    libs.append(m.group(2) if m.group(2).startswith("/") else m.group(1) + " " + m.group(2))
                elif re.match(r"\s*/\S+ \(0x", line):
                    libs.append(line.split()[0])
            return sorted(set(libs))
        return self._remember("ldd", program, stamp, make)

    def program(self, path, version_args=None):
        """Fingerprint of a program: its file, its libraries, and its own
        word on its version."""
        real = os.path.realpath(path)
        key = ("program", real, tuple(version_args or ()))
        if key in self.done:
            return self.done[key]
        parts = [self.file(real)]
        for lib in self.libraries(real):
            parts += [lib, self.file(lib) if lib.startswith("/") else "not found"]
        if version_args:
            # the same program with the same libraries says the same
            parts.append(self._remember("run", " ".join([real] + list(version_args)), list(parts),
                                        lambda: _run([real] + list(version_args))))
        self.done[key] = sha1_hex(*parts)
        return self.done[key]

    def external(self, name):
        """Fingerprint of an external program found on PATH, with the data it
        reads; 'missing' when it is not installed (its first use then fails
        with its own message)."""
        if name in self.done:
            return self.done[name]
        path = shutil.which(name)
        if not path:
            return "missing"
        parts = [self.program(path, ["--version"])]
        if name == "espeak-ng":
            # the voices and dictionaries shape every clip
            version = self._remember("run", os.path.realpath(path) + " --version", [parts[0]],
                                     lambda: _run([path, "--version"]))
            m = re.search(r"Data at:\s*(\S+)", version)
            if m and os.path.isdir(m.group(1)):
                parts.append(self.tree(m.group(1)))
        elif name == "rsvg-convert":
            # text in the pictures is set in whatever font fontconfig picks
            fonts = _run(["fc-list", "-f", "%{file}|%{fontversion}|%{style}\n"])
            parts.append("\n".join(sorted(fonts.splitlines())))
        self.done[name] = sha1_hex(*parts)
        return self.done[name]

    def python(self, with_pil=False):
        """Fingerprint of this interpreter (and of PIL when it is used)."""
        parts = [sys.version, self.file(sys.executable)]
        if with_pil:
            import PIL
            from PIL import Image
            parts += [PIL.__version__, self.file(Image.core.__file__)]
        return sha1_hex(*parts)

    def scripts(self, *paths):
        """Fingerprint of the build scripts that run: the caller's files and
        this module."""
        return sha1_hex(*(self.file(p) for p in paths + (__file__,)))
