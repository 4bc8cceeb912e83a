// Draws the demo pictures of the object editors: a tile sheet, a walking
// character strip, an enemy strip and a life bar.
//
// Build and run from this folder:
//   g++ -std=c++20 -fPIC makepictures.cpp $(pkg-config --cflags --libs Qt6Gui) -o /tmp/makepictures
//   /tmp/makepictures .
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

namespace {

// Side of one tile in pixels; the sheet is five tiles across and four down.
constexpr int kTile = 16;

// A small deterministic noise source, so that the pictures are the same on every run.
struct Noise {
    // The seed; each call of next advances it, so the same seed always gives the same sequence.
    quint32 state;
    int next(int n)
    {
        // A linear congruential step; unsigned 32-bit overflow wraps, which the step relies on.
        state = state * 1664525u + 1013904223u;
        // Uses bits 16 and up, reduced to 0..n-1; n must be positive, and n = 1 always gives 0.
        return int((state >> 16) % quint32(n));
    }
};

// Fills r with base, then sets dots single pixels at noise positions inside r, each channel
// shifted by the same d in -spread..spread and clamped to 0..255. With base (70, 150, 60) and d =
// -35 a dot is (35, 115, 25).
void speckle(QPainter &p, const QRect &r, const QColor &base, int spread, int dots, quint32 seed)
{
    p.fillRect(r, base);
    Noise noise{seed};
    for (int i = 0; i < dots; ++i) {
        // next(2 * spread + 1) gives 0..2 * spread, so subtracting spread centres it: spread 35
        // gives -35..35.
        const int d = noise.next(2 * spread + 1) - spread;
        p.fillRect(r.x() + noise.next(r.width()), r.y() + noise.next(r.height()), 1, 1,
                   QColor(qBound(0, base.red() + d, 255), qBound(0, base.green() + d, 255),
                          qBound(0, base.blue() + d, 255)));
    }
}

void grass(QPainter &p, const QRect &r, quint32 seed)
{
    speckle(p, r, QColor(70, 150, 60), 35, 90, seed);
}

QImage tileSheet()
{
    // 5 across, 4 down.
    QImage image(5 * kTile, 4 * kTile, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    // Maps tile number t, counted from 1 in reading order, to its rect: t = 7 gives column 1, row
    // 1, QRect(16, 16, 16, 16).
    auto at = [](int t) { return QRect(((t - 1) % 5) * kTile, ((t - 1) / 5) * kTile, kTile, kTile); };

    // Each tile gets its own seed, so neighbouring grass tiles do not share a pattern.
    grass(p, at(1), 1);                                               // 1 grass
    grass(p, at(2), 2);                                               // 2 grass with flowers
    for (QPoint f : {QPoint(3, 4), QPoint(11, 3), QPoint(7, 10), QPoint(13, 12)}) {
        // Four 2 x 2 yellow flowers, each with a 1-pixel dark stem below.
        p.fillRect(QRect(at(2).topLeft() + f, QSize(2, 2)), QColor(250, 230, 60));
        p.fillRect(QRect(at(2).topLeft() + f + QPoint(0, 2), QSize(1, 1)), QColor(40, 110, 40));
    }
    speckle(p, at(3), QColor(140, 95, 55), 25, 80, 3);                // 3 dirt
    speckle(p, at(4), QColor(225, 200, 130), 20, 60, 4);              // 4 sand
    speckle(p, at(5), QColor(50, 110, 210), 15, 30, 5);               // 5 water
    p.setPen(QColor(150, 190, 250));
    p.drawLine(at(5).x() + 2, at(5).y() + 5, at(5).x() + 7, at(5).y() + 5);
    p.drawLine(at(5).x() + 8, at(5).y() + 11, at(5).x() + 13, at(5).y() + 11);

    // 6 brick wall
    p.fillRect(at(6), QColor(120, 60, 45));
    p.setPen(QColor(200, 190, 170));
    // Four courses 4 pixels high: the mortar line is the last row of each, and the vertical joints
    // start at 0 on even rows and 4 on odd ones, every 8 pixels, so the bricks are staggered.
    for (int row = 0; row < 4; ++row) {
        const int y = at(6).y() + row * 4;
        p.drawLine(at(6).x(), y + 3, at(6).right(), y + 3);
        for (int x = (row % 2) * 4; x < kTile; x += 8)
            p.drawLine(at(6).x() + x, y, at(6).x() + x, y + 2);
    }
    // 7 stone blocks
    speckle(p, at(7), QColor(130, 130, 135), 20, 70, 7);
    p.setPen(QColor(70, 70, 75));
    // With a 1-pixel pen drawRect covers one pixel more than the rect on the right and bottom, so
    // shrinking it by one keeps the outline inside the tile.
    p.drawRect(at(7).adjusted(0, 0, -1, -1));
    p.drawLine(at(7).x(), at(7).y() + 8, at(7).right(), at(7).y() + 8);
    p.drawLine(at(7).x() + 8, at(7).y(), at(7).x() + 8, at(7).y() + 8);
    // 8 wooden planks
    p.fillRect(at(8), QColor(170, 120, 65));
    p.setPen(QColor(110, 70, 35));
    // Plank seams at x = 0, 5, 10 and 15.
    for (int x = 0; x < kTile; x += 5)
        p.drawLine(at(8).x() + x, at(8).y(), at(8).x() + x, at(8).bottom());
    // 9 grass over dirt (ground top)
    speckle(p, at(9), QColor(140, 95, 55), 25, 70, 9);
    // Grass only on the top 5 rows; the dirt speckled first shows below.
    grass(p, QRect(at(9).topLeft(), QSize(kTile, 5)), 90);
    // 10 bush
    grass(p, at(10), 10);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 100, 35));
    p.drawEllipse(at(10).adjusted(2, 3, -2, -1));
    p.setBrush(QColor(60, 140, 50));
    p.drawEllipse(at(10).adjusted(4, 4, -6, -6));

