"""Four-kanji idioms, idiomatic phrases and proverbs from EDICT's (yoji), (id) and (proverb)
entries, each in the writing people use, the well-known ones first."""

import re
from collections import defaultdict

from . import fitness
from .kana import (ITERATION_MARK, is_hiragana, is_kanji, is_katakana, repeat_marks,
                   syllabary_key, to_katakana, writes_kanji)
from .schoolkanji import YEAR_ENDS

# Words a phrase for all ages must not hold: crude words, and slurs on disabled people, on
# outcasts and on women.
UNWANTED_PARTS = ("うんこ", "糞", "屁", "尻", "反吐", "へど", "乞食", "馬鹿", "ばか", "阿呆", "盲", "めくら", "聾", "唖",
                  "気違い", "狂人", "片輪", "非人", "女郎", "妾", "後家", "色気")
# Proverbs on what women or men are, or on their desire, are no lesson for a child.
_GENDERED = re.compile(r"\b(lad(y|ies)|girls?|wom[ae]n|wi(fe|ves)|husbands?|m[ae]n's|lust|sex|prostitut|"
                       r"courtesans?|mistress|harlot|bride|daughter-in-law)\b", re.I)
_GENDERED_PARTS = ("女", "男", "嫁", "姑", "亭主", "夫", "妻")

# Kanji that everyday writing leaves in kana (ある, ない, なり, べし, こと, もの, なる, the
# polite お ...): a writing that spells them in kanji is the less usual one.
USUALLY_KANA = set("有無也可為様如猶程迄然其此居又且乍則宜位迚呉彼事物御成")

# Kana a phrase of several words joins them with.
PARTICLES = set("のをにがはもとでへや")
# Endings of a clause cut short (毛の生えた, 三歩下がって): no phrase of its own.
_FRAGMENT = re.compile(r"(た|て|で|って|ての|での|んだ|いだ)$")
# A compound whose head forms four-kanji compounds with this many other words is a plain
# compound (対戦相手, 会社人間, 遠慮気味), not an idiom; so is one whose second word ends this
# many dictionary words of three or more kanji (時代, 状態, 反応).
PRODUCTIVE = 2
HEAD_NOUN = 15
# Tags that say what kind of saying an entry is, not how it is used in a sentence.
KIND_TAGS = {"yoji", "id", "proverb"}
# Two phrases that share this much of the longer one's text are wordings of one saying
# (悪事千里を行く, 悪事千里を走る).
NEAR_DUPLICATE = 0.6


# The kind of the reviewed list that names a writing rather than a saying.
WRITING_KIND = "writing"


def unfit_phrase(entry, excluded):
    """Why a phrase stays out, or None: a mark on any of its senses, a crude or insulting
    word, a place in the reviewed list ("writing" when the list names only this writing of
    the saying)."""
    if entry.tags() & fitness.EXCLUDED_MARKS:
        return "marked"
    h = entry.headword
    if any(part in h for part in UNWANTED_PARTS):
        return "crude"
    if h in excluded.get(WRITING_KIND, ()):
        return "writing"
    if any(h in texts for texts in excluded.values()):
        return "reviewed"
    return None


def _gendered(entry):
    return any(p in entry.headword for p in _GENDERED_PARTS) or \
        bool(_GENDERED.search(entry.gloss_text()))


def _encodable(text):
    try:
        text.encode("cp932")
    except UnicodeError:
        return False
    return True


def compound_heads(entries, common):
    """Two-kanji words by how many four-kanji (yoji) entries they begin and end, and by how
    many dictionary words of three or more characters they end."""
    heads, tails, ends = defaultdict(int), defaultdict(int), defaultdict(int)
    for e in entries:
        h = repeat_marks(e.headword)
        if "yoji" in e.tags() and four_kanji(h) and h[:2] in common and h[2:] in common:
            heads[h[:2]] += 1
            tails[h[2:]] += 1
    for h in {e.headword for e in entries}:
        if len(h) >= 3:
            ends[h[-2:]] += 1
    return heads, tails, ends


