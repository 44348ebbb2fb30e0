#include "platform/qt_sound.h"
#include "platform/sound.h"
#include "platform/wave.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <limits>
#include <optional>
#include <sstream>
#include <thread>

using namespace platform;

namespace {

const std::vector<std::string> gameSounds{"atari", "baan", "endbaan", "hazure", "botan"};

// The rate of the null sink and of "botan", so that its samples are recorded unchanged.
constexpr int recordRate = 44100;
constexpr int window = recordRate / 100; // 10 ms of recorded samples

// A private PulseAudio server with a null sink (tests/pulse-null-sink), for this test only.
class PulseServer
{
public:
    PulseServer()
    {
        QProcess script;
        script.start(QStringLiteral("bash"), {QStringLiteral(ZELMO_TESTS_DIR "/pulse-null-sink"),
                                              QStringLiteral("start"), m_dir.path()});
        if (!script.waitForFinished(30000) || script.exitCode() != 0) {
            m_failure = QString::fromUtf8(script.readAllStandardError()).trimmed().toStdString();
            return;
        }
        m_address = QString::fromUtf8(script.readAllStandardOutput()).trimmed();
    }
    ~PulseServer()
    {
        if (!m_address.isEmpty())
            QProcess::execute(QStringLiteral("bash"),
                              {QStringLiteral(ZELMO_TESTS_DIR "/pulse-null-sink"),
                               QStringLiteral("stop"), m_dir.path()});
    }
    PulseServer(const PulseServer &) = delete;
    PulseServer &operator=(const PulseServer &) = delete;

    bool running() const { return !m_address.isEmpty(); }
    const std::string &failure() const { return m_failure; }
    const QString &address() const { return m_address; }

private:
    QTemporaryDir m_dir;
    QString m_address;
    std::string m_failure;
};

using SteadyClock = std::chrono::steady_clock;

double secondsOf(SteadyClock::time_point at)
{
    return std::chrono::duration<double>(at.time_since_epoch()).count();
}

// Records the null sink's monitor as 8-bit mono samples while the event loop runs, and keeps
// the steady clock's time of every recorded sample: a chunk never arrives before its last
// sample was made, so the earliest arrival less the samples before it dates sample 0.
class Recorder
{
public:
    explicit Recorder(const QString &address)
    {
        m_parec.start(QStringLiteral("parec"),
                      {QStringLiteral("--server=") + address,
                       QStringLiteral("--device=zelmo_null.monitor"), QStringLiteral("--format=u8"),
                       QStringLiteral("--rate=%1").arg(recordRate), QStringLiteral("--channels=1"),
                       QStringLiteral("--latency-msec=20")});
    }
    ~Recorder()
    {
        m_parec.kill();
        m_parec.waitForFinished(5000);
    }
    Recorder(const Recorder &) = delete;
    Recorder &operator=(const Recorder &) = delete;

    // Runs the event loop until `more` further samples have arrived or `until` says so.
    // Returns false when the recording stalls for 20 s.
    template <typename Stop> bool record(qsizetype more, Stop until)
    {
        const qsizetype target = m_samples.size() + more;
        QElapsedTimer stalled;
        stalled.start();
        while (m_samples.size() < target && !until(m_samples)) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            m_parec.waitForReadyRead(5);
            const QByteArray chunk = m_parec.readAllStandardOutput();
            if (!chunk.isEmpty()) {
                stalled.restart();
                m_samples += chunk;
                m_firstSampleAt = std::min(m_firstSampleAt,
                                           secondsOf(SteadyClock::now()) -
                                               static_cast<double>(m_samples.size()) / recordRate);
            }
            if (stalled.elapsed() > 20000)
                return false;
        }
        return true;
    }
    bool record(qsizetype more)
    {
        return record(more, [](const QByteArray &) { return false; });
    }
    const QByteArray &samples() const { return m_samples; }
    // The steady clock's time, in seconds, when sample `index` was made.
    double timeOf(qsizetype index) const
    {
        return m_firstSampleAt + static_cast<double>(index) / recordRate;
    }

private:
    QProcess m_parec;
    QByteArray m_samples;
    double m_firstSampleAt = std::numeric_limits<double>::infinity();
};

