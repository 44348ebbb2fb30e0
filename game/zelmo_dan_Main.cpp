/*
 * Runs the game's full-screen main window. It builds picture and label controls that act as
 * buttons, gives the game core a Host that reads the settings dialog and the services, and drives
 * the core from a 30 ms timer. On each tick the core advances, the composer prepares the frame's
 * changed area in BackBitmap, and a repaint shows it at once; where the platform allows,
 * BackBitmap is taken over as the window's own pixels. Calls into the core go through
 * platform::guarded and are followed by syncCaptions. When the dialog pointer is null, the options
 * fall back to defaults and nothing is booked or saved.
 */
#include "game/zelmo_dan_Main.h"

#include "game/mainlayout.h"
#include "game/Option.h"
#include "platform/fonts.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "platform/regional.h"
#include "platform/settings.h"

#include <QApplication>
#include <QBackingStore>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPaintEvent>
#include <QPushButton>
#include <QRegion>
#include <QScreen>
#include <QTabWidget>
#include <QTime>
#include <QTimer>

#include <limits>

// Registers the compiled-in pictures and sounds, which live in a static library.
void initGameResources()
{
    // The constructor calls this too, so the pictures load however the window was created.
    Q_INIT_RESOURCE(game);
}

namespace {
// The hex numbers after each colour give the same colour with red in the lowest byte.
const QColor cream(0xFF, 0xFB, 0xF0);   // 0x00F0FBFF
const QColor fuchsia(0xFF, 0x00, 0xFF); // 0x00FF00FF

QRect toRect(const zelmo::Box &b)
{
    return {b.left, b.top, b.width, b.height};
}

// The label is a child of parent and is owned by it. setScaledContents stretches the picture to
// whatever geometry layoutControls gives it.
QLabel *picture(QWidget *parent, const char *name, const QString &resource)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setPixmap(QPixmap(resource));
    label->setScaledContents(true);
    return label;
}
} // namespace

// What the rules read of the dialog and ask of the window.
class Tzelmo_dan_MainForm::Host final : public zelmo::GameHost
{
public:
    explicit Host(Tzelmo_dan_MainForm &form)
        : m_form(form), m_decimalSeparator(platform::decimalSeparator())
    {}

    std::int32_t category() const override
    {
        // Without a dialog the rules see category 0, level 0, random order, sound off and an empty
        // title.
        return m_form.m_option ? m_form.m_option->category() : 0;
    }
    std::int32_t level() const override { return m_form.m_option ? m_form.m_option->level() : 0; }
    bool randomOrder() const override
    {
        return m_form.m_option ? m_form.m_option->arrayJyunban() : true;
    }
    bool soundOn() const override { return m_form.m_option && m_form.m_option->soundPlay(); }
    std::u16string titleText() const override
    {
        return m_form.m_option ? m_form.m_option->titleText().toStdU16String() : std::u16string();
    }
    std::u16string decimalSeparator() const override { return m_decimalSeparator; }
    void playSound(std::string_view name) override
    {
        if (m_form.m_services.sound)
            m_form.m_services.sound->play(name);
    }
    zelmo::TextExtent measure(const std::u16string &text) override
    {
        // Texts are measured with the frame's measure font, not the window's own font, so they
        // match what the composer draws.
        const QFontMetrics metrics(m_form.m_fonts.measure);
        return {metrics.horizontalAdvance(QString::fromStdU16String(text)), metrics.height()};
    }
    void book(std::int32_t k, std::int32_t gameHiScore, std::int32_t atariCount,
              std::int32_t hazureCount, double elapsedDays) override
    {
        // With no dialog set, a finished game is not booked anywhere.
        if (m_form.m_option)
            m_form.m_option->store().book(k, gameHiScore, atariCount, hazureCount, elapsedDays);
    }

private:
    Tzelmo_dan_MainForm &m_form;
    std::u16string m_decimalSeparator;
};

