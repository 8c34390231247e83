"""Numbers 0..999 in words, as a primary-school child says them, for each
language the program speaks. The spoken number clips are made from these."""

EN_SMALL = ("zero one two three four five six seven eight nine ten eleven twelve thirteen fourteen "
            "fifteen sixteen seventeen eighteen nineteen").split()
EN_TENS = "- - twenty thirty forty fifty sixty seventy eighty ninety".split()


def english(n):
    """'one hundred-and-fifteen', 'forty-two'. The hyphens keep the
    synthesiser from pausing after "hundred", as no one does."""
    if n >= 100:
        rest = n % 100
        return EN_SMALL[n // 100] + " hundred" + ("-and-" + english(rest) if rest else "")
    if n < 20:
        return EN_SMALL[n]
    return EN_TENS[n // 10] + ("-" + EN_SMALL[n % 10] if n % 10 else "")


IT_SMALL = ("zero uno due tre quattro cinque sei sette otto nove dieci undici dodici tredici "
            "quattordici quindici sedici diciassette diciotto diciannove").split()
IT_TENS = "- - venti trenta quaranta cinquanta sessanta settanta ottanta novanta".split()


def italian(n):
    """'ventuno', 'ventitré', 'centotto', 'duecento': one word."""
    if n >= 100:
        hundreds = "cento" if n < 200 else IT_SMALL[n // 100] + "cento"
        rest = n % 100
        if not rest:
            return hundreds
        tail = italian(rest)
        # "centotto", "centottanta": the o meets the o
        if tail.startswith("o"):
            hundreds = hundreds[:-1]
        return hundreds + tail
    if n < 20:
        return IT_SMALL[n]
    ten, unit = IT_TENS[n // 10], n % 10
    if unit == 0:
        return ten
    if unit in (1, 8):
        ten = ten[:-1]          # ventuno, ventotto
    return ten + ("tré" if unit == 3 else IT_SMALL[unit])


DE_SMALL = ("null eins zwei drei vier fünf sechs sieben acht neun zehn elf zwölf dreizehn "
            "vierzehn fünfzehn sechzehn siebzehn achtzehn neunzehn").split()
DE_TENS = "- - zwanzig dreißig vierzig fünfzig sechzig siebzig achtzig neunzig".split()


def german(n):
    """'einundzwanzig', 'hundertzwölf', 'zweihundert': one word."""
    if n >= 100:
        hundreds = "hundert" if n < 200 else DE_SMALL[n // 100] + "hundert"
        rest = n % 100
        return hundreds + (german(rest) if rest else "")
    if n < 20:
        return DE_SMALL[n]
    ten, unit = DE_TENS[n // 10], n % 10
    if unit == 0:
        return ten
    return ("ein" if unit == 1 else DE_SMALL[unit]) + "und" + ten


FR_SMALL = ("zéro un deux trois quatre cinq six sept huit neuf dix onze douze treize quatorze "
            "quinze seize dix-sept dix-huit dix-neuf").split()
FR_TENS = "- - vingt trente quarante cinquante soixante soixante quatre-vingt quatre-vingt".split()


def french(n):
    """'vingt et un', 'soixante-douze', 'quatre-vingts', 'deux cents'."""
    if n >= 100:
        rest = n % 100
        hundreds = "cent" if n < 200 else FR_SMALL[n // 100] + " cent"
        if not rest:
            return hundreds + ("s" if n >= 200 else "")
        return hundreds + " " + french(rest)
    if n < 20:
        return FR_SMALL[n]
    tens, unit = n // 10, n % 10
    ten = FR_TENS[tens]
    if tens in (7, 9):          # soixante-dix, quatre-vingt-onze
        unit += 10
    if unit == 0:
        return ten + ("s" if tens == 8 else "")
    if unit in (1, 11) and tens not in (8, 9):
        return ten + " et " + FR_SMALL[unit]
    return ten + "-" + FR_SMALL[unit]


ES_SMALL = ("cero uno dos tres cuatro cinco seis siete ocho nueve diez once doce trece catorce "
            "quince dieciséis diecisiete dieciocho diecinueve").split()
ES_TWENTIES = ("veinte veintiuno veintidós veintitrés veinticuatro veinticinco veintiséis "
               "veintisiete veintiocho veintinueve").split()
ES_TENS = "- - veinte treinta cuarenta cincuenta sesenta setenta ochenta noventa".split()
ES_HUNDREDS = "- ciento doscientos trescientos cuatrocientos quinientos seiscientos setecientos ochocientos novecientos".split()


def spanish(n):
    """'veintiuno', 'treinta y dos', 'cien', 'ciento cinco'."""
    if n == 100:
        return "cien"
    if n > 100:
        rest = n % 100
        return ES_HUNDREDS[n // 100] + (" " + spanish(rest) if rest else "")
    if n < 20:
        return ES_SMALL[n]
    if n < 30:
        return ES_TWENTIES[n - 20]
    ten, unit = ES_TENS[n // 10], n % 10
    return ten + (" y " + ES_SMALL[unit] if unit else "")


BY_LANGUAGE = {"en": english, "it": italian, "de": german, "fr": french, "es": spanish}


def number_words(n, language="en"):
    if not 0 <= n <= 999:
        raise ValueError("only 0..999 are said: %r" % n)
    return BY_LANGUAGE[language](n)
