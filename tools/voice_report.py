#!/usr/bin/env python3
"""Measures how the game's spoken chains sound, from a built data folder.

For every chain the game plays (each kind of exercise reading, the solved
exercise, the demonstration's phrases, for each animal voice) it writes the
chain, clip after clip, to OUT/NAME.wav and the same words synthesised
whole to OUT/NAME.whole.wav, and reports:
  - the pause at every join and the kind of join the clip table gives it;
  - where a sentence goes on across a join, the pitch at the end of the clip
    before (Hz) and how it moves over its last 500 ms (semitones), and the
    step to the start of the clip after. A clip that drops 3 semitones or
    more and ends within 2 of where its voice ends sentences has a final
    fall: a listener hears the sentence end there;
  - the chain's length (first to last sound) against the whole sentence.
Where the offline recogniser (pocketsphinx_batch with its US English model)
is installed, it also counts how many number clips 0..200 of each voice it
recognises in a grammar of number words, the teens on their own.

    voice_report.py DATA_DIR [--src DATA_SOURCES] [--out DIR] [--only chains|numbers]

A measuring tool, not a test: it prints figures and marks what misses the
targets, it does not fail.
"""
import argparse
import io
import math
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import warnings
import wave

with warnings.catch_warnings():
    warnings.simplefilter("ignore", DeprecationWarning)
    import audioop

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import build_sounds  # noqa: E402
import sound_chains  # noqa: E402

RATE = build_sounds.RATE
SILENT = 328            # -40 dBFS: below this a sample counts as silence
MAX_LENGTH_RATIO = 1.15
FALL_SEMITONES = -3.0
FLOOR_SEMITONES = 2.0
# what a listener takes for no pause, a comma and a full stop
GAP_MS = {"-": (0, 80), "clause": (150, 300), "sentence": (380, 520)}
JOIN_ORDER = ("-", "clause", "sentence")
MODEL = "/usr/share/pocketsphinx/model/en-us"

# ---------------------------------------------------------------------------
# Chains: what the game plays, with values that reach every branch.


def chains():
    """[(name, [(group, clip)])]"""
    E, S = sound_chains.exercise, sound_chains.solved
    out = []
    for V, who in ((10, "main"), (20, "third")):
        for name, t, a, b, c in [
                ("add_5_3", 0, 5, 3, 8), ("add_7_1", 0, 7, 1, 8), ("add_-3_15", 0, -3, 15, 12),
                ("sub_-3_2", 1, -3, 2, -5), ("sub_16_1", 1, 16, 1, 15),
                ("mul_4_3", 2, 4, 3, 12), ("mul_1_1", 2, 1, 1, 1), ("mul_3_1", 2, 3, 1, 3),
                ("mul_1_6", 2, 1, 6, 6), ("div_12_3", 3, 12, 3, 4), ("div_17_5", 4, 17, 5, 3)]:
            out.append(("%s_%s" % (who, name), E(t, a, b, c, V)))
        for name, op, a, b, c in [
                ("solved_5+3", 0, 5, 3, 8), ("solved_-3-2", 1, -3, 2, -5), ("solved_4x3", 2, 4, 3, 12),
                ("solved_12:3", 3, 12, 3, 4), ("solved_17:5", 4, 17, 5, 3), ("solved_19+14", 0, 19, 14, 33)]:
            out.append(("%s_%s" % (who, name), S(op, a, b, c, V)))
    for name, t, a, b, c in [
            ("demo5", 5, 4, 3, 12), ("demo6", 6, 3, 4, 12), ("demo7", 7, 4, 3, 0),
            ("demo8_up", 8, 10, 6, 0), ("demo8_down", 8, 0, 7, 0), ("demo9_right", 9, 11, 20, 0),
            ("demo9_left", 9, 12, 0, 0), ("demo10_right", 10, 10, 11, 0), ("demo10_left", 10, 0, 12, 0),
            ("demo11", 11, 7, 0, 0)]:
        out.append((name, E(t, a, b, c)))
    for name, chain in [("hint_below", [(30, 17), (30, 11), (30, 4)]),
                        ("hint_above", [(30, 17), (30, 12), (30, 4)]),
                        ("hint_on_target", [(30, 13), (30, 4)]),
                        ("solve_yourself", [(30, 28), (30, 14)]),
                        ("first_try", [(30, 35), (30, 36)])]:
        out.append((name, chain))
    return out