Tzelmo_dan_MainForm::Tzelmo_dan_MainForm(Services services, QWidget *parent)
    : QWidget(parent), m_services(std::move(services)), m_host(std::make_unique<Host>(*this)),
      m_core(*m_host, *m_services.random, *m_services.clock)
{
    initGameResources();
    setObjectName(QStringLiteral("zelmo_dan_MainForm"));
    setWindowTitle(QStringLiteral("ゼルモ団"));
    setWindowIcon(QIcon(QStringLiteral(":/icon.png")));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    // Qt does not clear the window before painting; FormPaint fills every part of the client area
    // outside the field itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);
    QFont font(platform::uiFontFamily());
    font.setPixelSize(15);
    setFont(font);
    // The controls must exist before FormCreate, which lays them out and starts the timer that
    // updates them.
    buildControls();
    FormCreate();
}

Tzelmo_dan_MainForm::~Tzelmo_dan_MainForm()
{
    FormDestroy();
}

// Frees the off-screen bitmap; nothing is saved here (only the End button saves).
void Tzelmo_dan_MainForm::FormDestroy()
{
    // The timer is stopped first, so no tick runs against the bitmap after it is dropped.
    Timer->stop();
    BackBitmap = QImage();
}

void Tzelmo_dan_MainForm::buildControls()
{
    const QString bar = QStringLiteral(":/images/MainBarImg.png");
    const QString on = QStringLiteral(":/images/BtnOnImg.png");
    const QString off = QStringLiteral(":/images/BtnOffImg.png");
    // Later children lie on top: bar, pressed faces, released faces, labels, the answer box.
    MainBarImg = picture(this, "MainBarImg", bar);
    HelpBtnOnImg = picture(this, "HelpBtnOnImg", on);
    SetteiBtnOnImg = picture(this, "SetteiBtnOnImg", on);
    EndBtnOnImg = picture(this, "EndBtnOnImg", on);
    StartBtnOnImg = picture(this, "StartBtnOnImg", on);
    TamaMainImg = picture(this, "TamaMainImg", QStringLiteral(":/images/TamaMainImg.png"));
    TamaMainImg->hide();
    StartBtnOffImg = picture(this, "StartBtnOffImg", off);
    EndBtnOffImg = picture(this, "EndBtnOffImg", off);
    SetteiBtnOffImg = picture(this, "SetteiBtnOffImg", off);
    HelpBtnOffImg = picture(this, "HelpBtnOffImg", off);

    // These labels act as the buttons. The event filter gives them hover colours, pressed faces
    // and the release handlers.
    auto makeButton = [this](const char *name, const QString &caption) {
        auto *label = new QLabel(caption, this);
        label->setObjectName(QString::fromLatin1(name));
        label->setAlignment(Qt::AlignCenter);
        label->setFont(platform::pixelFont(20, true));
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, cream);
        label->setPalette(pal);
        label->installEventFilter(this);
        return label;
    };
    StartBtnLbl = makeButton("StartBtnLbl", QStringLiteral("スタート"));
    EndBtnLbl = makeButton("EndBtnLbl", QStringLiteral("終了"));
    SetteiBtnLbl = makeButton("SetteiBtnLbl", QStringLiteral("設定"));
    HelpBtnLbl = makeButton("HelpBtnLbl", QStringLiteral("ヘルプ"));

    GameOverLbl = new QLabel(this);
    GameOverLbl->setObjectName(QStringLiteral("GameOverLbl"));
    GameOverLbl->hide();
    TamaBackImg = picture(this, "TamaBackImg", QStringLiteral(":/images/TamaBackImg.png"));
    TamaBackImg->hide();

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setFont(platform::pixelFont(17, true));
    Edit1->setMaxLength(std::numeric_limits<int>::max()); // the answer box has no length limit
    Edit1->installEventFilter(this);
    Edit1->setFocus();

    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    // A precise timer keeps the 30 ms ticks even, because each tick advances the game.
    Timer->setTimerType(Qt::PreciseTimer);
    Timer->setInterval(30);
    connect(Timer, &QTimer::timeout, this, [this] { TimerTimer(); });
}

