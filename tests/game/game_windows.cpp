/*
 * Test helpers that build the real main form and option dialog on a recorded sound, seeded random
 * source and manual clock, then drive them by hand. The form's timer is stopped, and each tick
 * advances the clock 30 ms and calls the timer handler directly. Label clicks answer the option
 * dialog if it shows, and answers go in as key clicks or as an input-method commit. Errors
 * reported through the platform layer are collected in errors from construction until destruction,
 * and the destructor closes the windows before it removes the reporter.
 */
#include "game_windows.h"

#include "game/gameprogram.h"
#include "platform/guard.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>

namespace testing_support {

void ensureApplication()
{
    static int argc = 1;
    static char name[] = "zelmo_window_test";
    static char *argv[] = {name, nullptr};
    if (QApplication::instance() == nullptr)
        new QApplication(argc, argv);
    // Keeps the application alive while windows are closed and reopened between tests.
    QApplication::setQuitOnLastWindowClosed(false);
}

GameWindows::GameWindows()
{
    platform::setErrorReporter([this](const std::string &text) { errors.push_back(text); });
}

GameWindows::~GameWindows()
{
    closeWindows();
    platform::setErrorReporter(nullptr);
}

void GameWindows::openWindows(QSize screen)
{
    Tzelmo_dan_MainForm::Services services;
    services.sound = &sound;
    services.random = &random;
    services.clock = &clock;
    // Each pause is recorded and advances the manual clock by the same amount, so waits take no
    // real time.
    services.pause = [this](int ms) {
        pauses.push_back(ms);
        clock.advanceMs(ms);
    };
    services.screenSize = screen;
    services.randomize = false;
    GameWindowPair windows = createGameWindows(services);
    form = std::move(windows.mainForm);
    option = std::move(windows.optionForm);
    // With the timer stopped, only tick() moves the game, so tests are deterministic.
    form->Timer->stop();
    form->show();
}

void GameWindows::closeWindows()
{
    option.reset();
    form.reset();
}

void GameWindows::tick(int n)
{
    for (int i = 0; i < n; ++i) {
        clock.advanceMs(30);
        form->TimerTimer();
    }
}

void GameWindows::startGame()
{
    passTitle();
    click(form->StartBtnLbl);
}

bool GameWindows::bulletInFlight()
{
    for (int i = 1; i <= zelmo::SlotCount; ++i)
        if (core().TamaOn[i])
            return true;
    return false;
}

int GameWindows::tickUntilBulletsLand()
{
    int n = 0;
    // At most 300 ticks (9 s of game clock), so a bullet that never lands ends the loop and the
    // following EXPECT reports it.
    for (; n < 300 && bulletInFlight(); ++n)
        tick();
    EXPECT_FALSE(bulletInFlight());
    return n;
}

void GameWindows::click(QLabel *label, Qt::MouseButton button)
{
    // The zero-delay call is queued before the press. If the option dialog is visible when it
    // runs, dialogShown() gets to inspect or change it, and OK is pressed if the dialog is still
    // open.
    QTimer::singleShot(0, option.get(), [this] {
        if (!option->isVisible())
            return;
        dialogShown();
        if (option->isVisible())
            option->OkBtn->click();
    });
    QTest::mousePress(label, button);
    QTest::mouseRelease(label, button);
    QCoreApplication::processEvents();
}

void GameWindows::answer(const QString &text)
{
    // Non-ASCII text cannot be typed as key clicks, so it is committed the way an input method
    // would commit it.
    const bool ascii =
        std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (ascii) {
        QTest::keyClicks(form->Edit1, text);
    } else {
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QCoreApplication::sendEvent(form->Edit1, &commit);
    }
    QTest::keyClick(form->Edit1, Qt::Key_Return);
}

void GameWindows::pasteAnswer(const QString &text)
{
    // setText bypasses key events; only Return is sent as a key.
    form->Edit1->setText(text);
    QTest::keyClick(form->Edit1, Qt::Key_Return);
}

} // namespace testing_support
