// Frame pixels on a small BackBitmap: bullets as SRCERASE leaves them, targets over bullets,
// the status lines and nothing for empty slots.

#include "game/frame.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>

#include <gtest/gtest.h>

using namespace zelmo;

namespace {

// NullHost satisfies GameHost with fixed answers and no-op actions, so GameCore can be built
// without sound, text measurement or record keeping; measure() always returns a default
// TextExtent.
class NullHost : public GameHost
{
public:
    std::int32_t category() const override { return 99; }
    std::int32_t level() const override { return 0; }
    bool randomOrder() const override { return true; }
    bool soundOn() const override { return false; }
    std::u16string titleText() const override { return {}; }
    void playSound(std::string_view) override {}
    TextExtent measure(const std::u16string &) override { return {}; }
    void book(std::int32_t, std::int32_t, std::int32_t, std::int32_t, double) override {}
};

// Opaque 0xAARRGGBB values, so they compare directly with QImage::pixel() on RGB32 images, whose
// alpha byte reads back as 0xFF.
constexpr QRgb black = 0xFF000000, white = 0xFFFFFFFF, blue = 0xFF0000FF, red = 0xFFFF0000,
               green = 0xFF00FF00;

// The bullet's shape: the columns it covers in each row.
bool inShape(int x, int y)
{
    // Rows 0, 1 and 19 cover column 3 only, rows 2–7, 14, 17 and 18 cover columns 2–4, and every
    // other row covers columns 1–5: inShape(1, 10) is true, inShape(1, 5) is false.
    if (y <= 1 || y == 19)
        return x == 3;
    if (y <= 7 || y == 14 || y == 17 || y == 18)
        return x >= 2 && x <= 4;
    return x >= 1 && x <= 5;
}

// With mainPicture set, the shape is blue above row 14 and red from row 14 on, over green;
// otherwise the shape is black on white. Through SRCERASE (source AND NOT destination) on black,
// the white-on-black picture leaves white around a black shape; the main picture then keeps its
// colours inside the shape and turns the white surround black.
QImage bulletImage(bool mainPicture)
{
    QImage image(7, 20, QImage::Format_RGB32);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 7; ++x)
            image.setPixel(x, y,
                           inShape(x, y) ? (mainPicture ? (y < 14 ? blue : red) : black)
                                         : (mainPicture ? green : white));
    return image;
}

class FrameTest : public ::testing::Test
{
protected:
    // argc and argv are static because a Qt application object keeps referring to them while it
    // lives; the application is created only once, even though the suite setup can run again.
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char name[] = "frame_test";
        static char *argv[] = {name, nullptr};
        if (QGuiApplication::instance() == nullptr)
            new QGuiApplication(argc, argv);
    }

    NullHost host;
    SeededRandom random;
    platform::ManualClock clock;
    // Members are initialised in declaration order, so host, random and clock must stay above
    // core, which is constructed from them.
    GameCore core{host, random, clock};
    FrameFonts fonts = FrameFonts::forDpi(96);
    BulletImages bullets{bulletImage(true), bulletImage(false)};
    // The bitmap's first pixels are never filled here, so a test that expects black relies on
    // drawFrame to write every pixel it checks.
    QImage bitmap{400, 300, QImage::Format_RGB32};

    void SetUp() override
    {
        // InfoX and HiScoreX are set after FormCreateValues so the status lines fall inside the
        // 400-pixel-wide bitmap. The names and all nine texts are cleared so that only what a test
        // sets gets drawn.
        core.FormCreateValues(800, 600);
        core.InfoX = 250;
        core.HiScoreX = 120;
        core.SyuruiName.clear();
        core.LebelName.clear();
        for (int i = 1; i <= 9; ++i)
            core.MojiView[i].clear();
    }

    // Every drawing test puts the big line at (50, 150), which the status-line test repeats in its
    // expected image.
    void draw() { drawFrame(bitmap, core, fonts, bullets, QPoint(50, 150)); }

    // True when no pixel of the rectangle is anything but black.
    static bool blackIn(const QImage &image, const QRect &area)
    {
        // QRect::bottom() and right() are inclusive (top + height − 1), so the <= loops visit
        // exactly the rectangle's pixels.
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (image.pixel(x, y) != black)
                    return false;
        return true;
    }
    bool blackIn(const QRect &area) const { return blackIn(bitmap, area); }
};

} // namespace

