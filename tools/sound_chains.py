#!/usr/bin/env python3
"""Renders sample phrases of the game, clip after clip as the game chains
them, into WAV files for listening, and prints their length, loudness and
longest pause. Reads the clips from a built wave.bin.

    sound_chains.py DATA_DIR OUT_DIR
"""
import os
import struct
import subprocess
import sys

MAGIC = b"Talvereno data.\0"


def unpack(packed, size):
    """The archive's run-length packets: 1..127 literal bytes follow,
    128+n repeats the next byte n times, 0 ends."""
    out = bytearray()
    i = 0
    while i < len(packed) and len(out) < size:
        c = packed[i]
        if c == 0 or c == 128:
            break
        if c < 128:
            out += packed[i + 1:i + 1 + c]
            i += 1 + c
        else:
            out += bytes([packed[i + 1]]) * (c - 128)
            i += 2
    return bytes(out[:size])


def read_archive(path):
    """A function (group, k) -> the bytes of that entry."""
    with open(path, "rb") as f:
        b = f.read()
    if b[:16] != MAGIC:
        sys.exit("%s: not an archive" % path)
    count, _version, esize, _dsize = struct.unpack_from("<IIII", b, 16)
    entries = []
    for i in range(count):
        o = 32 + i * esize
        gid, sub, off, size, packed = struct.unpack_from("<HHIII", b, o)
        entries.append((gid, unpack(b[off:off + packed], size) if packed else b[off:off + size]))
    first = {}
    for i, (gid, _) in enumerate(entries):
        first.setdefault(gid, i)

    def clip(g, k):
        i = first[g] + k
        return entries[i][1]
    return clip


def N(g, x):
    return ([(g + 1, 6)] if x < 0 else []) + [(g, abs(x))]


ALONE = 2   # the falling numbers: numbers group + 2


def L(g, x):
    """A number that ends the phrase: the sign as N, the number falling."""
    return ([(g + 1, 6)] if x < 0 else []) + [(g + ALONE, abs(x))]


def exercise(t, a, b, c, V=10):
    P, Q = V + 1, V + 2
    if t in (0, 1):
        mid = [(P, 5)] if b == 1 else N(Q, b) + [(P, 6)]
        return [(P, 3)] + N(Q, a) + [(P, 4)] + mid + [(P, 11 if t == 0 else 13), (P, 15)]
    if t == 2:
        first = [(P, 7)] if b == 1 else [(P, 21)] + N(Q, b) + [(P, 8)]
        second = [(P, 9)] if a == 1 else N(Q, a) + [(P, 10)]
        return first + second + [(P, 12), (P, 15)]
    if t in (3, 4):
        out = [(P, 2 if t == 3 else 1)] + N(Q, a) + [(P, 16)] + N(Q, b) + [(P, 17)]
        return out + ([(P, 14)] if t == 4 else [])
    D = 30
    if t == 5:
        return [(D, 23)] + N(12, b) + [(D, 24)] + N(12, a) + [(D, 25)] + N(12, c) + [(D, 27)]
    if t == 6:
        return [(D, 30)] + N(12, a) + [(D, 31)] + N(12, b) + [(D, 32)] + L(12, c)
    if t == 7:
        return [(D, 23)] + N(12, a) + [(D, 24)] + N(12, b) + [(D, 26)] + L(12, c)
    if t == 8:
        return [(D, 5)] + N(12, a) + N(D, b)
    if t == 9:
        return [(D, 19)] + N(D, a) + [(D, 20)] + L(12, b)
    if t == 10:
        return [(D, 8), (D, 9)] + N(12, a) + [(D, 10)] + N(D, b) + [(D, 14)]
    if t == 11:
        return [(D, 18)] + L(12, a)
    raise ValueError(t)


def solved(op, a, b, c, V=10):
    Q, W = V + 2, V + 3
    out = N(Q, a) + [(W, 3 if op == 4 else op)] + N(Q, b) + [(W, 4)]
    if op == 4:
        return out + N(Q, c) + [(W, 5)] + L(Q, a % b)
    return out + L(Q, c)


SAMPLES = [
    ("addition_5_plus_3", exercise(0, 5, 3, 8)),
    ("addition_7_plus_1", exercise(0, 7, 1, 8)),
    ("subtraction_-3_minus_2", exercise(1, -3, 2, -5)),
    ("multiplication_1_times_1", exercise(2, 1, 1, 1)),
    ("multiplication_4_times_3", exercise(2, 4, 3, 12)),
    ("division_12_by_3", exercise(3, 12, 3, 4)),
    ("division_17_by_5_rem", exercise(4, 17, 5, 3)),
    ("solved_17_by_5_rem", solved(4, 17, 5, 3)),
    ("solved_-3_minus_2", solved(1, -3, 2, -5)),
    ("third_animal_addition", exercise(0, 12, 4, 16, V=20)),
    ("third_animal_solved", solved(2, 4, 3, 12, V=20)),
    ("demo5_mul_explained", exercise(5, 4, 3, 12)),
    ("demo6_mistake", exercise(6, 3, 4, 12)),
    ("demo7_division_help", exercise(7, 4, 3, 0)),
    ("demo8_count_up", exercise(8, 10, 6, 0)),
    ("demo8_count_down", exercise(8, 0, 7, 0)),
    ("demo9_idle_right", exercise(9, 11, 20, 0)),
    ("demo10_your_turn", exercise(10, 10, 11, 0)),
    ("demo11_go_to", exercise(11, 7, 0, 0)),
    ("hint_below", [(30, 17), (30, 11), (30, 4)]),
    ("hint_above", [(30, 17), (30, 12), (30, 4)]),
    ("hint_on_target", [(30, 13), (30, 4)]),
    ("chain_28_14", [(30, 28), (30, 14)]),
    ("chain_35_36", [(30, 35), (30, 36)]),
    ("jump_count_200", [(14, 200)]),
    ("apples_7", [(14, 7)]),
]


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    data, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    clip = read_archive(os.path.join(data, "wave.bin"))
    for name, chain in SAMPLES:
        parts = []
        for i, (g, k) in enumerate(chain):
            p = os.path.join(out, ".part%02d.wav" % i)
            with open(p, "wb") as f:
                f.write(clip(g, k))
            parts.append(p)
        wav = os.path.join(out, name + ".wav")
        subprocess.run(["sox"] + parts + [wav], check=True)
        for p in parts:
            os.remove(p)
        stat = subprocess.run(["sox", wav, "-n", "stat"], capture_output=True, text=True).stderr
        vals = {l.split(":")[0].strip(): l.split(":")[1].strip() for l in stat.splitlines() if ":" in l}
        # longest run of near-silence (below -40 dBFS) inside the phrase
        raw = subprocess.run(["sox", wav, "-t", "raw", "-e", "signed", "-b", "16", "-"],
                             capture_output=True).stdout
        samples = struct.unpack("<%dh" % (len(raw) // 2), raw)
        rate = 22050
        longest = run = 0
        loud = [i for i, s in enumerate(samples) if abs(s) > 328]
        if loud:
            prev = loud[0]
            for i in loud[1:]:
                longest = max(longest, i - prev)
                prev = i
        print("%-28s %5.2f s  rms %s  peak %s  longest pause %4d ms  clips %s" % (
            name, float(vals["Length (seconds)"]), vals["RMS     amplitude"], vals["Maximum amplitude"],
            longest * 1000 // rate, " ".join("%d/%d" % c for c in chain)))


if __name__ == "__main__":
    main()
