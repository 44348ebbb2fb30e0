/*
 * Chooses the programs' face once and derives fonts from it: pixelFont and useUiFace both take the
 * choice of uiFontFamily.
 */
#include "fonts.h"

#include <QFontDatabase>
#include <QStringList>
#include <QWidget>

#include <cmath>

namespace platform {

QString uiFontFamily()
{
    // The face list is queried on the first call only; later calls return the cached choice, even
    // if faces are installed afterwards.
    static const QString family = [] {
        const QString preferred = QStringLiteral("ＭＳ Ｐゴシック");
        return QFontDatabase::families().contains(preferred) ? preferred
                                                             : QStringLiteral("IPAPGothic");
    }();
    return family;
}

QFont pixelFont(int pixelHeight, bool bold)
{
    QFont font(uiFontFamily());
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    return font;
}

void useUiFace(QWidget &window)
{
    QFont font = window.font();
    font.setFamily(uiFontFamily());
    window.setFont(font);
}

int pointsToPixels(int points, double logicalDpi)
{
    // Example: 12 points at 96 dpi give 12 x 96 / 72 = 16 pixels.
    return static_cast<int>(std::lround(points * logicalDpi / 72.0));
}

} // namespace platform
