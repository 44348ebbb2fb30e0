// The real main window and settings dialog together, wired as the program wires them, driven
// offscreen with QTest: the button bar, booking into the live store, saving at End, start-up
// reads and a whole game played by typing.

#include "game_windows.h"

#include "game/categories.h"
#include "game/Option.h"
#include "game/radiogroup.h"
#include "game/store.h"
#include "game/zelmo_dan_Main.h"

#include "platform/clock.h"
#include "platform/registry.h"
#include "platform/sound.h"

#include <QApplication>
#include <QBackingStore>
#include <QCheckBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <bit>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

using platform::HKEY_CURRENT_USER;
using platform::registry::Hive;
using platform::registry::Value;
namespace reg = platform::registry;
namespace fs = std::filesystem;

namespace {

// The key under HKEY_CURRENT_USER that holds every stored setting and record; the tests read and
// seed it directly, bypassing the store.
constexpr const char *Section = "Software\\zelmo_dan";
// Converts the store's time, which is kept in days, to milliseconds: a booked 500 ms reads as 500
// / 86,400,000 days.
constexpr double MsPerDay = 86'400'000.0;
// The label text colour when the pointer is not over a button.
const QColor cream(255, 251, 240);
// The label text colour while the pointer is over a button.
const QColor fuchsia(255, 0, 255);

std::string word(int k)
{
    // The category's word is the part of each value name that tells the categories apart, as in
    // "HiScore" + word(k).
    return std::string(zelmo::categories[static_cast<std::size_t>(k)].word);
}

// Reads the hive itself rather than the store, so a test sees what was really written; empty when
// the value is absent.
std::optional<Value> stored(const std::string &name)
{
    return Hive(HKEY_CURRENT_USER).readValue(Section, name);
}

// Assembles up to four bytes, least significant first, then reinterprets them as signed: bytes
// {1,0,0,0} give 1, and shorter data leaves the high bytes zero.
std::int32_t dwordOf(const Value &v)
{
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < v.data.size() && i < 4; ++i)
        bits |= std::uint32_t{v.data[i]} << (8 * i);
    return static_cast<std::int32_t>(bits);
}

// Reads exactly eight bytes, least significant first, as the bits of a double; at() throws if the
// data is shorter, which is why callers assert the size first.
double daysOf(const Value &v)
{
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < 8; ++i)
        bits |= std::uint64_t{v.data.at(i)} << (8 * i);
    return std::bit_cast<double>(bits);
}

// Creates the key first so the write also works on a hive that does not exist yet; tests call it
// before openWindows so start-up reads the seeded value.
void writeStored(const std::string &name, const Value &v)
{
    Hive hive(HKEY_CURRENT_USER);
    hive.createKey(Section);
    hive.writeValue(Section, name, v);
}

// Hover state is checked through the palette's WindowText colour, which the labels change on enter
// and leave.
QColor textColour(const QLabel *label)
{
    return label->palette().color(QPalette::WindowText);
}

// What a modal dialog showed when it opened.
struct DialogVisit
{
    // The settings sheet's current page index.
    int page;
    // Whether the records reset button was hidden.
    bool jyohouHidden;
    // The game state at the moment the dialog appeared, which shows whether opening it had already
    // stopped the game.
    std::int32_t gameState;
    std::int32_t hazureBooked; // category 0's cumulative misses at that moment
};

