/*
 * Tests the record store's accuracy and time texts, its load and save against a real
 * HKEY_CURRENT_USER hive, and booking a finished game into it. StoreOnHive gives each test its own
 * empty registry folder. put and get read and write the section directly. load and save go through
 * TRegistryIniFile, as the store itself expects. The load tests check how far a load stopped by an
 * error gets, and that the later save rewrites only what that run read or changed. The save tests
 * check the type each value is written as and the order of all 66 values.
 */
#include "record_sets.h"

#include "game/categories.h"
#include "game/store.h"

#include "platform/errors.h"
#include "platform/registry.h"
#include "platform/settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <set>
#include <string>

using namespace zelmo;
using platform::HKEY_CURRENT_USER;
using platform::registry::Hive;
using platform::registry::Value;
namespace reg = platform::registry;

namespace {

// One second as a fraction of a day, the unit times are kept in; for example 3723 * Second formats
// as 1:02:03.
constexpr double Second = 1.0 / 86400.0;
constexpr const char *Section = "Software\\zelmo_dan";

// Narrows each UTF-16 unit to one char by truncation, so it suits only ASCII captions such as
// digits, ':' and '.', which are all these tests compare.
std::string utf8(const std::u16string &s)
{
    std::string out;
    for (char16_t c : s)
        out.push_back(static_cast<char>(c));
    return out;
}

// Returns what() of any std::exception that f throws, or an empty string when f returns normally,
// so an expected "" means the call raised nothing.
std::string errorOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const std::exception &e) {
        return e.what();
    }
    return "";
}

// Packs the double's bit pattern into 8 bytes, lowest byte first, as a binary value; this is the
// form the save writes times in, and timeOf below undoes it.
Value timeValue(double days)
{
    const auto bits = std::bit_cast<std::uint64_t>(days);
    std::array<std::uint8_t, 8> bytes{};
    for (std::size_t i = 0; i < 8; ++i)
        bytes[i] = static_cast<std::uint8_t>(bits >> (8 * i));
    return reg::binaryValue(bytes);
}

double timeOf(const Value &v)
{
    // data.at() throws if the value holds fewer than 8 bytes, instead of reading past the end.
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < 8; ++i)
        bits |= std::uint64_t{v.data.at(i)} << (8 * i);
    return std::bit_cast<double>(bits);
}

// The category's name as it appears in value names, for example "HiScore" + word(k); k must lie in
// 0..CategoryCount-1.
std::string word(int k)
{
    return std::string(categories[static_cast<std::size_t>(k)].word);
}

// A real HKEY_CURRENT_USER hive in a fresh temporary folder for each test.
class StoreOnHive : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp replaces the XXXXXX in place, so it needs the writable buffer of templ rather
        // than a temporary path string.
        std::string templ = (std::filesystem::temp_directory_path() / "store_test.XXXXXX");
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        m_dir = templ;
        // The 1 overwrites any value left from an earlier test, so each test's hive file lives in
        // its own new folder.
        setenv("ZELMO_REGISTRY_DIR", m_dir.c_str(), 1);
    }
    void TearDown() override
    {
        // The variable is unset before the folder is removed, and remove_all takes the hive file
        // and anything else written there.
        unsetenv("ZELMO_REGISTRY_DIR");
        std::filesystem::remove_all(m_dir);
    }

    void put(const std::string &name, const Value &v)
    {
        Hive hive(HKEY_CURRENT_USER);
        // The key is created first, so writing works in a hive that does not exist yet.
        hive.createKey(Section);
        hive.writeValue(Section, name, v);
    }
    std::optional<Value> get(const std::string &name)
    {
        return Hive(HKEY_CURRENT_USER).readValue(Section, name);
    }
    void load(RecordStore &store)
    {
        // Unlike put and get, which address Section directly, load and save open the store through
        // the ini wrapper rooted at StoreKey.
        platform::TRegistryIniFile ini(HKEY_CURRENT_USER, std::string(StoreKey));
        store.load(ini);
    }
    void save(const RecordStore &store)
    {
        platform::TRegistryIniFile ini(HKEY_CURRENT_USER, std::string(StoreKey));
        store.save(ini);
    }

    std::filesystem::path m_dir;
};

