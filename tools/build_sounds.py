#!/usr/bin/env python3
"""Builds the sound side of the data folder: the sound archive wave.bin and
music/ (Music.lst and the pieces).

Sources (data/sound/):
  voices.tsv  - the espeak-ng voices of the spoken clips
  clips.tsv   - every clip of wave.bin: group, clip, text, voice and how it
                joins its neighbours in a chain (starts, ends)
  words.tsv   - words said with given phonemes
  music/      - Music.lst (titles) and one score per piece (pieceN.txt)

Voice clips are spoken by espeak-ng (through its library, one start-up per
worker): a clip inside a sentence is said together with its context words
and cut out of them, so that it keeps the pitch and pace it has there;
then it is trimmed, given the pauses of its joins and levelled;
effects are synthesised with sox; music is synthesised here, given a room
with sox and encoded with oggenc. Everything is written as 22050 Hz mono
16-bit PCM WAV (the mixer converts it when loading) or Ogg Vorbis.

Incremental: every generated file lives in --cache under a name derived
from its inputs, this script and the programs that make it (see
buildkeys.py); the archive and the music are rewritten only when their
inputs changed. Two clean runs write the same bytes: sox runs repeatable
(fixed dither) and every Ogg stream has a fixed serial number.
"""
import argparse
import array
import collections
import ctypes
import hashlib
import math
import multiprocessing
import os
import re
import shutil
import subprocess
import sys
import tempfile
import warnings
import wave

import buildkeys
import number_words as numbers

with warnings.catch_warnings():
    warnings.simplefilter("ignore", DeprecationWarning)
    import audioop

SCRIPT_VERSION = "sound-1"
# Bump the one that matches a change of how clips, effects or music are made.
VOICE_VERSION = 2
EFFECT_VERSION = 1
MUSIC_VERSION = 2
RATE = 22050

# ---------------------------------------------------------------------------
# Sources


class BuildError(Exception):
    pass


def read_tsv(path):
    """Rows of a tab-separated file with a header line; '#' lines skipped."""
    rows = []
    header = None
    with open(path, encoding="utf-8") as f:
        for n, line in enumerate(f, 1):
            line = line.rstrip("\r\n")
            if not line.strip() or line.startswith("#"):
                continue
            cells = line.split("\t")
            if header is None:
                header = cells
                continue
            if len(cells) != len(header):
                raise BuildError("%s:%d: expected %d columns, found %d" % (path, n, len(header), len(cells)))
            rows.append((n, dict(zip(header, cells))))
    return rows


def read_voices(path):
    voices = {}
    for n, r in read_tsv(path):
        try:
            voices[r["name"]] = (r["voice"], int(r["speed"]), int(r["pitch"]), int(r["range"]))
        except ValueError:
            raise BuildError("%s:%d: speed, pitch and range must be numbers" % (path, n))
    return voices


# How a clip joins the clips around it in a chain (columns starts, ends).
# ends: "sentence" ends a sentence (said with a final fall), "clause" ends a
# clause (said going on, a short pause after it), "-" goes straight on into
# the next clip (said going on). starts: "sentence" / "clause" put that
# pause before the clip, "-" none (it begins what is said, or follows at
# once). At every join of a chain one side carries the pause.
JOIN_KINDS = ("-", "clause", "sentence")
# Pauses as the synthesiser makes them inside a whole sentence at the
# voices' speed.
PAUSE_MS = {"-": 0, "clause": 200, "sentence": 430}


class Clip(collections.namedtuple("Clip", "group clip kind text voice starts ends")):
    """One clip of wave.bin; kind is voice/effect/slot."""