// The fixture adds per-test hive isolation and the dialog recording to GameWindows, whose helpers
// (openWindows, click, tick, answer and the recorded sounds, pauses and errors) the tests use.
class MainWindowTest : public ::testing::Test, protected testing_support::GameWindows
{
protected:
    // A QApplication must exist before any widget is made, and only one may exist, so it is
    // ensured once per suite.
    static void SetUpTestSuite() { testing_support::ensureApplication(); }

    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Each test points the registry at its own temporary folder, so no hive survives into
        // another test; it must be set before openWindows, which reads the stored values.
        setenv("ZELMO_REGISTRY_DIR", m_dir.path().toLocal8Bit().constData(), 1);
    }

    void TearDown() override
    {
        // Windows are closed while the variable still points at this test's folder; the folder
        // itself goes when m_dir is destroyed after this.
        closeWindows();
        unsetenv("ZELMO_REGISTRY_DIR");
    }

    // Records what the dialog showed when it opened, then runs inDialog.
    void dialogShown() override
    {
        // The snapshot is taken before inDialog runs, so it shows the state the dialog opened in,
        // not what the test changes inside it.
        dialogs.push_back({option->OptionSheet->currentIndex(), option->JyohouBtn->isHidden(),
                           core().GameState, store().SeikairituCounts[0].H});
        if (inDialog)
            inDialog();
    }

    // The single file that holds the current user's hive; tests check whether it exists to tell
    // whether anything was saved at all.
    fs::path hiveFile() const { return fs::path(m_dir.path().toStdString()) / "hkcu.db"; }

    QTemporaryDir m_dir;
    std::vector<DialogVisit> dialogs;
    // Runs inside the modal dialog, for example to pick a category; left empty, only the visit is
    // recorded.
    std::function<void()> inDialog;
};

// ---- The button bar ----

TEST_F(MainWindowTest, TheTitleStateIgnoresAllFourButtonsButNotTheHoverColours)
{
    // The title is still showing after five ticks, so every button must ignore presses while the
    // hover colour still follows the pointer.
    openWindows();
    tick(5);
    for (QLabel *label :
         {form->StartBtnLbl, form->EndBtnLbl, form->SetteiBtnLbl, form->HelpBtnLbl}) {
        SCOPED_TRACE(label->objectName().toStdString());
        EXPECT_EQ(textColour(label), cream);
        // Enter and leave are sent by hand because an offscreen window gets no real pointer
        // movement.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(label, &enter);
        EXPECT_EQ(textColour(label), fuchsia);
        click(label);
        // The right button is tried too, since outside the title every mouse button acts.
        click(label, Qt::RightButton);
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(label, &leave);
        EXPECT_EQ(textColour(label), cream);
    }
    EXPECT_TRUE(sound.played().empty());
    EXPECT_TRUE(pauses.empty());
    EXPECT_TRUE(dialogs.empty());
    EXPECT_EQ(core().GameState, zelmo::TitleState);
    EXPECT_EQ(form->StartBtnLbl->text(), QStringLiteral("スタート"));
    // Both faces stay as created: the released one over the pressed one.
    for (QLabel *face :
         {form->StartBtnOffImg, form->StartBtnOnImg, form->EndBtnOffImg, form->EndBtnOnImg,
          form->SetteiBtnOffImg, form->SetteiBtnOnImg, form->HelpBtnOffImg, form->HelpBtnOnImg})
        EXPECT_FALSE(face->isHidden()) << face->objectName().toStdString();
    EXPECT_TRUE(form->isVisible());
    // No hive file means nothing was saved, not even on start-up.
    EXPECT_FALSE(fs::exists(hiveFile()));
}

TEST_F(MainWindowTest, APressShowsThePressedFaceAndTheReleaseTheReleasedOne)
{
    openWindows();
    // Presses are only acted on once the title has passed.
    passTitle();
    struct Button
    {
        QLabel *label, *off, *on;
    };
    const Button buttons[] = {
        {form->StartBtnLbl, form->StartBtnOffImg, form->StartBtnOnImg},
        {form->SetteiBtnLbl, form->SetteiBtnOffImg, form->SetteiBtnOnImg},
        {form->HelpBtnLbl, form->HelpBtnOffImg, form->HelpBtnOnImg},
        {form->EndBtnLbl, form->EndBtnOffImg, form->EndBtnOnImg},
    };
    for (const Button &b : buttons) {
        SCOPED_TRACE(b.label->objectName().toStdString());
        QTest::mousePress(b.label, Qt::MiddleButton);
        EXPECT_TRUE(b.off->isHidden());
        EXPECT_FALSE(b.on->isHidden());
        // Queued before the release, so that if the release opens the modal settings dialog the
        // timer fires inside the dialog's event loop and presses OK; otherwise the test would
        // block. For the other buttons the dialog is hidden and the timer does nothing.
        QTimer::singleShot(0, option.get(), [this] {
            if (option->isVisible())
                option->OkBtn->click();
        });
        QTest::mouseRelease(b.label, Qt::MiddleButton);
        // Runs the timer when no dialog opened, so it cannot fire during the next button's press.
        QCoreApplication::processEvents();
        EXPECT_FALSE(b.off->isHidden());
        EXPECT_TRUE(b.on->isHidden());
    }
    // One sound and one 500 ms pause per button, four buttons in all.
    EXPECT_EQ(sound.played(), std::vector<std::string>(4, "botan"));
    EXPECT_EQ(pauses, std::vector<int>(4, 500));
}

