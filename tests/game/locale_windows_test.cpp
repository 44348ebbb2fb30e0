// The real main window and dialog, offscreen, started under the locale that ZELMO_TEST_LOCALE
// names (de_DE.UTF-8 when unset), as a player's desktop starts them: the records page and the
// division answers write that locale's decimal separator, with the right digits although the
// C library formats with the same locale.

#include "game_windows.h"
#include "locales.h"

#include "game/categories.h"
#include "game/Option.h"
#include "game/radiogroup.h"
#include "game/zelmo_dan_Main.h"

#include "platform/regional.h"
#include "platform/registry.h"

#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <map>
#include <string>

using namespace zelmo;
using platform::HKEY_CURRENT_USER;
namespace reg = platform::registry;

namespace {

// Registry section that put() writes the per-category counts into.
constexpr const char *Section = "Software\\zelmo_dan";

// The decimal separator of each locale the tests run under.
const std::map<std::string, QString> separators = {
    {"C.UTF-8", QStringLiteral(".")},
    {"ja_JP.UTF-8", QStringLiteral(".")},
    {"de_DE.UTF-8", QStringLiteral(",")},
};

std::string testLocale()
{
    const char *name = std::getenv("ZELMO_TEST_LOCALE");
    // An empty variable counts as unset.
    return name && *name ? name : "de_DE.UTF-8";
}

class UnderLocale : public ::testing::Test, protected testing_support::GameWindows
{
protected:
    void SetUp() override
    {
        const std::string name = testLocale();
        ASSERT_EQ(separators.count(name), 1u) << "no expectations for " << name;
        separator = separators.at(name);
        other = separator == QStringLiteral(".") ? QStringLiteral(",") : QStringLiteral(".");
        // provideLocale returns an error message, or an empty string on success.
        const std::string failure = testing_support::provideLocale(name);
        ASSERT_TRUE(failure.empty()) << failure;
        // LC_ALL must be set before the application object exists, since the application takes its
        // locale from the environment when it is created. The asserts below confirm that both the
        // C library and the platform layer use the same separator.
        setenv("LC_ALL", name.c_str(), 1);
        // The application object takes the locale from the environment, C library included.
        testing_support::ensureApplication();
        ASSERT_EQ(std::string(std::setlocale(LC_NUMERIC, nullptr)), name);
        ASSERT_EQ(QString::fromUtf8(std::localeconv()->decimal_point), separator);
        ASSERT_EQ(QString::fromStdU16String(platform::decimalSeparator()), separator);

        ASSERT_TRUE(m_dir.isValid());
        // Each test gets an empty registry in its own temporary directory.
        setenv("ZELMO_REGISTRY_DIR", m_dir.path().toLocal8Bit().constData(), 1);
    }

    void TearDown() override
    {
        closeWindows();
        unsetenv("ZELMO_REGISTRY_DIR");
    }

    void put(const std::string &name, std::uint32_t value)
    {
        reg::Hive hive(HKEY_CURRENT_USER);
        hive.createKey(Section);
        hive.writeValue(Section, name, reg::dwordValue(value));
    }

    // "#0.00" text written with '.' and shown with the locale's separator.
    QString shown(const char *text) const
    {
        // Under de_DE.UTF-8, shown("33.33") gives "33,33".
        return QString::fromLatin1(text).replace(u'.', separator);
    }

    QString separator;
    QString other;
    QTemporaryDir m_dir;
};

TEST_F(UnderLocale, TheRecordsPageWritesTheLocalesSeparator)
{
    // Each rate is A / (A + H): RomajiKiso 1 / 3 shows 33.33, KanaKiso 1 / 1 shows 100.00, Eigo 1
    // / 800 = 0.125 shows 0.13, and Obun, with no values, shows 0.00.
    put("SeikairituRomajiKiso_A", 1);
    put("SeikairituRomajiKiso_H", 2);
    put("SeikairituKanaKiso_A", 1);
    put("SeikairituEigo_A", 1);
    put("SeikairituEigo_H", 799);
    openWindows();
    EXPECT_EQ(option->seikairituLabel(RomajiKiso)->text(), shown("33.33"));
    EXPECT_EQ(option->seikairituLabel(KanaKiso)->text(), shown("100.00"));
    EXPECT_EQ(option->seikairituLabel(Eigo)->text(), shown("0.13"));
    EXPECT_EQ(option->seikairituLabel(Obun)->text(), shown("0.00"));

    store().book(Obun, 5, 2, 1, 0);
    EXPECT_EQ(option->seikairituLabel(Obun)->text(), shown("66.67"));

    // The reset confirmation is answered with Ok so JyohouBtnClick() proceeds without a message
    // box; every category then reads 0.00.
    option->askReset = [](QWidget *, const QString &, const QString &) { return QMessageBox::Ok; };
    option->JyohouBtnClick();
    for (int k = 0; k < CategoryCount; ++k)
        EXPECT_EQ(option->seikairituLabel(k)->text(), shown("0.00")) << k;
    EXPECT_TRUE(errors.empty());
}

TEST_F(UnderLocale, ADivisionAnswerIsTypedWithTheLocalesSeparator)
{
    openWindows();
    option->Moji_Syurui->setItemIndex(Warizan);
    option->Moji_SyuruiClick();
    startGame();

    // A slot whose quotient has decimals: its problem shows whole numbers only.
    int slot = 0;
    // Only the first three slots are searched for an expected answer that contains the separator.
    for (int i = 1; i <= 3 && slot == 0; ++i)
        if (qs(core().MojiInput[i]).contains(separator))
            slot = i;
    ASSERT_NE(slot, 0) << "no quotient with decimals among the first three problems";
    const QString problem = qs(core().MojiView[slot]);
    EXPECT_FALSE(problem.contains(u'.') || problem.contains(u',')) << problem.toStdString();
    // The problem is split at the division sign; the 0.005 tolerance matches an answer written
    // with two decimals.
    const QStringList operands = problem.split(QChar(u'\u00F7'));
    ASSERT_EQ(operands.size(), 2);
    const double quotient = operands[0].toDouble() / operands[1].toDouble();
    const QString expected = qs(core().MojiInput[slot]);
    EXPECT_NEAR(QString(expected).replace(separator, QStringLiteral(".")).toDouble(), quotient,
                0.005);

    // The right digits with the wrong separator must count as a miss and fire no bullet. The
    // correct answer then fires, and after it lands Warizan shows one hit in two answers: 50.00.
    answer(QString(expected).replace(separator, other));
    EXPECT_FALSE(core().TamaOn[slot]) << "the other separator is a miss";
    EXPECT_EQ(core().HazureCount, 1);
    answer(expected);
    EXPECT_TRUE(core().TamaOn[slot]);
    tickUntilBulletsLand();
    click(form->StartBtnLbl);
    EXPECT_EQ(option->seikairituLabel(Warizan)->text(), shown("50.00"));
    EXPECT_TRUE(errors.empty());
}

} // namespace
