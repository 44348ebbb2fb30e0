#include "application.h"

#include <QByteArray>

#include <optional>

namespace platform {

namespace {

// One environment variable set or unset for a while, given back as it was.
class TemporaryVariable
{
public:
    TemporaryVariable(const char *name, std::optional<QByteArray> value) : m_name(name)
    {
        if (qEnvironmentVariableIsSet(name))
            m_saved = qgetenv(name);
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    ~TemporaryVariable()
    {
        if (m_saved)
            qputenv(m_name, *m_saved);
        else
            qunsetenv(m_name);
    }
    TemporaryVariable(const TemporaryVariable &) = delete;
    TemporaryVariable &operator=(const TemporaryVariable &) = delete;

private:
    const char *m_name;
    std::optional<QByteArray> m_saved;
};

} // namespace

std::unique_ptr<QApplication> makeDevicePixelApplication(int &argc, char **argv)
{
    // Without the platform's factor (from Xft.dpi on X11) and without the two factors a user
    // may give, Qt scales nothing.
    const TemporaryVariable platformFactor("QT_ENABLE_HIGHDPI_SCALING", QByteArray("0"));
    const TemporaryVariable globalFactor("QT_SCALE_FACTOR", std::nullopt);
    const TemporaryVariable screenFactors("QT_SCREEN_SCALE_FACTORS", std::nullopt);
    // On X11, Qt hands the window's pixels to the server through shared memory and then, before
    // it repaints an area it handed over in the last flush, waits for the server to answer a
    // round trip. The game repaints the moving targets every 30 ms, so that wait came every
    // tick, a quarter of the game's processor time and of the server's. Without shared memory
    // the small changed areas travel in the requests themselves and nothing waits.
    const TemporaryVariable noSharedMemory("QT_XCB_NO_MITSHM", QByteArray("1"));
    // The style sizes its indicators, frames and margins for 96 dots per inch, so that the
    // controls fit the pixel layouts; fonts given in points still follow the screen's.
    QCoreApplication::setAttribute(Qt::AA_Use96Dpi);
    return std::make_unique<QApplication>(argc, argv);
}

} // namespace platform