def plain_compound(h, words, common, suffixes, counts):
    """Whether a four-kanji headword is two words put together rather than an idiom: a word
    said twice (一刻一刻), a word and a suffix (無党派層), or two words one of which makes
    such compounds with many others (会社人間, 一回勝負)."""
    heads, tails, ends = counts
    h = repeat_marks(h)
    if h[:2] == h[2:]:
        return True
    if h[:3] in words and h[3] in suffixes:
        return True
    if h[:2] in words and h[2:] in common and ends[h[2:]] >= HEAD_NOUN:
        return True
    if h[:2] in common and h[2:] in common:
        return heads[h[:2]] >= PRODUCTIVE or tails[h[2:]] >= PRODUCTIVE
    return False


def saying_shape(entry):
    """Whether an entry has the shape of an idiomatic phrase: an expression of several words
    joined by a particle, not a lone word, a cut-off clause or two nouns joined by と."""
    first = entry.senses[0][0]
    h = entry.headword
    if "exp" not in first:
        return False
    if not any(c in PARTICLES for c in h[1:-1]) or _FRAGMENT.search(h):
        return False
    return not re.fullmatch(r"[\u4e00-\u9fff]+と[\u4e00-\u9fff]+", h)


def _grammar(entry):
    """The first sense's tags that say how the entry is used in a sentence."""
    return frozenset(entry.senses[0][0]) - KIND_TAGS - fitness.EXCLUDED_MARKS - {"uk"}


class Writings:
    """EDICT gives one line per writing and reading of an expression, and the lines of one
    expression share their glosses: this groups them, and knows which words EDICT marks as
    usually written in kana in every reading."""

    def __init__(self, entries):
        self.by_gloss = defaultdict(list)
        for index, e in enumerate(entries):
            self.by_gloss[e.gloss_text()].append((index, e))
        readings = defaultdict(list)
        for e in entries:
            if any(is_kanji(c) for c in e.headword):
                readings[e.headword].append(e)
        self.kana_words = {h for h, lines in readings.items()
                           if all("uk" in e.first_tags() and all(map(is_hiragana, e.reading))
                                  for e in lines)}
        self.longest_kana_word = max(len(h) for h in self.kana_words)

    def of(self, entry, tag):
        """The writings of the expression an entry with tag belongs to: the lines with its
        glosses that carry tag or are used in a sentence as such a line is."""
        lines = self.by_gloss[entry.gloss_text()]
        uses = {_grammar(e) for _, e in lines if tag in e.tags()}
        return [(i, e) for i, e in lines if tag in e.tags() or _grammar(e) in uses]

    def kana_words_in_kanji(self, text):
        """How many of those words are written here in kanji (悲喜交々 writes こもごも in
        kanji), and how many kanji everyday writing leaves in kana."""
        found = sum(c in USUALLY_KANA for c in text)
        for n in range(1, self.longest_kana_word + 1):
            found += sum(text[i:i + n] in self.kana_words for i in range(len(text) - n + 1))
        return found


def writing_order(writings, index, entry):
    """Sort key of the writings of one expression, the one people use first: the writing EDICT
    marks common; then the one that leaves in kana what is usually written so (大ぼらを吹く,
    not 大法螺を吹く); then the one with the iteration mark (時々刻々, not 時時刻刻); then the
    one with more kanji (味を占める, not 味をしめる; 青天の霹靂, not 青天のへきれき); then the one
    with its full okurigana (不届き千万, not 不届千万); then the one in hiragana rather than
    katakana."""
    h = entry.headword
    return (not entry.common, writings.kana_words_in_kanji(h), -h.count(ITERATION_MARK),
            -sum(writes_kanji(h, i) for i in range(len(h))), -len(h),
            sum(map(is_katakana, h)), index)