bool loudWindow(const QByteArray &samples, qsizetype start)
{
    for (qsizetype i = start; i < start + window && i < samples.size(); ++i)
        if (std::abs(static_cast<unsigned char>(samples[i]) - 128) >= 2)
            return true;
    return false;
}

// The stretch from the first to the last 10 ms window with sound in it, from sample `from`.
struct Sounding
{
    qsizetype first = -1;
    qsizetype last = -1;
    int loudWindows = 0;
    double seconds() const
    {
        return first < 0 ? 0.0 : static_cast<double>(last - first + window) / recordRate;
    }
};

Sounding sounding(const QByteArray &samples, qsizetype from)
{
    Sounding s;
    for (qsizetype at = from; at + window <= samples.size(); at += window) {
        if (!loudWindow(samples, at))
            continue;
        if (s.first < 0)
            s.first = at;
        s.last = at;
        ++s.loudWindows;
    }
    return s;
}

#define START_PULSE_OR_SKIP(server)                                                                \
    PulseServer server;                                                                            \
    if (!server.running())                                                                         \
        GTEST_SKIP() << "no PulseAudio server could be started: " << server.failure();             \
    qputenv("PULSE_SERVER", server.address().toUtf8())

} // namespace

TEST(NullSoundOutput, KeepsTheNamesInOrderAndPlaysNothing)
{
    NullSoundOutput sound;
    sound.play("atari");
    sound.play("hazure");
    sound.play("atari");
    EXPECT_EQ(sound.played(), (std::vector<std::string>{"atari", "hazure", "atari"}));
    sound.clear();
    EXPECT_TRUE(sound.played().empty());
}

// The long hit chime and the short buzz are heard to their last sample.
TEST(QtSoundOutput, PlaysIntoTheSoundServerForTheWholeLength)
{
    START_PULSE_OR_SKIP(server);
    QtSoundOutput sound(gameSounds);
    Recorder recorder(server.address());
    ASSERT_TRUE(recorder.record(recordRate / 5)) << "the monitor records";
    ASSERT_EQ(sounding(recorder.samples(), 0).loudWindows, 0) << "silence before the sound";

    struct Case
    {
        const char *name;
        double seconds;
        double tolerance;
    };
    for (const Case &c : {Case{"atari", 1.49, 0.06}, Case{"hazure", 0.14, 0.03}}) {
        const qsizetype start = recorder.samples().size();
        sound.play(c.name);
        ASSERT_TRUE(recorder.record(recordRate * 4, [&](const QByteArray &samples) {
            const Sounding s = sounding(samples, start);
            return s.first >= 0 && samples.size() > s.last + recordRate / 2;
        }));
        const Sounding s = sounding(recorder.samples(), start);
        ASSERT_GE(s.first, 0) << c.name << ": nothing was heard";
        EXPECT_NEAR(s.seconds(), c.seconds, c.tolerance) << c.name;
        EXPECT_GE(s.loudWindows * window, (s.last - s.first) * 95 / 100)
            << c.name << ": sound all along";
    }
}

TEST(QtSoundOutput, ANewSoundCutsOffTheOnePlaying)
{
    START_PULSE_OR_SKIP(server);
    QtSoundOutput sound(gameSounds);
    Recorder recorder(server.address());
    ASSERT_TRUE(recorder.record(recordRate / 5));
    const qsizetype start = recorder.samples().size();

    sound.play("endbaan");
    ASSERT_TRUE(recorder.record(recordRate * 4, [&](const QByteArray &samples) {
        const Sounding s = sounding(samples, start);
        return s.first >= 0 && samples.size() > s.first + recordRate / 2;
    }));
    sound.play("hazure");
    ASSERT_TRUE(recorder.record(recordRate * 3));
    const Sounding s = sounding(recorder.samples(), start);
    ASSERT_GE(s.first, 0);
    EXPECT_GT(s.seconds(), 0.5) << "endbaan, then hazure";
    EXPECT_LT(s.seconds(), 1.3) << "endbaan alone lasts 2.39 s";
}