TEST_F(MainWindowTest, TwoClicksOnStartStartAndStopAShortGameThatIncludesThePause)
{
    openWindows();
    passTitle();
    click(form->StartBtnLbl);
    EXPECT_EQ(core().GameState, zelmo::PlayingState);
    EXPECT_EQ(form->StartBtnLbl->text(), QStringLiteral("ストップ"));
    // Starting fills the three targets.
    for (int i = 1; i <= 3; ++i)
        EXPECT_FALSE(core().MojiInput[i].empty()) << i;
    click(form->StartBtnLbl);
    EXPECT_EQ(core().GameState, zelmo::StoppedState);
    EXPECT_EQ(form->StartBtnLbl->text(), QStringLiteral("スタート"));
    EXPECT_EQ(sound.played(), (std::vector<std::string>{"botan", "botan"}));
    EXPECT_EQ(pauses, (std::vector<int>{500, 500}));
    // No tick ran between the clicks: the booked time is the stop click's pause.
    EXPECT_NEAR(store().timeDays(0) * MsPerDay, 500, 1e-3);
    // No answer was given, so the rate reads 0.00, and 500 ms is still under a second, so the time
    // reads 0:00:00.
    EXPECT_EQ(option->seikairituLabel(0)->text(), QStringLiteral("0.00"));
    EXPECT_EQ(option->timeLabel(0)->text(), QStringLiteral("0:00:00"));
}

TEST_F(MainWindowTest, AnyMouseButtonActsAndWithSoundOffTheClickStillPauses)
{
    openWindows();
    passTitle();
    // Sound off silences the clicks, but each still pauses 500 ms: two buttons times two clicks
    // make four pauses.
    option->SoundPlay->setChecked(false);
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        click(form->StartBtnLbl, button);
        EXPECT_EQ(core().GameState, zelmo::PlayingState) << button;
        click(form->StartBtnLbl, button);
        EXPECT_EQ(core().GameState, zelmo::StoppedState) << button;
    }
    EXPECT_TRUE(sound.played().empty());
    EXPECT_EQ(pauses, std::vector<int>(4, 500));
}

TEST_F(MainWindowTest, SettingsAndHelpBookOnceWhilePlayingAndNeverWhileStopped)
{
    openWindows();
    passTitle();
    // The records page was left open last time, which shows the reset button.
    option->OptionSheet->setCurrentIndex(1);
    ASSERT_FALSE(option->JyohouBtn->isHidden());

    click(form->SetteiBtnLbl);
    click(form->StartBtnLbl);
    answer(QStringLiteral("no such answer"));
    EXPECT_EQ(core().HazureCount, 1);
    click(form->HelpBtnLbl);
    EXPECT_EQ(form->StartBtnLbl->text(), QStringLiteral("スタート"));
    tick(3);
    click(form->HelpBtnLbl);
    click(form->StartBtnLbl);
    answer(QStringLiteral("no such answer"));
    click(form->SetteiBtnLbl);

    ASSERT_EQ(dialogs.size(), 4u);
    // Traced: Settings while stopped opens the first page with nothing booked; Help during the
    // first game stops it and books its miss (1); Help again while stopped books nothing more (1);
    // Settings during the second game books its miss (2). Settings always opens the first page and
    // Help the third, whatever page was open before, and the reset button stays hidden.
    const int pages[] = {0, 2, 2, 0};
    const std::int32_t booked[] = {0, 1, 1, 2};
    for (std::size_t i = 0; i < dialogs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(dialogs[i].page, pages[i]);
        EXPECT_TRUE(dialogs[i].jyohouHidden);
        EXPECT_EQ(dialogs[i].gameState, zelmo::StoppedState);
        EXPECT_EQ(dialogs[i].hazureBooked, booked[i]);
    }
    EXPECT_EQ(store().SeikairituCounts[0].H, 2);
    // Two games, each ended by its dialog button's pause; the ticks ran while stopped.
    EXPECT_NEAR(store().timeDays(0) * MsPerDay, 1000, 1e-3);
}

