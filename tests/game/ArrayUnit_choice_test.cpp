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

// Keys are the table names as the origins file writes them in its first field, so a line of that
// file finds its table by name.
const std::map<std::string, std::span<const char *const>> tables = {
    {"JpRomajiArray", JpRomajiArray},
    {"JpKanaArray", JpKanaArray},
    {"EigoArray", EigoArray},
    {"JpKanjiArray", JpKanjiArray},
    {"JpRomajiKanjiArray", JpRomajiKanjiArray}};

// Texts found wrong by reading the tables, by what is wrong with them. None may stand in any
// table.
struct WrongTexts
{
    // Printed with a failure, so the report says why the text is unwanted.
    const char *why;
    std::vector<std::string> texts;
};

// Each text is checked against every table, not only the one it was found in, so it cannot move to
// another table unnoticed.
const WrongTexts wrongTexts[] = {
    {"misspelt",
     {"意味慎重", "危機一発", "弧城落月", "五里夢中", "言語同断", "口を聞く", "実も蓋もない",
      "覆水盆に帰らず"}},
    {"the iteration mark spelt out, which the input method does not write",
     {"興味津津", "時時刻刻", "子子孫孫", "是是非非", "四季折折", "明明白白", "平平凡凡",
      "奇奇怪怪", "種種雑多", "事事物物", "生生世世", "歳歳年年", "日日に新なり"}},
    {"a writing beside the usual one", {"悲喜交交",       "悲喜交々",     "晴天のへきれき",
                                        "晴天の霹靂",     "回りの目",     "年期奉公",
                                        "一獲千金",       "千編一律",     "冷酷無惨",
                                        "新なり",         "天下太平",     "不届千万",
                                        "一視同人",       "体を粉にする", "色めがねで見る",
                                        "狐に摘まれる",   "頭角を現わす", "嘘吐きは泥棒の始まり",
                                        "微温湯に浸かる", "苦汁を嘗める"}},
    {"usually written in kana", {"我武者羅"}},
    {"no idiom: a plain word, a term, a name or a slogan",
     {"大風呂敷", "九十九折", "天井桟敷", "二百十日", "暑中見舞", "四捨五入", "訓民正音",
      "五族協和", "対戦相手", "無党派層", "必須条件", "会社人間", "遠慮気味", "冗談気味",
      "成長小説", "一回勝負", "一刻一刻", "出来具合", "常用手段", "容赦会釈", "引責辞任",
      "年功序列", "強迫観念", "感情移入", "心神喪失", "措置入院", "体外離脱"}},
    {"a fragment or a single word among the phrases",
     {"毛の生えた", "三歩下がって", "手の物", "神の子", "光と影", "蹴破る", "踏み絵",
      "ぶら下がり"}},
    {"obscure",
     {"暗送秋波", "白馬非馬", "羊質虎皮", "飛耳長目", "舌先三分", "がったり三両",
      "木の実は本へ落つ", "六十の三つ子", "杓子果報", "借花献仏", "傷弓之鳥", "資質英明",
      "嫉視反目", "千万無量"}},
    {"a near wording of a saying held in its usual one",
     {"権謀術策", "悪事千里を行く", "小の虫を殺して大の虫を助ける", "人の口に戸は立てられず",
      "世間の口に戸は立てられぬ"}},
    {"unfit for all ages",
     {"土人", "DOJINN", "ﾄﾞｼﾞﾝ", "アル中", "ARUTYUU", "ｱﾙﾁｭｳ", "据え膳食わぬは男の恥",
      "嫌よ嫌よも好きの内", "女賢しくて牛売り損なう", "猫にまたたびお女郎に小判", "尻毛を抜く",
      "一発かます", "KOROSI", "ｺﾛｼ", "かったいの瘡うらみ", "癩の瘡うらみ"}},
    {"English words of the kinds the Japanese tables leave out",
     {"DAMNS", "CUMMING", "CONDOM", "HEROIN", "DRUGS", "KILLER", "KILLING", "IDIOTS", "STUPID"}},
    {"non-standard English or a trademark",
     {"THOUS", "PAYED", "FLIED", "NUMBEST", "CHARS", "LEAVED", "PUTTED", "XEROX", "XEROXES",
      "XEROXING"}},
    {"a rare reading, a dated sense, or a loanword that is no Japanese word in use",
     {"JYOUDENN", "SEIZANN",  "SANNSENN", "KOKUJINN", "KINNSU",   "NISSYUTU", "KOKU",
      "GOU",      "JIAI",     "NISSO",    "ﾆｯｿ",      "ﾆｼﾄﾞｲﾂ",   "ﾄﾞｾｷ",     "ﾃﾞｶﾙｺﾏﾆｰ",
      "ﾃﾞﾗｲﾌﾞﾄﾞ", "ﾄｩｷﾞｬｻﾞｰ", "ｼｽﾃﾑｽﾞ",   "SONN",     "ﾈｽﾞ",      "ﾀﾞｲｺ",     "ﾏﾝﾃﾞｰ",
      "ﾁｭｰｽﾞﾃﾞｰ", "ﾌﾗｲﾃﾞｰ",   "ﾄｩｰｽ",     "ｻｰｼﾞｬﾝ",   "SA-JYANN", "ｲﾝﾃﾞｨｱ",   "ｺﾐｭﾆｹｰ",
      "ﾄﾗﾋｯｸ",    "ｷｬｽﾁﾝｸﾞ",  "ｼｬﾝ",      "SYANN",    "ﾄｩﾙｰ"}},
};

