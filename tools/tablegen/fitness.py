"""Which dictionary entries a drill for all ages may take: EDICT's own marks, and the short
reviewed list in excluded.txt for what the marks miss."""

import re
from pathlib import Path

# Marks of a written form or reading that EDICT itself calls irregular, outdated or mistaken:
# a drill that asks for one scores the input method's correct form as a miss.
IRREGULAR = {"iK", "ik", "io", "oK", "ok", "ateji"}
# Marks of wording no drill for all ages asks for: derogatory, vulgar, rude or X-rated,
# slang, colloquial, sensitive.
UNFIT = {"derog", "vulg", "X", "sl", "m-sl", "net-sl", "col", "sens"}
# Marks of a dated or little-known sense.
DATED = {"arch", "obs", "obsc", "rare", "dated", "hist", "poet"}
EXCLUDED_MARKS = IRREGULAR | UNFIT | DATED

EXCLUDED_LIST = Path(__file__).with_name("excluded.txt")


def read_excluded(path=EXCLUDED_LIST):
    """kind -> set of texts from the reviewed list: '[kind]' lines open a kind, '#' starts a
    comment, every other word is one text."""
    kinds = {}
    kind = None
    for line in path.read_text(encoding="utf-8").splitlines():
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        if m := re.fullmatch(r"\[([a-z-]+)\]", line):
            kind = m.group(1)
            kinds.setdefault(kind, set())
        elif kind is None:
            raise ValueError(f"{path}: {line!r} stands before any [kind]")
        else:
            kinds[kind].update(line.split())
    return kinds


def marks(entry):
    """The marks an entry carries in the drills: those of its written form and reading and of
    its first sense, the one a drill means (EDICT puts the form's marks before the first
    sense). Marks of later senses ("dog", then a derogatory "spy") are not the drill's word."""
    return set(entry.senses[0][0]) if entry.senses else set()


def fit(entry, excluded):
    """Whether the entry carries no excluded mark and its written form is in no kind of the
    reviewed list (excluded: kind -> texts, as read_excluded gives it)."""
    if marks(entry) & EXCLUDED_MARKS:
        return False
    return not any(entry.headword in texts for texts in excluded.values())