void Tzelmo_dan_MainForm::FormCreate()
{
    // A failed read is reported by the guard and leaves GameHiScore as it was.
    runGuarded([this] {
        platform::TRegistryIniFile ini(platform::HKEY_CURRENT_USER, "Software");
        m_core.GameHiScore = ini.ReadInteger("zelmo_dan", "HiScoreRomajiKiso", 0);
    });
    // The seed is the milliseconds since midnight, so each start gets its own sequence unless the
    // services turn this off.
    if (m_services.randomize)
        m_services.random->Randomize(
            static_cast<std::uint32_t>(QTime::currentTime().msecsSinceStartOfDay()));

    QSize screen = m_services.screenSize;
    QPoint origin;
    double dpi = 96;
    if (const QScreen *primary = QGuiApplication::primaryScreen()) {
        // A screen size given in the services takes precedence and keeps the origin at 0,0;
        // otherwise the primary screen's geometry is used. Without any screen the dpi stays 96.
        if (screen.isEmpty()) {
            screen = primary->geometry().size();
            origin = primary->geometry().topLeft();
        }
        dpi = primary->logicalDotsPerInch();
    }
    m_fonts = zelmo::FrameFonts::forDpi(dpi);
    m_composer = std::make_unique<zelmo::FrameComposer>(m_fonts, zelmo::BulletImages::compiledIn());
    runGuarded([&] { m_core.FormCreateValues(screen.width(), screen.height()); });
    // The field size comes from FormCreateValues. If that failed, the bitmap takes whatever
    // FieldWidth and FieldHeight hold.
    BackBitmap = QImage(m_core.FieldWidth, m_core.FieldHeight, QImage::Format_RGB32);
    BackBitmap.fill(Qt::black);
    // A full-screen request alone leaves a small window under a bare X server: size it too.
    setGeometry(QRect(origin, screen));
    layoutControls();
    Timer->start();
}

void Tzelmo_dan_MainForm::setOptionForm(zelmo::TOption_Form *form)
{
    m_option = form;
}

void Tzelmo_dan_MainForm::handOver(std::int32_t gameHiScore, const QString &syuruiName,
                                   const QString &lebelName)
{
    // This takes the player's choice from the dialog; the core reads these values on its next
    // game.
    m_core.GameHiScore = gameHiScore;
    m_core.SyuruiName = syuruiName.toStdU16String();
    m_core.LebelName = lebelName.toStdU16String();
}

void Tzelmo_dan_MainForm::runGuarded(const std::function<void()> &handler)
{
    // The caption sync runs whether or not the handler failed, so the labels show what the core
    // was left holding.
    platform::guarded(handler);
    syncCaptions();
}

void Tzelmo_dan_MainForm::syncCaptions()
{
    // Each caption is compared first, so an unchanged one triggers no relayout or repaint of its
    // label.
    if (QStringView(m_core.StartCaption) != StartBtnLbl->text())
        StartBtnLbl->setText(QString::fromStdU16String(m_core.StartCaption));
    if (QStringView(m_core.GameOverCaption) != GameOverLbl->text())
        GameOverLbl->setText(QString::fromStdU16String(m_core.GameOverCaption));
}