MISTAKEN = {"iK", "ik", "io"}
# Tags of the ways a word is used in a sentence (noun, na- and no-adjective, suru verb ...).
SENTENCE_USES = {"n", "adj-na", "adj-no", "adj-t", "adj-f", "adj-i", "adv", "adv-to", "n-adv",
                 "vs", "vs-s", "exp", "int"}
# Evidence beyond this adds nothing.
EVIDENCE_CAP = 3


def _same_reading(variants, best):
    reading = to_katakana(best.reading)
    return [v for _, v in variants if to_katakana(v.reading) == reading]


def mistaken_writing(variants, best):
    """Whether EDICT records a mistaken writing of the saying (意味慎重 for 意味深長): it
    records the slips people make only of what many people write."""
    return any(v.first_tags() & MISTAKEN for v in _same_reading(variants, best))


def writings_recorded(variants, best):
    """How many writings of a phrase EDICT records in its reading (さじを投げる, 匙を投げる),
    outdated kanji (oK) and the iteration mark not counting as another: a phrase of
    everyday words is written in several ways."""
    return len({repeat_marks(v.headword) for v in _same_reading(variants, best)
                if "oK" not in v.first_tags()})


def uses_recorded(variants, best):
    """How many ways of using a four-kanji idiom in a sentence (as a noun, a na- or
    no-adjective, an adverb, a suru verb) and senses EDICT records: an idiom people use in
    their sentences has its uses written down; one known from the classics only is a noun."""
    return len(best.first_tags() & SENTENCE_USES) + len(best.senses) - 1


def ranked(entries, writings, tag, shape, excluded, evidence, kanjidic):
    """The sayings of one tag, one per expression, each in its usual writing, best known
    first. An expression is taken in the writing people use (writing_order) when that writing
    is fit for the drills, has the saying's shape (shape()) and is not marked as usually
    written in kana; the input method writes what people use, so a drill asks for nothing
    else (悲喜こもごも is no four-kanji idiom, and 悲喜交々 is not how it is written). Best
    known first: those EDICT marks common, then those of which it records a mistaken
    writing, then by evidence(variants, best), the more the better; among equals, those of
    kanji taught earlier."""
    scored = []
    seen = set()
    for e in entries:
        if tag not in e.first_tags() or e.gloss_text() in seen:
            continue
        seen.add(e.gloss_text())
        every = writings.of(e, tag)
        variants = [(i, v) for i, v in every if not fitness.marks(v) & fitness.IRREGULAR]
        reasons = [unfit_phrase(v, excluded) for _, v in variants]
        if any(r not in (None, "writing") for r in reasons):
            continue  # the saying itself is unfit, whichever way it is written
        fit = [v for v, r in zip(variants, reasons) if r is None]
        if not fit:
            continue
        index, best = min(fit, key=lambda v: writing_order(writings, v[0], v[1]))
        if "uk" in best.first_tags() or not shape(best) or not _encodable(best.headword):
            continue  # usually written in kana (我武者羅, 悲喜こもごも), or not of this section
        common = any(v.common for _, v in every)
        kanji = [kanjidic.get(c) for c in repeat_marks(best.headword) if is_kanji(c)]
        taught = sum(_taught(k) for k in kanji) / len(kanji)
        scored.append(((not common, not mistaken_writing(every, best),
                        -min(evidence(every, best), EVIDENCE_CAP), round(taught),
                        syllabary_key(best.reading), best.headword), best))
    scored.sort(key=lambda s: s[0])
    return [e for _, e in scored]


def _taught(kanji):
    """The school year (older list) a kanji is taught in; 7 for the other joyo kanji, 8 for
    the rest."""
    if kanji is None or not kanji.school_index:
        return 7 if kanji is not None and 1 <= kanji.grade <= 8 else 8
    return next(y for y, end in enumerate(YEAR_ENDS, 1) if kanji.school_index <= end)


