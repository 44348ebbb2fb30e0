/*
 * Keeps the game's options and every category's records in memory and moves them to and from the
 * settings section. Each of the 66 stored values has an index: storedValue derives its family,
 * category and name from it, and indexOf turns a family and category back into it. load reads the
 * values in index order and counts how many it got, while the setters, reset and book mark the
 * indices they change; save writes only counted or marked values. The captions are kept as ready
 * texts built by the helpers here, and changed is called after each load, reset or booking, even a
 * failed one.
 */
#include "store.h"

#include "categories.h"
#include "platform/errors.h"
#include "platform/settings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace zelmo {

namespace {

std::u16string widen(std::string_view ascii)
{
    // Each byte becomes one UTF-16 unit, which gives the right text only for ASCII input such as
    // the output of std::to_string.
    return std::u16string(ascii.begin(), ascii.end());
}

// The captions only ever hold ASCII digits and signs; anything else becomes '?', so a parse
// of it fails with a readable text.
std::string narrow(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char16_t c : text)
        out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return out;
}

// Used for the best score captions, which writeValue parses back into a number when saving.
std::u16string decimalText(std::int32_t value)
{
    return widen(std::to_string(value));
}

// "#0.00" of numerator / denominator: the exact quotient rounded to hundredths, halves away
// from zero. For 32-bit operands this is also what rounding the quotient's first 18 significant
// digits gives, since no quotient lies that close to a half hundredth without being one.
std::u16string fixedTwoDecimals(std::int64_t numerator, std::int64_t denominator,
                                std::u16string_view decimalSeparator)
{
    // The sign is worked out apart from the magnitudes, so the rounding below is done on unsigned
    // values and rounds halves away from zero whatever the signs.
    const bool negative = (numerator < 0) != (denominator < 0);
    const std::uint64_t n = static_cast<std::uint64_t>(numerator < 0 ? -numerator : numerator);
    const std::uint64_t d =
        static_cast<std::uint64_t>(denominator < 0 ? -denominator : denominator);
    // This is floor(100n/d + 1/2). For 100 hits and 200 misses: n=10000, d=300, (2000000+300)/600
    // = 3333, giving "33.33". For n=200, d=3: 40003/6 = 6667, giving "66.67".
    const std::uint64_t hundredths = (200 * n + d) / (2 * d);
    // A quotient that rounds to 0.00 gets no minus sign, so it never reads "-0.00".
    std::u16string text = negative && hundredths != 0 ? u"-" : u"";
    text += widen(std::to_string(hundredths / 100));
    text += decimalSeparator;
    // The two decimals are written digit by digit from the remainder: 3333 gives 33, then '3' and
    // '3'.
    text += static_cast<char16_t>(u'0' + hundredths % 100 / 10);
    text += static_cast<char16_t>(u'0' + hundredths % 10);
    return text;
}

std::string valueName(std::string_view prefix, int k, std::string_view suffix = {})
{
    std::string name(prefix);
    name += categories[static_cast<std::size_t>(k)].word;
    name += suffix;
    return name;
}

// The index arithmetic below relies on this layout: with 66 values, CategoryCount is 16.
static_assert(StoredValueCount == 2 + 4 * CategoryCount);

const std::string Section(StoreSection);

// The stored values in the order of the load and the save: the two options, then the best
// scores, the hit counts, the miss counts and the times, each family in category order.
enum class Family { SoundPlay, ArrayJyunban, HiScore, Hits, Misses, Time };

struct StoredValue
{
    Family family;
    std::size_t k; // the category; 0 for the options
    std::string name;
};

std::string nameOf(Family family, int k)
{
    switch (family) {
    case Family::SoundPlay:
        return "SoundPlay";
    case Family::ArrayJyunban:
        return "ArrayJyunban";
    case Family::HiScore:
        return valueName("HiScore", k);
    case Family::Hits:
        return valueName("Seikairitu", k, "_A");
    case Family::Misses:
        return valueName("Seikairitu", k, "_H");
    case Family::Time:
        break;
    }
    return valueName("Time", k);
}

