#!/usr/bin/env python3
"""The spoken sentences of every language, as the game chains them from the
clip tables of data/: singular and plural, word order, and numbers read as
the language reads them. The clip lists below are those ExerciseChain and
SolvedChain (game/scene/speech.cpp) make for the cases named."""
import os
import sys
import unittest

SRC = os.environ.get("DORVA_SOURCE_DIR") or os.path.join(os.path.dirname(__file__), "..", "..")
sys.path.insert(0, os.path.join(SRC, "tools"))

import build_sounds  # noqa: E402
import number_words  # noqa: E402

P, N, W = 11, 12, 13   # phrases, numbers and operation words of the main voice


def chain_add(a, b):
    """Type 0: start at a, make b jumps to the right."""
    c = [(P, 3), (N, a), (P, 4)]
    c += [(P, 5)] if b == 1 else [(N, b), (P, 6)]
    return c + [(P, 11), (P, 15)]


def chain_mul(a, b):
    """Type 2: b jumps of a from zero."""
    c = [(P, 7)] if b == 1 else [(P, 21), (N, b), (P, 8)]
    c += [(P, 9)] if a == 1 else [(N, a), (P, 10)]
    return c + [(P, 12), (P, 15)]


def solved(a, word, b, c):
    return [(N, a), (W, word), (N, b), (W, 4), (N, c)]


def sentence(clips, ids):
    return " ".join(build_sounds.spoken_part(clips[i].text) for i in ids)


def clips_of(code):
    folder = os.path.join(SRC, "data", "sound") if code == "en" else os.path.join(SRC, "data", "lang", code, "sound")
    voices = build_sounds.read_voices(os.path.join(folder, "voices.tsv"))
    english = build_sounds.read_clips(os.path.join(SRC, "data", "sound", "clips.tsv"),
                                      build_sounds.read_voices(os.path.join(SRC, "data", "sound", "voices.tsv")))
    fill = None if code == "en" else english
    if fill:
        voices.update(build_sounds.read_voices(os.path.join(SRC, "data", "sound", "voices.tsv")))
    return {(c.group, c.clip): c for c in build_sounds.read_clips(os.path.join(folder, "clips.tsv"), voices, code, fill)}


EXPECTED = {
    "en": ["Start at five Make one jump forwards, to the right. Where do you land?",
           "Start at five Make three jumps forwards, to the right. Where do you land?",
           "Make one jump, four long, starting from zero. Where do you land?",
           "Make three jumps, each four long, starting from zero. Where do you land?",
           "twelve divided by three equals four"],
    "it": ["Parti da cinque Fai un salto in avanti, verso destra. Dove arrivi?",
           "Parti da cinque Fai tre salti in avanti, verso destra. Dove arrivi?",
           "Fai un salto, quattro ciascuno, partendo da zero. Dove arrivi?",
           "Fai tre salti da quattro ciascuno, partendo da zero. Dove arrivi?",
           "dodici diviso tre uguale quattro"],
    "de": ["Fang an bei fünf Mach einen Sprung nach vorne, nach rechts. Wo landest du?",
           "Fang an bei fünf Mach drei Sprünge nach vorne, nach rechts. Wo landest du?",
           "Mach einen Sprung, vier lang, ab der Null. Wo landest du?",
           "Mach drei Sprünge, jeder vier lang, ab der Null. Wo landest du?",
           "zwölf geteilt durch drei ist gleich vier"],
    "fr": ["Pars de cinq Fais un saut en avant, vers la droite. Où arrives-tu ?",
           "Pars de cinq Fais trois sauts en avant, vers la droite. Où arrives-tu ?",
           "Fais un saut, quatre chacun, en partant de zéro. Où arrives-tu ?",
           "Fais trois sauts de quatre chacun, en partant de zéro. Où arrives-tu ?",
           "douze divisé par trois égale quatre"],
    "es": ["Empieza en el cinco Haz un salto hacia delante, a la derecha. ¿Dónde llegas?",
           "Empieza en el cinco Haz tres saltos hacia delante, a la derecha. ¿Dónde llegas?",
           "Haz un salto, cuatro cada uno, empezando en el cero. ¿Dónde llegas?",
           "Haz tres saltos de cuatro cada uno, empezando en el cero. ¿Dónde llegas?",
           "doce entre tres igual a cuatro"],
}

NUMBERS = {
    "en": {13: "thirteen", 21: "twenty-one", 100: "one hundred", 117: "one hundred-and-seventeen", 200: "two hundred"},
    "it": {13: "tredici", 21: "ventuno", 23: "ventitré", 28: "ventotto", 100: "cento", 108: "centotto",
           181: "centottantuno", 200: "duecento"},
    "de": {13: "dreizehn", 17: "siebzehn", 21: "einundzwanzig", 30: "dreißig", 101: "hunderteins",
           117: "hundertsiebzehn", 200: "zweihundert"},
    "fr": {16: "seize", 17: "dix-sept", 21: "vingt et un", 71: "soixante et onze", 80: "quatre-vingts",
           81: "quatre-vingt-un", 91: "quatre-vingt-onze", 180: "cent quatre-vingts", 200: "deux cents"},
    "es": {16: "dieciséis", 21: "veintiuno", 22: "veintidós", 31: "treinta y uno", 100: "cien",
           101: "ciento uno", 200: "doscientos"},
}


class SpokenLanguages(unittest.TestCase):
    def test_sentences_singular_and_plural(self):
        for code, expected in EXPECTED.items():
            clips = clips_of(code)
            said = [sentence(clips, chain_add(5, 1)), sentence(clips, chain_add(5, 3)),
                    sentence(clips, chain_mul(4, 1)), sentence(clips, chain_mul(4, 3)),
                    sentence(clips, solved(12, 3, 3, 4))]
            self.assertEqual(said, expected, code)

    def test_numbers_as_each_language_reads_them(self):
        for code, table in NUMBERS.items():
            clips = clips_of(code)
            for n, words in table.items():
                self.assertEqual(number_words.number_words(n, code), words, (code, n))
                self.assertEqual(build_sounds.spoken_part(clips[(N, n)].text), words, (code, n))

    def test_every_language_has_every_clip_of_english(self):
        english = set(clips_of("en"))
        for code in ("it", "de", "fr", "es"):
            clips = clips_of(code)
            self.assertEqual(set(clips), english, code)
            own = [c for c in clips.values() if c.kind == "voice" and not c.voice.startswith("en:")]
            self.assertTrue(all(c.voice in ("main", "third") for c in own), code)


if __name__ == "__main__":
    unittest.main()
