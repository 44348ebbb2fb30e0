#pragma once
// What the programs ask of the window manager for their windows' title bars.

#include <QSize>

class QWidget;

namespace platform {

// Makes `dialog` a dialog of the fixed client size whose title bar has no buttons, as far as the
// window manager allows: no minimise, maximise or close box, no resizing. A close request that
// still comes (a window manager that keeps its close box, Alt+F4) is the dialog's to handle.
void makeButtonlessDialog(QWidget &dialog, QSize clientSize);

} // namespace platform
