/*
 * Shows a message with OK, or with OK and Cancel, either through an answerer set by
 * setMessageAnswerer or through a modal box, and maps the answer to MessageResult.
 */
#include "messagebox.h"

#include "fonts.h"

#include <QMessageBox>

namespace platform {

namespace {
MessageAnswerer &answererSlot()
{
    static MessageAnswerer answerer;
    return answerer;
}

QString fromUtf8(std::string_view text)
{
    // The length is passed on, since a string_view need not end in a null byte.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
} // namespace

void setMessageAnswerer(MessageAnswerer answerer)
{
    answererSlot() = std::move(answerer);
}

MessageResult showMessage(std::string_view text, std::string_view caption, MessageButtons buttons)
{
    if (answererSlot())
        return answererSlot()(text, caption, buttons);
    const auto standard = buttons == MessageButtons::Ok
                              ? QMessageBox::StandardButtons(QMessageBox::Ok)
                              : QMessageBox::Ok | QMessageBox::Cancel;
    QMessageBox box(QMessageBox::NoIcon, fromUtf8(caption), fromUtf8(text), standard);
    // The text can be selected and copied, as a path it names may be wanted elsewhere.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    useUiFace(box);
    // Any result of the box but OK becomes Cancel.
    return box.exec() == QMessageBox::Ok ? MessageResult::Ok : MessageResult::Cancel;
}

} // namespace platform
