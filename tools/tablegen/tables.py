"""Builds the seven tables from the sources, section by section."""

from . import english, fitness, keydrills, phrases, schoolkanji, words
from .kana import is_katakana, to_halfwidth, to_romaji
from .rng import Lcg
from .samples import ROMAJI_WRITTEN, SAMPLES

HALFWIDTH_KANA = {chr(cp) for cp in range(0xFF67, 0xFFA0)}


def _sizes(sections, table):
    return [end - start for start, end in sections[table]]


def _word_for(entries, spelling, spell):
    """The EDICT entry for a sample that is no candidate word: a katakana name first (animals
    and plants), then one written in kanji; None for a sample EDICT lacks."""
    matches = [e for e in entries if spell(e.reading) == spelling]
    if not matches:
        return None
    return min(matches, key=lambda e: (not all(is_katakana(c) for c in e.headword),
                                       e.headword == e.reading, not e.common))


def _entry_of(entries, best, text, spell):
    if text in best:
        return best[text].entry
    return _word_for(entries, text, spell)


def jp_romaji(entries, word_list, sections):
    """The romaji words, their written forms and their EDICT entries."""
    best = words.by_spelling(word_list, to_romaji)
    sizes = _sizes(sections, "JpRomajiArray")
    samples = SAMPLES["JpRomajiArray"]
    table = []
    first = [t for t in samples[0] if len(t) == 3]
    three = words.pick_section(words.pool_of(best, lambda t: len(t) == 3), 18, first)
    four = words.pick_section(words.pool_of(best, lambda t: len(t) == 4), sizes[0] - 18,
                              [t for t in samples[0] if len(t) == 4])
    table += three + four
    for level, length in enumerate((5, 6, 7, 8), 1):
        pool = words.pool_of(best, lambda t, n=length: len(t) == n)
        table += words.pick_section(pool, sizes[level], samples[level])
    origins = [_entry_of(entries, best, text, to_romaji) for text in table]
    if None in origins:
        raise ValueError(f"no EDICT entry reads {table[origins.index(None)]}")
    written = []
    for text, entry in zip(table, origins):
        if text in ROMAJI_WRITTEN:
            written.append(ROMAJI_WRITTEN[text])
        elif text in best:
            written.append(best[text].written)
        else:
            written.append(words.written_form(entry, words.kind_of(entry, set())))
    return table, written, origins


def jp_kana(entries, word_list, sections):
    """The kana words and their EDICT entries."""
    best = words.by_spelling(word_list, to_halfwidth)
    sizes = _sizes(sections, "JpKanaArray")
    samples = SAMPLES["JpKanaArray"]
    groups = [(2, 40), (3, sizes[0] - 40)] + [(n, sizes[level]) for level, n in
                                              enumerate((4, 5, 6, 7, 8), 1)]
    required = [[t for t in samples[0] if len(t) == 2], [t for t in samples[0] if len(t) == 3]]
    required += [list(samples[level]) for level in range(1, 6)]
    pools = [words.pool_of(best, lambda t, n=n: len(t) == n) for n, _ in groups]
    while True:
        picked = [words.pick_section(pool, count, req)
                  for pool, (_, count), req in zip(pools, groups, required)]
        used = set("".join(t for p in picked for t in p))
        missing = sorted(HALFWIDTH_KANA - used)
        if not missing:
            table = [t for p in picked for t in p]
            origins = {i: _entry_of(entries, best, t, to_halfwidth) for i, t in enumerate(table)}
            return table, {i: e for i, e in origins.items() if e}
        c = missing[0]
        holders = [(pool[t].rank, g, t) for g, pool in enumerate(pools) for t in pool if c in t]
        if not holders:
            raise ValueError(f"no word holds {c}")
        _, g, t = min(holders)
        required[g].append(t)


def eigo(read_scowl, sections, excluded):
    level = english.levels(read_scowl)
    sizes = _sizes(sections, "EigoArray")
    rng = Lcg(1108)
    table = []
    for index, length in enumerate(range(3, 9)):
        chosen = english.section(level, read_scowl, length, sizes[index],
                                 SAMPLES["EigoArray"][index], excluded)
        table += english.order(chosen, level, length, rng.shuffle)
    return table


def _required_phrases(entries, headwords):
    return [next(e for e in entries if e.headword == h) for h in headwords]


def jp_kanji(entries, kanjidic, poems, sections, excluded):
    """The kanji table and the EDICT entries of its idioms, phrases and proverbs (index ->
    entry)."""
    sizes = _sizes(sections, "JpKanjiArray")
    table = [k for year in schoolkanji.school_years(kanjidic) for k in year]
    samples = SAMPLES["JpKanjiArray"]
    writings = phrases.Writings(entries)
    proverb_list = phrases.pick(phrases.proverbs(entries, writings, kanjidic, excluded), sizes[8],
                                _required_phrases(entries, samples[8]), taken=set())
    taken = {e.headword for e in proverb_list}
    idiom_list = phrases.pick(phrases.idioms(entries, writings, kanjidic, excluded), sizes[6],
                              _required_phrases(entries, samples[6]), taken=taken)
    taken |= {e.headword for e in idiom_list}
    five_or_six = (lambda h: len(h) in (5, 6), sizes[7] * 5 // 8)
    saying_list = phrases.pick(phrases.sayings(entries, writings, kanjidic, excluded), sizes[7],
                               _required_phrases(entries, samples[7]), taken=taken,
                               quota=five_or_six)
    chosen = idiom_list + saying_list + proverb_list
    origins = dict(enumerate(chosen, len(table)))
    table += [e.headword for e in chosen] + poems
    return table, origins


def build(sources, sections, poems_path):
    """The seven tables (name -> texts, in output order) and the EDICT entry of every text
    taken from EDICT (name -> {index: entry})."""
    entries = sources.read_edict()
    kanjidic = sources.read_kanjidic()
    excluded = fitness.read_excluded()
    english_levels = english.levels(sources.read_scowl)
    word_list = words.candidates(entries, kanjidic, english_levels,
                                 english.proper_names(sources.read_scowl), excluded)
    romaji, romaji_written, romaji_origins = jp_romaji(entries, word_list, sections)
    kana, kana_origins = jp_kana(entries, word_list, sections)
    kanji, kanji_origins = jp_kanji(entries, kanjidic, sources.read_poems(poems_path),
                                    sections, excluded)
    tables = {
        "RomajiKisoArray": keydrills.romaji_kiso(),
        "KanaKisoArray": keydrills.kana_kiso(),
        "JpRomajiArray": romaji,
        "JpKanaArray": kana,
        "EigoArray": eigo(sources.read_scowl, sections, excluded),
        "JpKanjiArray": kanji,
        "JpRomajiKanjiArray": romaji_written,
    }
    origins = {
        "JpRomajiArray": dict(enumerate(romaji_origins)),
        "JpKanaArray": kana_origins,
        "JpKanjiArray": kanji_origins,
    }
    return tables, origins