// Every category's records as a first run or a reset leaves them.
void expectNoRecords(const RecordStore &store)
{
    for (int k = 0; k < CategoryCount; ++k) {
        // A fresh or reset store shows formatted zeros ("0", "0.00", "0:00:00"); a load that
        // stopped early leaves a bare "0" instead (see WrongTypeStopsTheLoadAtThatValue).
        EXPECT_EQ(utf8(store.hiScoreCaption(k)), "0") << k;
        EXPECT_EQ(utf8(store.accuracyCaption(k)), "0.00") << k;
        EXPECT_EQ(utf8(store.timeCaption(k)), "0:00:00") << k;
        EXPECT_EQ(store.timeDays(k), 0) << k;
        EXPECT_EQ(store.SeikairituCounts[static_cast<std::size_t>(k)].A, 0) << k;
        EXPECT_EQ(store.SeikairituCounts[static_cast<std::size_t>(k)].H, 0) << k;
    }
}

} // namespace

TEST(AccuracyText, TwoDecimalsHalvesAwayFromZero)
{
    struct Case
    {
        std::int32_t A, H;
        const char *text;
    };
    // Accuracy is A / (A + H) as a percentage: {1, 2} gives 33.33, and {1, 799} gives 0.125, which
    // rounds half away to 0.13. A negative H can give a negative sum: {1, -3} gives 1 / -2 =
    // -50.00. {21474836, 2126008811} sums exactly to INT32_MAX and still formats.
    const Case cases[] = {
        {0, 25, "0.00"},   {0, 40, "0.00"},     {0, -7, "0.00"},
        {7, 0, "100.00"},  {1, 0, "100.00"},    {1, 2, "33.33"},
        {2, 1, "66.67"},   {1, 3, "25.00"},     {1, 799, "0.13"},
        {1, 3999, "0.03"}, {1, 399999, "0.00"}, {21474836, 0, "100.00"},
        {3, 7, "30.00"},   {1, -3, "-50.00"},   {21474836, 2126008811, "1.00"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(utf8(accuracyText(c.A, c.H, u".")), c.text) << c.A << "/" << c.H;
        // The third argument is only the decimal separator; the digits are the same with a comma.
        std::string comma = c.text;
        std::replace(comma.begin(), comma.end(), '.', ',');
        EXPECT_EQ(utf8(accuracyText(c.A, c.H, u",")), comma) << c.A << "/" << c.H;
    }
}

TEST(AccuracyText, RaisesOnOverflowAndOnAZeroSum)
{
    constexpr auto max = std::numeric_limits<std::int32_t>::max();
    // 21474837 * 100 = 2147483700 exceeds INT32_MAX, while 21474836 * 100 = 2147483600 still fits
    // (the 100.00 case above).
    EXPECT_EQ(errorOf([] { accuracyText(21474837, 0, u"."); }), "Integer overflow");
    // 1 + INT32_MAX overflows the sum; 0 + INT32_MAX on the next line does not, so it raises
    // nothing.
    EXPECT_EQ(errorOf([] { accuracyText(1, max, u"."); }), "Integer overflow");
    EXPECT_EQ(errorOf([] { accuracyText(0, max, u"."); }), "");
    // 5 + -5 makes the divisor zero.
    EXPECT_EQ(errorOf([] { accuracyText(5, -5, u"."); }), "Floating point division by zero");
}

TEST(TimeText, WholeAccumulatedTimeWithoutMilliseconds)
{
    struct Case
    {
        double days;
        const char *text;
    };
    // Hours are not capped (1.75 days is 42 hours; 100 * 365.25 days is 876600 hours). Seconds are
    // cut, not rounded: 5.6 s shows 5 and 3.2 s shows 3. Negative, NaN and infinite times show as
    // zero.
    const Case cases[] = {
        {0, "0:00:00"},
        {3723 * Second, "1:02:03"},
        {25.0 / 24, "25:00:00"},
        {1.75, "42:00:00"},
        {5.6 * Second, "0:00:05"},
        {1.6 * Second + 1.6 * Second, "0:00:03"},
        {0.9994 * Second, "0:00:00"},
        {(86390 + 15) * Second, "24:00:05"},
        {100 * 365.25, "876600:00:00"},
        {-Second, "0:00:00"},
        {std::nan(""), "0:00:00"},
        {std::numeric_limits<double>::infinity(), "0:00:00"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(utf8(timeText(c.days)), c.text) << c.days;
}

TEST_F(StoreOnHive, FirstRunGivesTheDefaultsAndCreatesNothing)
{
    RecordStore store;
    // Even with no hive at all, the load fires changed exactly once, and reading creates neither
    // the key nor the hive file.
    int changes = 0;
    store.changed = [&] { ++changes; };
    load(store);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(store.SoundPlay);
    EXPECT_TRUE(store.ArrayJyunban);
    expectNoRecords(store);
    EXPECT_FALSE(Hive(HKEY_CURRENT_USER).keyExists(Section));
    EXPECT_FALSE(std::filesystem::exists(reg::hivePath(HKEY_CURRENT_USER)));
}

TEST_F(StoreOnHive, IntegerAsTextLoadsAsItsNumberAndIsSavedAsText)
{
    put("HiScoreEigo", reg::stringValue("1234"));
    put("HiScoreJpKana", reg::stringValue("many"));
    RecordStore store;
    load(store);
    EXPECT_EQ(utf8(store.hiScoreCaption(Eigo)), "1234");
    // Text that does not parse as a number loads as 0 for that category.
    EXPECT_EQ(utf8(store.hiScoreCaption(JpKana)), "0");

    store.book(Eigo, 1500, 0, 0, 0);
    save(store);
    // A value found stored as text is written back as text, while a value that was never stored
    // (HiScoreKanaKiso) is written as a DWORD.
    EXPECT_EQ(get("HiScoreEigo"), reg::stringValue("1500"));
    EXPECT_EQ(get("HiScoreJpKana"), reg::stringValue("0"));
    EXPECT_EQ(get("HiScoreKanaKiso"), reg::dwordValue(0));
}

TEST_F(StoreOnHive, OptionsReadAsIntegers)
{
    struct Case
    {
        Value stored;
        bool on;
    };
    // Any nonzero DWORD and any text but "0" reads as on; here "abc" counts as on, whereas an
    // unparseable high score loads as 0.
    const Case cases[] = {
        {reg::dwordValue(0), false},     {reg::dwordValue(5), true},
        {reg::stringValue("0"), false},  {reg::stringValue("1"), true},
        {reg::stringValue("abc"), true},
    };
    for (const Case &c : cases) {
        put("SoundPlay", c.stored);
        put("ArrayJyunban", c.stored);
        RecordStore store;
        load(store);
        EXPECT_EQ(store.SoundPlay, c.on);
        EXPECT_EQ(store.ArrayJyunban, c.on);
    }
}

TEST_F(StoreOnHive, WrongTypeStopsTheLoadAtThatValue)
{
    put("SoundPlay", reg::stringValue("0"));
    put("ArrayJyunban", reg::stringValue("0"));
    for (int k = 0; k < CategoryCount; ++k) {
        put("HiScore" + word(k), reg::dwordValue(100 + k));
        put("Seikairitu" + word(k) + "_A", reg::dwordValue(1));
        put("Seikairitu" + word(k) + "_H", reg::dwordValue(3));
        put("Time" + word(k), timeValue(60 * Second));
    }
    // A DWORD where an 8-byte binary time is expected; the load throws, naming this value, and
    // keeps everything it read before it.
    put("TimeKanaKiso", reg::dwordValue(7));

    RecordStore store;
    int changes = 0;
    store.changed = [&] { ++changes; };
    EXPECT_EQ(errorOf([&] { load(store); }), "'TimeKanaKiso' のデータ型が不正です");
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(store.SoundPlay);
    EXPECT_FALSE(store.ArrayJyunban);
    EXPECT_EQ(utf8(store.timeCaption(RomajiKiso)), "0:01:00");
    for (int k = 0; k < CategoryCount; ++k) {
        EXPECT_EQ(utf8(store.hiScoreCaption(k)), std::to_string(100 + k));
        EXPECT_EQ(store.SeikairituCounts[static_cast<std::size_t>(k)].A, 1);
        EXPECT_EQ(store.SeikairituCounts[static_cast<std::size_t>(k)].H, 3);
        // A bare "0" rather than "0.00": the stopped load formatted no accuracy caption, even for
        // the categories whose counts it read.
        EXPECT_EQ(utf8(store.accuracyCaption(k)), "0");
        if (k >= KanaKiso) {
            EXPECT_EQ(utf8(store.timeCaption(k)), "0") << k;
            EXPECT_EQ(store.timeDays(k), 0);
        }
    }
}

TEST_F(StoreOnHive, AfterAStoppedLoadTheSaveLeavesWhatTheLoadDidNotReadUnlessTheRunChangedIt)
{
    const std::uint8_t bytes[] = {1, 2, 3, 4};
    std::set<std::string> records;
    for (const char *prefix : {"HiScore", "Seikairitu", "Seikairitu", "Time"})
        for (int k = 0; k < CategoryCount; ++k)
            records.insert(prefix + word(k));
    for (int k = 0; k < CategoryCount; ++k) {
        records.erase("Seikairitu" + word(k));
        records.insert("Seikairitu" + word(k) + "_A");
        records.insert("Seikairitu" + word(k) + "_H");
    }
    // 16 categories times HiScore, _A, _H and Time: the doubled "Seikairitu" prefix collapses into
    // one set entry, which is then replaced by its _A and _H names.
    ASSERT_EQ(records.size(), 64u);

    struct Case
    {
        const char *what;
        const char *unreadable; // stored as binary: the load stops there
        std::function<void(RecordStore &)> run;
        std::set<std::string> written; // the values whose content the save changes
    };
    const Case cases[] = {
        {"nothing changed", "HiScoreKanaKiso", [](RecordStore &) {}, {}},
        {"a booking",
         "HiScoreKanaKiso",
         [](RecordStore &s) { s.book(Eigo, 5, 2, 1, Second); },
         {"HiScoreEigo", "SeikairituEigo_A", "SeikairituEigo_H", "TimeEigo"}},
        {"a booking that overflows",
         "HiScoreKanaKiso",
         [](RecordStore &s) {
             // With A already at INT32_MAX, adding one correct answer overflows; only HiScoreObun
             // changes, so the score was booked before the counts failed.
             s.SeikairituCounts[Obun].A = std::numeric_limits<std::int32_t>::max();
             EXPECT_EQ(errorOf([&] { s.book(Obun, 5, 1, 1, Second); }), "Integer overflow");
         },
         {"HiScoreObun"}},
        {"an option the player set",
         "SoundPlay",
         [](RecordStore &s) { s.setArrayJyunban(true); },
         {"ArrayJyunban"}},
        {"a reset", "HiScoreKanaKiso", [](RecordStore &s) { s.reset(); }, records},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The hive persists across loop rounds, so each case deletes the file and rebuilds it from
        // set 0.
        std::filesystem::remove(reg::hivePath(HKEY_CURRENT_USER));
        RecordStore stored;
        testing_support::fillRecordSet(stored, 0);
        save(stored);
        // A binary value where a DWORD or text is expected makes the load stop at this name.
        put(c.unreadable, reg::binaryValue(bytes));
        const auto before = testing_support::sectionContents();

        RecordStore store;
        EXPECT_EQ(errorOf([&] { load(store); }),
                  std::string("'") + c.unreadable + "' のデータ型が不正です");
        c.run(store);
        save(store);
        const auto after = testing_support::sectionContents();
        EXPECT_EQ(testing_support::changedNames(before, after), c.written);
        // Unless the run rewrote the unreadable value (as the reset does), its binary content
        // survives the save.
        if (!c.written.contains(c.unreadable)) {
            EXPECT_EQ(after.at(c.unreadable), reg::binaryValue(bytes));
        }
    }
}

TEST_F(StoreOnHive, OverlongDataFailsToRead)
{
    put("HiScoreObun", reg::binaryValue(std::array<std::uint8_t, 5>{1, 2, 3, 4, 5}));
    RecordStore store;
    // Four binary bytes in a score value are a type error (above); five bytes fail at the read
    // itself, with a different message.
    EXPECT_EQ(errorOf([&] { load(store); }), "'HiScoreObun' の取得に失敗しました");
    EXPECT_EQ(utf8(store.hiScoreCaption(Wabun)), "0");
}

TEST_F(StoreOnHive, AccuracyOverflowLeavesTheLabelsFromThatCategoryOn)
{
    // 21474837 * 100 overflows while Eigo's caption is made; KanaKiso's 2 / 3 = 66.67 and JpKana's
    // caption were made earlier and stay, and Eigo's and later ones are left as "0".
    put("SeikairituEigo_A", reg::dwordValue(21474837));
    put("SeikairituKanaKiso_A", reg::dwordValue(2));
    put("SeikairituKanaKiso_H", reg::dwordValue(1));
    RecordStore store;
    EXPECT_EQ(errorOf([&] { load(store); }), "Integer overflow");
    EXPECT_EQ(utf8(store.accuracyCaption(KanaKiso)), "66.67");
    EXPECT_EQ(utf8(store.accuracyCaption(JpKana)), "0.00");
    for (int k = Eigo; k < CategoryCount; ++k)
        EXPECT_EQ(utf8(store.accuracyCaption(k)), "0");
    // Time captions are already formatted when the accuracy step raises.
    EXPECT_EQ(utf8(store.timeCaption(Warizan)), "0:00:00");
}

TEST_F(StoreOnHive, TimesKeepTheirExactValue)
{
    put("TimeEigo", timeValue(1.75));
    put("TimeObun", timeValue(5.6 * Second));
    RecordStore store;
    load(store);
    EXPECT_EQ(utf8(store.timeCaption(Eigo)), "42:00:00");
    EXPECT_EQ(utf8(store.timeCaption(Obun)), "0:00:05");
    // The caption cuts 5.6 s to 5 s, but the stored double is kept bit for bit and saved back
    // unchanged.
    EXPECT_EQ(store.timeDays(Obun), 5.6 * Second);
    save(store);
    EXPECT_EQ(timeOf(*get("TimeEigo")), 1.75);
    EXPECT_EQ(timeOf(*get("TimeObun")), 5.6 * Second);
}

TEST_F(StoreOnHive, ImpossibleTimesLoadAsZero)
{
    const double cases[] = {-Second, std::nan(""), std::numeric_limits<double>::infinity(),
                            MaxStoredDays * 1.01};
    for (double stored : cases) {
        put("TimeWabun", timeValue(stored));
        RecordStore store;
        load(store);
        EXPECT_EQ(store.timeDays(Wabun), 0) << stored;
        EXPECT_EQ(utf8(store.timeCaption(Wabun)), "0:00:00");
    }
    // The bound is inclusive: exactly MaxStoredDays loads as itself.
    put("TimeWabun", timeValue(MaxStoredDays));
    RecordStore store;
    load(store);
    EXPECT_EQ(store.timeDays(Wabun), MaxStoredDays);
}

TEST_F(StoreOnHive, SavesThe66ValuesInOrderAndLoadsThemBack)
{
    put("HiScoreTasizan", reg::stringValue("0"));
    RecordStore store;
    store.SoundPlay = false;
    for (int k = 0; k < CategoryCount; ++k)
        store.book(k, 10 * k, k, 2 * k, (k + 0.5) * Second);
    save(store);

    std::vector<std::string> expected{"SoundPlay", "ArrayJyunban"};
    for (const char *prefix : {"HiScore", "Seikairitu", "Seikairitu", "Time"})
        for (int k = 0; k < CategoryCount; ++k)
            expected.push_back(prefix + word(k));
    for (int k = 0; k < CategoryCount; ++k) {
        // The layout is: options at 0-1, HiScore at 2-17, _A at 18-33, _H at 34-49, Time at 50-65.
        expected[static_cast<std::size_t>(18 + k)] += "_A";
        expected[static_cast<std::size_t>(34 + k)] += "_H";
    }
    std::vector<std::string> names = Hive(HKEY_CURRENT_USER).valueNames(Section);
    // HiScoreTasizan existed before the save, so it is left out of both lists and only the names
    // the save created are checked for order.
    names.erase(std::remove(names.begin(), names.end(), "HiScoreTasizan"), names.end());
    expected.erase(std::remove(expected.begin(), expected.end(), "HiScoreTasizan"), expected.end());
    EXPECT_EQ(names, expected);

    // Options are written as text, even though neither option was stored before.
    EXPECT_EQ(get("SoundPlay"), reg::stringValue("0"));
    EXPECT_EQ(get("ArrayJyunban"), reg::stringValue("1"));
    EXPECT_EQ(get("HiScoreEigo"), reg::dwordValue(80));
    EXPECT_EQ(get("HiScoreTasizan"), reg::stringValue("120"));
    EXPECT_EQ(get("SeikairituEigo_A"), reg::dwordValue(8));
    EXPECT_EQ(get("SeikairituEigo_H"), reg::dwordValue(16));
    const Value time = *get("TimeEigo");
    EXPECT_EQ(time.type, reg::REG_BINARY);
    EXPECT_EQ(time.data.size(), 8u);
    EXPECT_EQ(timeOf(time), 8.5 * Second);

    RecordStore again;
    load(again);
    EXPECT_FALSE(again.SoundPlay);
    EXPECT_TRUE(again.ArrayJyunban);
    for (int k = 0; k < CategoryCount; ++k) {
        EXPECT_EQ(again.hiScoreCaption(k), store.hiScoreCaption(k));
        EXPECT_EQ(again.accuracyCaption(k), store.accuracyCaption(k));
        EXPECT_EQ(again.timeCaption(k), store.timeCaption(k));
        EXPECT_EQ(again.timeDays(k), store.timeDays(k));
        EXPECT_EQ(again.SeikairituCounts[static_cast<std::size_t>(k)].A, k);
        EXPECT_EQ(again.SeikairituCounts[static_cast<std::size_t>(k)].H, 2 * k);
    }
}

TEST_F(StoreOnHive, ResetClearsTheRecordsInMemoryOnly)
{
    put("SoundPlay", reg::stringValue("0"));
    put("HiScoreEigo", reg::dwordValue(900));
    put("SeikairituEigo_A", reg::dwordValue(3));
    put("TimeEigo", timeValue(0.5));
    RecordStore store;
    load(store);
    int changes = 0;
    store.changed = [&] { ++changes; };
    // Reset clears only the records: SoundPlay keeps its loaded false, changed fires once, and the
    // hive is untouched until the save.
    store.reset();
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(store.SoundPlay);
    EXPECT_TRUE(store.ArrayJyunban);
    expectNoRecords(store);
    EXPECT_EQ(get("HiScoreEigo"), reg::dwordValue(900));

    save(store);
    EXPECT_EQ(get("SoundPlay"), reg::stringValue("0"));
    EXPECT_EQ(get("ArrayJyunban"), reg::stringValue("1"));
    for (int k = 0; k < CategoryCount; ++k) {
        EXPECT_EQ(get("HiScore" + word(k)), reg::dwordValue(0));
        EXPECT_EQ(get("Seikairitu" + word(k) + "_A"), reg::dwordValue(0));
        EXPECT_EQ(get("Seikairitu" + word(k) + "_H"), reg::dwordValue(0));
        EXPECT_EQ(timeOf(*get("Time" + word(k))), 0);
    }
}

TEST(Booking, RecordsOneFinishedGame)
{
    RecordStore store;
    int changes = 0;
    store.changed = [&] { ++changes; };

    store.book(Eigo, 300, 1, 3, 0);
    EXPECT_EQ(utf8(store.hiScoreCaption(Eigo)), "300");
    EXPECT_EQ(utf8(store.accuracyCaption(Eigo)), "25.00");
    EXPECT_EQ(changes, 1);

    // The counts accumulate: 1 correct and 3 + 796 misses make 1 / 800 = 0.125%, shown as 0.13,
    // while the score keeps the higher 300.
    store.book(Eigo, 300, 0, 796, 0);
    EXPECT_EQ(utf8(store.accuracyCaption(Eigo)), "0.13");
    EXPECT_EQ(utf8(store.hiScoreCaption(Eigo)), "300") << "a lower score keeps the best";

    store.book(Obun, 0, 0, 4, 0);
    store.book(Obun, 0, 0, 2, 0);
    EXPECT_EQ(utf8(store.accuracyCaption(Obun)), "0.00");
    EXPECT_EQ(store.SeikairituCounts[Obun].H, 6);

    store.book(Wabun, 0, 0, 0, 1.6 * Second);
    EXPECT_EQ(utf8(store.timeCaption(Wabun)), "0:00:01");
    // Times add as exact doubles: 1.6 s + 1.6 s = 3.2 s, shown as 3 s.
    store.book(Wabun, 0, 0, 0, 1.6 * Second);
    EXPECT_EQ(utf8(store.timeCaption(Wabun)), "0:00:03");
    EXPECT_DOUBLE_EQ(store.timeDays(Wabun), 3.2 * Second);

    store.book(Tasizan, 0, 0, 0, (86390 * Second));
    store.book(Tasizan, 0, 0, 0, 15 * Second);
    EXPECT_EQ(utf8(store.timeCaption(Tasizan)), "24:00:05");

    // A negative time leaves the total at zero.
    store.book(Hikizan, 0, 0, 0, -Second);
    EXPECT_EQ(store.timeDays(Hikizan), 0);
    EXPECT_EQ(utf8(store.timeCaption(Hikizan)), "0:00:00");
}

TEST(Booking, OverflowKeepsTheStepsDone)
{
    RecordStore store;
    int changes = 0;
    store.changed = [&] { ++changes; };
    store.book(JpKanji, 10, 21474836, 0, 0);
    EXPECT_EQ(utf8(store.accuracyCaption(JpKanji)), "100.00");

    // The counts are booked (21474837 correct, 5 misses) before the caption step overflows, so the
    // caption stays at 100.00 and no time is added; changes reaching 2 shows that the failing
    // booking still signalled a change.
    EXPECT_EQ(errorOf([&] { store.book(JpKanji, 20, 1, 5, Second); }), "Integer overflow");
    EXPECT_EQ(utf8(store.hiScoreCaption(JpKanji)), "20");
    EXPECT_EQ(store.SeikairituCounts[JpKanji].A, 21474837);
    EXPECT_EQ(store.SeikairituCounts[JpKanji].H, 5);
    EXPECT_EQ(utf8(store.accuracyCaption(JpKanji)), "100.00");
    EXPECT_EQ(store.timeDays(JpKanji), 0);
    EXPECT_EQ(changes, 2);

    store.SeikairituCounts[Eigo].A = std::numeric_limits<std::int32_t>::max();
    // Here the correct-answer count itself would overflow, so it stays at INT32_MAX, while the
    // score booked before it stays at 30.
    EXPECT_EQ(errorOf([&] { store.book(Eigo, 30, 1, 0, 0); }), "Integer overflow");
    EXPECT_EQ(store.SeikairituCounts[Eigo].A, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(utf8(store.hiScoreCaption(Eigo)), "30");
}

TEST(Booking, CategoryOutsideTheRangeBooksNothing)
{
    RecordStore store;
    int changes = 0;
    store.changed = [&] { ++changes; };
    // Out-of-range categories are ignored without a change notice, while the caption accessor at
    // 16 raises a range error.
    store.book(-1, 5, 1, 1, Second);
    store.book(CategoryCount, 5, 1, 1, Second);
    EXPECT_EQ(changes, 0);
    for (int k = 0; k < CategoryCount; ++k)
        EXPECT_EQ(utf8(store.hiScoreCaption(k)), "0");
    EXPECT_EQ(errorOf([&] { store.hiScoreCaption(16); }), "Range check error");
}
