// Drives the uninstaller from outside for the tests that need another process: as another
// user, or around the real program under a display server.
//   install <root>   makes an installation in root (the environment must point at root)
//   presence <root>  prints what of it is there
//   remove           runs the window's removal offscreen to its completion; exit status 0,
//                    3 when an error message was shown, 4 when the completion did not come;
//                    every message box of the removal goes to the output (encodeMessage)
//   clipboard        prints the text on the display's clipboard

#include "installation.h"

#include "platform/guard.h"
#include "platform/messagebox.h"
#include "uninstaller/UnzelmoUnit.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <cstdio>
#include <cstring>
#include <string>

namespace {
int removeOffscreen(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    bool reported = false;
    platform::setErrorReporter([&](const std::string &text) {
        std::fprintf(stderr, "message shown: %s\n", text.c_str());
        reported = true;
    });
    platform::setMessageAnswerer(
        [](std::string_view text, std::string_view caption, platform::MessageButtons) {
            const std::string record =
                testing_support::encodeMessage({std::string(caption), std::string(text)});
            std::fwrite(record.data(), 1, record.size(), stdout);
            std::fflush(stdout);
            return platform::MessageResult::Ok;
        });
    TUnzelmoForm form;
    form.show();
    QTest::mouseClick(form.OKBtn, Qt::LeftButton);
    for (int i = 0; i < 50; ++i)
        form.TimerTimer();
    if (reported)
        return 3;
    const bool done = form.Label1->text() == QStringLiteral("ゼルモ団　の削除が終了しました") &&
                      form.ENDBtn->isVisible();
    return done ? 0 : 4;
}
int printClipboard(int argc, char *argv[])
{
    QApplication application(argc, argv);
    std::fputs(QGuiApplication::clipboard()->text().toStdString().c_str(), stdout);
    return 0;
}
} // namespace

int main(int argc, char *argv[])
{
    if (argc == 3 && std::strcmp(argv[1], "install") == 0) {
        testing_support::install(argv[2]);
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "presence") == 0) {
        std::puts(testing_support::describe(testing_support::presence(argv[2])).c_str());
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "remove") == 0)
        return removeOffscreen(argc, argv);
    if (argc == 2 && std::strcmp(argv[1], "clipboard") == 0)
        return printClipboard(argc, argv);
    std::fputs("usage: unzelmo_test_helper install|presence <root> | remove | clipboard\n", stderr);
    return 2;
}
