/*
 * Exercises ActiveEditor through its static geometry helpers and through editor instances. Clicks
 * on a 137 x 129 direction picture choose one of four directions, and a strip image is divided
 * into equal frames. Six slots per direction and mode hold 1-based frame numbers, with 0 meaning
 * an empty slot. save() writes those numbers as a 96-number table, together with a PNG of the
 * strip and a BMP of one frame. Slot calls act on the editor's current direction and mode, so the
 * tests set both with clickDirection and setMode before editing slots.
 */
#include "core/model/error.h"
#include "core/objects/activeeditor.h"
#include "tests/support/testsupport.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

using namespace torvane;

namespace {

// A strip of `count` frames `frame` pixels wide and 40 high, frame f (from 0)
// filled with colours[f].
QImage strip(int frame, const QList<QColor> &colours)
{
    // Every pixel is covered by one of the rectangles below, so the uninitialised ARGB32 contents
    // never show.
    QImage image(frame * int(colours.size()), 40, QImage::Format_ARGB32);
    QPainter p(&image);
    for (int f = 0; f < colours.size(); ++f)
        p.fillRect(QRect(f * frame, 0, frame, 40), colours[f]);
    return image;
}

} // namespace

TEST(ActiveEditor, DirectionFollowsTheAxisFartherFromTheCentre)
{
    // The clicks below are placed relative to (68, 64), with y growing downwards, so up means a
    // smaller y.
    EXPECT_EQ(ActiveEditor::centre({137, 129}), QPoint(68, 64)); // 68.5 -> 68, 64.5 -> 64
    // An expected value of 0 means "keep the current direction". The larger of |dx| and |dy| from
    // the centre decides: (100, 40) is dx 32, dy -24, so right (1), and (80, 0) is dx 12, dy -64,
    // so up (2). Equal offsets such as (78, 74) at 10, 10 decide nothing.
    const struct {
        QPoint click;
        int expected;
    } cases[] = {
        {{130, 64}, 1}, {{68, 10}, 2}, {{5, 64}, 3}, {{68, 120}, 4},
        {{100, 40}, 1}, {{80, 0}, 2},  {{0, 100}, 3}, {{60, 128}, 4},
        {{78, 74}, 0},  {{58, 54}, 0}, {{78, 54}, 0}, {{68, 64}, 0}, // diagonals and the centre keep it
    };
    // Each tie is tried from all four current directions, which shows a tie returns the current
    // direction and not some fixed default.
    for (int current = 1; current <= 4; ++current) {
        for (const auto &c : cases) {
            const int expected = c.expected ? c.expected : current;
            EXPECT_EQ(ActiveEditor::chooseDirection(current, c.click), expected)
                << c.click.x() << "," << c.click.y() << " from " << current;
        }
    }
}

TEST(ActiveEditor, DirectionPictureDrawsALineFromTheCentreTowardsTheDirection)
{
    // These are the line ends for directions 1 to 4 (right, up, left, down). They are not
    // symmetric about the centre: right reaches 49 pixels out and left 48.
    const QPoint ends[] = {{117, 64}, {68, 20}, {20, 64}, {68, 109}};
    for (int d = 1; d <= 4; ++d) {
        EXPECT_EQ(ActiveEditor::lineEnd(d), ends[d - 1]) << d;
        const QImage image = ActiveEditor::directionPicture(d);
        ASSERT_EQ(image.size(), QSize(137, 129));
        // The two opposite corners are black, in contrast to the white that an absent line leaves
        // below.
        EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::black));
        EXPECT_EQ(image.pixelColor(136, 128), QColor(Qt::black));
        const QPoint mid = (ActiveEditor::centre({137, 129}) + ends[d - 1]) / 2;
        EXPECT_EQ(image.pixelColor(mid), QColor(Qt::black)) << d;
        // The line of another direction is not there.
        const QPoint other = (ActiveEditor::centre({137, 129}) + ends[d % 4]) / 2;
        EXPECT_EQ(image.pixelColor(other), QColor(Qt::white)) << d;
    }
}

