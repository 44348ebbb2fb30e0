#include "platform/application.h"
#include "UnzelmoUnit.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // The program reads no arguments: Qt sees the program's name alone.
    int qtArgc = argc > 0 ? 1 : 0;
    char *qtArgv[] = {argc > 0 ? argv[0] : nullptr, nullptr};
    const auto application = platform::makeDevicePixelApplication(qtArgc, qtArgv);
    TUnzelmoForm UnzelmoForm;
    UnzelmoForm.show();
    return QApplication::exec();
}
