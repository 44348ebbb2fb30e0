#include "window_hints.h"

#include <QVariant>
#include <QWidget>
#include <QWindow>

namespace platform {

namespace {
// Qt's X11 platform lists the window types named by this window property ahead of the one its
// flags give; the value is Qt's bit for _NET_WM_WINDOW_TYPE_TOOLBAR.
constexpr const char *x11WindowTypes = "_q_xcb_wm_window_type";
constexpr int x11ToolbarType = 0x8;
} // namespace

void makeButtonlessDialog(QWidget &dialog, QSize clientSize)
{
    // The window needs its platform window for the property, and the property is read when the
    // flags change.
    dialog.setWindowFlags(Qt::Dialog);
    dialog.winId();
    if (QWindow *window = dialog.windowHandle())
        window->setProperty(x11WindowTypes, x11ToolbarType);
    // Qt turns these flags into Motif hints that allow moving only, and most window managers
    // follow them. Openbox ignores the Motif hints for minimising and maximising (so its
    // minimise box took the full-screen game along with the dialog), but gives a toolbar
    // neither: window managers read the first type of the list they know, and the dialog type
    // stays behind it.
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    dialog.setFixedSize(clientSize);
}

} // namespace platform