TEST_F(FrameTest, ABulletOnBlackShowsItsShapeInBlueAndRedWithABlackSurround)
{
    core.TamaOn[4] = true;
    core.TamaX[4] = 100;
    core.TamaY[4] = 200;
    draw();
    // Slot 4 alone on a black field: each pixel of the 7×20 box must match the SRCERASE result,
    // which is blue or red inside the shape and black around it.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 7; ++x)
            EXPECT_EQ(bitmap.pixel(100 + x, 200 + y), inShape(x, y) ? (y < 14 ? blue : red) : black)
                << x << "," << y;
}

// The second bullet sits 2 px right and 5 px down, so its picture partly covers the first bullet's
// body.
TEST_F(FrameTest, OverlappingBulletsMixAsSrcEraseGives)
{
    core.TamaOn[1] = core.TamaOn[2] = true;
    core.TamaX[1] = 100;
    core.TamaY[1] = 200;
    core.TamaX[2] = 102;
    core.TamaY[2] = 205;
    draw();
    // Model the four transfers pixel by pixel.
    QImage model(400, 300, QImage::Format_RGB32);
    model.fill(black);
    auto transfer = [&](const QImage &src, int ox, int oy) {
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 7; ++x) {
                const QRgb d = model.pixel(ox + x, oy + y);
                // SRCERASE on the RGB bytes is src & ~dst; the alpha byte is forced back to 0xFF
                // so the result compares equal to the RGB32 pixels.
                model.setPixel(ox + x, oy + y, 0xFF000000u | (src.pixel(x, y) & ~d & 0xFFFFFFu));
            }
    };
    // Each bullet's transfer pair runs white-on-black first and main second, and the first bullet
    // is fully drawn before the second starts, as the model expects of drawFrame.
    transfer(bullets.back, 100, 200);
    transfer(bullets.main, 100, 200);
    transfer(bullets.back, 102, 205);
    transfer(bullets.main, 102, 205);
    for (int y = 200; y < 225; ++y)
        for (int x = 100; x < 109; ++x)
            EXPECT_EQ(bitmap.pixel(x, y), model.pixel(x, y)) << x << "," << y;
    // The first bullet's body under the second one's surround is erased, not masked.
    EXPECT_EQ(bitmap.pixel(102, 208), black);
}

TEST_F(FrameTest, TargetTextIsDrawnOverItsBulletInBlue)
{
    core.TamaOn[1] = true;
    core.TamaX[1] = 100;
    core.TamaY[1] = 100;
    core.MojiView[1] = u"■■";
    core.MojiX[1] = 95;
    core.MojiY[1] = 100;
    draw();
    // The filled squares cover the bullet's middle: the text lies on top.
    int bluePixels = 0;
    // Counts pure-blue-hue pixels (blue above 0, red and green 0) in a 5×7 window at the bullet's
    // local columns 1–5, rows 5–11.
    for (int y = 105; y < 112; ++y)
        for (int x = 101; x < 106; ++x)
            bluePixels += qBlue(bitmap.pixel(x, y)) > 0 && qRed(bitmap.pixel(x, y)) == 0 &&
                                  qGreen(bitmap.pixel(x, y)) == 0
                              ? 1
                              : 0;
    EXPECT_GT(bluePixels, 0);
}