def read_clips(path, voices, language="en", fill=None):
    """[Clip] sorted by (group, clip), {n} said in `language`. Refuses
    duplicates and gaps: a missing index would shift later clips. `fill`
    (the English clips) gives every clip the file lacks."""
    out = {}
    for n, r in read_tsv(path):
        try:
            group = int(r["group"])
            if ".." in r["clip"]:
                lo, hi = (int(x) for x in r["clip"].split(".."))
            else:
                lo = hi = int(r["clip"])
        except ValueError:
            raise BuildError("%s:%d: group and clip must be numbers (or a range A..B)" % (path, n))
        voice, text = r["voice"], r["text"]
        starts, ends = r.get("starts", "-"), r.get("ends", "-")
        if starts not in JOIN_KINDS or ends not in JOIN_KINDS:
            raise BuildError("%s:%d: starts and ends must be one of %s" % (path, n, ", ".join(JOIN_KINDS)))
        if voice == "-":
            kind = "slot"
        elif voice == "effect":
            kind = "effect"
            if text not in EFFECTS:
                raise BuildError("%s:%d: unknown effect %r (known: %s)" % (path, n, text, ", ".join(sorted(EFFECTS))))
        elif voice in voices:
            kind = "voice"
            try:
                split_context(text)
            except ValueError as e:
                raise BuildError("%s:%d: %s" % (path, n, e))
        else:
            raise BuildError("%s:%d: unknown voice %r" % (path, n, voice))
        if "{n}" in text and hi > 999:
            raise BuildError("%s:%d: numbers are spoken up to 999" % (path, n))
        for k in range(lo, hi + 1):
            if (group, k) in out:
                raise BuildError("%s:%d: clip (%d, %d) listed twice" % (path, n, group, k))
            said = text.replace("{n}", number_words(k, language)) if "{n}" in text else text
            out[(group, k)] = Clip(group, k, kind, said, voice, starts, ends)
    for c in fill or ():
        if (c.group, c.clip) not in out:
            out[(c.group, c.clip)] = c
    clips = [out[key] for key in sorted(out)]
    by_group = {}
    for c in clips:
        by_group.setdefault(c.group, []).append(c.clip)
    for g, ks in by_group.items():
        if ks != list(range(len(ks))):
            missing = sorted(set(range(max(ks) + 1)) - set(ks))
            raise BuildError("%s: group %d lacks clip(s) %s (write '-' slots to keep later clips in place)"
                             % (path, g, ", ".join(map(str, missing))))
    return clips


def join_kind(before, after):
    """The kind of the join between two chained clips: the longer pause of
    the two sides."""
    return max(before.ends, after.starts, key=JOIN_KINDS.index)


def number_words(n, language="en"):
    """0..999 in words, as `language` says them: 'one hundred and fifteen'."""
    return numbers.number_words(n, language)


def split_context(text):
    """(before, said, after) of a clip text: words in [brackets] at its
    start or end are spoken with the clip, so that it sounds as it does in
    its sentence, and cut away."""
    m = re.fullmatch(r"\s*(?:\[([^\[\]]*)\])?([^\[\]]*?)(?:\[([^\[\]]*)\])?\s*", text)
    if not m or not m.group(2).strip():
        raise ValueError("a clip text is words with at most one [context] before and one after them: %r" % text)
    return (m.group(1) or "").strip(), m.group(2).strip(), (m.group(3) or "").strip()


def spoken_part(text):
    """The words a clip says, without its context."""
    return split_context(text)[1]


# A word: letters (of any language) and apostrophes.
WORD = r"(?:[^\W\d_]|')+"


def read_words(path):
    """{word: phonemes}: words the synthesiser is told how to say."""
    out = {}
    if not os.path.exists(path):
        return out
    for n, r in read_tsv(path):
        word, phonemes = r["word"].strip().lower(), r["phonemes"].strip()
        if not re.fullmatch(WORD, word) or not phonemes or "]" in phonemes or "[" in phonemes:
            raise BuildError("%s:%d: a word of letters and its phonemes" % (path, n))
        out[word] = phonemes
    return out


def synth_text(text, words):
    """Text for the synthesiser: every word of `words` as its phonemes."""
    if not words:
        return text
    return re.sub(WORD, lambda m: "[[%s]]" % words[m.group(0).lower()]
                  if m.group(0).lower() in words else m.group(0), text)


def key_of(*parts):
    h = hashlib.sha1(SCRIPT_VERSION.encode())
    for p in parts:
        h.update(b"\0" + str(p).encode("utf-8"))
    return h.hexdigest()[:20]


# ---------------------------------------------------------------------------
# WAV helpers


