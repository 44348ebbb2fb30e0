/*
 * Reads the decimal separator from Qt's system locale as UTF-16 text.
 */
#include "regional.h"

#include <QLocale>

namespace platform {

std::u16string decimalSeparator()
{
    return QLocale::system().decimalPoint().toStdU16String();
}

} // namespace platform