void Tzelmo_dan_MainForm::layoutControls()
{
    // Every rectangle is worked out from the window's current size, so a resize moves all the
    // controls again.
    const zelmo::MainLayout l = zelmo::mainLayout(width(), height());
    MainBarImg->setGeometry(toRect(l.MainBarImg));
    for (QLabel *w : {StartBtnOnImg, StartBtnOffImg, StartBtnLbl})
        w->setGeometry(toRect(l.StartBtn));
    for (QLabel *w : {EndBtnOnImg, EndBtnOffImg, EndBtnLbl})
        w->setGeometry(toRect(l.EndBtn));
    for (QLabel *w : {SetteiBtnOnImg, SetteiBtnOffImg, SetteiBtnLbl})
        w->setGeometry(toRect(l.SetteiBtn));
    for (QLabel *w : {HelpBtnOnImg, HelpBtnOffImg, HelpBtnLbl})
        w->setGeometry(toRect(l.HelpBtn));
    Edit1->setGeometry(toRect(l.Edit1));
    GameOverLbl->setGeometry(toRect(l.GameOverLbl));
    TamaMainImg->setGeometry(toRect(l.TamaMainImg));
    TamaBackImg->setGeometry(toRect(l.TamaBackImg));
}

void Tzelmo_dan_MainForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutControls();
}

void Tzelmo_dan_MainForm::TimerTimer()
{
    // A failed tick is abandoned whole, its frame included.
    const bool ran = platform::guarded([this] { m_core.TimerTimer(); });
    syncCaptions();
    if (ran)
        ViewImg();
}

// repaint draws at once rather than queuing the update, so each tick's frame is shown before the
// next tick.
void Tzelmo_dan_MainForm::ViewImg()
{
    // The frame is drawn into BackBitmap and shown by the paint routine, at once; only where it
    // differs from the last one. A frame like the last one draws and copies nothing.
    if (!m_composer->prepare(m_core, GameOverLbl->pos()).isEmpty())
        repaint(m_composer->pendingArea());
}

void Tzelmo_dan_MainForm::paintEvent(QPaintEvent *event)
{
    FormPaint(event->region());
}

// While the window is painted, its pixels are those of the platform's backing store: where that
// is a 32-bit image of 0xAARRGGBB pixels, BackBitmap becomes the field's part of it. An opaque
// pixel is the same word in RGB32 and in premultiplied ARGB32 (the X11 platform's choice), and
// every pixel of the field is drawn opaque. A new backing store (the first paint, a resize)
// holds no frame yet, so the next frame is drawn whole.
void Tzelmo_dan_MainForm::adoptWindowPixels()
{
    QBackingStore *store = backingStore();
    QPaintDevice *device = store != nullptr ? store->paintDevice() : nullptr;
    const auto *pixels = device != nullptr && device->devType() == QInternal::Image
                             ? static_cast<const QImage *>(device)
                             : nullptr;
    const QSize field = BackBitmap.size();
    if (pixels != nullptr &&
        (pixels->format() == QImage::Format_RGB32 ||
         pixels->format() == QImage::Format_ARGB32_Premultiplied) &&
        pixels->width() >= field.width() && pixels->height() >= field.height()) {
        // The same buffer with the same row length means BackBitmap already is the window's
        // pixels, and nothing changes.
        if (m_bitmapInWindow && BackBitmap.constBits() == pixels->constBits() &&
            BackBitmap.bytesPerLine() == pixels->bytesPerLine())
            return;
        // Written through while the window is painted, as the platform's own painter would.
        BackBitmap = QImage(const_cast<uchar *>(pixels->constBits()), field.width(), field.height(),
                            pixels->bytesPerLine(), QImage::Format_RGB32);
        m_bitmapInWindow = true;
        m_composer->forgetBitmap();
    } else if (m_bitmapInWindow) {
        // Without usable window pixels the window goes back to a private bitmap. The composer
        // forgets the old one, so the next frame is drawn whole.
        BackBitmap = QImage(field, QImage::Format_RGB32);
        m_bitmapInWindow = false;
        m_composer->forgetBitmap();
    }
}

