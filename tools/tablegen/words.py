"""Japanese words from EDICT: their readings in half-width katakana (JpKanaArray) and in the
drills' romaji (JpRomajiArray) with the written form of each romaji word
(JpRomajiKanjiArray). The words are EDICT's common (P) entries in the reading people use, of
four kinds mixed in every section: everyday words, loanwords, animals, fish and plants, and
names of places and countries."""

import re
from collections import Counter

from . import fitness
from .kana import is_hiragana, is_kanji, is_katakana, to_katakana
from .schoolkanji import YEAR_ENDS

# First-sense tags of entries that are no word of their own (affixes, counters, particles,
# phrases, abbreviations) or no everyday wording.
UNWANTED_FIRST = {"pref", "suf", "ctr", "prt", "conj", "aux", "aux-v", "aux-adj", "cop", "int",
                  "exp", "n-suf", "n-pref", "num", "pn", "hon", "hum", "pol", "male", "fem",
                  "on-mim", "id", "yoji", "proverb", "abbr", "Buddh", "law", "ling", "math",
                  "mahj", "sumo", "hanaf", "shogi", "baseb", "finc", "MA"}
NOUN_TAGS = {"n", "n-t", "n-adv", "adj-no"}
NUMERALS = set("一二三四五六七八九十百千万")
_LATIN_NAME = re.compile(r"\((?:[^()]*, )?([A-Z][a-z]+) ([a-z]{3,})(?: [a-z]+)?\)|\b([A-Z][a-z]+) spp\.")
_PLACE = re.compile(r"^[A-Z][a-z]+ \((city|prefecture|island|city, prefecture)\b")
_UNIT = re.compile(r"\b(unit of|counter for)\b")
# Shares of a section that each kind gets first, as far as it has words; everyday words fill
# the rest.
SHARES = {"nature": 0.2, "name": 0.06, "loan": 0.25}
KINDS = ("nature", "name", "loan", "word")


class Word:
    """A candidate word: an EDICT entry, its kind and its rank (lower is better known)."""

    def __init__(self, entry, kind, rank, written):
        self.entry = entry
        self.kind = kind
        self.rank = rank
        self.written = written
        first = entry.headword[0]
        self.family = first if is_kanji(first) else None

    @property
    def reading(self):
        return self.entry.reading


_VOICED = dict(zip("カキクケコサシスセソタチツテトハヒフヘホ", "ガギグゲゴザジズゼゾダヂヅデドバビブベボ"))
_HALF_VOICED = dict(zip("ハヒフヘホ", "パピプペポ"))


def _sounds(reading):
    """A word's reading and the forms it takes after another word (ハシ, バシ in 石橋)."""
    first, rest = reading[:1], reading[1:]
    return {reading} | {v + rest for v in (_VOICED.get(first), _HALF_VOICED.get(first)) if v}


def familiarity(entries, keys):
    """(headword, katakana reading) -> how many other EDICT entries hold the word whole in
    that reading: the entry's reading is the readings of its words put together (学校 in
    小学校 ショウ+ガッコウ, 鼠 in 鼠色 ネズミ+イロ, never ネズ as a piece of ネズミ). Words people
    use make compounds; a rare reading or an obscure word makes few."""
    wanted = {}
    for headword, reading in keys:
        wanted.setdefault(headword, set()).add(reading)
    readings = {}
    for e in entries:
        readings.setdefault(e.headword, set()).add(to_katakana(e.reading))

    def read_as(text):
        if all(is_hiragana(c) or is_katakana(c) for c in text):
            return {to_katakana(text)}
        return readings.get(text, set())

    def ends_as(part, rest):
        return not part and not rest or any(rest in _sounds(r) for r in read_as(part))

    longest = max((len(h) for h in wanted), default=0)
    count = Counter()
    for e in entries:
        h, r = e.headword, to_katakana(e.reading)
        found = set()
        for n in range(1, min(len(h) - 1, longest) + 1):
            for i in range(len(h) - n + 1):
                word = h[i:i + n]
                if word not in wanted or word in found:
                    continue
                before, after = h[:i], h[i + n:]
                starts = [""] if not before else [x for x in read_as(before) if r.startswith(x)]
                for reading in wanted[word]:
                    if any(ends_as(after, r[len(x) + len(s):])
                           for x in starts for s in _sounds(reading)
                           if r[len(x):].startswith(s) and (before or s == reading)):
                        count[(word, reading)] += 1
                        found.add(word)
    return count