TEST(ContentChoice, NoTextFoundWrongByReadingTheTables)
{
    for (const auto &[name, entries] : tables) {
        // A set per table makes each of the many lookups below logarithmic instead of a scan of
        // the whole table.
        const std::set<std::string> texts(entries.begin(), entries.end());
        for (const WrongTexts &kind : wrongTexts) {
            for (const std::string &text : kind.texts) {
                EXPECT_EQ(texts.count(text), 0u)
                    << name << " holds " << text << " (" << kind.why << ")";
            }
        }
    }
}

// Well-known sayings that a ranking by the wrong measure left out, in the writing the input
// method gives.
TEST(ContentChoice, WellKnownSayingsStandInTheKanjiTable)
{
    // Each saying must stand in the kanji table; count on a set is 0 or 1, so 1 means present.
    const std::set<std::string> texts(std::begin(JpKanjiArray), std::end(JpKanjiArray));
    for (const std::string text :
         {"意味深長", "覆水盆に返らず", "口を利く", "身も蓋もない", "興味津々", "青天の霹靂",
          "一攫千金", "天下泰平", "千篇一律", "四季折々"}) {
        EXPECT_EQ(texts.count(text), 1u) << text;
    }
}

struct Origin
{
    std::string table;
    std::size_t index;
    std::string text;
    std::set<std::string> marks;
};

// Reads tab-separated lines: table name, index, text, two fields not used here, and a
// comma-separated list of marks. Blank lines and lines starting with "#" are skipped.
std::vector<Origin> readOrigins()
{
    std::ifstream in(ZELMO_ORIGINS_FILE);
    // EXPECT rather than ASSERT because a gtest ASSERT cannot return from a function that returns
    // a value; a missing file then reads as no lines, and the failure shows here.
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
        // getline produces no field for an empty last field, so a line whose marks are empty
        // splits into five; one empty field is added back.
        if (fields.size() == 5) {
            fields.emplace_back();
        }
        // A line with any other number of fields is reported and skipped, so one bad line does not
        // hide the rest.
        EXPECT_EQ(fields.size(), 6u) << line;
        if (fields.size() != 6) {
            continue;
        }
        std::set<std::string> marks;
        // An empty marks field yields no marks, because getline extracts nothing from an empty
        // stream.
        std::stringstream marksSplit(fields[5]);
        for (std::string mark; std::getline(marksSplit, mark, ',');) {
            marks.insert(mark);
        }
        // std::stoul throws on an index field that is not a number, which ends the test with an
        // error.
        out.push_back({fields[0], std::stoul(fields[1]), fields[2], marks});
    }
    return out;
}

// Every line of the origins file must point at a real entry with matching text and carry no
// excluded mark, and the listed indices must cover the tables named below.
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
        // ASSERT stops before an unknown table or an out-of-range index is used to read an entry.
        ASSERT_NE(table, tables.end()) << o.table;
        ASSERT_LT(o.index, table->second.size()) << o.table;
        // The text must match the entry at that index, so the origins file cannot drift from the
        // tables when entries are inserted or removed.
        EXPECT_EQ(o.text, table->second[o.index]) << o.table << "[" << o.index << "]";
        for (const std::string &mark : o.marks) {
            EXPECT_EQ(excluded.count(mark), 0u) << o.text << " carries " << mark;
        }
        // A set of indices, so two lines for one entry count it once.
        listed[o.table].insert(o.index);
    }
    // Every word but a sample EDICT lacks, and every idiom, phrase and proverb, is listed.
    EXPECT_GE(listed["JpRomajiArray"].size(), std::size(JpRomajiArray));
    // The "+ 1" lets exactly one kana entry go unlisted.
    EXPECT_GE(listed["JpKanaArray"].size() + 1, std::size(JpKanaArray));
    // The range runs from the start of level 6 to the end of level 8, so it covers level 7 between
    // them as well.
    const auto kanji = levelSection(9, 6);
    const auto proverbs = levelSection(9, 8);
    // Both sections must be found before the loop dereferences them.
    ASSERT_TRUE(kanji && proverbs);
    for (std::int32_t i = kanji->start; i < proverbs->end; ++i) {
        // Every index in the range must be listed, once.
        EXPECT_EQ(listed["JpKanjiArray"].count(static_cast<std::size_t>(i)), 1u) << JpKanjiArray[i];
    }
}

} // namespace
} // namespace zelmo