TEST_F(MainWindowTest, AfterAGameOverStartReadsSTARTAndANewGameClearsTheBigLine)
{
    openWindows();
    passTitle();
    click(form->StartBtnLbl);
    answer(QStringLiteral("wrong"));
    // Setting Life to zero forces a game over on the next tick.
    core().Life = 0;
    tick();
    EXPECT_EQ(core().GameState, zelmo::StoppedState);
    EXPECT_EQ(form->StartBtnLbl->text(), QStringLiteral("START"));
    EXPECT_EQ(form->GameOverLbl->text(), QStringLiteral("ゲーム　オーバー"));
    EXPECT_EQ(sound.played().back(), "endbaan");
    EXPECT_EQ(store().SeikairituCounts[0].H, 1);
    // Ticks after the game is over must not book the same game again.
    tick(5);
    EXPECT_EQ(store().SeikairituCounts[0].H, 1);

    click(form->StartBtnLbl);
    EXPECT_EQ(core().GameState, zelmo::PlayingState);
    EXPECT_TRUE(core().GameOverCaption.empty());
    EXPECT_TRUE(form->GameOverLbl->text().isEmpty());
    EXPECT_EQ(form->StartBtnLbl->text(), QStringLiteral("ストップ"));
    // A new game restores full life and clears the caption, but keeps what is already booked.
    EXPECT_EQ(core().Life, 100);
    EXPECT_EQ(store().SeikairituCounts[0].H, 1);
}

// ---- Booking through the real store ----

TEST_F(MainWindowTest, OneHitAndThreeMissesAsAFirstGameReadTwentyFivePercent)
{
    openWindows();
    passTitle();
    // The category is chosen inside the dialog, as a player would.
    inDialog = [this] { option->Moji_Syurui->button(zelmo::Eigo)->click(); };
    click(form->SetteiBtnLbl);
    inDialog = nullptr;
    EXPECT_EQ(qs(core().SyuruiName), option->Moji_Syurui->itemText(zelmo::Eigo));

    click(form->StartBtnLbl);
    answer(qs(core().MojiInput[1]));
    // Three misses take life from 100 to 40, 20 each.
    for (const char *wrong : {"x1", "x2", "x3"})
        answer(QString::fromLatin1(wrong));
    EXPECT_EQ(core().Life, 40);
    // A hit only scores when its bullet lands: 45 for one hit.
    tickUntilBulletsLand();
    EXPECT_EQ(core().Score, 45);
    click(form->StartBtnLbl);

    // One hit out of four answers: 1 / (1 + 3) = 25.00 percent, booked under the chosen category
    // only.
    EXPECT_EQ(option->seikairituLabel(zelmo::Eigo)->text(), QStringLiteral("25.00"));
    EXPECT_EQ(option->hiScoreLabel(zelmo::Eigo)->text(), QStringLiteral("45"));
    EXPECT_EQ(store().SeikairituCounts[zelmo::Eigo].A, 1);
    EXPECT_EQ(store().SeikairituCounts[zelmo::Eigo].H, 3);
    EXPECT_EQ(store().SeikairituCounts[0].A + store().SeikairituCounts[0].H, 0);
    EXPECT_EQ(option->hiScoreLabel(0)->text(), QStringLiteral("0"));
}