    // 11 tree crown, 12 tree trunk on grass
    grass(p, at(11), 11);
    p.setBrush(QColor(25, 90, 30));
    p.drawEllipse(at(11).adjusted(0, 1, 0, 1));
    p.setBrush(QColor(55, 130, 45));
    p.drawEllipse(at(11).adjusted(3, 3, -5, -5));
    grass(p, at(12), 12);
    // A 6-pixel-wide trunk from the top edge down 14 rows, with a lighter 1-pixel stripe.
    p.fillRect(QRect(at(12).x() + 5, at(12).y(), 6, 14), QColor(100, 65, 30));
    p.fillRect(QRect(at(12).x() + 6, at(12).y(), 1, 14), QColor(130, 90, 45));
    // 13 rock on grass
    grass(p, at(13), 13);
    p.setBrush(QColor(120, 120, 125));
    p.drawEllipse(at(13).adjusted(2, 4, -2, -2));
    p.setBrush(QColor(165, 165, 170));
    p.drawEllipse(at(13).adjusted(4, 5, -7, -7));
    // 14 lava, 15 ice
    speckle(p, at(14), QColor(220, 70, 20), 30, 60, 14);
    p.fillRect(QRect(at(14).x() + 3, at(14).y() + 6, 4, 2), QColor(255, 210, 60));
    speckle(p, at(15), QColor(190, 225, 245), 12, 40, 15);
    p.setPen(Qt::white);
    p.drawLine(at(15).x() + 3, at(15).y() + 12, at(15).x() + 10, at(15).y() + 3);

    // 16..20 path and water edges
    speckle(p, at(16), QColor(190, 160, 110), 18, 60, 16);            // 16 path
    grass(p, at(17), 17);                                             // 17 water below grass
    // The lower half, rows 8 to 15, is repainted as water over the grass.
    speckle(p, QRect(at(17).x(), at(17).y() + 8, kTile, 8), QColor(50, 110, 210), 15, 20, 170);
    speckle(p, at(18), QColor(85, 85, 90), 18, 60, 18);               // 18 cobble
    p.setPen(QColor(55, 55, 60));
    // Lines at i = 0, 5, 10 and 15.
    for (int i = 0; i < kTile; i += 5) {
        p.drawLine(at(18).x(), at(18).y() + i, at(18).right(), at(18).y() + i);
    }
    p.fillRect(at(19), QColor(30, 30, 40));                           // 19 dark
    p.fillRect(QRect(at(19).x() + 6, at(19).y() + 6, 1, 1), Qt::white);
    p.fillRect(QRect(at(19).x() + 12, at(19).y() + 2, 1, 1), Qt::white);
    speckle(p, at(20), QColor(240, 240, 245), 10, 30, 20);            // 20 snow
    return image;
}