# ---------------------------------------------------------------------------
# Audio helpers


def pcm_of(wav_bytes):
    with wave.open(io.BytesIO(wav_bytes), "rb") as w:
        if w.getnchannels() != 1 or w.getsampwidth() != 2 or w.getframerate() != RATE:
            raise SystemExit("clips must be %d Hz mono 16-bit" % RATE)
        return w.readframes(w.getnframes())


def loud_span(pcm):
    """(first, end) sample of the sound in pcm; (0, 0) when silent."""
    first = build_sounds.first_loud(pcm, SILENT) // 2
    n = len(pcm) // 2
    if first >= n:
        return 0, 0
    return first, n - build_sounds.first_loud(build_sounds.reverse16(pcm), SILENT) // 2


def ms(samples):
    return samples * 1000.0 / RATE


def pitch_track(pcm, rate=RATE, step_ms=10, win_ms=40, fmin=90, fmax=420):
    """[(seconds, Hz or 0 when unvoiced)], normalised autocorrelation on an
    11 kHz copy. Only frames of a tenth of the loudest frame's level or more
    count (the noise of consonants is not a pitch); octave slips (a frame at
    twice or half the clip's usual pitch) are folded back, then a 5-frame
    median smooths the track."""
    r = 11025
    if rate != r:
        pcm, _ = audioop.ratecv(pcm, 2, 1, rate, r, None)
    n = len(pcm) // 2
    W, step = r * win_ms // 1000, r * step_ms // 1000
    lo, hi = r // fmax, r // fmin
    starts = range(0, max(0, n - W - hi), step)
    levels = [audioop.rms(pcm[2 * s:2 * (s + W)], 2) for s in starts]
    quiet = max(300, 0.1 * max(levels, default=0))
    raw = []
    for s, e0 in zip(starts, levels):
        ref = pcm[2 * s:2 * (s + W)]
        f0 = 0.0
        if e0 >= quiet:
            corr = []
            for lag in range(lo, hi + 1):
                frag = pcm[2 * (s + lag):2 * (s + lag + W)]
                e = audioop.rms(frag, 2)
                # findfactor gives <frag, ref> / <ref, ref>
                corr.append(audioop.findfactor(frag, ref) * e0 / e if e else 0.0)
            top = max(corr)
            if top >= 0.6:
                # the shortest period close to the best one, not a multiple of it
                for i in range(1, len(corr) - 1):
                    if corr[i] >= 0.9 * top and corr[i] >= corr[i - 1] and corr[i] >= corr[i + 1]:
                        f0 = r / (lo + i)
                        break
        raw.append(((s + W / 2) / r, f0))
    voiced = [f for _, f in raw if f]
    if voiced:
        usual = statistics.median(voiced)
        raw = [(t, f / 2 if f > 1.8 * usual else f * 2 if 0 < f < usual / 1.8 else f) for t, f in raw]
    out = []
    for i, (t, f) in enumerate(raw):
        near = [g for _, g in raw[max(0, i - 2):i + 3] if g]
        out.append((t, statistics.median(near) if f and len(near) >= 3 else 0.0))
    return out


def semitones(a, b):
    return 12 * math.log2(b / a)


def ending_pitch(pcm):
    """(Hz at the end, semitones from the highest point of the last 500 ms
    of voice to the end) or None when too little is voiced."""
    voiced = [(t, f) for t, f in pitch_track(pcm) if f]
    if len(voiced) < 5:
        return None
    last_t = voiced[-1][0]
    window = [f for t, f in voiced if t >= last_t - 0.5]
    end_hz = statistics.median(window[-3:])
    return end_hz, semitones(max(window), end_hz)


