// The choice of entries: none of the misspelt, unfit or obscure texts found by reading the
// tables, and no EDICT entry behind a text that carries one of the marks the drills exclude.

#include "game/ArrayUnit.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <vector>

namespace zelmo {
namespace {

const std::map<std::string, std::span<const char *const>> tables = {
    {"JpRomajiArray", JpRomajiArray},
    {"JpKanaArray", JpKanaArray},
    {"EigoArray", EigoArray},
    {"JpKanjiArray", JpKanjiArray},
    {"JpRomajiKanjiArray", JpRomajiKanjiArray}};

TEST(ContentChoice, NoTextFoundWrongByReadingTheTables)
{
    const std::vector<std::string> unwanted = {
        // misspelt forms
        "意味慎重", "危機一発", "弧城落月", "五里夢中", "言語同断", "口を聞く", "実も蓋もない",
        "覆水盆に帰らず",
        // unfit words and proverbs
        "土人", "DOJINN", "ﾄﾞｼﾞﾝ", "アル中", "ARUTYUU", "ｱﾙﾁｭｳ", "DAMNS", "CUMMING",
        "据え膳食わぬは男の恥", "嫌よ嫌よも好きの内", "女賢しくて牛売り損なう",
        "猫にまたたびお女郎に小判",
        // non-standard English and a trademark
        "THOUS", "PAYED", "FLIED", "NUMBEST", "CHARS", "LEAVED", "PUTTED", "XEROX", "XEROXES",
        "XEROXING",
        // rare readings and dated senses
        "JYOUDENN", "SEIZANN", "SANNSENN", "KOKUJINN", "KINNSU", "NISSYUTU", "KOKU", "GOU", "JIAI",
        "NISSO", "ﾆｯｿ", "ﾆｼﾄﾞｲﾂ", "ﾄﾞｾｷ", "ﾃﾞｶﾙｺﾏﾆｰ", "ﾃﾞﾗｲﾌﾞﾄﾞ", "ﾄｩｷﾞｬｻﾞｰ", "ｼｽﾃﾑｽﾞ",
        // plain compounds, fragments and crude phrases among the idioms
        "対戦相手", "無党派層", "必須条件", "会社人間", "遠慮気味", "冗談気味", "成長小説",
        "一回勝負", "一刻一刻", "出来具合", "常用手段", "容赦会釈", "毛の生えた", "三歩下がって",
        "手の物", "神の子", "光と影", "蹴破る", "踏み絵", "ぶら下がり", "尻毛を抜く", "一発かます"};
    for (const auto &[name, entries] : tables) {
        const std::set<std::string> texts(entries.begin(), entries.end());
        for (const std::string &text : unwanted) {
            EXPECT_EQ(texts.count(text), 0u) << name << " holds " << text;
        }
    }
}

struct Origin
{
    std::string table;
    std::size_t index;
    std::string text;
    std::set<std::string> marks;
};

std::vector<Origin> readOrigins()
{
    std::ifstream in(ZELMO_ORIGINS_FILE);
    EXPECT_TRUE(in) << ZELMO_ORIGINS_FILE;
    std::vector<Origin> out;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::vector<std::string> fields;
        std::stringstream split(line);
        for (std::string field; std::getline(split, field, '\t');) {
            fields.push_back(field);
        }
        if (fields.size() == 5) {
            fields.emplace_back();
        }
        EXPECT_EQ(fields.size(), 6u) << line;
        if (fields.size() != 6) {
            continue;
        }
        std::set<std::string> marks;
        std::stringstream marksSplit(fields[5]);
        for (std::string mark; std::getline(marksSplit, mark, ',');) {
            marks.insert(mark);
        }
        out.push_back({fields[0], std::stoul(fields[1]), fields[2], marks});
    }
    return out;
}

TEST(ContentChoice, EveryTextTakenFromEdictIsListedWithMarksTheDrillsAllow)
{
    // Irregular or mistaken forms; derogatory, vulgar, X-rated, slang, colloquial and
    // sensitive wording; dated or little-known senses.
    const std::set<std::string> excluded = {
        "iK",     "ik",  "io",   "oK",   "ok",  "ateji", "derog", "vulg",  "X",    "sl",  "m-sl",
        "net-sl", "col", "sens", "arch", "obs", "obsc",  "rare",  "dated", "hist", "poet"};
    const auto origins = readOrigins();
    std::map<std::string, std::set<std::size_t>> listed;
    for (const Origin &o : origins) {
        const auto table = tables.find(o.table);
        ASSERT_NE(table, tables.end()) << o.table;
        ASSERT_LT(o.index, table->second.size()) << o.table;
        EXPECT_EQ(o.text, table->second[o.index]) << o.table << "[" << o.index << "]";
        for (const std::string &mark : o.marks) {
            EXPECT_EQ(excluded.count(mark), 0u) << o.text << " carries " << mark;
        }
        listed[o.table].insert(o.index);
    }
    // Every word but a sample EDICT lacks, and every idiom, phrase and proverb, is listed.
    EXPECT_GE(listed["JpRomajiArray"].size(), std::size(JpRomajiArray));
    EXPECT_GE(listed["JpKanaArray"].size() + 1, std::size(JpKanaArray));
    const auto kanji = levelSection(9, 6);
    const auto proverbs = levelSection(9, 8);
    ASSERT_TRUE(kanji && proverbs);
    for (std::int32_t i = kanji->start; i < proverbs->end; ++i) {
        EXPECT_EQ(listed["JpKanjiArray"].count(static_cast<std::size_t>(i)), 1u) << JpKanjiArray[i];
    }
}

} // namespace
} // namespace zelmo
