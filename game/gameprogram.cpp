/*
 * Builds the main window and the options window and wires them together, and GameProgram owns the
 * services they share: the sound set, random source, clock and a sleeping pause. Creation runs
 * while a registry lock-wait limit object is alive.
 */
#include "game/gameprogram.h"

#include "platform/registry.h"

#include <chrono>
#include <thread>

GameWindowPair createGameWindows(const Tzelmo_dan_MainForm::Services &services)
{
    const platform::registry::LockWaitLimit startUp(zelmo::StoreLockWait);
    GameWindowPair windows;
    windows.mainForm = std::make_unique<Tzelmo_dan_MainForm>(services);
    // The options window is given the main form, so the main form must exist first; handOver
    // forwards the options window's hi-score and names to it.
    windows.optionForm = std::make_unique<zelmo::TOption_Form>(windows.mainForm.get());
    Tzelmo_dan_MainForm *form = windows.mainForm.get();
    form->setOptionForm(windows.optionForm.get());
    windows.optionForm->handOver = [form](std::int32_t hiScore, const QString &syurui,
                                          const QString &lebel) {
        form->handOver(hiScore, syurui, lebel);
    };
    return windows;
}

GameProgram::GameProgram() : m_sound({"atari", "baan", "endbaan", "hazure", "botan"})
{
    Tzelmo_dan_MainForm::Services services;
    services.sound = &m_sound;
    services.random = &m_random;
    services.clock = &m_clock;
    // The pause blocks the calling thread for the given milliseconds.
    services.pause = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
    m_windows = createGameWindows(services);
}
