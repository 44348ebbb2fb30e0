/*
 * Drives the uninstaller's Qt window in the test process. It checks the window's first layout and
 * texts, the Yes path that removes the installation and then animates a progress bar, the No path,
 * keyboard use, and steps that fail. Each test gets a shown TUnzelmoForm and hooks that record
 * error reports and dialogs. The removal happens inside the Yes click and the timer only moves the
 * bar, so the tests stop the timer and call TimerTimer themselves to step the animation.
 */
#include "installation.h"

#include "platform/fonts.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "platform/registry.h"
#include "uninstaller/UnzelmoUnit.h"

#include <QFontInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace testing_support;

namespace {
// Label1 shows one of these three texts as the window passes through its asking, removing and
// completed states.
const QString asking = QStringLiteral("ゼルモ団　を完全に削除しますか　?");
const QString removing = QStringLiteral("ゼルモ団　を削除しています");
const QString completed = QStringLiteral("ゼルモ団　の削除が終了しました");

class UnzelmoFormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform::setErrorReporter([this](const std::string &text) { reported.push_back(text); });
        platform::setMessageAnswerer(
            [this](std::string_view text, std::string_view, platform::MessageButtons) {
                shown.emplace_back(text);
                return platform::MessageResult::Ok;
            });
        form = std::make_unique<TUnzelmoForm>();
        // Showing the form is needed because isVisible and focusWidget only report shown state for
        // the widgets of a visible window.
        form->show();
    }
    void TearDown() override
    {
        platform::setErrorReporter(nullptr);
        platform::setMessageAnswerer(nullptr);
    }

    std::vector<QPushButton *> visibleButtons() const
    {
        std::vector<QPushButton *> visible;
        // The buttons are checked in a fixed order, so comparing with a vector does not depend on
        // layout.
        for (QPushButton *button : {form->OKBtn, form->NOBtn, form->ENDBtn}) {
            if (button->isVisible())
                visible.push_back(button);
        }
        return visible;
    }

    // Runs the progress ticks as the timer would, without waiting for it.
    void tick(int times)
    {
        for (int i = 0; i < times; ++i)
            form->TimerTimer();
    }

    // Each tick adds 2 to the bar, so 49 ticks give 98 with no button shown. The 50th tick reaches
    // 100, switches to the completed text, shows only the O K button in the No button's place,
    // gives it focus and stops the timer.
    void expectCompletedAfterFiftyTicks()
    {
        tick(49);
        EXPECT_EQ(form->ProgBar->value(), 98);
        EXPECT_EQ(form->Label1->text(), removing);
        EXPECT_TRUE(visibleButtons().empty());
        tick(1);
        EXPECT_EQ(form->ProgBar->value(), 100);
        EXPECT_EQ(form->Label1->text(), completed);
        EXPECT_EQ(visibleButtons(), std::vector<QPushButton *>{form->ENDBtn});
        EXPECT_EQ(form->ENDBtn->geometry(), QRect(316, 128, 120, 33));
        EXPECT_EQ(form->focusWidget(), form->ENDBtn);
        EXPECT_FALSE(form->Timer->isActive());
    }

    TempEnvironment environment;
    std::vector<std::string> reported;
    std::vector<std::string> shown;
    std::unique_ptr<TUnzelmoForm> form;
};
} // namespace

TEST_F(UnzelmoFormTest, OpensAsItsFormDataGivesIt)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("ゼルモ団 のアンインストール"));
    EXPECT_EQ(form->frameGeometry().size(), QSize(480, 220));
    // Equal minimum and maximum sizes make the window fixed at 480 by 220.
    EXPECT_EQ(form->minimumSize(), form->maximumSize());
    EXPECT_EQ(form->windowIcon().pixmap(32, 32).size(), QSize(32, 32));
    EXPECT_FALSE(form->windowIcon().isNull());
    const Qt::WindowFlags flags = form->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
    // With CustomizeWindowHint set and these hints clear, the title bar offers no close, minimize,
    // maximize or system-menu button.
    for (Qt::WindowType button : {Qt::WindowCloseButtonHint, Qt::WindowMinimizeButtonHint,
                                  Qt::WindowMaximizeButtonHint, Qt::WindowSystemMenuHint})
        EXPECT_FALSE(flags.testFlag(button)) << button;

    struct Control
    {
        QWidget *widget;
        QRect geometry;
        bool visible;
        int pixelHeight;
    };
    // The progress bar and the O K button start hidden. The bar overlaps Label2's area and O K
    // takes the No button's geometry, ready for the later states.
    const std::vector<Control> controls = {
        {form->Label1, {40, 48, 373, 20}, true, 20},
        {form->Label2, {8, 92, 449, 15}, true, 15},
        {form->OKBtn, {188, 128, 120, 33}, true, 17},
        {form->NOBtn, {316, 128, 120, 33}, true, 17},
        {form->ProgBar, {36, 88, 389, 21}, false, 15},
        {form->ENDBtn, {316, 128, 120, 33}, false, 17},
    };
    for (const Control &c : controls) {
        EXPECT_EQ(c.widget->geometry(), c.geometry) << c.widget->metaObject()->className();
        EXPECT_EQ(c.widget->isVisible(), c.visible) << c.geometry.x();
        EXPECT_EQ(c.widget->font().pixelSize(), c.pixelHeight) << c.geometry.x();
    }
    EXPECT_TRUE(form->Label1->font().bold());
    EXPECT_EQ(QFontInfo(form->font()).family(), platform::uiFontFamily());
    EXPECT_EQ(form->Label1->text(), asking);
    EXPECT_EQ(form->Label2->text(),
              QStringLiteral("削除する場合はゼルモ団を完全に終了した後で削除してください"));
    EXPECT_EQ(form->OKBtn->text(), QStringLiteral("は　い"));
    EXPECT_EQ(form->NOBtn->text(), QStringLiteral("いいえ"));
    EXPECT_EQ(form->ENDBtn->text(), QStringLiteral("O K"));
    EXPECT_EQ(form->focusWidget(), form->OKBtn);
    EXPECT_EQ(form->ProgBar->minimum(), 0);
    EXPECT_EQ(form->ProgBar->maximum(), 100);
    EXPECT_EQ(form->ProgBar->value(), 0);
    // A 30 ms precise interval over 50 ticks gives an animation of about 1.5 s.
    EXPECT_EQ(form->Timer->interval(), 30);
    EXPECT_EQ(form->Timer->timerType(), Qt::PreciseTimer);
    EXPECT_FALSE(form->Timer->isActive());
}