TEST_F(MainWindowTest, TwoGamesOfOnePointSixSecondsAddUpToThreeSeconds)
{
    openWindows();
    passTitle();
    // Each game lasts 1600 ms, so the totals are 1.6 s and 3.2 s, and the label drops the
    // fraction: 0:00:01 and 0:00:03.
    const char *after[] = {"0:00:01", "0:00:03"};
    for (const char *expected : after) {
        click(form->StartBtnLbl);
        clock.advanceMs(1100); // with the stop click's 500 ms: 1.6 s
        click(form->StartBtnLbl);
        EXPECT_EQ(option->timeLabel(0)->text(), QString::fromLatin1(expected));
    }
    EXPECT_NEAR(store().timeDays(0) * MsPerDay, 3200, 1e-3);
}

// ---- Saving and leaving ----

TEST_F(MainWindowTest, EndWhilePlayingBooksThenWritesAllValuesAndTheNextRunLoadsThem)
{
    // A best score stored as a string must survive saving as it is and be read back.
    writeStored("HiScoreKanaKiso", reg::stringValue("77"));
    openWindows();
    // Turned off so that the save writes "0" rather than the default.
    option->ArrayJyunban->setChecked(false);
    passTitle();
    click(form->StartBtnLbl);
    answer(qs(core().MojiInput[1]));
    // The game's time is the ticks it ran, 30 ms each on the test clock.
    const int ticks = tickUntilBulletsLand();
    // Cleared so only the End click's effects are checked.
    sound.clear();
    pauses.clear();
    click(form->EndBtnLbl);

    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(core().GameState, zelmo::StoppedState);
    EXPECT_EQ(form->StartBtnLbl->text(), QStringLiteral("スタート"));
    EXPECT_EQ(sound.played(), std::vector<std::string>{"botan"});
    EXPECT_EQ(pauses, std::vector<int>{500});
    EXPECT_TRUE(errors.empty());

    std::set<std::string> expected{"SoundPlay", "ArrayJyunban"};
    for (int k = 0; k < zelmo::CategoryCount; ++k) {
        expected.insert("HiScore" + word(k));
        expected.insert("Seikairitu" + word(k) + "_A");
        expected.insert("Seikairitu" + word(k) + "_H");
        expected.insert("Time" + word(k));
    }
    // Two settings plus four values for each category: 66 = 2 + 4 × 16, so sixteen categories.
    ASSERT_EQ(expected.size(), 66u);
    const auto names = Hive(HKEY_CURRENT_USER).valueNames(Section);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), expected);
    EXPECT_EQ(names.size(), 66u);

    EXPECT_EQ(stored("SoundPlay"), reg::stringValue("1"));
    EXPECT_EQ(stored("ArrayJyunban"), reg::stringValue("0"));
    EXPECT_EQ(stored("HiScoreRomajiKiso"), reg::dwordValue(45));
    EXPECT_EQ(stored("HiScoreKanaKiso"), reg::stringValue("77"));
    for (int k = 0; k < zelmo::CategoryCount; ++k) {
        SCOPED_TRACE(word(k));
        for (const char *side : {"_A", "_H"}) {
            const auto v = stored("Seikairitu" + word(k) + side);
            ASSERT_TRUE(v);
            EXPECT_EQ(v->type, reg::REG_DWORD);
            // Only the first category booked anything: the single hit.
            EXPECT_EQ(dwordOf(*v), k == 0 && side[1] == 'A' ? 1 : 0);
        }
        const auto t = stored("Time" + word(k));
        ASSERT_TRUE(t);
        EXPECT_EQ(t->type, reg::REG_BINARY);
        ASSERT_EQ(t->data.size(), 8u);
        // The game's time is booked before the End click's pause.
        EXPECT_NEAR(daysOf(*t) * MsPerDay, k == 0 ? 30.0 * ticks : 0.0, 1e-3);
    }

    closeWindows();
    openWindows();
    EXPECT_EQ(core().GameHiScore, 45);
    EXPECT_TRUE(option->SoundPlay->isChecked());
    EXPECT_FALSE(option->ArrayJyunban->isChecked());
    EXPECT_EQ(option->hiScoreLabel(0)->text(), QStringLiteral("45"));
    EXPECT_EQ(option->seikairituLabel(0)->text(), QStringLiteral("100.00"));
    EXPECT_EQ(option->hiScoreLabel(zelmo::KanaKiso)->text(), QStringLiteral("77"));
    EXPECT_NEAR(store().timeDays(0) * MsPerDay, 30.0 * ticks, 1e-3);
    EXPECT_TRUE(errors.empty());
}