def opening_pitch(pcm):
    """Hz at the start of the clip's voice (None when too little is voiced)."""
    first, end = loud_span(pcm)
    voiced = [f for _, f in pitch_track(pcm[2 * first:2 * min(end, first + RATE * 300 // 1000)]) if f]
    return statistics.median(voiced[:3]) if len(voiced) >= 3 else None


# ---------------------------------------------------------------------------
# Chains


class Clips:
    def __init__(self, data_dir, src_dir, lang="en"):
        """The clips of `lang`: English at the top of the folders, another
        language in lang/<code>/ of both, its missing clips English."""
        sound = os.path.join(src_dir, "sound")
        self.voices = build_sounds.read_voices(os.path.join(sound, "voices.tsv"))
        clips = build_sounds.read_clips(os.path.join(sound, "clips.tsv"), self.voices)
        self.words = build_sounds.read_words(os.path.join(sound, "words.tsv"))
        if lang != "en":
            data_dir = os.path.join(data_dir, "lang", lang)
            english = [c._replace(voice="en:" + c.voice) if c.kind == "voice" else c for c in clips]
            english_voices = {"en:" + k: v for k, v in self.voices.items()}
            sound = os.path.join(src_dir, "lang", lang, "sound")
            self.voices = build_sounds.read_voices(os.path.join(sound, "voices.tsv"))
            clips = build_sounds.read_clips(os.path.join(sound, "clips.tsv"), self.voices, lang, fill=english)
            self.voices.update(english_voices)
            self.words = build_sounds.read_words(os.path.join(sound, "words.tsv"))
        self.archive = sound_chains.read_archive(os.path.join(data_dir, "wave.bin"))
        self.table = {(c.group, c.clip): c for c in clips}
        self.pcm_cache = {}
        self.pitch_cache = {}

    def pcm(self, key):
        if key not in self.pcm_cache:
            self.pcm_cache[key] = pcm_of(self.archive(*key))
        return self.pcm_cache[key]

    def pitches(self, key):
        if key not in self.pitch_cache:
            p = self.pcm(key)
            self.pitch_cache[key] = (ending_pitch(p), opening_pitch(p))
        return self.pitch_cache[key]


def whole_text(clips, chain):
    """The chain's words as one text for the synthesiser, with the
    punctuation its joins stand for."""
    parts = []
    for i, key in enumerate(chain):
        c = clips.table[key]
        text = build_sounds.spoken_part(c.text)
        if i + 1 < len(chain):
            kind = build_sounds.join_kind(c, clips.table[chain[i + 1]])
            if kind == "sentence" and text[-1:] not in ".!?":
                text += "."
            elif kind == "clause" and text[-1:] not in ",;:":
                text += ","
        parts.append(text)
    return " ".join(parts)


def measure_chain(clips, name, chain, out_dir):
    pcms = [clips.pcm(k) for k in chain]
    whole_pcm = b"".join(pcms)
    first, end = loud_span(whole_pcm)
    chain_ms = ms(end - first)
    entry = clips.table[chain[0]]
    voice = clips.voices[entry.voice]
    text = whole_text(clips, chain)
    said = build_sounds.speak(voice, build_sounds.synth_text(text, clips.words))
    wf, we = loud_span(said)
    whole_ms = ms(we - wf)
    if out_dir:
        build_sounds.write_wav(os.path.join(out_dir, name + ".wav"), whole_pcm)
        build_sounds.write_wav(os.path.join(out_dir, name + ".whole.wav"), said)
    joins = []
    for i in range(len(chain) - 1):
        a, b = chain[i], chain[i + 1]
        _, ea = loud_span(pcms[i])
        fb, _ = loud_span(pcms[i + 1])
        gap = ms(len(pcms[i]) // 2 - ea + fb)
        kind = build_sounds.join_kind(clips.table[a], clips.table[b])
        ending, _ = clips.pitches(a)
        _, opening = clips.pitches(b)
        joins.append({"at": "%d/%d>%d/%d" % (a + b), "kind": kind, "gap": gap,
                      "end": ending, "next": opening})
    return {"name": name, "voice": entry.voice, "lead": ms(first), "chain_ms": chain_ms, "whole_ms": whole_ms,
            "ratio": chain_ms / whole_ms if whole_ms else 0.0, "joins": joins, "text": text}


def voice_floors(clips):
    """{voice name: Hz} where the voice ends its sentences: the median end
    pitch of its clips that end a sentence."""
    ends = {}
    for key, c in clips.table.items():
        if c.kind == "voice" and c.ends == "sentence":
            e = clips.pitches(key)[0]
            if e:
                ends.setdefault(c.voice, []).append(e[0])
    return {v: statistics.median(hz) for v, hz in ends.items()}


def report_chains(clips, out_dir):
    results = [measure_chain(clips, n, ch, out_dir) for n, ch in chains()]
    floors = voice_floors(clips)
    print("sentences end at: " + ", ".join("%s voice %.0f Hz" % vf for vf in sorted(floors.items())))
    print("a final fall: %.0f semitones or more down to within %.0f of that\n" % (-FALL_SEMITONES, FLOOR_SEMITONES))
    gaps = {}
    falls = {}
    steps = []
    for r in results:
        flag = "  LONG" if r["ratio"] > MAX_LENGTH_RATIO else ""
        print("%-22s %5.0f ms, whole %5.0f ms, x%.2f%s, starts after %.0f ms   %s" % (
            r["name"], r["chain_ms"], r["whole_ms"], r["ratio"], flag, r["lead"], r["text"]))
        for j in r["joins"]:
            gaps.setdefault(j["kind"], []).append(j["gap"])
            lo, hi = GAP_MS[j["kind"]]
            line = "    %-13s %-8s gap %4.0f ms%s" % (j["at"], j["kind"], j["gap"],
                                                   "" if lo <= j["gap"] <= hi else " (not %d-%d)" % (lo, hi))
            if j["kind"] != "sentence":
                count = falls.setdefault(r["voice"], [0, 0])
                count[1] += 1
                if j["end"]:
                    hz, move = j["end"]
                    fall = move <= FALL_SEMITONES and semitones(floors[r["voice"]], hz) <= FLOOR_SEMITONES
                    count[0] += fall
                    line += "   ends %3.0f Hz (%+.1f st)%s" % (hz, move, "  FALL" if fall else "")
                    if j["next"]:
                        steps.append(semitones(hz, j["next"]))
                        line += ", next starts %3.0f Hz (%+.1f st)" % (j["next"], steps[-1])
                else:
                    line += "   (unvoiced ending)"
            print(line)
    ratios = [r["ratio"] for r in results]
    print()
    print("chains: %d; length against the whole sentence: median x%.2f, max x%.2f (%s); %d over x%.2f"
          % (len(results), statistics.median(ratios), max(ratios),
             max(results, key=lambda r: r["ratio"])["name"],
             sum(x > MAX_LENGTH_RATIO for x in ratios), MAX_LENGTH_RATIO))
    print("silence before the first word: max %.0f ms" % max(r["lead"] for r in results))
    for kind in JOIN_ORDER:
        g = gaps.get(kind)
        if g:
            lo, hi = GAP_MS[kind]
            print("pauses at %-8s joins: %3d, min %3.0f ms, median %3.0f ms, max %3.0f ms; %d outside %d-%d ms"
                  % (kind, len(g), min(g), statistics.median(g), max(g),
                     sum(not lo <= x <= hi for x in g), lo, hi))
    for voice, (n_fall, n) in sorted(falls.items()):
        print("%s voice: %d joins inside a sentence, %d of them after a final fall" % (voice, n, n_fall))
    if steps:
        print("pitch step at those joins: median %+.1f st, largest %+.1f / %+.1f st"
              % (statistics.median(steps), min(steps), max(steps)))


# ---------------------------------------------------------------------------
# Numbers heard by the offline recogniser

UNITS = "zero one two three four five six seven eight nine ten eleven twelve thirteen fourteen fifteen " \
        "sixteen seventeen eighteen nineteen".split()
TENS = "- - twenty thirty forty fifty sixty seventy eighty ninety".split()
GRAMMAR = """#JSGF V1.0;
grammar numbers;
public <number> = zero | <below100> | one hundred [[and] <below100>] | two hundred;
<below100> = <unit> | ten | <teen> | <tens> [<unit>];
<unit> = one | two | three | four | five | six | seven | eight | nine;
<teen> = eleven | twelve | thirteen | fourteen | fifteen | sixteen | seventeen | eighteen | nineteen;
<tens> = twenty | thirty | forty | fifty | sixty | seventy | eighty | ninety;
"""


def words_value(words):
    """The number a sequence of number words says (None when it is none)."""
    total, cur = 0, 0
    for w in words:
        if w == "and":
            continue
        if w == "hundred":
            total, cur = (cur or 1) * 100, 0
        elif w in UNITS:
            cur += UNITS.index(w)
        elif w in TENS:
            cur += 10 * TENS.index(w)
        else:
            return None
    return total + cur if words else None


def is_teen(n):
    return 13 <= n % 100 <= 19


def recognise(clips, groups):
    tool = shutil.which("pocketsphinx_batch")
    if not tool or not os.path.isdir(os.path.join(MODEL, "en-us")):
        print("\nnumbers: pocketsphinx_batch or its US English model is not installed; skipped")
        return
    tmp = tempfile.mkdtemp(prefix="dorva-voice-")
    try:
        with open(os.path.join(tmp, "numbers.gram"), "w") as f:
            f.write(GRAMMAR)
        for name, g in groups:
            names = []
            for n in range(201):
                raw = os.path.join(tmp, "raw.wav")
                build_sounds.write_wav(raw, clips.pcm((g, n)))
                names.append("%s_%d" % (name, n))
                subprocess.run(["sox", "-R", raw, "-r", "16000", os.path.join(tmp, names[-1] + ".wav")], check=True)
            with open(os.path.join(tmp, "list.ctl"), "w") as f:
                f.write("\n".join(names) + "\n")
            hyp = os.path.join(tmp, "out.hyp")
            subprocess.run([tool, "-hmm", os.path.join(MODEL, "en-us"),
                            "-dict", os.path.join(MODEL, "cmudict-en-us.dict"),
                            "-jsgf", os.path.join(tmp, "numbers.gram"), "-ctl", os.path.join(tmp, "list.ctl"),
                            "-cepdir", tmp, "-cepext", ".wav", "-adcin", "yes", "-adchdr", "44", "-hyp", hyp,
                            # no noise estimate carried from one clip to the next
                            "-remove_noise", "no"],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
            heard = {}
            with open(hyp) as f:
                for line in f:
                    words, _, rest = line.rpartition("(")
                    heard[rest.split()[0]] = words.split()
            right = {"teens": [0, 0], "tens": [0, 0], "others": [0, 0]}
            wrong = []
            for n in range(201):
                cls = "teens" if is_teen(n) else "tens" if n % 10 == 0 and 30 <= n % 100 <= 90 else "others"
                got = words_value(heard.get("%s_%d" % (name, n), []))
                right[cls][1] += 1
                if got == n:
                    right[cls][0] += 1
                else:
                    wrong.append("%d>%s" % (n, "?" if got is None else got))
            print("\nnumbers of the %s voice (group %d) recognised: %s" % (name, g, ", ".join(
                "%s %d/%d (%.0f %%)" % (k, v[0], v[1], 100.0 * v[0] / v[1]) for k, v in right.items())))
            print("  misheard: " + " ".join(wrong))
    finally:
        shutil.rmtree(tmp, ignore_errors=True)


def report_alone(clips):
    """How the numbers said on their own end: at full loudness (the last
    30 ms still a third of the clip's level or more) or fading, and with a
    final fall, for the running numbers and the falling ones of each voice."""
    floors = voice_floors(clips)
    print()
    for voice, groups in (("main", (12, 14)), ("third", (22, 24))):
        for g in groups:
            try:
                clips.pcm((g, 0))
            except KeyError:    # an archive made before the group existed
                continue
            loud_end = no_fall = 0
            for n in range(201):
                pcm = clips.pcm((g, n))
                first, end = loud_span(pcm)
                body = audioop.rms(pcm[2 * first:2 * end], 2) or 1
                tail = audioop.rms(pcm[2 * max(first, end - RATE * 30 // 1000):2 * end], 2)
                loud_end += tail >= body / 3
                e = clips.pitches((g, n))[0]
                no_fall += not (e and e[1] <= FALL_SEMITONES and semitones(floors[voice], e[0]) <= FLOOR_SEMITONES)
            print("numbers 0..200 of group %d (%s voice) said alone: %d end at full loudness, %d without a final fall"
                  % (g, voice, loud_end, no_fall))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("data", help="the built data folder (with wave.bin)")
    ap.add_argument("--src", default=os.path.join(here, "..", "data"), help="the data sources")
    ap.add_argument("--out", help="write the chains and the whole sentences here as WAV")
    ap.add_argument("--only", choices=("chains", "numbers"), help="measure only the chains or only the numbers")
    ap.add_argument("--lang", default="en", help="the language to measure (en, it, de, fr, es)")
    a = ap.parse_args()
    if a.out:
        os.makedirs(a.out, exist_ok=True)
    clips = Clips(a.data, a.src, a.lang)
    if a.only != "numbers":
        report_chains(clips, a.out)
        report_alone(clips)
    # The recogniser knows US English only.
    if a.only != "chains" and a.lang == "en":
        recognise(clips, [("main", 12), ("main-alone", 14), ("third", 22), ("third-alone", 24)])


if __name__ == "__main__":
    main()
