#include "qt_sound.h"

#include "platform/wave.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QMediaDevices>
#include <QThread>

#include <atomic>
#include <map>
#include <optional>

namespace platform {

namespace {

std::optional<QAudioFormat> audioFormat(const WaveSound &sound)
{
    QAudioFormat format;
    format.setSampleRate(sound.sampleRate);
    format.setChannelCount(sound.channels);
    switch (sound.bitsPerSample) {
    case 8:
        format.setSampleFormat(QAudioFormat::UInt8);
        break;
    case 16:
        format.setSampleFormat(QAudioFormat::Int16);
        break;
    case 32:
        format.setSampleFormat(QAudioFormat::Int32);
        break;
    default:
        return std::nullopt;
    }
    return format;
}

// Qt's own line for a missing PulseAudio server, which says nothing to a player.
constexpr char unreachableServer[] = "PulseAudioService: pa_context_connect() failed";

QtMessageHandler &forwardedHandler()
{
    static QtMessageHandler handler = nullptr;
    return handler;
}

void withoutUnreachableServer(QtMsgType type, const QMessageLogContext &context,
                              const QString &message)
{
    if (message != QLatin1String(unreachableServer))
        forwardedHandler()(type, context, message);
}

// The default audio output, or a null device when there is none. Qt's own line about a missing
// sound server is replaced by one clear line, printed once for the whole program.
QAudioDevice defaultOutput()
{
    forwardedHandler() = qInstallMessageHandler(withoutUnreachableServer);
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    qInstallMessageHandler(forwardedHandler());
    static std::atomic<bool> told = false;
    if (device.isNull() && !told.exchange(true))
        qWarning("%s: no sound server (PulseAudio or PipeWire) found; playing without sound",
                 qPrintable(QCoreApplication::applicationName()));
    return device;
}

} // namespace

// Owns the sounds and their output streams; made on the calling thread, then moved to the
// sound thread, where every other member function runs.
//
// QSoundEffect is not used: it stops its stream as soon as it has handed over the last samples,
// which drops the stream's buffered tail (about 0.1 s, most of a short sound). Here a finished
// stream simply runs dry and is stopped only when the next sound starts.
class QtSoundOutput::Player final : public QObject
{
public:
    Player(QString pathPrefix, QAudioDevice device)
        : m_pathPrefix(std::move(pathPrefix)), m_device(std::move(device))
    {}

    // Loads a sound on first use. A sound whose file is missing or unreadable, or for which
    // there is no audio device, gets a voice without a sink: it plays nothing.
    void load(std::string_view name) { voice(name); }

    void play(std::string_view name)
    {
        Voice *next = voice(name);
        if (m_playing != nullptr && m_playing->sink)
            m_playing->sink->stop();
        m_playing = next;
        if (!next->sink)
            return;
        next->source.seek(0);
        next->sink->start(&next->source);
    }

    // Stops and closes every output, so that nothing of them is left for another thread.
    void close()
    {
        m_playing = nullptr;
        m_voices.clear();
    }

private:
    struct Voice
    {
        QBuffer source;
        std::unique_ptr<QAudioSink> sink;
    };

    Voice *voice(std::string_view name);

    QString m_pathPrefix;
    QAudioDevice m_device;
    std::map<std::string, std::unique_ptr<Voice>, std::less<>> m_voices;
    Voice *m_playing = nullptr;
};

QtSoundOutput::Player::Voice *QtSoundOutput::Player::voice(std::string_view name)
{
    if (auto it = m_voices.find(name); it != m_voices.end())
        return it->second.get();
    auto v = std::make_unique<Voice>();
    QFile file(m_pathPrefix + QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())) +
               QStringLiteral(".wav"));
    if (!m_device.isNull() && file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        const auto sound = parseWave(std::span(reinterpret_cast<const std::uint8_t *>(bytes.data()),
                                               static_cast<std::size_t>(bytes.size())));
        const auto format = sound ? audioFormat(*sound) : std::nullopt;
        if (format && m_device.isFormatSupported(*format)) {
            v->source.setData(QByteArray(reinterpret_cast<const char *>(sound->samples.data()),
                                         static_cast<qsizetype>(sound->samples.size())));
            v->source.open(QIODevice::ReadOnly);
            v->sink = std::make_unique<QAudioSink>(m_device, *format);
        }
    }
    return m_voices.emplace(std::string(name), std::move(v)).first->second.get();
}

QtSoundOutput::QtSoundOutput(const std::vector<std::string> &names, QString pathPrefix)
    : m_thread(std::make_unique<QThread>()),
      m_player(std::make_unique<Player>(std::move(pathPrefix), defaultOutput()))
{
    m_thread->setObjectName(QStringLiteral("sound"));
    m_player->moveToThread(m_thread.get());
    m_thread->start();
    QMetaObject::invokeMethod(
        m_player.get(),
        [player = m_player.get(), names] {
            for (const auto &name : names)
                player->load(name);
        },
        Qt::BlockingQueuedConnection);
}

QtSoundOutput::~QtSoundOutput()
{
    QMetaObject::invokeMethod(
        m_player.get(), [player = m_player.get()] { player->close(); },
        Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
}

void QtSoundOutput::play(std::string_view name)
{
    QMetaObject::invokeMethod(
        m_player.get(), [player = m_player.get(), name = std::string(name)] { player->play(name); },
        Qt::QueuedConnection);
}

} // namespace platform