StoredValue storedValue(int i)
{
    // Indices 0 and 1 are the two options. From index 2 on, each run of CategoryCount indices is
    // one family, in the enum's order. Index 19 gives (19-2)/16 = 1, so the family after HiScore,
    // which is Hits, and k = 17%16 = 1.
    Family family = i == 0 ? Family::SoundPlay : Family::ArrayJyunban;
    int k = 0;
    if (i >= 2) {
        family = static_cast<Family>(static_cast<int>(Family::HiScore) + (i - 2) / CategoryCount);
        k = (i - 2) % CategoryCount;
    }
    return {family, static_cast<std::size_t>(k), nameOf(family, k)};
}

std::size_t indexOf(Family family, int k = 0)
{
    const int f = static_cast<int>(family);
    const int hiScore = static_cast<int>(Family::HiScore);
    // This reverses storedValue: Hits with k=1 gives 2 + 1*16 + 1 = 19. For the options k is
    // ignored.
    return static_cast<std::size_t>(f < hiScore ? f : 2 + (f - hiScore) * CategoryCount + k);
}

} // namespace

std::u16string accuracyText(std::int32_t A, std::int32_t H, std::u16string_view decimalSeparator)
{
    if (A == 0)
        return fixedTwoDecimals(0, 1, decimalSeparator);
    // Either step raises the overflow error once it leaves 32 bits, for example A above 21474836.
    // A == 0 has already returned, so H is not looked at then.
    const std::int32_t P = platform::checkedMul(A, 100);
    const std::int32_t S = platform::checkedAdd(A, H);
    if (S == 0)
        throw platform::Error(platform::ErrorKind::Range, "Floating point division by zero");
    return fixedTwoDecimals(P, S, decimalSeparator);
}

