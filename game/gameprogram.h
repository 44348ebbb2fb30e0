#pragma once
// The game's two windows wired as the program runs them: the main window first, then the
// settings dialog, with the real sound output, random source, clock and button pause.

#include "game/Option.h"
#include "game/zelmo_dan_Main.h"
#include "platform/qt_sound.h"

#include <memory>

// The main window and its settings dialog. Declared in this order so the dialog, the main
// window's child, is destroyed first.
struct GameWindowPair
{
    std::unique_ptr<Tzelmo_dan_MainForm> mainForm;
    std::unique_ptr<zelmo::TOption_Form> optionForm;
};

// Creates the main window and then the settings dialog, whose OK hands the player's choice over
// to the main window. Their reads of the store at creation wait for another process that holds
// it locked at most zelmo::StoreLockWait together. Needs a QApplication.
GameWindowPair createGameWindows(const Tzelmo_dan_MainForm::Services &services);

class GameProgram
{
public:
    // Needs a QApplication.
    GameProgram();
    GameProgram(const GameProgram &) = delete;
    GameProgram &operator=(const GameProgram &) = delete;

    Tzelmo_dan_MainForm &mainForm() { return *m_windows.mainForm; }
    zelmo::TOption_Form &optionForm() { return *m_windows.optionForm; }

private:
    platform::QtSoundOutput m_sound;
    zelmo::SeededRandom m_random;
    platform::SteadyClock m_clock;
    GameWindowPair m_windows;
};