TEST_F(MainWindowTest, AFailedSaveKeepsTheWindowOpenStoppedAndASecondEndSaves)
{
    // A stored best of 5 must stay, since this game scores nothing.
    writeStored("HiScoreRomajiKiso", reg::dwordValue(5));
    openWindows();
    passTitle();
    click(form->StartBtnLbl);
    answer(QStringLiteral("wrong"));

    // The hive file turns into a folder: it can be neither opened nor written, even as root.
    const fs::path away = hiveFile().string() + ".away";
    fs::rename(hiveFile(), away);
    fs::create_directory(hiveFile());
    click(form->EndBtnLbl);

    // A failed save reports once and leaves the window open.
    EXPECT_EQ(errors, std::vector<std::string>{"キー zelmo_dan の作成に失敗しました"});
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(core().GameState, zelmo::StoppedState);
    EXPECT_EQ(form->StartBtnLbl->text(), QStringLiteral("スタート"));
    // The End button is back on its released face, as after a normal click.
    EXPECT_FALSE(form->EndBtnOffImg->isHidden());
    EXPECT_TRUE(form->EndBtnOnImg->isHidden());
    // The game was still booked in the store, even though the save failed.
    EXPECT_EQ(store().SeikairituCounts[0].H, 1);

    fs::remove(hiveFile());
    fs::rename(away, hiveFile());
    click(form->EndBtnLbl);
    // The second End succeeds: no new error, and the window closes.
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(stored("SeikairituRomajiKiso_H"), reg::dwordValue(1));
    EXPECT_EQ(stored("HiScoreRomajiKiso"), reg::dwordValue(5));
}

TEST_F(MainWindowTest, ClosingTheWindowAnyOtherWaySavesNothing)
{
    openWindows();
    passTitle();
    option->SoundPlay->setChecked(false);
    click(form->StartBtnLbl);
    answer(QStringLiteral("wrong"));
    click(form->StartBtnLbl);
    ASSERT_EQ(store().SeikairituCounts[0].H, 1);
    // Closing directly, not through End, writes nothing even though the sound setting and a miss
    // changed.
    form->close();
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(fs::exists(hiveFile()));
}

// ---- Start-up ----

TEST_F(MainWindowTest, StartUpReadsTheFirstCategorysBestScore)
{
    openWindows();
    // With nothing stored, the best score starts at 0.
    EXPECT_EQ(core().GameHiScore, 0);
    closeWindows();
    writeStored("HiScoreRomajiKiso", reg::dwordValue(1234));
    openWindows();
    EXPECT_EQ(core().GameHiScore, 1234);
    EXPECT_TRUE(errors.empty());
}

TEST_F(MainWindowTest, ABestScoreOfTheWrongTypeIsReportedAndTheWindowStillWorks)
{
    const std::uint8_t bytes[] = {1, 2, 3, 4};
    // Four bytes of binary data where a dword is read: the wrong type.
    writeStored("HiScoreRomajiKiso", reg::binaryValue(bytes));
    openWindows();
    const std::string message = "'HiScoreRomajiKiso' のデータ型が不正です";
    // Once from the main window's read, once from the dialog's load.
    EXPECT_EQ(errors, (std::vector<std::string>{message, message}));
    EXPECT_EQ(core().GameHiScore, 0);
    // The field height is still set up, 600 − 71 = 529 as the field size test below shows, so
    // start-up went on past the bad value.
    EXPECT_EQ(core().FieldHeight, 529);
    passTitle();
    EXPECT_EQ(core().GameState, zelmo::StoppedState);
    click(form->StartBtnLbl);
    EXPECT_EQ(core().GameState, zelmo::PlayingState);
    answer(qs(core().MojiInput[1]));
    tickUntilBulletsLand();
    EXPECT_EQ(core().Score, 45);
}

