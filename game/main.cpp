// ProgramMain: refuses a second copy and small screens, creates the main window and then the
// settings dialog, and runs the message loop until the main window closes.

#include "game/gameprogram.h"
#include "game/mainlayout.h"
#include "platform/application.h"
#include "platform/messagebox.h"
#include "platform/windowlookup.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char *argv[])
{
    static constexpr const char *mainClass = "Tzelmo_dan_MainForm";
    static constexpr const char *mainTitle = "ゼルモ団";
    // Registered before any window exists, in one step with the lookup, so that of copies
    // started together exactly one goes on.
    const auto registration = platform::RegisterWindowUnlessFound(mainClass, mainTitle);
    if (!registration)
        return 0;

    // The command line is not read: Qt sees the program name only.
    int qtArgc = argc > 0 ? 1 : 0;
    const auto app = platform::makeDevicePixelApplication(qtArgc, argv);

    const QScreen *screen = QGuiApplication::primaryScreen();
    const QSize size = screen ? screen->geometry().size() : QSize();
    if (!zelmo::screenLargeEnough(size.width(), size.height())) {
        platform::showMessage("画面の解像度を 800 X 600 以上に設定して下さい。  ", "メッセージ",
                              platform::MessageButtons::Ok);
        return 0;
    }
    QApplication::setApplicationName(QStringLiteral("zelmo_dan"));
    initGameResources();

    GameProgram program;
    program.mainForm().showFullScreen();
    return QApplication::exec();
}
