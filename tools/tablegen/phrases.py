"""Four-kanji idioms, idiomatic phrases and proverbs from EDICT's (yoji), (id) and (proverb)
entries, the well-known ones first."""

import re
from collections import Counter

from . import fitness
from .kana import is_hiragana, is_kanji, syllabary_key
from .schoolkanji import YEAR_ENDS

# Words a phrase for all ages must not hold: crude words, and slurs on disabled people, on
# outcasts and on women.
UNWANTED_PARTS = ("うんこ", "糞", "屁", "尻", "反吐", "へど", "乞食", "馬鹿", "ばか", "阿呆", "盲", "めくら", "聾", "唖",
                  "気違い", "狂人", "片輪", "非人", "女郎", "妾", "後家", "色気")
# Proverbs on what women or men are, or on their desire, are no lesson for a child.
_GENDERED = re.compile(r"\b(lad(y|ies)|girls?|wom[ae]n|wi(fe|ves)|husbands?|m[ae]n's|lust|sex|prostitut|"
                       r"courtesans?|mistress|harlot|bride|daughter-in-law)\b", re.I)
_GENDERED_PARTS = ("女", "男", "嫁", "姑", "亭主", "夫", "妻")

# Kanji that everyday writing leaves in kana (ある, ない, なり, べし ...): a variant that
# spells them in kanji is the less usual one.
USUALLY_KANA = set("有無也可為様如猶程迄然其此居又且乍則宜位迚呉彼")
# Kana a phrase of several words joins them with.
PARTICLES = set("のをにがはもとでへや")
# Endings of a clause cut short (毛の生えた, 三歩下がって): no phrase of its own.
_FRAGMENT = re.compile(r"(た|て|で|って|ての|での|んだ|いだ)$")
# A compound whose head forms four-kanji compounds with this many other words is a plain
# compound (対戦相手, 会社人間, 遠慮気味), not an idiom; so is one whose second word ends this
# many dictionary words of three or more kanji (時代, 状態, 反応).
PRODUCTIVE = 2
HEAD_NOUN = 15


def _joyo(kanjidic, c):
    return c in kanjidic and 1 <= kanjidic[c].grade <= 8


def _taught(kanji):
    """The school year (older list) a kanji is taught in; 7 for the other joyo kanji."""
    if not kanji.school_index:
        return 7
    return next(y for y, end in enumerate(YEAR_ENDS, 1) if kanji.school_index <= end)


def _variant_order(entry, index):
    h = entry.headword
    return (not entry.common, sum(c in USUALLY_KANA for c in h),
            -sum(is_kanji(c) for c in h), index)


def unfit_phrase(entry, excluded):
    """Why a phrase stays out, or None: a mark on any of its senses, a crude or insulting
    word, a place in the reviewed list."""
    if entry.tags() & fitness.EXCLUDED_MARKS:
        return "marked"
    h = entry.headword
    if any(part in h for part in UNWANTED_PARTS):
        return "crude"
    if any(h in texts for texts in excluded.values()):
        return "reviewed"
    return None


def _gendered(entry):
    return any(p in entry.headword for p in _GENDERED_PARTS) or \
        bool(_GENDERED.search(entry.gloss_text()))


def compound_heads(entries, common):
    """Two-kanji words by how many four-kanji (yoji) entries they begin and end, and by how
    many dictionary words of three or more characters they end."""
    heads, tails, ends = Counter(), Counter(), Counter()
    for e in entries:
        h = e.headword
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
    """Whether an (id) entry is an idiomatic phrase: the idiom is its first sense and an
    expression of several words joined by a particle, not a lone word or a cut-off clause."""
    first = entry.senses[0][0]
    h = entry.headword
    if "id" not in first or "exp" not in first:
        return False
    if not any(c in PARTICLES for c in h[1:-1]) or _FRAGMENT.search(h):
        return False
    return not re.fullmatch(r"[\u4e00-\u9fff]+と[\u4e00-\u9fff]+", h)


def ranked(entries, kanjidic, tag, accept, excluded, by_school=True):
    """Phrases of one tag whose headword passes accept() and whose kanji are all joyo, one
    per meaning (variants share their glosses), best known first: marked common first, then
    those of kanji taught earlier and with more translations (by_school puts the school
    year first: a proverb of simple words is the known one; among idioms, where simple
    numbers make many obscure ones, the translations come first)."""
    groups = {}
    for index, e in enumerate(entries):
        if tag not in e.tags() or not accept(e) or unfit_phrase(e, excluded):
            continue
        if not all(_joyo(kanjidic, c) for c in e.headword if is_kanji(c)):
            continue
        groups.setdefault(e.gloss_text(), []).append((index, e))
    scored = []
    for gloss, variants in groups.items():
        index, best = min(variants, key=lambda v: _variant_order(v[1], v[0]))
        kanji = [c for c in best.headword if is_kanji(c)]
        taught = sum(_taught(kanjidic[c]) for c in kanji) / len(kanji)
        translations = min(len(gloss.split("/")), 5)
        common = any(e.common for _, e in variants)
        known = (round(taught * 2), -translations) if by_school else (-translations, taught)
        scored.append(((not common, *known, syllabary_key(best.reading), best.headword), best))
    scored.sort(key=lambda s: s[0])
    return [e for _, e in scored]


def idioms(entries, kanjidic, excluded):
    common = {e.headword for e in entries if e.common}
    words = {e.headword for e in entries}
    suffixes = {e.headword for e in entries if len(e.headword) == 1 and
                e.tags() & {"suf", "n-suf"}}
    counts = compound_heads(entries, common)
    return ranked(entries, kanjidic, "yoji",
                  lambda e: four_kanji(e.headword) and
                  not plain_compound(e.headword, words, common, suffixes, counts), excluded,
                  by_school=False)


def sayings(entries, kanjidic, excluded):
    return ranked(entries, kanjidic, "id",
                  lambda e: 3 <= len(e.headword) <= 12 and kanji_and_hiragana(e.headword)
                  and saying_shape(e), excluded)


def proverbs(entries, kanjidic, excluded):
    return ranked(entries, kanjidic, "proverb",
                  lambda e: 3 <= len(e.headword) <= 19 and kanji_and_hiragana(e.headword)
                  and not _gendered(e), excluded)


def pick(candidates, count, required, taken, quota=None):
    """count phrases: the required entries and then the best candidates that are no variant
    of one already chosen (same kanji, or one holding the other) and not in taken.
    quota = (predicate, n) asks for n chosen phrases whose headword satisfies predicate.
    Returns the chosen entries in the syllabary order of their readings."""
    chosen = {e.headword: e for e in required}
    readings = {e.reading for e in required}
    kanji_sets = {frozenset(c for c in h if is_kanji(c)) for h in chosen}

    def fits(e):
        h = e.headword
        if h in chosen or h in taken or e.reading in readings:
            return False
        if frozenset(c for c in h if is_kanji(c)) in kanji_sets:
            return False
        return not any(h in other or other in h for other in chosen)

    def take(e):
        chosen[e.headword] = e
        readings.add(e.reading)
        kanji_sets.add(frozenset(c for c in e.headword if is_kanji(c)))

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
    return all(is_kanji(c) or is_hiragana(c) for c in h) and any(is_kanji(c) for c in h) \
        and any(is_hiragana(c) for c in h)


def four_kanji(h):
    return len(h) == 4 and all(is_kanji(c) for c in h)
