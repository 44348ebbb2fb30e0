#pragma once
// The one place where the programs' face is chosen, and the conversion of point sizes to pixels.

#include <QFont>
#include <QString>

class QWidget;

namespace platform {

// "ＭＳ Ｐゴシック" where it is installed, else "IPAPGothic", the nearest face in metrics.
// Needs a QGuiApplication.
QString uiFontFamily();

// The face of uiFontFamily() with characters pixelHeight pixels high.
QFont pixelFont(int pixelHeight, bool bold = false);

// Gives a window whose font size Qt chooses, such as a message box, the face of uiFontFamily()
// at that size, so that its Latin letters and digits are not drawn in another face.
void useUiFace(QWidget &window);

// The character height in pixels of a font of the given point size: points x dpi / 72,
// rounded to the nearest pixel (halves away from zero).
int pointsToPixels(int points, double logicalDpi);

} // namespace platform
