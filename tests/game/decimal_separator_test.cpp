// The number texts with decimals, the records page's accuracy and the division answers, while
// the C library runs under C, ja_JP.UTF-8 or de_DE.UTF-8: their digits never follow the C
// library's own formatting (which writes a decimal comma under de_DE), and their separator is
// the one the caller passes.

#include "locales.h"

#include "game/categories.h"
#include "game/drills.h"
#include "game/store.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <ostream>
#include <string>

using namespace zelmo;

namespace {

struct CLocale
{
    const char *name;
    const char *point; // what the C library itself writes for a decimal point there
};

void PrintTo(const CLocale &locale, std::ostream *os)
{
    *os << locale.name;
}

std::string utf8(const std::u16string &s)
{
    return std::string(s.begin(), s.end()); // the texts here are ASCII
}

std::string withSeparator(std::string text, char separator)
{
    for (char &c : text)
        if (c == '.')
            c = separator;
    return text;
}

class UnderCLocale : public ::testing::TestWithParam<CLocale>
{
protected:
    void SetUp() override
    {
        const std::string failure = testing_support::provideLocale(GetParam().name);
        ASSERT_TRUE(failure.empty()) << failure;
        ASSERT_NE(std::setlocale(LC_ALL, GetParam().name), nullptr) << GetParam().name;
        // The C library really formats with the locale's point: the case is a real one.
        char buf[16];
        std::snprintf(buf, sizeof buf, "%.2f", 0.5);
        ASSERT_EQ(std::string(buf), std::string("0") + GetParam().point + "50");
    }
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

TEST_P(UnderCLocale, AccuracyTextsAreExactWithTheSeparatorGiven)
{
    struct Case
    {
        std::int32_t A, H;
        const char *text;
    };
    const Case cases[] = {
        {1, 2, "33.33"},   {1, 0, "100.00"},        {2, 1, "66.67"}, {1, 799, "0.13"},
        {0, 40, "0.00"},   {21474836, 0, "100.00"}, {1, 3, "25.00"}, {1, -3, "-50.00"},
        {3, 4999, "0.06"}, {123, 456, "21.24"},
    };
    for (char separator : {'.', ','}) {
        const std::u16string sep(1, static_cast<char16_t>(separator));
        for (const Case &c : cases)
            EXPECT_EQ(utf8(accuracyText(c.A, c.H, sep)), withSeparator(c.text, separator))
                << c.A << "/" << c.H;
        RecordStore store(sep);
        store.book(Eigo, 10, 1, 2, 0);
        EXPECT_EQ(utf8(store.accuracyCaption(Eigo)), withSeparator("33.33", separator));
        store.reset();
        EXPECT_EQ(utf8(store.accuracyCaption(Eigo)), withSeparator("0.00", separator));
    }
}

TEST_P(UnderCLocale, DivisionAnswersAreExactWithTheSeparatorGiven)
{
    const std::tuple<std::int32_t, std::int32_t, const char *> cases[] = {
        {7, 2, "3.5"}, {1, 3, "0.33"}, {1, 8, "0.13"}, {57, 200, "0.29"}, {6, 3, "2"},
    };
    for (char separator : {'.', ','}) {
        const std::u16string sep(1, static_cast<char16_t>(separator));
        for (const auto &[a, b, text] : cases)
            EXPECT_EQ(utf8(quotientText(a, b, sep)), withSeparator(text, separator))
                << a << "/" << b;
    }
}

INSTANTIATE_TEST_SUITE_P(Locales, UnderCLocale,
                         ::testing::Values(CLocale{"C", "."}, CLocale{"ja_JP.UTF-8", "."},
                                           CLocale{"de_DE.UTF-8", ","}),
                         [](const ::testing::TestParamInfo<CLocale> &locale) {
                             std::string name = locale.param.name;
                             for (char &c : name)
                                 if (c == '.' || c == '-')
                                     c = '_';
                             return name;
                         });

} // namespace