def _school_year(kanjidic, c):
    k = kanjidic.get(c)
    if not k or not k.school_index:
        return 7 if k and 1 <= k.grade <= 8 else None
    return next(y for y, end in enumerate(YEAR_ENDS, 1) if k.school_index <= end)


def _latin(gloss, english):
    """Whether the gloss names a species by its Latin name (Canis familiaris, Pinus spp.):
    a genus and a species that are no English words."""
    for m in _LATIN_NAME.finditer(gloss):
        genus, species = (m.group(1), m.group(2)) if m.group(1) else (m.group(3), None)
        if genus.upper() not in english and (species is None or species.upper() not in english):
            return True
    return False


def kind_of(entry, proper_names, english=frozenset()):
    first = entry.senses[0][1]
    gloss = "/".join(first)
    if _latin(gloss, english):
        return "nature"
    if _PLACE.match(first[0]):
        return "name"
    h = entry.headword
    if all(is_katakana(c) for c in h):
        word = re.sub(r"\(.*?\)", "", first[0]).strip()
        single = len(entry.senses) == 1 and len(first) == 1
        return "name" if single and word[:1].isupper() and word.upper() in proper_names \
            else "loan"
    return "word"


def _shape_ok(entry):
    h = entry.headword
    if not all(is_kanji(c) or is_hiragana(c) or is_katakana(c) for c in h):
        return False
    if entry.first_tags() & UNWANTED_FIRST or _UNIT.search(entry.senses[0][1][0]):
        return False
    return True


def candidates(entries, kanjidic, english_levels, proper_names, excluded):
    """The candidate words, best known first: the lines EDICT marks common (a word in the
    reading and writing it marks so: 村 as むら, not そん; マンデー, a writing no line marks,
    never) that are fit for the drills, of each headword only its reading that people use
    most (石 as いし, not こく), ranked by how many other entries hold them whole, then by the
    school year of their kanji."""
    common = {e.headword for e in entries if e.common}
    pool = []
    for e in entries:
        if not e.common or not _shape_ok(e) or not fitness.fit(e, excluded):
            continue
        if all(is_katakana(c) for c in e.headword) and e.headword + "ー" in common:
            continue  # a shortened spelling (コンピュータ): the standard one ends in ー
        pool.append((e, kind_of(e, proper_names, english_levels)))
    pool = _standard_writings(pool)
    keys = {(e.headword, to_katakana(e.reading)) for e, _ in pool}
    keys |= {(e.reading, to_katakana(e.reading)) for e, _ in pool}
    seen = familiarity(entries, keys)

    def known(e):
        r = to_katakana(e.reading)
        n = seen[(e.headword, r)]
        if "uk" in e.first_tags() or e.headword == e.reading:
            n = max(n, seen[(e.reading, r)])
        return n

    most_used = {}
    for e, _ in pool:
        best = most_used.get(e.headword)
        if best is None or (known(e), e.common) > (known(best), best.common):
            most_used[e.headword] = e
    words = []
    for e, kind in pool:
        if most_used[e.headword] is not e:
            continue
        h = e.headword
        usually_kana = "uk" in e.first_tags()
        if any(is_kanji(c) for c in h) and not usually_kana:
            years = [_school_year(kanjidic, c) for c in h if is_kanji(c)]
            if None in years:
                continue
            year = max(years)
            written = h
        else:
            year = 3
            written = _kana_form(e, kind)
        if kind == "loan":
            gloss = re.sub(r"\(.*?\)", "", e.senses[0][1][0]).strip().upper()
            if gloss in excluded.get("english-unfit", set()):
                continue
            year = {10: 2, 20: 3, 35: 4}.get(english_levels.get(gloss), 6)
        n = known(e)
        if len(h) > 1 and n < 2 and e.headword != e.reading:
            continue
        compounds = -min(n.bit_length(), 6)
        numbers = sum(is_kanji(c) for c in h) > 1 and bool(NUMERALS & set(h))
        noun = bool(e.first_tags() & NOUN_TAGS)
        order = (compounds + (2 if numbers else 0) + (0 if noun else 1), year,
                 -min(len(e.gloss_text().split("/")), 5), h, e.reading)
        words.append(Word(e, kind, order, written))
    words.sort(key=lambda w: w.rank)
    return words