// The button's click starts as it is played, while the thread that played it sleeps through
// the button's pause, and it is heard whole: the recording holds the file's samples unchanged.
TEST(QtSoundOutput, StartsAtOnceWhileThePlayingThreadPauses)
{
    START_PULSE_OR_SKIP(server);
    QtSoundOutput sound(gameSounds);
    Recorder recorder(server.address());
    ASSERT_TRUE(recorder.record(recordRate / 2)) << "the monitor records";
    QFile file(QStringLiteral(":/sounds/botan.wav"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const auto botan = parseWave(std::span(reinterpret_cast<const std::uint8_t *>(bytes.data()),
                                           static_cast<std::size_t>(bytes.size())));
    ASSERT_TRUE(botan && botan->sampleRate == recordRate && botan->channels == 1 &&
                botan->bitsPerSample == 8);
    const QByteArray expected(reinterpret_cast<const char *>(botan->samples.data()),
                              static_cast<qsizetype>(botan->samples.size()));

    // Up to three tries, each heard whole: a machine busy with other work may delay a start now
    // and then, while a sound that waits for the pause starts late every time.
    std::vector<double> delays;
    while (delays.size() < 3 && (delays.empty() || delays.back() >= 0.050)) {
        const qsizetype start = recorder.samples().size();
        const double played = secondsOf(SteadyClock::now());
        sound.play("botan");
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        ASSERT_TRUE(recorder.record(recordRate * 4, [&](const QByteArray &samples) {
            const Sounding s = sounding(samples, start);
            return s.first >= 0 && samples.size() > s.first + expected.size() + recordRate / 2;
        }));

        const QByteArray &samples = recorder.samples();
        const Sounding s = sounding(samples, start);
        ASSERT_GE(s.first, 0) << "nothing was heard";
        qsizetype onset = s.first;
        while (std::abs(static_cast<unsigned char>(samples[onset]) - 128) < 2)
            ++onset;
        ASSERT_EQ(samples.mid(onset, expected.size()), expected) << "the whole sound, unchanged";
        ASSERT_EQ(sounding(samples, onset + expected.size()).loudWindows, 0)
            << "and nothing after it";
        delays.push_back(recorder.timeOf(onset) - played);
    }
    std::ostringstream heard;
    for (const double delay : delays)
        heard << " " << std::lround(delay * 1000) << " ms";
    EXPECT_GT(delays.back(), -0.005) << "heard before it was played:" << heard.str();
    EXPECT_LT(delays.back(), 0.050) << "heard after" << heard.str();
}

namespace {
QStringList &messages()
{
    static QStringList list;
    return list;
}
void keepMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    messages() << message;
}
} // namespace

// Without a server the program says so in one clear line, once, in place of Qt's own line;
// later messages reach the handler that was there before.
TEST(QtSoundOutput, WithoutASoundServerOrResourcePlaysNothingAndGoesOn)
{
    QTemporaryDir dir;
    qputenv("PULSE_SERVER", ("unix:" + dir.path() + "/nothing-here").toUtf8());
    const QtMessageHandler previous = qInstallMessageHandler(keepMessage);
    {
        QtSoundOutput sound(gameSounds);
        QtSoundOutput other(gameSounds, QStringLiteral(":/no-such-folder/"));
        for (const auto &name : gameSounds) {
            sound.play(name);
            other.play(name);
        }
        sound.play("unknown");
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    }
    qWarning("a later message");
    qInstallMessageHandler(previous);

    EXPECT_EQ(messages().count(QCoreApplication::applicationName() +
                               QStringLiteral(": no sound server (PulseAudio or PipeWire) found; "
                                              "playing without sound")),
              1)
        << messages().join(u'\n').toStdString();
    EXPECT_FALSE(messages().join(u'\n').contains(QStringLiteral("pa_context_connect")));
    EXPECT_TRUE(messages().contains(QStringLiteral("a later message")));
}
