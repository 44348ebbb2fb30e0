/*
 * Sends error text to the reporter set by setErrorReporter, or else to a modal critical box, and
 * guarded turns any exception thrown by a handler into such a report.
 */
#include "guard.h"

#include "fonts.h"

#include <QApplication>
#include <QMessageBox>

#include <exception>

namespace platform {

namespace {
ErrorReporter &reporterSlot()
{
    static ErrorReporter reporter;
    return reporter;
}

void showErrorBox(const std::string &text)
{
    // With no application object no box can be shown, so the text is dropped.
    if (QApplication::instance() == nullptr)
        return;
    QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(),
                    QString::fromStdString(text), QMessageBox::Ok);
    useUiFace(box);
    box.exec();
}
} // namespace

void setErrorReporter(ErrorReporter reporter)
{
    reporterSlot() = std::move(reporter);
}

void reportError(const std::string &text)
{
    if (reporterSlot())
        reporterSlot()(text);
    else
        showErrorBox(text);
}

bool guarded(const std::function<void()> &handler) noexcept
{
    try {
        handler();
        return true;
    } catch (const std::exception &e) {
        // A reporter that throws is silenced too, so that guarded keeps its noexcept promise and
        // just returns false.
        try {
            reportError(e.what());
        } catch (...) {
        }
    } catch (...) {
        try {
            reportError("Unknown error");
        } catch (...) {
        }
    }
    return false;
}

} // namespace platform