def idioms(entries, writings, kanjidic, excluded):
    common = {e.headword for e in entries if e.common}
    words = {e.headword for e in entries
             if not e.first_tags() & (fitness.EXCLUDED_MARKS | {"abbr"})}
    suffixes = {e.headword for e in entries if len(e.headword) == 1 and
                e.tags() & {"suf", "n-suf"}}
    counts = compound_heads(entries, common)
    return ranked(entries, writings, "yoji",
                  lambda e: four_kanji(e.headword) and
                  not plain_compound(e.headword, words, common, suffixes, counts), excluded,
                  uses_recorded, kanjidic)


def sayings(entries, writings, kanjidic, excluded):
    return ranked(entries, writings, "id",
                  lambda e: 3 <= len(e.headword) <= 12 and kanji_and_hiragana(e.headword)
                  and saying_shape(e), excluded, writings_recorded, kanjidic)


def proverbs(entries, writings, kanjidic, excluded):
    return ranked(entries, writings, "proverb",
                  lambda e: 3 <= len(e.headword) <= 19 and kanji_and_hiragana(e.headword)
                  and not _gendered(e), excluded, writings_recorded, kanjidic)


def _shared(a, b):
    """Length of the longest common subsequence of two texts."""
    row = [0] * (len(b) + 1)
    for x in a:
        previous = 0
        for j, y in enumerate(b, 1):
            previous, row[j] = row[j], previous + 1 if x == y else max(row[j], row[j - 1])
    return row[-1]


def near_duplicates(a, b):
    """Whether two sayings are wordings of one: one holds the other, they are four kanji of
    which the first or the last three agree (権謀術数, 権謀術策), or longer texts that share
    most of their characters in order (人の口に戸は立てられず, 世間の口に戸は立てられぬ)."""
    a, b = repeat_marks(a), repeat_marks(b)
    if a in b or b in a:
        return True
    if len(a) == len(b) == 4:
        return a[:3] == b[:3] or a[1:] == b[1:]
    return min(len(a), len(b)) >= 5 and _shared(a, b) >= NEAR_DUPLICATE * max(len(a), len(b))


def pick(candidates, count, required, taken, quota=None):
    """count phrases: the required entries and then the best candidates that are no wording
    of one already chosen (same kanji, same reading, near_duplicates) and not in taken.
    quota = (predicate, n) asks for n chosen phrases whose headword satisfies predicate.
    Returns the chosen entries in the syllabary order of their readings."""
    chosen = {e.headword: e for e in required}
    readings = {e.reading for e in required}
    kanji_sets = {frozenset(c for c in repeat_marks(h) if is_kanji(c)) for h in chosen}

    def fits(e):
        h = e.headword
        if h in chosen or h in taken or e.reading in readings:
            return False
        if frozenset(c for c in repeat_marks(h) if is_kanji(c)) in kanji_sets:
            return False
        return not any(near_duplicates(h, other) for other in chosen)

    def take(e):
        chosen[e.headword] = e
        readings.add(e.reading)
        kanji_sets.add(frozenset(c for c in repeat_marks(e.headword) if is_kanji(c)))

    if quota:
        predicate, n = quota
        have = sum(predicate(h) for h in chosen)
        for e in candidates:
            if have >= n:
                break
            if predicate(e.headword) and fits(e):
                take(e)
                have += 1
    for e in candidates:
        if len(chosen) >= count:
            break
        if fits(e) and (not quota or not quota[0](e.headword)):
            take(e)
    if len(chosen) != count:
        raise ValueError(f"only {len(chosen)} phrases, {count} wanted")
    return sorted(chosen.values(), key=lambda e: (syllabary_key(e.reading), e.headword))


def kanji_and_hiragana(h):
    """Kanji and hiragana only (the iteration mark after a kanji counts as one), at least one
    of each."""
    return all(writes_kanji(h, i) or is_hiragana(c) for i, c in enumerate(h)) \
        and any(is_kanji(c) for c in h) and any(is_hiragana(c) for c in h)


def four_kanji(h):
    """Four kanji, the iteration mark after a kanji counting as one (興味津々)."""
    return len(h) == 4 and all(writes_kanji(h, i) for i in range(4))