void Tzelmo_dan_MainForm::FormPaint(const QRegion &area)
{
    // Paints that arrive before FormCreate has made the bitmap draw nothing.
    if (BackBitmap.isNull())
        return;
    adoptWindowPixels();
    const QRect field = BackBitmap.rect();
    // The frame may change pixels outside the area painted now (a new bitmap is cleared whole):
    // they are shown by a paint asked for here.
    const QRegion beyond = m_composer->paint(BackBitmap).subtracted(area);
    if (!beyond.isEmpty())
        update(beyond);
    const QRegion outside = area.subtracted(field);
    // When the field already is the window's pixels and the area lies within it, the frame is
    // already on screen.
    if (m_bitmapInWindow && outside.isEmpty())
        return;
    QPainter painter(this);
    // The opaque field covers its part; only the client area outside it needs its black fill.
    for (const QRect &part : outside)
        painter.fillRect(part, Qt::black);
    if (m_bitmapInWindow)
        return;
    // One copy per rectangle under a plain rectangular clip: a copy under a clip of many
    // rectangles makes the raster engine hand its rows to worker threads on every tick.
    for (const QRect &part : area.intersected(field)) {
        painter.setClipRect(part);
        painter.drawImage(part.topLeft(), BackBitmap, part);
    }
}

bool Tzelmo_dan_MainForm::eventFilter(QObject *watched, QEvent *event)
{
    // Keys in the answer box go to FormKeyPress first. The box receives a key unless the handler
    // swallows it.
    if (watched == Edit1 && event->type() == QEvent::KeyPress) {
        bool swallow = false;
        FormKeyPress(static_cast<QKeyEvent *>(event), swallow);
        return swallow;
    }
    // These are member pointers, so one static table serves every window. Its order, Start, End,
    // Settei, Help, is the button number used by press, releaseCommon and the up table.
    static const std::array<QLabel * Tzelmo_dan_MainForm::*, 4> labels{
        &Tzelmo_dan_MainForm::StartBtnLbl, &Tzelmo_dan_MainForm::EndBtnLbl,
        &Tzelmo_dan_MainForm::SetteiBtnLbl, &Tzelmo_dan_MainForm::HelpBtnLbl};
    for (int b = 0; b < 4; ++b) {
        QLabel *label = this->*labels[static_cast<std::size_t>(b)];
        if (watched != label)
            continue;
        switch (event->type()) {
        case QEvent::Enter:
            hover(label, true);
            break;
        case QEvent::Leave:
            hover(label, false);
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            press(b);
            // Presses and releases are consumed. Enter and Leave only recolour the label and are
            // passed on.
            return true;
        case QEvent::MouseButtonRelease: {
            using Handler = void (Tzelmo_dan_MainForm::*)();
            static const std::array<Handler, 4> up{
                &Tzelmo_dan_MainForm::StartBtnLblMouseUp, &Tzelmo_dan_MainForm::EndBtnLblMouseUp,
                &Tzelmo_dan_MainForm::SetteiBtnLblMouseUp, &Tzelmo_dan_MainForm::HelpBtnLblMouseUp};
            (this->*up[static_cast<std::size_t>(b)])();
            return true;
        }
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Tzelmo_dan_MainForm::FormKeyPress(QKeyEvent *event, bool &swallow)
{
    // Only Return and Enter reach the core, which is given '\r' as the key.
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return;
    runGuarded([&] {
        std::u16string text = Edit1->text().toStdU16String();
        char16_t key = u'\r';
        // The answer box is cleared and the key swallowed only when the core accepts the text.
        if (m_core.FormKeyPress(text, key)) {
            Edit1->clear();
            swallow = true;
        }
    });
}

void Tzelmo_dan_MainForm::hover(QLabel *label, bool inside)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, inside ? fuchsia : cream);
    label->setPalette(pal);
}

namespace {
struct Faces
{
    QLabel *off;
    QLabel *on;
};
} // namespace

void Tzelmo_dan_MainForm::press(int button)
{
    // In the title state the faces stay as they are, matching releaseCommon, which does nothing
    // there.
    if (m_core.GameState == zelmo::TitleState)
        return;
    const Faces faces[] = {{StartBtnOffImg, StartBtnOnImg},
                           {EndBtnOffImg, EndBtnOnImg},
                           {SetteiBtnOffImg, SetteiBtnOnImg},
                           {HelpBtnOffImg, HelpBtnOnImg}};
    faces[button].off->hide();
    faces[button].on->show();
}

// Sound, pause and released face; false in the title state, where a release does nothing.
bool Tzelmo_dan_MainForm::releaseCommon(int button)
{
    if (m_core.GameState == zelmo::TitleState)
        return false;
    // The click sound plays, then the pause given 500 runs, and only then does the face return to
    // released.
    if (m_host->soundOn())
        m_host->playSound("botan");
    if (m_services.pause)
        m_services.pause(500);
    const Faces faces[] = {{StartBtnOffImg, StartBtnOnImg},
                           {EndBtnOffImg, EndBtnOnImg},
                           {SetteiBtnOffImg, SetteiBtnOnImg},
                           {HelpBtnOffImg, HelpBtnOnImg}};
    faces[button].off->show();
    faces[button].on->hide();
    return true;
}

void Tzelmo_dan_MainForm::StartBtnLblMouseUp()
{
    if (!releaseCommon(0))
        return;
    // A release starts a stopped game or ends a running one; in any other state it does nothing.
    runGuarded([this] {
        if (m_core.GameState == zelmo::StoppedState)
            m_core.StartGame();
        else if (m_core.GameState == zelmo::PlayingState)
            m_core.EndGame();
    });
}

void Tzelmo_dan_MainForm::SetteiBtnLblMouseUp()
{
    if (releaseCommon(2))
        showOptionPage(0);
}

void Tzelmo_dan_MainForm::HelpBtnLblMouseUp()
{
    if (releaseCommon(3))
        showOptionPage(2);
}

// A running game is ended before the dialog opens. If ending fails, the dialog is not shown.
void Tzelmo_dan_MainForm::showOptionPage(int page)
{
    if (m_option == nullptr)
        return;
    m_option->JyohouBtn->hide();
    bool ended = true;
    if (m_core.GameState == zelmo::PlayingState)
        ended = platform::guarded([this] { m_core.EndGame(); });
    syncCaptions();
    if (!ended)
        return;
    m_option->OptionSheet->setCurrentIndex(page);
    // exec blocks until the dialog closes, and the window's timer ticks on in the meantime.
    m_option->exec();
}

void Tzelmo_dan_MainForm::EndBtnLblMouseUp()
{
    // A running game is ended, and so booked, before the release and the save, so the save
    // includes this game.
    if (m_core.GameState == zelmo::PlayingState) {
        const bool ended = platform::guarded([this] { m_core.EndGame(); });
        syncCaptions();
        if (!ended)
            return;
    }
    if (!releaseCommon(1))
        return;
    bool leave = false;
    platform::guarded([&] {
        // Without a dialog there is no store to save, and the window closes straight away.
        if (m_option == nullptr) {
            leave = true;
            return;
        }
        // The limit holds for this scope, so the save waits at most StoreLockWait for another
        // process's lock.
        const platform::registry::LockWaitLimit saving(zelmo::StoreLockWait);
        platform::TRegistryIniFile ini(platform::HKEY_CURRENT_USER, "Software");
        try {
            m_option->store().save(ini);
            leave = true;
        } catch (const platform::registry::BadHiveFile &e) {
            // No later End can write into this file, so the player may leave without saving.
            const std::string question =
                std::string(e.what()) +
                "\n\n今回の記録は保存できませんでした。保存せずに終了しますか？\n"
                "ゲームに戻ってこのファイルを移し、もう一度「終了」を押すと、"
                "今回の記録は新しい設定ファイルに保存されます。";
            leave =
                platform::showMessage(question, "メッセージ", platform::MessageButtons::OkCancel) ==
                platform::MessageResult::Ok;
        }
    });
    // Any other failure of the save is caught by the guard, leaves leave false and keeps the
    // window open. Closing it ends the message loop run by main.
    if (leave)
        close();
}