// ---- A whole game ----

TEST_F(MainWindowTest, AWholeGameTypedIntoTheAnswerBoxReachesTheRecordsOfTheNextRun)
{
    openWindows();
    // With this off, the first three targets are the fixed words checked below.
    option->ArrayJyunban->setChecked(false);
    passTitle();
    click(form->StartBtnLbl);
    const std::int64_t started = clock.nowMs();
    EXPECT_EQ(qs(core().MojiInput[1]), QStringLiteral("FGD"));
    EXPECT_EQ(qs(core().MojiInput[2]), QStringLiteral("FDG"));
    EXPECT_EQ(qs(core().MojiInput[3]), QStringLiteral("DFS"));

    for (int i = 1; i <= 3; ++i) {
        answer(qs(core().MojiInput[i]));
        EXPECT_TRUE(core().TamaOn[i]) << i;
        // Each correct answer fires that target's bullet and empties the answer box.
        EXPECT_TRUE(form->Edit1->text().isEmpty());
    }
    std::int32_t lastScore = core().Score;
    int hits = 0;
    // At most 300 ticks, stopping once no bullet is in flight; each landing adds exactly 45.
    for (int n = 0; n < 300 && bulletInFlight(); ++n) {
        tick();
        if (core().Score != lastScore) {
            EXPECT_EQ(core().Score, lastScore + 45);
            lastScore = core().Score;
            ++hits;
        }
    }
    EXPECT_EQ(hits, 3);
    for (int i = 1; i <= 3; ++i)
        EXPECT_FALSE(core().MojiInput[i].empty()) << "refilled " << i;
    EXPECT_EQ(sound.played().back(), "atari");

    // A miss costs 20 life and leaves the score of three hits, 3 × 45 = 135.
    answer(QStringLiteral("zzz"));
    EXPECT_EQ(core().Life, 80);
    EXPECT_EQ(core().Score, 135);
    EXPECT_EQ(sound.played().back(), "hazure");

    // An input method hands over a finished word in one commit, without key presses.
    core().MojiInput[2] = core().MojiView[2] = u"漢字";
    // The width is recomputed because the target's text was replaced by hand.
    core().MojiWidth();
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("漢字"));
    QCoreApplication::sendEvent(form->Edit1, &commit);
    EXPECT_EQ(form->Edit1->text(), QStringLiteral("漢字"));
    QTest::keyClick(form->Edit1, Qt::Key_Return);
    EXPECT_TRUE(core().TamaOn[2]);
    tickUntilBulletsLand();
    // Four hits: 4 × 45 = 180, which also becomes the best score.
    EXPECT_EQ(core().Score, 180);
    EXPECT_EQ(core().GameHiScore, 180);

    click(form->StartBtnLbl);
    const double playedMs = static_cast<double>(clock.nowMs() - started);
    EXPECT_EQ(option->hiScoreLabel(0)->text(), QStringLiteral("180"));
    // Four hits and one miss: 4 / 5 = 80.00 percent.
    EXPECT_EQ(option->seikairituLabel(0)->text(), QStringLiteral("80.00"));
    EXPECT_EQ(option->timeLabel(0)->text(), qs(zelmo::timeText(playedMs / MsPerDay)));
    EXPECT_NEAR(store().timeDays(0) * MsPerDay, playedMs, 1e-3);

    click(form->EndBtnLbl);
    EXPECT_FALSE(form->isVisible());
    closeWindows();
    openWindows();
    EXPECT_EQ(core().GameHiScore, 180);
    EXPECT_EQ(option->hiScoreLabel(0)->text(), QStringLiteral("180"));
    EXPECT_EQ(option->seikairituLabel(0)->text(), QStringLiteral("80.00"));
    EXPECT_EQ(store().SeikairituCounts[0].A, 4);
    EXPECT_EQ(store().SeikairituCounts[0].H, 1);
    EXPECT_NEAR(store().timeDays(0) * MsPerDay, playedMs, 1e-3);
    EXPECT_TRUE(errors.empty());
}

} // namespace