TEST_F(FrameTest, StatusLinesAndBigLineStandAtTheirPlaces)
{
    // A negative life must print with its minus sign, as in "ライフ  -10" below.
    core.Life = -10;
    core.Score = 45;
    core.GameHiScore = 1234;
    core.SyuruiName = u"基礎 ローマ字入力";
    core.LebelName = u"中段";
    core.GameOverCaption = u"ゲーム　オーバー";
    draw();

    QImage expected(400, 300, QImage::Format_RGB32);
    expected.fill(black);
    {
        // Each line is drawn at the baseline y + ascent, so its given position is the text's
        // top-left corner. Whole-image equality means any stray pixel, such as a bullet or target
        // from an empty slot, fails the test.
        QPainter p(&expected);
        auto line = [&](const QFont &font, QColor colour, int x, int y, const QString &text) {
            p.setFont(font);
            p.setPen(colour);
            p.drawText(x, y + QFontMetrics(font).ascent(), text);
        };
        line(fonts.bigLine, Qt::red, 50, 150, QStringLiteral("ゲーム　オーバー"));
        line(fonts.status, Qt::green, 250, 20, QStringLiteral("ライフ  -10"));
        line(fonts.status, Qt::green, 250, 40, QStringLiteral("スコア  45"));
        line(fonts.status, Qt::green, 120, 20, QStringLiteral("ハイスコア  1234"));
        line(fonts.status, Qt::green, 20, 20, QStringLiteral("基礎 ローマ字入力"));
        line(fonts.status, Qt::green, 20, 40, QStringLiteral("中段"));
    }
    EXPECT_EQ(bitmap, expected);
}

TEST_F(FrameTest, EmptySlotsDrawNothing)
{
    core.Life = 100;
    draw();
    // With only a life set, everything from row 60 down stays black, while the life and score
    // block at x 250 draws something.
    EXPECT_TRUE(blackIn(QRect(0, 60, 400, 240)));
    EXPECT_FALSE(blackIn(QRect(250, 20, 150, 40)));
}

TEST_F(FrameTest, FontsTurnPointSizesIntoPixelHeightsAtTheScreensDpi)
{
    const FrameFonts at96 = FrameFonts::forDpi(96);
    // At 96 dpi the four fonts are 19, 21, 37 and 13 px high; at 120 dpi the target font grows to
    // 23 px.
    EXPECT_EQ(at96.target.pixelSize(), 19);
    EXPECT_EQ(at96.measure.pixelSize(), 21);
    EXPECT_EQ(at96.bigLine.pixelSize(), 37);
    EXPECT_EQ(at96.status.pixelSize(), 13);
    EXPECT_EQ(FrameFonts::forDpi(120).target.pixelSize(), 23);
}