def write_wav(path, pcm, rate=RATE):
    tmp = path + ".tmp"
    with wave.open(tmp, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(pcm)
    os.replace(tmp, path)


def read_wav(path):
    with wave.open(path, "rb") as w:
        if w.getnchannels() != 1 or w.getsampwidth() != 2:
            raise BuildError("%s: expected mono 16-bit" % path)
        return w.getframerate(), w.readframes(w.getnframes())


def silence(ms, rate=RATE):
    return b"\0\0" * (rate * ms // 1000)


def first_loud(pcm, threshold, block=64):
    """Byte offset of the first sample above threshold (or len)."""
    step = block * 2
    for off in range(0, len(pcm), step):
        chunk = pcm[off:off + step]
        if audioop.max(chunk, 2) > threshold:
            for i in range(0, len(chunk), 2):
                if abs(int.from_bytes(chunk[i:i + 2], "little", signed=True)) > threshold:
                    return off + i
    return len(pcm)


def reverse16(pcm):
    a = array.array("h")
    a.frombytes(pcm)
    a.reverse()
    return a.tobytes()


# ---------------------------------------------------------------------------
# Voice clips (espeak-ng through its library)

_espeak = None
_espeak_voice = None
_espeak_buf = array.array("h")
_espeak_words = []   # (character offset in the text, sample) of each spoken word


class _EspeakEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("unique_identifier", ctypes.c_uint),
                ("text_position", ctypes.c_int), ("length", ctypes.c_int),
                ("audio_position", ctypes.c_int), ("sample", ctypes.c_int),
                ("user_data", ctypes.c_void_p), ("id", ctypes.c_char * 8)]


_EVENT_END_OF_LIST = 0
_EVENT_WORD = 1


def _espeak_init():
    global _espeak, _espeak_cb
    lib = ctypes.CDLL("libespeak-ng.so.1")
    cbtype = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.POINTER(ctypes.c_short), ctypes.c_int,
                              ctypes.POINTER(_EspeakEvent))

    def collect(wav, n, events):
        i = 0
        while events and events[i].type != _EVENT_END_OF_LIST:
            if events[i].type == _EVENT_WORD:
                # text_position counts characters from 1
                _espeak_words.append((events[i].text_position - 1, events[i].sample))
            i += 1
        if n > 0 and wav:
            _espeak_buf.frombytes(ctypes.string_at(wav, n * 2))
        return 0

    _espeak_cb = cbtype(collect)
    # synchronous output, default buffer, default data, don't exit on error
    rate = lib.espeak_Initialize(2, 0, None, 0x8000)
    if rate != RATE:
        raise BuildError("espeak-ng speaks at %d Hz, expected %d" % (rate, RATE))
    lib.espeak_SetSynthCallback(_espeak_cb)
    _espeak = lib


def speak_words(voice, text):
    """(pcm, [(character offset, sample)] where each word starts). Phonemes
    in [[ ]] are spoken as written."""
    global _espeak_voice
    if _espeak is None:
        _espeak_init()
    name, speed, pitch, prange = voice
    if _espeak_voice != voice:
        if _espeak.espeak_SetVoiceByName(name.encode()) != 0:
            raise BuildError("espeak-ng has no voice %r" % name)
        _espeak.espeak_SetParameter(1, speed, 0)    # words per minute
        _espeak.espeak_SetParameter(2, 100, 0)      # volume
        _espeak.espeak_SetParameter(3, pitch, 0)
        _espeak.espeak_SetParameter(4, prange, 0)
        _espeak_voice = voice
    del _espeak_buf[:]
    del _espeak_words[:]
    data = text.encode("utf-8") + b"\0"
    # position type 1 = characters; flags: UTF-8 text (1), phoneme input (0x100)
    if _espeak.espeak_Synth(data, len(data), 0, 1, 0, 0x101, None, None) != 0:
        raise BuildError("espeak-ng could not speak %r" % text)
    _espeak.espeak_Synchronize()
    return _espeak_buf.tobytes(), list(_espeak_words)


def speak(voice, text):
    return speak_words(voice, text)[0]


TARGET_RMS = 0.11 * 32767
PEAK_LIMIT = 0.89 * 32767