TEST(ActiveEditor, FrameRectanglesDivideTheStripEvenly)
{
    ActiveEditor e;
    // A fresh editor starts at 16 frames and, having no strip, reports a frame width of 0.
    EXPECT_EQ(e.frameCount(), 16);
    EXPECT_EQ(e.frameWidth(), 0);
    QImage image(400, 30, QImage::Format_RGB32);
    e.setStrip(image);
    // The width is the strip width over the frame count: 400 / 16 = 25.
    EXPECT_EQ(e.frameWidth(), 25);
    EXPECT_EQ(e.frameRect(3), QRect(75, 0, 25, 30)); // frame 4 as entered: x 75 to 100
    // frameRect is indexed from 0, unlike the 1-based frame numbers that frameAt returns and slots
    // store.
    EXPECT_EQ(e.frameRect(0), QRect(0, 0, 25, 30));

    // Both setStrip and setFrameCount recompute the width. The two cases together show halves
    // rounding to the even neighbour, not always up or always down.
    e.setStrip(QImage(99, 30, QImage::Format_RGB32));
    e.setFrameCount(2);
    EXPECT_EQ(e.frameWidth(), 50); // 49.5 -> 50
    e.setStrip(QImage(98, 30, QImage::Format_RGB32));
    e.setFrameCount(4);
    EXPECT_EQ(e.frameWidth(), 24); // 24.5 -> 24

    // A count of 0 raises an error and leaves the previous count in place.
    EXPECT_ERROR_CONTAINS(e.setFrameCount(0), QStringLiteral("не меньше 1"));
    EXPECT_EQ(e.frameCount(), 4);
}

TEST(ActiveEditor, SlotsEditTheEntryOfTheCurrentDirectionAndMode)
{
    ActiveEditor e;
    // Slot edits land in the entry for the current direction and mode, so both are chosen first:
    // up (2) and mode 3.
    e.clickDirection({68, 10}); // up
    e.setMode(3);
    e.setSlotFrame(2, 5);
    e.setSlotFrame(6, -3); // stored as typed
    // frames().at takes slot, direction and mode, in that order.
    EXPECT_EQ(e.frames().at(2, 2, 3), 5);
    EXPECT_EQ(e.frames().at(6, 2, 3), -3);

    e.clickDirection({130, 64}); // right
    // Switching to right shows that direction's own slot, which is still empty.
    EXPECT_EQ(e.slotFrame(2), 0);
    e.setMode(7); // no such mode: kept
    EXPECT_EQ(e.mode(), 3);
    e.clickDirection({78, 74}); // diagonal: still right
    EXPECT_EQ(e.direction(), 1);
    e.clickDirection({68, 120});
    EXPECT_EQ(e.direction(), 4);
    // Coming back to up shows the value stored earlier, so entries persist across direction
    // changes.
    e.clickDirection({68, 10});
    EXPECT_EQ(e.slotFrame(2), 5);

    // Across the whole table only the two entries written for up in mode 3 are non-zero, so no
    // other direction or mode was touched.
    int set = 0;
    for (int f : e.frames().frames)
        set += f != 0;
    EXPECT_EQ(set, 2);
}

TEST(ActiveEditor, FramesClickedOnTheStripFillTheSlotsAndADirectionCopiesToTheOthers)
{
    ActiveEditor e;
    // Without a strip there is no frame under any x, so the result is 0.
    EXPECT_EQ(e.frameAt(5), 0); // no strip
    EXPECT_EQ(e.squareFrameCount(), 0);
    e.setStrip(strip(20, {Qt::red, Qt::green, Qt::blue, Qt::yellow})); // 80 x 40
    e.setFrameCount(4);
    // Frames are 20 pixels wide here. x 0 to 19 is frame 1, 79 is the last pixel of frame 4, and
    // 80 and -1 lie off the strip and give 0.
    const struct {
        int x, frame;
    } points[] = {{0, 1}, {19, 1}, {20, 2}, {79, 4}, {80, 0}, {-1, 0}};
    for (const auto &p : points)
        EXPECT_EQ(e.frameAt(p.x), p.frame) << p.x;
    // With the 80 x 40 strip this gives 2, whatever the 4 frames set above.
    EXPECT_EQ(e.squareFrameCount(), 2);

    // Right, moving: clicks fill the empty slots in turn, a filled one is kept.
    e.clickDirection({130, 64});
    e.setMode(2);
    // Slot 2 is filled in advance so that addFrame has to skip it.
    e.setSlotFrame(2, 4);
    // addFrame writes into the first empty slot and returns that slot's number. Here that is slot
    // 1, then slot 3 because slot 2 is taken, then slots 4, 5 and 6 for the three frame-2 clicks.
    EXPECT_EQ(e.addFrame(1), 1);
    EXPECT_EQ(e.addFrame(3), 3);
    for (int f = 0; f < 3; ++f)
        e.addFrame(2);
    EXPECT_EQ(e.addFrame(1), 0); // all six hold frames
    const int right[] = {1, 4, 3, 2, 2, 2};
    for (int slot = 1; slot <= 6; ++slot)
        EXPECT_EQ(e.slotFrame(slot), right[slot - 1]) << slot;

    // The other directions of the same mode get them; other modes keep theirs.
    e.setMode(1);
    // Mode 1 is set before the click, so the edit lands on left in mode 1, an entry the copy below
    // must leave alone.
    e.clickDirection({5, 64}); // left
    e.setSlotFrame(1, 3);
    e.setMode(2);
    e.clickDirection({130, 64});
    // Right's six slots in mode 2 are copied onto every direction of mode 2.
    e.copyDirectionToOthers();
    for (int d = 1; d <= 4; ++d)
        for (int slot = 1; slot <= 6; ++slot)
            EXPECT_EQ(e.frames().at(slot, d, 2), right[slot - 1]) << d << "/" << slot;
    // Mode 1 keeps its left entry, and its up entry stays empty.
    EXPECT_EQ(e.frames().at(1, 3, 1), 3);
    EXPECT_EQ(e.frames().at(1, 2, 1), 0);

    // This empties right in mode 2, the current pair.
    e.clearSlots();
    for (int slot = 1; slot <= 6; ++slot)
        EXPECT_EQ(e.slotFrame(slot), 0);
    EXPECT_EQ(e.frames().at(1, 3, 2), 1); // only this direction
}