// Frames where a few items change at a time, over a bitmap that keeps the composer's frames:
// every frame has the pixels of a full clear and redraw, nothing outside the area prepare()
// gives changes, and a frame like the last one has no area at all. Frames the window never
// painted (prepared twice) and a bitmap of unknown pixels are drawn right too.
TEST_F(FrameTest, DrawingOnlyWhatChangedGivesTheSamePixelsAsAFullRedraw)
{
    const std::u16string texts[] = {u"",         u"FGD",     u"一石二鳥", u"ｱｲｳ",
                                    u"Wg|_()@j", u"■■■",     u"ゃ゜〜",   u"百人一首 秋の田の",
                                    u"Ω ÅÉ ñ",   u"12 + 345"};
    // The field is made the bitmap's size. The −10 and −15 offsets on bullet positions, and the
    // −30 offsets on text positions, push some items past the left and top edges.
    core.FieldWidth = bitmap.width();
    core.FieldHeight = bitmap.height();
    // A fixed seed makes the 300-frame scene sequence the same on every run.
    SeededRandom scene(7);
    auto pick = [&](int n) { return scene.Random(n); };
    QImage incremental(bitmap.size(), QImage::Format_RGB32);
    incremental.fill(Qt::black);
    FrameComposer composer(fonts, bullets);
    QPoint bigLine(50, 150);
    bool lastPainted = true;
    for (int frame = 0; frame < 300; ++frame) {
        // Mostly a few changes, now and then a frame like the last one or a whole new scene.
        const int changes = frame % 23 == 5 ? 0 : frame % 17 == 0 ? 40 : 1 + pick(4);
        for (int c = 0; c < changes; ++c) {
            const auto i = static_cast<std::size_t>(1 + pick(9));
            switch (pick(8)) {
            case 0:
                core.MojiView[i] = texts[pick(10)];
                break;
            case 1:
                core.MojiX[i] += pick(5) - 2;
                core.MojiY[i] += pick(3);
                break;
            case 2:
                core.TamaOn[i] = pick(3) != 0;
                core.TamaX[i] = pick(420) - 10;
                core.TamaY[i] = pick(330) - 15;
                break;
            case 3:
                core.TamaY[i] -= 15;
                break;
            case 4:
                core.Score = pick(100000);
                core.Life = pick(300) - 150;
                break;
            case 5:
                core.SyuruiName = texts[pick(10)];
                core.GameHiScore = pick(100000);
                break;
            case 6:
                core.GameOverCaption = pick(2) == 0 ? std::u16string() : texts[pick(10)];
                bigLine = QPoint(pick(400) - 50, pick(300) - 20);
                break;
            default:
                core.MojiX[i] = pick(460) - 30;
                core.MojiY[i] = pick(360) - 30;
                break;
            }
        }
        // The snapshot taken before painting is what the outside-the-area check compares with.
        const QImage before = incremental.copy();
        const QRegion area = composer.prepare(core, bigLine);
        // An empty area is demanded only when nothing changed and the previous frame was painted.
        // After an unpainted frame, the bitmap still holds an older frame.
        if (changes == 0 && lastPainted) {
            ASSERT_TRUE(area.isEmpty()) << "frame " << frame;
        }
        // Frames 3, 32, 61 and so on (frame % 29 == 3) are prepared but never painted, so the next
        // prepare() follows another prepare() with no paint in between.
        lastPainted = frame % 29 != 3;
        if (!lastPainted)
            continue; // the next frame is drawn over this one's predecessor
        if (frame % 41 == 7) {
            // Frames 7, 48, 89 and so on fill the bitmap with yellow and call forgetBitmap(), so
            // the composer must repaint without knowing any pixel. The outside check is skipped
            // for them because every pixel changed.
            incremental.fill(Qt::yellow);
            composer.forgetBitmap();
        }
        composer.paint(incremental);
        // The reference is a full drawFrame on the fixture's bitmap; it must match the incremental
        // bitmap exactly.
        drawFrame(bitmap, core, fonts, bullets, bigLine);
        ASSERT_EQ(incremental, bitmap) << "frame " << frame;
        if (frame % 41 == 7)
            continue;
        QImage outsideNow = incremental.copy(), outsideBefore = before;
        // Blacking out the returned area in both images leaves only the pixels outside it, so
        // equal images mean paint() touched nothing there.
        for (QImage *image : {&outsideNow, &outsideBefore}) {
            QPainter p(image);
            p.setClipRegion(area);
            p.fillRect(image->rect(), Qt::black);
        }
        ASSERT_EQ(outsideNow, outsideBefore) << "frame " << frame;
    }
}

// Nine texts step 40 px right and 30 px down, and even slots fire bullets. The bitmap starts
// white, so any pixel drawFrame neither writes black nor covers with its returned region stays
// white and fails the all-black check.
TEST_F(FrameTest, OutsideTheAreaItReturnsAWholeFrameIsBlack)
{
    core.Life = 40;
    core.GameOverCaption = u"ゲーム　オーバー";
    for (int i = 1; i <= 9; ++i) {
        core.MojiView[static_cast<std::size_t>(i)] = u"百人一首";
        core.MojiX[static_cast<std::size_t>(i)] = 40 * i - 30;
        core.MojiY[static_cast<std::size_t>(i)] = 30 * i;
        core.TamaOn[static_cast<std::size_t>(i)] = i % 2 == 0;
        core.TamaX[static_cast<std::size_t>(i)] = 40 * i;
        core.TamaY[static_cast<std::size_t>(i)] = 290 - 10 * i;
    }
    bitmap.fill(Qt::white);
    const QRegion drawn = drawFrame(bitmap, core, fonts, bullets, QPoint(50, 150));
    QPainter p(&bitmap);
    p.setClipRegion(drawn);
    p.fillRect(bitmap.rect(), Qt::black);
    p.end();
    EXPECT_TRUE(blackIn(bitmap.rect()));
}