// BackBitmap is the field's part of the window's own pixels, so the screen is not held twice; a
// tick whose frame is like the last one paints nothing, and every other frame shows whole.
TEST_F(MainWindowTest, TheFieldIsDrawnInTheWindowsPixelsAndOnlyWhenItChanges)
{
    openWindows();
    // The backing store only exists once the window has been exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    QPaintDevice *device = form->backingStore()->paintDevice();
    // Offscreen, the window's backing store is a plain image, which lets its pixels be compared.
    ASSERT_EQ(device->devType(), QInternal::Image);
    const auto *shown = static_cast<const QImage *>(device);
    const QImage &field = form->backBitmap();
    // The same address and stride mean the field is drawn straight into the window's pixels.
    EXPECT_EQ(field.constBits(), shown->constBits());
    EXPECT_EQ(field.bytesPerLine(), shown->bytesPerLine());
    // The field is the window's 800 × 600 minus the 71-pixel bar.
    EXPECT_EQ(field.size(), QSize(800, 600 - 71));

    struct PaintCounter : QObject
    {
        int paints = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            // Only counts; returning false lets every paint go through.
            paints += event->type() == QEvent::Paint ? 1 : 0;
            return false;
        }
    } counter;
    form->installEventFilter(&counter);
    auto paintsOver = [&](int ticks) {
        // Flushes paints already queued so they are not counted against these ticks.
        QCoreApplication::processEvents();
        counter.paints = 0;
        tick(ticks);
        return counter.paints;
    };
    // A frame painted whole has the pixels of the same frame drawn alone from black.
    auto drawnAlone = [&] {
        QImage alone(field.size(), QImage::Format_RGB32);
        // The same frame rendered into a fresh image, with the window's fonts, bullet images and
        // caption position.
        zelmo::drawFrame(alone, core(), zelmo::FrameFonts::forDpi(96),
                         zelmo::BulletImages::compiledIn(), form->GameOverLbl->pos());
        return alone;
    };

    // The title is painted once, unchanged for twenty ticks, then painted once more as it goes.
    EXPECT_EQ(paintsOver(1), 1) << "the title appears";
    EXPECT_EQ(paintsOver(20), 0) << "the title stands";
    EXPECT_EQ(field, drawnAlone());
    EXPECT_EQ(paintsOver(20), 1) << "the title goes";
    EXPECT_EQ(paintsOver(30), 0) << "stopped";
    EXPECT_EQ(field, drawnAlone());
    click(form->StartBtnLbl);
    int playingPaints = 0;
    for (int frame = 0; frame < 150; ++frame) {
        // An answer every fifteen frames, cycling through targets 1, 2, 3: frame 0 → 1, 15 → 2, 30
        // → 3, 45 → 1.
        if (frame % 15 == 0)
            answer(qs(core().MojiInput[static_cast<std::size_t>(1 + frame / 15 % 3)]));
        const int paints = paintsOver(1);
        EXPECT_LE(paints, 1) << "frame " << frame;
        playingPaints += paints;
        if (frame % 10 == 0) {
            // Every tenth frame, the pixels on screen must match a full redraw.
            ASSERT_EQ(field, drawnAlone()) << "frame " << frame;
        }
    }
    EXPECT_GT(core().Score, 0);
    EXPECT_GT(playingPaints, 100) << "the targets fall into the field and move in every tick";
    form->removeEventFilter(&counter);
}