TEST_F(UnzelmoFormTest, YesRemovesTheWholeInstallationThenCompletesAfterFiftyTicks)
{
    install(environment.root());
    // All six flags are set before the click, so every false flag afterwards was removed by the
    // click itself.
    ASSERT_EQ(presence(environment.root()), (Presence{true, true, true, true, true, true}));

    QTest::mouseClick(form->OKBtn, Qt::LeftButton);

    const Presence after = presence(environment.root());
    EXPECT_EQ(after, (Presence{false, false, false, false, false, true})) << describe(after);
    platform::registry::Hive user(platform::HKEY_CURRENT_USER);
    EXPECT_FALSE(user.keyExists(std::string(settingsKey) + "\\Extra"));
    platform::registry::Hive machine(platform::HKEY_LOCAL_MACHINE);
    EXPECT_FALSE(machine.keyExists(std::string(uninstallKey) + "\\Details\\Deep"));

    EXPECT_EQ(form->Label1->text(), removing);
    EXPECT_FALSE(form->Label2->isVisible());
    EXPECT_TRUE(form->ProgBar->isVisible());
    EXPECT_EQ(form->ProgBar->value(), 0);
    EXPECT_TRUE(visibleButtons().empty());
    EXPECT_TRUE(form->Timer->isActive());
    // The timer is stopped so that the manual ticks below are the only progress.
    form->Timer->stop();

    expectCompletedAfterFiftyTicks();
    EXPECT_TRUE(reported.empty());
    EXPECT_TRUE(shown.empty());

    QTest::mouseClick(form->ENDBtn, Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
}

// After the completion the keyboard closes the window: "O K" has the focus.
TEST_F(UnzelmoFormTest, ReturnOrSpaceClosesTheCompletedWindow)
{
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
        // A fresh form is made each round because the previous round closed its window.
        form = std::make_unique<TUnzelmoForm>();
        form->show();
        // Return on the focused Yes button starts the removal; the key under test is used only
        // once the window has completed.
        QTest::keyClick(form->OKBtn, Qt::Key_Return);
        form->Timer->stop();
        tick(50);
        ASSERT_EQ(form->focusWidget(), form->ENDBtn) << key;
        QTest::keyClick(form->focusWidget(), key);
        EXPECT_FALSE(form->isVisible()) << key;
    }
}

TEST_F(UnzelmoFormTest, NoClosesAndChangesNothing)
{
    install(environment.root());
    // Comparing snapshots shows that No changed nothing at all in the environment.
    const std::string before = snapshot(environment.root());

    QTest::mouseClick(form->NOBtn, Qt::LeftButton);

    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(snapshot(environment.root()), before);
    EXPECT_FALSE(form->Timer->isActive());
}

TEST_F(UnzelmoFormTest, NothingInstalledStillEndsInTheCompletion)
{
    QTest::mouseClick(form->OKBtn, Qt::LeftButton);
    form->Timer->stop();
    // With nothing installed, no step reports an error and the completion still follows.
    expectCompletedAfterFiftyTicks();
    EXPECT_TRUE(reported.empty());
}

TEST_F(UnzelmoFormTest, EnterOnTheFocusedButtonStartsTheRemoval)
{
    install(environment.root());
    QTest::keyClick(form->OKBtn, Qt::Key_Return);
    EXPECT_FALSE(presence(environment.root()).folder);
    EXPECT_EQ(form->Label1->text(), removing);
}

// A value of the wrong type stops its own step with the class library's message; every other
// step still runs and the animation and the completion follow.
TEST_F(UnzelmoFormTest, AStepThatFailsStopsOnlyItself)
{
    struct Case
    {
        const char *key;
        const char *name;
        Presence expected;
        std::string message;
    };
    const std::vector<Case> cases = {
        {shellFoldersKey,
         "Desktop",
         {false, true, true, false, false, true},
         "'Desktop' のデータ型が不正です"},
        {settingsKey,
         "Path",
         {true, false, false, true, false, true},
         "'Path' のデータ型が不正です"},
    };
    for (const Case &c : cases) {
        // Each case installs into its own environment, so the effects of one failure cannot mix
        // with the other.
        TempEnvironment own;
        install(own.root());
        // A DWORD written where a string is expected makes the read of that one value fail.
        writeDword(false, c.key, c.name, 7);
        // Reports are cleared so each case is compared only with its own single message.
        reported.clear();
        form = std::make_unique<TUnzelmoForm>();
        form->show();

        QTest::mouseClick(form->OKBtn, Qt::LeftButton);

        const Presence after = presence(own.root());
        EXPECT_EQ(after, c.expected) << c.name << ": " << describe(after);
        EXPECT_EQ(reported, std::vector<std::string>{c.message});
        form->Timer->stop();
        expectCompletedAfterFiftyTicks();
    }
}
