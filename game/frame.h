#pragma once
// Drawing the frames of the playing field into the off-screen bitmap, from the game's state only.

#include "game/gamecore.h"

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QStaticText>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zelmo {

// The bitmap's font at its four sizes (14, 16, 28 and 10 points at the screen's logical DPI).
struct FrameFonts
{
    QFont target;  // 14 pt
    QFont measure; // 16 pt: the font every frame hands on, in which targets are measured
    QFont bigLine; // 28 pt
    QFont status;  // 10 pt
    static FrameFonts forDpi(double logicalDpi);
};

struct BulletImages
{
    QImage main; // TamaMainImg, 7 x 20
    QImage back; // TamaBackImg, 7 x 20
    // The game's own two pictures, compiled in.
    static BulletImages compiledIn();
};

// Draws the frames of one bitmap. A frame is the black field, the bullets, the targets, the big
// line and the status lines, back to front; each of them is an item that keeps its place in that
// order from frame to frame. Texts are laid out and measured when they change, not per frame.
// A new frame clears and draws only where an item appeared, went, moved or changed, and there
// it redraws every item that reaches into that area, in order: the pixels are those of a full
// clear and redraw, and a frame whose items are those of the last one draws nothing.
class FrameComposer
{
public:
    FrameComposer(const FrameFonts &fonts, const BulletImages &bullets);

    // The frame of `core` becomes the pending one; returns the area of the field (FieldWidth x
    // FieldHeight) where its pixels may differ from the last frame painted (empty when the
    // frames are the same).
    QRegion prepare(const GameCore &core, QPoint gameOverPos);
    // The pending frame's area (what prepare returned), or an empty region.
    const QRegion &pendingArea() const { return m_pendingArea; }
    // Paints the pending frame into `bitmap`, which must hold the last frame painted (or be any
    // pixels after forgetBitmap()), and makes it the last frame painted. Returns the area of the
    // bitmap it changed.
    QRegion paint(QImage &bitmap);
    // The bitmap's pixels are no longer known (a new bitmap): the next frame clears all of it.
    void forgetBitmap();
    // The area the last frame painted may cover; outside it the bitmap is black.
    QRegion paintedArea() const;

private:
    // Bullets of slots 1 to 9, targets of slots 1 to 9, the big line, the five status lines.
    static constexpr int ItemCount = 2 * SlotCount + 6;

    struct LaidOutText
    {
        std::u16string text;
        QStaticText layout;
        QRect ink; // what the text may cover, relative to its top-left corner
        std::uint64_t version = 0;
    };

    struct Placed
    {
        bool shown = false;
        QPoint at;
        std::uint64_t version = 0; // of the text; 0 for a bullet
        QRect area;
    };
    using Frame = std::array<Placed, ItemCount>;

    void placeBullet(int item, bool shown, QPoint at);
    void placeText(int item, std::u16string_view text, QPoint at);
    const QFont &fontOf(int item) const;

    FrameFonts m_fonts;
    BulletImages m_bullets;
    QRect m_bulletBox;
    std::array<LaidOutText, ItemCount> m_texts;
    std::uint64_t m_nextVersion = 1;
    Frame m_painted{};
    Frame m_pending{};
    QRegion m_pendingArea;
    bool m_bitmapKnown = true;
};

// Draws the whole frame of `core` into `backBitmap` from a black field and returns the area it
// may have drawn on (outside it the bitmap is black).
QRegion drawFrame(QImage &backBitmap, const GameCore &core, const FrameFonts &fonts,
                  const BulletImages &bullets, QPoint gameOverPos);

} // namespace zelmo