TEST(ActiveEditor, SlotPicturesShowTheirFrameOrABlank)
{
    ActiveEditor e;
    // Without a strip there is nothing to draw, so the picture is null.
    EXPECT_TRUE(e.slotPicture(1).isNull()); // no strip yet
    // The strip is 75 x 40: three 25-pixel frames, red, green and blue.
    e.setStrip(strip(25, {Qt::red, Qt::green, Qt::blue}));
    e.setFrameCount(3);
    e.setSlotFrame(1, 2);
    e.setSlotFrame(2, 0);
    e.setSlotFrame(3, 9); // beyond the strip

    // Slot 1 holds frame 2, and green reaches both corners of the 57 x 57 square, so the frame
    // fills it completely.
    const QImage green = e.slotPicture(1);
    ASSERT_EQ(green.size(), QSize(57, 57));
    EXPECT_EQ(green.pixelColor(0, 0), QColor(Qt::green));
    EXPECT_EQ(green.pixelColor(56, 56), QColor(Qt::green));

    // Frame 0, and frame 9 beyond the strip's three, both give the blank: black at the edge and
    // white inside.
    const QImage blank = e.slotPicture(2);
    EXPECT_EQ(blank.pixelColor(0, 0), QColor(Qt::black));
    EXPECT_EQ(blank.pixelColor(28, 28), QColor(Qt::white));
    EXPECT_EQ(e.slotPicture(3).pixelColor(28, 28), QColor(Qt::white));
}

TEST(ActiveEditor, SaveWritesTheTableAndThePictures)
{
    ProgramFolder program;
    ActiveEditor e;
    // The strip is 16 frames of 25 pixels (400 x 40), frame 1 red and the rest blue, and the frame
    // count stays at its default of 16.
    QList<QColor> colours(16, Qt::blue);
    colours[0] = Qt::red;
    e.setStrip(strip(25, colours));
    const QString file = QDir(program.objects()).filePath(QStringLiteral("hero.oba"));
    e.save(file);

    // The header holds the keyword, the picture named after the object file, the frame count, the
    // frame width and the frame height. The 96 frame numbers follow, all 0 while no slot is set.
    QStringList lines{"active", "hero.png", "16", "25", "40"};
    for (int i = 0; i < 96; ++i)
        lines << "0";
    EXPECT_EQ(readAll(file), crlf(lines));

    e.clickDirection({5, 64}); // left
    e.setMode(4);
    e.setSlotFrame(6, 12);
    e.save(file);
    // Slot 6, left (3), mode 4 sits at 5 + 16*(6-1) + 4*(3-1) + (4-1) = 96, counting past the five
    // header entries.
    lines[5 + 16 * 5 + 4 * 2 + 3] = "12";
    EXPECT_EQ(readAll(file), crlf(lines));

    // The PNG is the whole strip. The BMP is frame 1 alone, with its bottom-right pixel still red.
    const QImage png(QDir(program.objects()).filePath(QStringLiteral("hero.png")));
    EXPECT_EQ(png.size(), QSize(400, 40));
    const QImage bmp(QDir(program.objects()).filePath(QStringLiteral("hero.bmp")));
    EXPECT_EQ(bmp.size(), QSize(25, 40));
    EXPECT_EQ(bmp.pixelColor(24, 39), QColor(Qt::red));
}

TEST(ActiveEditor, SaveIsRefusedWithoutStripOrWithFramesNarrowerThanAPixel)
{
    ProgramFolder program;
    const QString file = QDir(program.objects()).filePath(QStringLiteral("a.oba"));
    ActiveEditor e;
    EXPECT_ERROR_CONTAINS(e.save(file), QStringLiteral("загрузите изображение"));
    // A 10-pixel strip cut into 30 frames gives a frame width that rounds to 0, so saving is
    // refused with a message naming the count.
    e.setStrip(QImage(10, 10, QImage::Format_RGB32));
    e.setFrameCount(30);
    EXPECT_ERROR_CONTAINS(e.save(file), QStringLiteral("30"));
    // Neither refusal left a file behind.
    EXPECT_TRUE(QDir(program.objects()).isEmpty());
}
