/*
 * Composes each frame of the playing field into a 32-bit off-screen bitmap, redrawing only where
 * something changed. prepare turns a GameCore into the pending frame of placed items: slots'
 * bullets first, then their targets, the big line and the status lines. It lays a text out again
 * only when the text differs, giving it a new version, and compares pending with painted
 * placements to get the dirty region. paint clears each rectangle of that region to black and
 * redraws the items reaching into it, in order: bullets by direct pixel writes, texts with a
 * QPainter. It then makes the pending frame the painted one, so prepare must come before each
 * paint.
 */
#include "game/frame.h"

#include "platform/fonts.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace zelmo {

namespace {
const QColor targetBlue(0, 0, 255);  // 0x00FF0000
const QColor bigLineRed(255, 0, 0);  // 0x000000FF
const QColor statusGreen(0, 255, 0); // 0x0000FF00

// The size is set in pixels converted from points at the given DPI, so text keeps its physical
// size across screens.
QFont fontAt(int points, double dpi)
{
    QFont font(platform::uiFontFamily());
    font.setPixelSize(platform::pointsToPixels(points, dpi));
    return font;
}

// Room around a text's ink box for anti-aliased edges.
constexpr int inkMargin = 3;

// The items in drawing order.
constexpr int firstTarget = SlotCount;
constexpr int bigLine = 2 * SlotCount;
constexpr int firstStatus = bigLine + 1;

// The pixel rows of a 32-bit bitmap, written directly while a painter is open on it.
struct Rows
{
    uchar *bits;
    qsizetype stride;
    // Rows start bytesPerLine apart, which can exceed 4 * width, so the stride is used rather than
    // the width.
    QRgb *row(int y) const { return reinterpret_cast<QRgb *>(bits + y * stride); }
};

// Each pixel of the bullet picture inside `clip` becomes source AND (NOT destination): the
// raster operation SRCERASE.
void srcErase(const Rows &destination, QPoint at, const QImage &source, const QRect &clip)
{
    // Only the part of the picture inside both the clip and its own placed rectangle is touched,
    // so a bullet partly outside the field writes no pixel past it.
    const QRect area = QRect(at, source.size()).intersected(clip);
    for (int dy = area.top(); dy <= area.bottom(); ++dy) {
        QRgb *dst = destination.row(dy);
        const auto *s = reinterpret_cast<const QRgb *>(source.constScanLine(dy - at.y()));
        for (int dx = area.left(); dx <= area.right(); ++dx)
            dst[dx] = 0xFF000000u | (s[dx - at.x()] & ~dst[dx] & 0x00FFFFFFu);
    }
}

void clearToBlack(const Rows &rows, const QRect &area)
{
    for (int y = area.top(); y <= area.bottom(); ++y) {
        QRgb *row = rows.row(y);
        std::fill(row + area.left(), row + area.left() + area.width(), 0xFF000000u);
    }
}

// A status line: its label and a number, written without allocating (it is made every tick).
class Labelled
{
public:
    // Digits are collected least significant first and then copied in reverse. For -25 the buffer
    // holds '5','2', and the text becomes the label, '-', '2', '5'. Negating in 64 bits keeps the
    // most negative int32 representable as an unsigned magnitude.
    Labelled(std::u16string_view label, std::int32_t value)
    {
        std::array<char16_t, 12> digits{};
        std::size_t n = 0;
        auto magnitude = static_cast<std::uint32_t>(value < 0 ? -std::int64_t{value} : value);
        do {
            digits[n++] = static_cast<char16_t>(u'0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        m_length = label.copy(m_text.data(), label.size());
        if (value < 0)
            m_text[m_length++] = u'-';
        while (n > 0)
            m_text[m_length++] = digits[--n];
    }
    operator std::u16string_view() const { return {m_text.data(), m_length}; }

private:
    std::array<char16_t, 32> m_text{};
    std::size_t m_length = 0;
};
} // namespace

FrameFonts FrameFonts::forDpi(double logicalDpi)
{
    // The order matches FrameFonts' fields: target, measure, bigLine, status.
    return {fontAt(14, logicalDpi), fontAt(16, logicalDpi), fontAt(28, logicalDpi),
            fontAt(10, logicalDpi)};
}

BulletImages BulletImages::compiledIn()
{
    return {QImage(QStringLiteral(":/images/TamaMainImg.png")),
            QImage(QStringLiteral(":/images/TamaBackImg.png"))};
}

// Both pictures are converted to Format_RGB32 so srcErase can read their scanlines as QRgb. The
// bullet box is the union of the two sizes at the origin, so it covers whichever picture is
// larger.
FrameComposer::FrameComposer(const FrameFonts &fonts, const BulletImages &bullets)
    : m_fonts(fonts), m_bullets{bullets.main.convertToFormat(QImage::Format_RGB32),
                                bullets.back.convertToFormat(QImage::Format_RGB32)},
      m_bulletBox(
          QRect(QPoint(), m_bullets.back.size()).united(QRect(QPoint(), m_bullets.main.size())))
{}

const QFont &FrameComposer::fontOf(int item) const
{
    // Only text items reach here; a bullet index would also get the target font.
    if (item < bigLine)
        return m_fonts.target;
    return item == bigLine ? m_fonts.bigLine : m_fonts.status;
}

void FrameComposer::placeBullet(int item, bool shown, QPoint at)
{
    Placed &placed = m_pending[static_cast<std::size_t>(item)];
    // Resetting first makes a hidden bullet count as absent, whatever its old position.
    placed = Placed{};
    if (!shown)
        return;
    placed.shown = true;
    placed.at = at;
    placed.area = m_bulletBox.translated(at);
}

void FrameComposer::placeText(int item, std::u16string_view text, QPoint at)
{
    Placed &placed = m_pending[static_cast<std::size_t>(item)];
    placed = Placed{};
    if (text.empty())
        return;
    LaidOutText &laid = m_texts[static_cast<std::size_t>(item)];
    // Version 0 means never laid out, since m_nextVersion starts at 1. A changed text gets a fresh
    // version, which is how prepare notices new content at the same position.
    if (laid.version == 0 || laid.text != text) {
        const QFont &font = fontOf(item);
        const QString string = QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
        laid.text = text;
        laid.layout = QStaticText(string);
        laid.layout.setTextFormat(Qt::PlainText);
        laid.layout.prepare(QTransform(), font);
        // The bounding rectangle about the baseline covers at least every pixel the text sets.
        const QFontMetrics metrics(font);
        // boundingRect is relative to the baseline, while static text is drawn from its top-left,
        // so it is shifted down by the ascent. With ascent 15, the rect (0,-13,40x17) becomes
        // (0,2,40x17), and the margin makes it (-3,-1,46x23).
        laid.ink = metrics.boundingRect(string)
                       .translated(0, metrics.ascent())
                       .adjusted(-inkMargin, -inkMargin, inkMargin, inkMargin);
        laid.version = m_nextVersion++;
    }
    placed.shown = true;
    placed.at = at;
    placed.version = laid.version;
    placed.area = laid.ink.translated(at);
}

QRegion FrameComposer::prepare(const GameCore &core, QPoint gameOverPos)
{
    for (int i = 1; i <= SlotCount; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        // Slots are 1-based in GameCore, so slot i maps to bullet item i-1 and target item
        // firstTarget+i-1.
        placeBullet(i - 1, core.TamaOn[slot], QPoint(core.TamaX[slot], core.TamaY[slot]));
        placeText(firstTarget + i - 1, core.MojiView[slot],
                  QPoint(core.MojiX[slot], core.MojiY[slot]));
    }
    placeText(bigLine, core.GameOverCaption, gameOverPos);
    placeText(firstStatus, Labelled(u"ライフ  ", core.Life), QPoint(core.InfoX, 20));
    placeText(firstStatus + 1, Labelled(u"スコア  ", core.Score), QPoint(core.InfoX, 40));
    placeText(firstStatus + 2, Labelled(u"ハイスコア  ", core.GameHiScore),
              QPoint(core.HiScoreX, 20));
    placeText(firstStatus + 3, core.SyuruiName, QPoint(20, 20));
    placeText(firstStatus + 4, core.LebelName, QPoint(20, 40));

    const QRect field(0, 0, core.FieldWidth, core.FieldHeight);
    // With unknown pixels the whole field is dirty, and no comparison with the painted frame is
    // made.
    if (!m_bitmapKnown) {
        m_pendingArea = QRegion(field);
        return m_pendingArea;
    }
    QRegion area;
    for (std::size_t k = 0; k < m_pending.size(); ++k) {
        const Placed &was = m_painted[k];
        const Placed &now = m_pending[k];
        // An item that stays hidden, or stays shown with the same position and text version, adds
        // nothing. Otherwise both its old and new areas are repainted, so a moved target clears
        // where it was and draws where it is.
        if (was.shown == now.shown &&
            (!now.shown || (was.at == now.at && was.version == now.version)))
            continue;
        if (was.shown)
            area += was.area;
        if (now.shown)
            area += now.area;
    }
    m_pendingArea = area.intersected(field);
    return m_pendingArea;
}

QRegion FrameComposer::paint(QImage &bitmap)
{
    Q_ASSERT(bitmap.format() == QImage::Format_RGB32);
    // A bitmap with unknown pixels is repainted whole; the region is also cut to the bitmap, so a
    // field larger than the bitmap never writes outside it.
    const QRegion area =
        (m_bitmapKnown ? m_pendingArea : QRegion(bitmap.rect())).intersected(bitmap.rect());
    if (!area.isEmpty()) {
        const Rows rows{bitmap.bits(), bitmap.bytesPerLine()};
        // Opened at the first text; the clip, face and colour are set only when they change.
        QPainter painter;
        QRect painterClip;
        const QFont *painterFont = nullptr;
        QColor painterColour;
        auto drawText = [&](int item, const QRect &clip) {
            // The painter is begun only when some text falls in the area, so a frame that changes
            // only bullets never opens it.
            if (!painter.isActive()) {
                painter.begin(&bitmap);
                painter.setBackgroundMode(Qt::TransparentMode);
            }
            if (painterClip != clip) {
                painter.setClipRect(clip);
                painterClip = clip;
            }
            const QFont &font = fontOf(item);
            if (painterFont != &font) {
                painter.setFont(font);
                painterFont = &font;
            }
            // An invalid QColor starts painterColour, so the first text always sets the pen.
            const QColor &colour = item < bigLine    ? targetBlue
                                   : item == bigLine ? bigLineRed
                                                     : statusGreen;
            if (painterColour != colour) {
                painter.setPen(colour);
                painterColour = colour;
            }
            painter.drawStaticText(m_pending[static_cast<std::size_t>(item)].at,
                                   m_texts[static_cast<std::size_t>(item)].layout);
        };
        // Every rectangle of the area is cleared and redrawn on its own, under a plain
        // rectangular clip: the rectangles do not overlap, so each pixel is drawn once, with the
        // items in their order.
        for (const QRect &clip : area) {
            clearToBlack(rows, clip);
            for (int item = 0; item < ItemCount; ++item) {
                const Placed &placed = m_pending[static_cast<std::size_t>(item)];
                // Items are tested against this rectangle, not the whole area, so each rectangle
                // redraws only what overlaps it, still back to front.
                if (!placed.shown || !placed.area.intersects(clip))
                    continue;
                if (item < firstTarget) {
                    srcErase(rows, placed.at, m_bullets.back, clip);
                    srcErase(rows, placed.at, m_bullets.main, clip);
                } else {
                    drawText(item, clip);
                }
            }
        }
    }
    // The painter has ended by here, as it goes out of scope with the block. The pending frame now
    // describes the bitmap's pixels, and the next prepare compares against it.
    m_painted = m_pending;
    m_pendingArea = QRegion();
    m_bitmapKnown = true;
    return area;
}

void FrameComposer::forgetBitmap()
{
    m_bitmapKnown = false;
}

QRegion FrameComposer::paintedArea() const
{
    QRegion area;
    for (const Placed &placed : m_painted)
        if (placed.shown)
            area += placed.area;
    return area;
}

QRegion drawFrame(QImage &backBitmap, const GameCore &core, const FrameFonts &fonts,
                  const BulletImages &bullets, QPoint gameOverPos)
{
    FrameComposer composer(fonts, bullets);
    // A fresh composer and unknown pixels make paint clear and draw the whole bitmap.
    composer.forgetBitmap();
    composer.prepare(core, gameOverPos);
    composer.paint(backBitmap);
    // paint would return the whole bitmap here, so the union of the items' areas is returned
    // instead to say where anything was drawn.
    return composer.paintedArea().intersected(backBitmap.rect());
}

} // namespace zelmo
