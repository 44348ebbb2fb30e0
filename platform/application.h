#pragma once
// The application object of both programs, made to work in the screen's own pixels.

#include <QApplication>

#include <memory>

namespace platform {

// Makes the program's QApplication with Qt's high-DPI scaling off, whatever the desktop asks
// (Xft.dpi, QT_SCALE_FACTOR, QT_SCREEN_SCALE_FACTORS): screen sizes, window geometry and pictures
// are device pixels, a pixel font is that many pixels high, the style draws its controls as at
// 96 dots per inch, and a point size still becomes points x the screen's logical dots per inch
// / 72 pixels. On X11 the windows' pixels reach the server in the requests, not through shared
// memory (see the source for why). Qt reads these settings only while
// the object is made; the environment is then given back as it was, so that programs started
// from this one (a web browser) scale as the desktop asks. argc must outlive the object.
std::unique_ptr<QApplication> makeDevicePixelApplication(int &argc, char **argv);

} // namespace platform