def _standard_writings(pool):
    """Of the kanji writings of one word (same reading and meaning), the one with its full
    okurigana (手続き, not 手続; 読み取り, not 読取り)."""
    best = {}
    for e, kind in pool:
        if any(is_kanji(c) for c in e.headword):
            key = (e.reading, e.gloss_text())
            kana = sum(not is_kanji(c) for c in e.headword)
            if key not in best or kana > best[key]:
                best[key] = kana
    return [(e, kind) for e, kind in pool
            if not any(is_kanji(c) for c in e.headword)
            or sum(not is_kanji(c) for c in e.headword) == best[(e.reading, e.gloss_text())]]


def _kana_form(entry, kind):
    """How a word usually written in kana is written: animals and plants in katakana,
    others as their reading."""
    if kind == "nature":
        return to_katakana(entry.reading)
    return entry.reading


def written_form(entry, kind):
    h = entry.headword
    if any(is_kanji(c) for c in h) and "uk" in entry.senses[0][0]:
        return _kana_form(entry, kind)
    return h


def by_spelling(words, spell):
    """The best word for each spelling (spell(reading) -> text or None), one per meaning:
    spelling variants of one loanword share their glosses."""
    best = {}
    glosses = set()
    for w in words:
        text = spell(w.reading)
        if not text or text in best:
            continue
        gloss = w.entry.gloss_text()
        if all(is_katakana(c) for c in w.entry.headword) and gloss in glosses:
            continue
        glosses.add(gloss)
        best[text] = w
    return best


FAMILY_CAP = 3


def pick_section(pool, count, required=()):
    """count texts from pool (text -> Word, best first): the required texts, then each kind
    up to its share of the section, then the best of any kind; at most FAMILY_CAP words that
    begin with the same kanji while others are left."""
    chosen = list(dict.fromkeys(required))
    families = Counter(pool[t].family for t in chosen if t in pool and pool[t].family)
    kinds = Counter(pool[t].kind for t in chosen if t in pool)
    passed = []

    def take(texts, room):
        for t in texts:
            if room() <= 0:
                return
            if t in chosen or t in passed:
                continue
            family = pool[t].family
            if family and families[family] >= FAMILY_CAP:
                passed.append(t)
                continue
            families[family] += 1
            kinds[pool[t].kind] += 1
            chosen.append(t)

    for kind, share in SHARES.items():
        quota = round(count * share)
        take([t for t in pool if pool[t].kind == kind], lambda k=kind, q=quota: q - kinds[k])
    take(list(pool), lambda: count - len(chosen))
    chosen.extend([t for t in passed if t not in chosen][:max(0, count - len(chosen))])
    if len(chosen) != count:
        raise ValueError(f"{len(chosen)} words, {count} wanted")
    return sorted(chosen)


def pool_of(best, accept):
    """Texts of best (text -> Word) that accept() takes, best word first."""
    texts = [t for t in best if accept(t)]
    texts.sort(key=lambda t: best[t].rank)
    return {t: best[t] for t in texts}