std::u16string timeText(double days)
{
    if (!std::isfinite(days) || days <= 0)
        return u"0:00:00";
    // Rounded to whole milliseconds first, so a sum like 3.2 s is not read as 3.1999... s.
    const long double ms =
        std::min(std::roundl(static_cast<long double>(days) * 86400000.0L), 9.0e18L);
    const auto seconds = static_cast<long long>(ms) / 1000;
    char out[48];
    std::snprintf(out, sizeof out, "%lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
    return widen(out);
}

RecordStore::RecordStore(std::u16string decimalSeparator)
    : m_decimalSeparator(std::move(decimalSeparator))
{}

const RecordStore::Row &RecordStore::row(int k) const
{
    // An index outside 0..15 fails here and is never used for m_rows.
    platform::checkRange(k, 0, CategoryCount - 1);
    return m_rows[static_cast<std::size_t>(k)];
}

std::u16string RecordStore::hiScoreCaption(int k) const
{
    return row(k).hiScore;
}

std::u16string RecordStore::accuracyCaption(int k) const
{
    return row(k).accuracy;
}

std::u16string RecordStore::timeCaption(int k) const
{
    return row(k).time;
}

double RecordStore::timeDays(int k) const
{
    return row(k).days;
}

void RecordStore::notify() const
{
    if (changed)
        changed();
}

void RecordStore::setSoundPlay(bool on)
{
    SoundPlay = on;
    // The mark makes save write the option even when the last load stopped before reaching it.
    m_changedValues.set(indexOf(Family::SoundPlay));
}

void RecordStore::setArrayJyunban(bool on)
{
    ArrayJyunban = on;
    m_changedValues.set(indexOf(Family::ArrayJyunban));
}

void RecordStore::readValue(platform::TRegistryIniFile &ini, int i)
{
    const auto [family, k, name] = storedValue(i);
    switch (family) {
    case Family::SoundPlay:
        SoundPlay = ini.ReadBool(Section, name, true);
        break;
    case Family::ArrayJyunban:
        ArrayJyunban = ini.ReadBool(Section, name, true);
        break;
    case Family::HiScore:
        m_rows[k].hiScore = decimalText(ini.ReadInteger(Section, name, 0));
        break;
    case Family::Hits:
        SeikairituCounts[k].A = ini.ReadInteger(Section, name, 0);
        break;
    case Family::Misses:
        SeikairituCounts[k].H = ini.ReadInteger(Section, name, 0);
        break;
    case Family::Time: {
        // A time that is out of range or not finite loads as 0, so the accumulated time only grows
        // from a sane value.
        double days = ini.ReadTime(Section, name, 0);
        if (!std::isfinite(days) || days < 0 || days > MaxStoredDays)
            days = 0;
        m_rows[k].days = days;
        m_rows[k].time = timeText(days);
        break;
    }
    }
}

void RecordStore::writeValue(platform::TRegistryIniFile &ini, int i) const
{
    const auto [family, k, name] = storedValue(i);
    switch (family) {
    case Family::SoundPlay:
        ini.WriteBool(Section, name, SoundPlay);
        break;
    case Family::ArrayJyunban:
        ini.WriteBool(Section, name, ArrayJyunban);
        break;
    case Family::HiScore:
        // The caption is the only place the best score is kept, so it is parsed back into a number
        // here.
        ini.WriteInteger(Section, name, platform::parseInteger(narrow(m_rows[k].hiScore)));
        break;
    case Family::Hits:
        ini.WriteInteger(Section, name, SeikairituCounts[k].A);
        break;
    case Family::Misses:
        ini.WriteInteger(Section, name, SeikairituCounts[k].H);
        break;
    case Family::Time:
        ini.WriteTime(Section, name, m_rows[k].days);
        break;
    }
}

void RecordStore::load(platform::TRegistryIniFile &ini)
{
    m_valuesRead = 0;
    m_changedValues.reset();
    try {
        for (int i = 0; i < StoredValueCount; ++i) {
            readValue(ini, i);
            // Counting after each read leaves m_valuesRead at the index of the value that failed,
            // which save uses to leave the unread values alone.
            m_valuesRead = i + 1;
        }
        // Accuracies are worked out only once every count has been read, so after a failed load
        // they keep their earlier texts.
        for (std::size_t k = 0; k < m_rows.size(); ++k)
            m_rows[k].accuracy =
                accuracyText(SeikairituCounts[k].A, SeikairituCounts[k].H, m_decimalSeparator);
    } catch (...) {
        // The notify comes before the rethrow, so listeners show what was read up to the failure.
        notify();
        throw;
    }
    notify();
}

void RecordStore::save(platform::TRegistryIniFile &ini) const
{
    // What the load never read may hold anything, even a value it cannot read: it is left alone
    // unless this run has something of its own to put there.
    for (int i = 0; i < StoredValueCount; ++i)
        if (i < m_valuesRead || m_changedValues.test(static_cast<std::size_t>(i)))
            writeValue(ini, i);
}

void RecordStore::reset()
{
    // Each record ends up as the text its read of 0 would give: "0", "0.00" with the separator,
    // and "0:00:00".
    for (Row &r : m_rows)
        r = Row{u"0", accuracyText(0, 0, m_decimalSeparator), timeText(0), 0};
    SeikairituCounts.fill({});
    // Only the record indices, from the first best score to the end, are marked. The options keep
    // both their values and their marks.
    for (std::size_t i = indexOf(Family::HiScore); i < m_changedValues.size(); ++i)
        m_changedValues.set(i);
    notify();
}

void RecordStore::book(int k, std::int32_t gameHiScore, std::int32_t atariCount,
                       std::int32_t hazureCount, double elapsedDays)
{
    // An invalid category returns without calling notify, because nothing has changed.
    if (k < 0 || k >= CategoryCount)
        return;
    Row &r = m_rows[static_cast<std::size_t>(k)];
    TSeikairituCount &count = SeikairituCounts[static_cast<std::size_t>(k)];
    try {
        r.hiScore = decimalText(gameHiScore);
        // Each mark follows its own change, so an overflow in a later step still leaves the
        // earlier changes marked for saving.
        m_changedValues.set(indexOf(Family::HiScore, k));
        count.A = platform::checkedAdd(count.A, atariCount);
        m_changedValues.set(indexOf(Family::Hits, k));
        count.H = platform::checkedAdd(count.H, hazureCount);
        m_changedValues.set(indexOf(Family::Misses, k));
        r.accuracy = accuracyText(count.A, count.H, m_decimalSeparator);
        // A negative or non-finite elapsed time adds nothing, but the time is still re-rendered
        // and marked.
        if (std::isfinite(elapsedDays) && elapsedDays > 0)
            r.days += elapsedDays;
        r.time = timeText(r.days);
        m_changedValues.set(indexOf(Family::Time, k));
    } catch (...) {
        notify();
        throw;
    }
    notify();
}

} // namespace zelmo