// One frame of the walking character, 24 x 32. `step` swings the legs and
// arms (-3..3); `attack` stretches an arm forward; `fall` lays the figure down
// (0 upright, 1 half, 2 on the ground).
void hero(QPainter &p, int x0, int step, bool attack, int fall)
{
    // The transforms below are undone by restore(), so each frame starts from the untransformed
    // painter.
    p.save();
    // A falling figure turns about its feet and shrinks a little to stay
    // inside its frame.
    const QPointF feet[] = {{12, 31}, {5, 31}, {1, 27}};
    const double scale[] = {1.0, 0.85, 0.72};
    p.translate(x0 + feet[fall].x(), feet[fall].y());
    p.rotate(fall * 45.0);
    p.scale(scale[fall], scale[fall]);
    p.setPen(Qt::NoPen);
    const QColor skin(240, 200, 160), shirt(40, 90, 200), pants(50, 50, 70), boots(90, 55, 30), hair(110, 60, 20);
    // Legs
    p.setBrush(pants);
    // Legs move in opposite directions with step: at step 3 the left leg starts at x = -1 and the
    // right one at x = -2.
    p.drawRect(QRectF(-4 + step, -12, 3, 9));
    p.drawRect(QRectF(1 - step, -12, 3, 9));
    p.setBrush(boots);
    p.drawRect(QRectF(-5 + step, -3, 5, 3));
    p.drawRect(QRectF(0 - step, -3, 5, 3));
    // Body
    p.setBrush(shirt);
    p.drawRoundedRect(QRectF(-5, -22, 10, 11), 2, 2);
    // Arms
    p.setBrush(skin);
    if (attack) {
        p.drawRect(QRectF(3, -20, 9, 3));
        p.setBrush(QColor(200, 200, 210));
        p.drawRect(QRectF(11, -23, 2, 9)); // sword
    } else {
        // Arms swing half as far as the legs.
        p.drawRect(QRectF(-7 - step / 2.0, -21, 2, 8));
        p.drawRect(QRectF(5 + step / 2.0, -21, 2, 8));
    }
    // Head
    p.setBrush(skin);
    p.drawEllipse(QRectF(-5, -31, 10, 10));
    p.setBrush(hair);
    // Angles are in sixteenths of a degree, so 0 to 180 * 16 is the upper half of the head, drawn
    // as hair.
    p.drawChord(QRectF(-5, -31, 10, 10), 0, 180 * 16);
    p.setBrush(Qt::black);
    p.drawRect(QRectF(2, -27, 1.5, 1.5));
    p.restore();
}

QImage heroStrip()
{
    // 1 stand, 2..5 walk, 6 attack, 7..8 falling.
    QImage image(8 * 24, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Frames 1 to 5 take these steps: still, forward, still, back, still.
    const int steps[] = {0, 3, 0, -3, 0};
    for (int f = 0; f < 5; ++f)
        hero(p, f * 24, steps[f], false, 0);
    hero(p, 5 * 24, 1, true, 0);
    hero(p, 6 * 24, 0, false, 1);
    hero(p, 7 * 24, 0, false, 2);
    return image;
}

QImage enemyStrip()
{
    // A slime squashing and stretching: four frames of 24 x 24.
    QImage image(4 * 24, 24, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double widths[] = {20, 22, 18, 16};
    const double heights[] = {14, 11, 16, 18};
    for (int f = 0; f < 4; ++f) {
        const double w = widths[f], h = heights[f];
        // Each body sits on row 23 and is centred at f * 24 + 12; frame 1 (w 22, h 11) spans x
        // 25..47 and y 12..23.
        const QRectF body(f * 24 + 12 - w / 2, 23 - h, w, h);
        QPainterPath blob;
        blob.moveTo(body.bottomLeft());
        // One curve from the bottom-left to the bottom-right corner, with both control points 2
        // pixels above the top; closeSubpath draws the flat bottom.
        blob.cubicTo(body.left(), body.top() - 2, body.right(), body.top() - 2, body.right(), body.bottom());
        blob.closeSubpath();
        p.setPen(QPen(QColor(20, 90, 30), 1));
        p.setBrush(QColor(90, 200, 80));
        p.drawPath(blob);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        // Eyes sit 35% of the way down the body, so they move with its height.
        const double eyeY = body.top() + h * 0.35;
        p.drawEllipse(QPointF(body.center().x() - 3, eyeY), 2.2, 2.6);
        p.drawEllipse(QPointF(body.center().x() + 3, eyeY), 2.2, 2.6);
        p.setBrush(Qt::black);
        // Both pupils are set 0.5 to the right of and below their eye centres.
        p.drawEllipse(QPointF(body.center().x() - 2.5, eyeY + 0.5), 1, 1.2);
        p.drawEllipse(QPointF(body.center().x() + 3.5, eyeY + 0.5), 1, 1.2);
    }
    return image;
}

QImage lifeBar()
{
    QImage image(64, 10, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    // A vertical gradient from light red at the top through red to dark red at the bottom.
    QLinearGradient fill(0, 0, 0, 10);
    fill.setColorAt(0, QColor(255, 120, 110));
    fill.setColorAt(0.5, QColor(220, 30, 30));
    fill.setColorAt(1, QColor(130, 10, 10));
    p.setPen(QColor(40, 20, 20));
    p.setBrush(fill);
    // As with drawRect in tileSheet, the 1-pixel outline of (0, 0, 63, 9) covers the whole 64 x 10
    // image.
    p.drawRect(0, 0, 63, 9);
    // A half-transparent highlight along row 2.
    p.setPen(QColor(255, 200, 200, 160));
    p.drawLine(2, 2, 61, 2);
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    // Output folder from the first argument, or the current one; it is not created.
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
    // All pictures are drawn when this array is built, before any is saved.
    const struct {
        const char *name;
        QImage image;
    } pictures[] = {
        {"tiles.png", tileSheet()},
        {"hero.png", heroStrip()},
        {"enemy.png", enemyStrip()},
        {"lifebar.png", lifeBar()},
    };
    for (const auto &pic : pictures) {
        const QString path = out.filePath(QLatin1String(pic.name));
        // Stops at the first picture that cannot be saved; the ones after it are not written.
        if (!pic.image.save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
