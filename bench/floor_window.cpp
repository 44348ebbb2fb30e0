// The floor of a frame's cost: a full-screen Qt window with nothing in it that repaints a 10 x 10
// square every 30 ms, as the game's timer does, made by the same application object as the game.
// The measuring script runs it beside the game.

#include "platform/application.h"

#include <QApplication>
#include <QPainter>
#include <QPaintEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace {

class FloorWindow : public QWidget
{
public:
    FloorWindow()
    {
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        setAttribute(Qt::WA_OpaquePaintEvent);
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(30);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            ++m_ticks;
            repaint(QRect(10, 10, 10, 10));
        });
        m_timer.start();
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        for (const QRect &part : event->region())
            painter.fillRect(part, Qt::black);
        painter.fillRect(QRect(10, 10, 10, 10), m_ticks % 2 == 0 ? Qt::green : Qt::blue);
    }

private:
    QTimer m_timer;
    int m_ticks = 0;
};

} // namespace

int main(int argc, char *argv[])
{
    const auto app = platform::makeDevicePixelApplication(argc, argv);
    FloorWindow window;
    window.setGeometry(QGuiApplication::primaryScreen()->geometry());
    window.show();
    return QApplication::exec();
}