def voice_recipe(clip, words):
    """What make_voice_clip needs of a clip: the texts before, of and after
    the clip as the synthesiser reads them, and how it joins."""
    before, said, after = (synth_text(t, words) for t in split_context(clip.text))
    return before, said, after, clip.starts, clip.ends


def make_voice_clip(voice, recipe, out):
    before, said, after, starts, ends = recipe
    # The ending tells the synthesiser how the sentence goes on: a final
    # full stop falls, a comma or the context words after it keep it going.
    if ends == "sentence":
        said += "" if said[-1:] in ".!?" else "."
    elif not after and said[-1:] not in ",;:":
        said += ","
    lead = before + " " if before else ""
    text = lead + said + (" " + after if after else "")
    pcm, word_starts = speak_words(voice, text)
    if not pcm:
        raise BuildError("espeak-ng produced no audio for %r" % text)
    # cut away the context: from the clip's first word to the first word after it
    cut_from = next((smp for pos, smp in word_starts if pos >= len(lead)), 0) if before else 0
    cut_to = next((smp for pos, smp in word_starts if pos >= len(lead) + len(said)), None) if after else None
    pcm = pcm[2 * cut_from:2 * cut_to if cut_to is not None else len(pcm)]
    start = first_loud(pcm, 180)
    end = len(pcm) - first_loud(reverse16(pcm), 180)
    if end <= start:
        raise BuildError("clip %r is silent" % text)
    # keep the soft onset and decay around the loud part
    start = max(0, start - 2 * (RATE * 5 // 1000))
    end = min(len(pcm), end + 2 * (RATE * 25 // 1000))
    body = pcm[start:end]
    rms = audioop.rms(body, 2) or 1
    peak = audioop.max(body, 2) or 1
    gain = min(TARGET_RMS / rms, PEAK_LIMIT / peak)
    body = audioop.mul(body, 2, gain)
    # fade the first and last 5 ms so that no clip starts or ends on a step;
    # what ends a sentence dies away over its last 80 ms instead, as a voice
    # does, where the synthesiser stops at full loudness
    n = RATE * 5 // 1000
    a = array.array("h")
    a.frombytes(body)
    for i in range(min(n, len(a))):
        a[i] = int(a[i] * i / n)
    m = min(len(a) // 4, RATE * 80 // 1000) if ends == "sentence" else n
    for i in range(min(m, len(a))):
        a[-1 - i] = int(a[-1 - i] * i / m)
    # a clause pause follows a clause's end; a sentence's pause comes with
    # the next sentence, so that the last clip of a chain ends at once
    tail = PAUSE_MS["clause"] if ends == "clause" else 0
    write_wav(out, silence(PAUSE_MS[starts]) + a.tobytes() + silence(tail))


# ---------------------------------------------------------------------------
# Effects (sox)

# Each effect: sox arguments after the output file. Short and soft: sine,
# triangle and plucked tones with smooth fades, nothing sharp or loud.
EFFECTS = {
    # a springy rising "boing"
    "jump": ["synth", "0.20", "sine", "330:780", "fade", "q", "0.008", "0.20", "0.11", "vol", "0.42"],
    # the third animal's hop: shorter and higher, restarted during a jump
    "hop": ["synth", "0.13", "sine", "520:1040", "fade", "q", "0.006", "0.13", "0.07", "vol", "0.40"],
    # a gentle falling "uh-oh"
    "mistake": ["synth", "0.16", "sine", "494", "fade", "h", "0.012", "0.16", "0.05", "vol", "0.40", ":",
                "synth", "0.36", "sine", "415:392", "fade", "h", "0.012", "0.36", "0.24", "vol", "0.40"],
    "mistake2": ["synth", "0.14", "sine", "587", "fade", "h", "0.012", "0.14", "0.04", "vol", "0.38", ":",
                 "synth", "0.32", "sine", "494:466", "fade", "h", "0.012", "0.32", "0.22", "vol", "0.38"],
    # a rising plucked arpeggio C E G C
    "success": ["@chord", "C5 E5 G5 C6", "0.085", "1.0"],
    "success2": ["@chord", "G4 C5 E5 G5 C6", "0.07", "1.0"],
    # a soft low double thud: the move is not possible
    "refused": ["synth", "0.10", "sine", "210:150", "fade", "h", "0.004", "0.10", "0.07", "vol", "0.55", ":",
                "synth", "0.14", "sine", "190:130", "fade", "h", "0.004", "0.14", "0.10", "vol", "0.50"],
}


def make_effect(name, out):
    recipe = EFFECTS[name]
    tmp = out + ".tmp.wav"
    if recipe[0] == "@chord":
        notes = recipe[1].split()
        step, length = float(recipe[2]), float(recipe[3])
        args = ["sox", "-R", "-r", "44100", "-c", str(len(notes)), "-n", "-b", "16", "-c", "1", tmp, "synth", str(length)]
        for n in notes:
            args += ["pluck", n]
        args += ["delay"] + ["%.3f" % (i * step) for i in range(len(notes))]
        args += ["remix", "-", "fade", "h", "0.005", str(length), "0.45", "lowpass", "4500", "norm", "-5", "rate", str(RATE)]
    else:
        args = ["sox", "-R", "-r", str(RATE), "-c", "1", "-n", "-b", "16", tmp] + recipe
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    rate, pcm = read_wav(tmp)
    os.remove(tmp)
    if rate != RATE:
        raise BuildError("effect %s came out at %d Hz" % (name, rate))
    write_wav(out, pcm + silence(20))


# ---------------------------------------------------------------------------
# Music: a small synthesiser for calm looping pieces.
#
# Score (pieceN.txt): "tempo BPM", then "track NAME INSTRUMENT VOLUME"
# followed by note lines: NOTE:BEATS tokens, NOTE = C4, F#3, Bb5, chords
# joined with '+', '-' a rest; '#' after a blank starts a comment. Every track must last the same number of
# beats; the piece loops after that.

NOTE_INDEX = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def note_freq(tok):
    name, rest = tok[0].upper(), tok[1:]
    if name not in NOTE_INDEX:
        raise BuildError("bad note %r" % tok)
    semis = NOTE_INDEX[name]
    while rest and rest[0] in "#b":
        semis += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    try:
        octave = int(rest)
    except ValueError:
        raise BuildError("bad note %r" % tok)
    midi = 12 * (octave + 1) + semis
    return 440.0 * 2 ** ((midi - 69) / 12)


def parse_score(text, name):
    tempo = None
    tracks = []
    for n, line in enumerate(text.splitlines(), 1):
        line = re.sub(r"(^|\s)#.*", "", line).strip()   # F#4 is a note
        if not line:
            continue
        words = line.split()
        if words[0] == "tempo":
            tempo = float(words[1])
        elif words[0] == "track":
            if len(words) != 4 or words[2] not in INSTRUMENTS:
                raise BuildError("%s:%d: track NAME INSTRUMENT VOLUME (instruments: %s)"
                                 % (name, n, ", ".join(sorted(INSTRUMENTS))))
            tracks.append({"name": words[1], "instrument": words[2], "volume": float(words[3]), "notes": []})
        else:
            if not tracks:
                raise BuildError("%s:%d: notes before the first track" % (name, n))
            for tok in words:
                if ":" not in tok:
                    raise BuildError("%s:%d: note %r needs a length (NOTE:BEATS)" % (name, n, tok))
                pitch, beats = tok.split(":", 1)
                freqs = [] if pitch == "-" else [note_freq(p) for p in pitch.split("+")]
                tracks[-1]["notes"].append((freqs, float(beats)))
    if not tempo or not tracks:
        raise BuildError("%s: needs a tempo and at least one track" % name)
    lengths = {t["name"]: sum(b for _, b in t["notes"]) for t in tracks}
    if len(set(lengths.values())) != 1:
        raise BuildError("%s: tracks differ in length: %s" % (name, lengths))
    return tempo, tracks, next(iter(lengths.values()))


# Instruments: (partials [(ratio, level, decay factor)], attack s, decay s
# (time for the level to fall to 1/e; 0 = sustained), release s).
INSTRUMENTS = {
    "bell": ([(1, 1.0, 1.0), (2, 0.25, 1.8), (3.0, 0.08, 3.0)], 0.006, 0.9, 0.25),
    "kalimba": ([(1, 1.0, 1.0), (5.4, 0.10, 6.0)], 0.004, 0.6, 0.15),
    "pad": ([(1, 1.0, 0), (2, 0.18, 0), (3, 0.05, 0)], 0.45, 0, 0.6),
    "bass": ([(1, 1.0, 1.0), (2, 0.15, 2.0)], 0.012, 1.4, 0.2),
}


def render_note(instrument, freq, seconds, rate):
    partials, attack, decay, release = INSTRUMENTS[instrument]
    n_on = int(seconds * rate)
    n = n_on + int(release * rate)
    a = array.array("f", bytes(4 * n))
    two_pi = 2 * math.pi
    for ratio, level, dfac in partials:
        f = freq * ratio
        if f >= rate / 2 * 0.9:
            continue
        w = two_pi * f / rate
        k = (dfac / (decay * rate)) if decay and dfac else 0.0
        for i in range(n):
            a[i] += level * math.exp(-k * i) * math.sin(w * i) if k else level * math.sin(w * i)
    # envelope: attack ramp, release ramp after the note's time (cosine)
    n_att = max(1, int(attack * rate))
    n_rel = max(1, n - n_on)
    for i in range(min(n_att, n)):
        a[i] *= 0.5 - 0.5 * math.cos(math.pi * i / n_att)
    for j in range(n_rel):
        i = n_on + j
        if i < n:
            a[i] *= 0.5 + 0.5 * math.cos(math.pi * j / n_rel)
    return a


MIX_SCALE = float(1 << 20)   # float sample 1.0 in the 32-bit mix


def synth_score(tempo, tracks, beats, rate, repeats):
    """32-bit mix of the score played `repeats` times in a row, and the
    number of samples of one pass."""
    spb = 60.0 / tempo
    loop = int(round(beats * spb * rate))
    out = bytearray(4 * (loop * repeats + rate * 3))
    rendered = {}
    for t in tracks:
        for r in range(repeats):
            pos = r * beats * spb
            for freqs, b in t["notes"]:
                scale = t["volume"] / max(1, len(freqs)) ** 0.5
                for f in freqs:
                    key = (t["instrument"], round(f, 3), b, scale)
                    if key not in rendered:
                        a = render_note(t["instrument"], f, b * spb, rate)
                        s = scale * MIX_SCALE
                        rendered[key] = array.array("i", (int(v * s) for v in a)).tobytes()
                    note = rendered[key]
                    start = 4 * int(round(pos * rate))
                    end = start + len(note)
                    out[start:end] = audioop.add(bytes(out[start:end]), note, 4)
                pos += b * spb
    return bytes(out), loop


def make_music(score_text, name, out, tools_tmp):
    tempo, tracks, beats = parse_score(score_text, name)
    # Render two passes and keep the second: its start carries the tails
    # (notes and room) of the pass before, exactly as when the piece loops,
    # so the loop point is seamless.
    mix, loop = synth_score(tempo, tracks, beats, RATE, 2)
    peak = audioop.max(mix, 4) or 1
    pcm = audioop.lin2lin(audioop.mul(mix, 4, 0.55 * 2147483647 / peak), 4, 2)
    dry = os.path.join(tools_tmp, name + ".dry.wav")
    wet = os.path.join(tools_tmp, name + ".wet.wav")
    write_wav(dry, pcm)
    subprocess.run(["sox", "-R", dry, "-b", "16", wet, "reverb", "35", "50", "60", "gain", "-n", "-6",
                    "trim", "%ds" % loop, "%ds" % loop],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    tmp = out + ".tmp"
    serial = int(hashlib.sha1(name.encode()).hexdigest()[:8], 16) & 0x7FFFFFFF
    subprocess.run(["oggenc", "-Q", "-q", "3", "-s", str(serial), "-o", tmp, wet], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    os.replace(tmp, out)
    os.remove(dry)
    os.remove(wet)


# ---------------------------------------------------------------------------
# Jobs (run in a process pool)


def run_job(job):
    kind = job[0]
    try:
        if kind == "voice":
            _, voice, recipe, out = job
            make_voice_clip(voice, recipe, out)
        elif kind == "effect":
            _, name, out = job
            make_effect(name, out)
        elif kind == "music":
            _, text, name, out, tmp = job
            make_music(text, name, out, tmp)
        return None
    except (BuildError, subprocess.CalledProcessError, OSError) as e:
        detail = e.stderr.decode(errors="replace") if getattr(e, "stderr", None) else str(e)
        return "%s %s: %s" % (kind, job[2] if kind != "voice" else repr(job[2]), detail)


def same_file(a, b):
    try:
        with open(a, "rb") as fa, open(b, "rb") as fb:
            return fa.read() == fb.read()
    except OSError:
        return False


def copy_if_changed(src, dst):
    if not same_file(src, dst):
        tmp = dst + ".tmp"
        shutil.copyfile(src, tmp)
        os.replace(tmp, dst)


def clip_entries(clips, voices, words, jobs, clip_dir, voice_tools, effect_tools):
    """The archive entries (group, clip, cached file name or None) of
    `clips`; the jobs that make missing files are added to `jobs`."""
    entries = []
    for clip in clips:
        g, k, kind, text, voice = clip[:5]
        if kind == "slot":
            entries.append((g, k, None))
            continue
        if kind == "voice":
            recipe = voice_recipe(clip, words)
            # the release of sentence ends came later: only those clips change
            release = ("release", 80, "linear") if clip.ends == "sentence" else ()
            name = "v" + key_of("voice", VOICE_VERSION, voices[voice], recipe, voice_tools, *release) + ".wav"
            job = ("voice", voices[voice], recipe, os.path.join(clip_dir, name))
        else:
            name = "e" + key_of("effect", EFFECT_VERSION, EFFECTS[text], effect_tools) + ".wav"
            job = ("effect", text, os.path.join(clip_dir, name))
        entries.append((g, k, name))
        if not os.path.exists(job[-1]) and job not in jobs:
            jobs.append(job)
    return entries


def write_archive(entries, out_dir, cache, stamp_prefix, joinpack, joinpack_print):
    """wave.bin of `entries` in `out_dir`: one entry per clip, groups
    consecutive, in index order; rewritten only when its content changed."""
    manifest = os.path.join(cache, stamp_prefix + "wave.manifest")
    lines = ["# wave.bin, written by build_sounds.py"]
    for g, k, name in entries:
        if name is None:
            lines.append("%d\t%d\t-\t-" % (g, k))
        else:
            lines.append("%d\t%d\t%d_%d.wav\tclips/%s" % (g, k, g, k, name))
    text = "\n".join(lines) + "\n"
    wave_bin = os.path.join(out_dir, "wave.bin")
    stamp = os.path.join(cache, stamp_prefix + "wave.stamp")
    stamp_text = key_of("archive", text, joinpack_print)
    old_stamp = open(stamp).read() if os.path.exists(stamp) else ""
    if old_stamp != stamp_text or not os.path.exists(wave_bin):
        with open(manifest, "w") as f:
            f.write(text)
        tmp = wave_bin + ".tmp"
        if not os.path.exists(joinpack):
            sys.exit("build_sounds: the data tool joinpack is not built (expected in %s)" % os.path.dirname(joinpack))
        subprocess.run([joinpack, tmp, manifest], check=True)
        os.replace(tmp, wave_bin)
        with open(stamp, "w") as f:
            f.write(stamp_text)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--src", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--tools", required=True)
    ap.add_argument("--cache", required=True)
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    a = ap.parse_args()

    src = os.path.join(a.src, "sound")
    cache = os.path.abspath(os.path.join(a.cache, "sound"))
    clip_dir = os.path.join(cache, "clips")
    music_dir = os.path.join(cache, "music")
    for d in (a.out, clip_dir, music_dir, os.path.join(a.out, "music")):
        os.makedirs(d, exist_ok=True)

    # what makes each kind of file, for the cache keys
    prints = buildkeys.Prints(cache)
    scripts = prints.scripts(os.path.abspath(__file__), os.path.abspath(numbers.__file__)) + prints.python()
    voice_tools = scripts + prints.external("espeak-ng")
    effect_tools = scripts + prints.external("sox")
    music_tools = effect_tools + prints.external("oggenc")

    # English at the top of the data folder; every other language of
    # data/lang/ in lang/<code>/, its missing clips said in English.
    voices = read_voices(os.path.join(src, "voices.tsv"))
    clips = read_clips(os.path.join(src, "clips.tsv"), voices)
    words = read_words(os.path.join(src, "words.tsv"))
    jobs = []
    archives = [(a.out, "", clip_entries(clips, voices, words, jobs, clip_dir, voice_tools, effect_tools))]
    english = [c._replace(voice="en:" + c.voice) if c.kind == "voice" else c for c in clips]
    english_voices = {"en:" + k: v for k, v in voices.items()}
    lang_root = os.path.join(a.src, "lang")
    for code in sorted(os.listdir(lang_root)) if os.path.isdir(lang_root) else []:
        lsrc = os.path.join(lang_root, code, "sound")
        if not os.path.isfile(os.path.join(lsrc, "clips.tsv")):
            continue
        lvoices = read_voices(os.path.join(lsrc, "voices.tsv"))
        lclips = read_clips(os.path.join(lsrc, "clips.tsv"), lvoices, code, fill=english)
        lwords = read_words(os.path.join(lsrc, "words.tsv"))
        lvoices.update(english_voices)
        out_dir = os.path.join(a.out, "lang", code)
        os.makedirs(out_dir, exist_ok=True)
        archives.append((out_dir, code + ".", clip_entries(lclips, lvoices, lwords, jobs, clip_dir, voice_tools, effect_tools)))

    pieces = []
    mdir = os.path.join(src, "music")
    titles_path = os.path.join(mdir, "Music.lst")
    with open(titles_path, encoding="utf-8") as f:
        titles = [t.strip() for t in f.read().splitlines() if t.strip()]
    tmpdir = tempfile.mkdtemp(prefix="dorva-music-")
    for i in range(1, len(titles) + 1):
        score_path = os.path.join(mdir, "piece%d.txt" % i)
        if not os.path.exists(score_path):
            raise BuildError("%s lists %d titles but %s is missing" % (titles_path, len(titles), score_path))
        with open(score_path, encoding="utf-8") as f:
            text = f.read()
        parse_score(text, score_path)   # fail early on a bad score
        cached = os.path.join(music_dir, "m" + key_of("music", MUSIC_VERSION, INSTRUMENTS, text, music_tools) + ".ogg")
        pieces.append((i, cached))
        if not os.path.exists(cached):
            # long jobs first so that the pool stays busy
            jobs.insert(0, ("music", text, "piece%d" % i, cached, tmpdir))

    if jobs:
        print("sounds: making %d file(s)" % len(jobs), flush=True)
        with multiprocessing.Pool(max(1, a.jobs)) as pool:
            errors = [e for e in pool.imap_unordered(run_job, jobs, chunksize=4) if e]
        if errors:
            for e in errors:
                print("ERROR:", e, file=sys.stderr)
            raise BuildError("%d sound file(s) could not be made" % len(errors))
    shutil.rmtree(tmpdir, ignore_errors=True)

    joinpack = os.path.join(a.tools, "joinpack")
    joinpack_print = prints.program(joinpack)
    prints.save()
    for out_dir, prefix, entries in archives:
        write_archive(entries, out_dir, cache, prefix, joinpack, joinpack_print)

    # music/
    lst = "".join(t + "\r\n" for t in titles).encode("latin-1")
    lst_path = os.path.join(a.out, "music", "Music.lst")
    if not os.path.exists(lst_path) or open(lst_path, "rb").read() != lst:
        with open(lst_path + ".tmp", "wb") as f:
            f.write(lst)
        os.replace(lst_path + ".tmp", lst_path)
    for i, cached in pieces:
        copy_if_changed(cached, os.path.join(a.out, "music", "Music%d.ogg" % i))


if __name__ == "__main__":
    try:
        main()
    except BuildError as e:
        print("ERROR: %s" % e, file=sys.stderr)
        sys.exit(1)
