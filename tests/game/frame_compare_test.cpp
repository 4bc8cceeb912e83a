// The level view is the game's first frame: a level drawn by the editor's
// level renderer (with only what the game draws: no border, selection, screen
// frame, HUD band mark, text markers, badges or path) and the same level's
// first frame in the game's headless runner agree pixel by pixel over the play
// area (the screen above the HUD band).
//
// Tolerance: none outside the lines of texts. Text glyphs are rasterised by
// two font engines (Qt in the editor, AWT behind the player's fonts in the
// game) from the same font, size and line metrics; inside the box of a text's
// lines (widened by kGlyphSlack pixels) at most kGlyphPixels pixels may
// differ, each box must hold ink of the text's colour on both sides, and the
// first ink row and column agree within kGlyphSlack pixels.

#include "tests/game/smallgame.h"

#include "tests/support/testsupport.h"
#include "core/hud/hudpaint.h"
#include "core/level/gameframe.h"
#include "core/level/levelrenderer.h"
#include "core/model/objectfiles.h"
#include "core/model/projectfile.h"

#include <QDir>
#include <QFile>
#include <QPainter>

using namespace torvane;
using namespace smallgame;

namespace {

constexpr int kGlyphSlack = 2;
constexpr int kGlyphPixels = 4;

struct Frames {
    QImage view;               // the level view cut to the first frame's play area
    QImage game;               // the game's first frame cut to its play area
    level::GameFrame frame;
};

// Draws level 1 both ways on a screen of `screen`.
Frames bothFrames(Game &g, QSize screen)
{
    ensureGuiApplication();
    Frames f;
    g.project.screenWidth = screen.width();
    g.project.screenHeight = screen.height();
    g.project.currentLevel = 1;
    level::LevelRenderer renderer(g.program.path());
    level::Overlay overlay;
    overlay.gameView = true;
    QImage picture;
    renderer.draw(g.project, overlay, picture);
    EXPECT_TRUE(renderer.takeProblems().isEmpty());
    f.frame = level::firstFrame(g.project);
    f.view = picture.copy(f.frame.playRect()).convertToFormat(QImage::Format_RGB32);

    const QString file = joinPath(g.project.projectDir, QStringLiteral("shot-%1x%2.png").arg(screen.width()).arg(screen.height()));
    const javagame::Run r = g.play({QStringLiteral("start"), QStringLiteral("draw"), QStringLiteral("shot:") + file},
                                   {QStringLiteral("--screen"), QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height())});
    EXPECT_EQ(r.exitCode, 0) << r.all().toStdString();
    f.game = shot(file).copy(QRect(QPoint(0, 0), f.frame.play())).convertToFormat(QImage::Format_RGB32);
    return f;
}

// The line boxes of the texts of level 1 in play-area coordinates.
struct TextBox {
    QRect box;
    QRgb color;
};

QList<TextBox> textBoxes(const Game &g, const level::GameFrame &frame)
{
    QList<TextBox> boxes;
    const Level &l = g.project.level(1);
    for (const TextItem &t : l.textItems) {
        const QSize size = level::textSize(t);
        const QPoint at = level::itemLevelPosition(t.place, {t.x, t.y}, size, frame.playRect()) - frame.camera;
        const QRgb color = qRgb(t.color & 0xFF, (t.color >> 8) & 0xFF, (t.color >> 16) & 0xFF);
        boxes.append({QRect(at, size).adjusted(-kGlyphSlack, -kGlyphSlack, kGlyphSlack, kGlyphSlack), color});
    }
    return boxes;
}

// The top left corner of the ink of `color` inside `box`; null when none.
QPoint firstInk(const QImage &image, const QRect &box, QRgb color)
{
    int left = INT_MAX, top = INT_MAX;
    const QRect r = box.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            if ((image.pixel(x, y) & 0xFFFFFF) == (color & 0xFFFFFF)) {
                left = std::min(left, x);
                top = std::min(top, y);
            }
        }
    }
    return left == INT_MAX ? QPoint(-1, -1) : QPoint(left, top);
}

// Compares the editor's picture `view` with the game's `game`, with the
// tolerance for glyphs inside `texts` only; on failure both pictures and
// their difference are kept beside the project for a look.
void expectSamePixels(Game &g, const QImage &view, const QImage &game, const QList<TextBox> &texts, const char *what)
{
    ASSERT_FALSE(view.isNull());
    ASSERT_EQ(view.size(), game.size()) << what;
    int differing = 0;
    QList<int> glyphDiffs(texts.size(), 0);
    QString first;
    QImage diff(view.size(), QImage::Format_RGB32);
    diff.fill(Qt::black);
    for (int y = 0; y < view.height(); ++y) {
        for (int x = 0; x < view.width(); ++x) {
            const QRgb a = view.pixel(x, y) & 0xFFFFFF, b = game.pixel(x, y) & 0xFFFFFF;
            if (a == b)
                continue;
            const auto box = std::find_if(texts.begin(), texts.end(), [&](const TextBox &t) { return t.box.contains(x, y); });
            if (box != texts.end() && ++glyphDiffs[box - texts.begin()] <= kGlyphPixels)
                continue;
            diff.setPixel(x, y, qRgb(255, 0, 0));
            if (differing++ == 0)
                first = QStringLiteral("%1,%2: view %3, game %4")
                            .arg(x)
                            .arg(y)
                            .arg(a, 6, 16, QLatin1Char('0'))
                            .arg(b, 6, 16, QLatin1Char('0'));
        }
    }
    if (differing > 0) {
        const QString base = joinPath(g.project.projectDir, QString::fromLatin1(what));
        view.save(base + QStringLiteral("-view.png"));
        game.save(base + QStringLiteral("-game.png"));
        diff.save(base + QStringLiteral("-diff.png"));
        g.root.setAutoRemove(false);
    }
    EXPECT_EQ(differing, 0) << what << ": first at " << first.toStdString() << " (pictures in "
                            << g.project.projectDir.toStdString() << ")";
    for (const TextBox &t : texts) {
        if (!view.rect().intersects(t.box))
            continue;
        const QPoint inView = firstInk(view, t.box, t.color), inGame = firstInk(game, t.box, t.color);
        EXPECT_NE(inView, QPoint(-1, -1)) << what << ": no text in the view inside its box";
        EXPECT_NE(inGame, QPoint(-1, -1)) << what << ": no text in the game inside its box";
        EXPECT_LE(std::abs(inView.x() - inGame.x()), kGlyphSlack) << what;
        EXPECT_LE(std::abs(inView.y() - inGame.y()), kGlyphSlack) << what;
    }
}

void expectSameFrame(Game &g, const Frames &f, const char *what)
{
    expectSamePixels(g, f.view, f.game, textBoxes(g, f.frame), what);
}

// A tile sheet 3.5 tiles wide and 2 high (16 x 16 tiles, 56 x 32): a
// remainder column of half a tile, so a sheet rounded to the nearest would
// count 4 tiles a row and find tile 4 in the first row. Tiles: 1 green, 2
// blue, 3 yellow, 4 grey, 5 brown, 6 cyan; the remainder is red.
void remainderSheet(const Game &g, const QString &name)
{
    QImage sheet(56, 32, QImage::Format_ARGB32);
    sheet.fill(qRgb(255, 0, 0));
    const QRgb colors[6] = {qRgb(40, 160, 64), qRgb(40, 60, 200), qRgb(230, 210, 40),
                            qRgb(120, 120, 120), qRgb(140, 90, 40), qRgb(40, 200, 200)};
    for (int t = 0; t < 6; ++t) {
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x)
                sheet.setPixel((t % 3) * 16 + x, (t / 3) * 16 + y, (x + y) % 5 == 0 ? qRgb(0, 0, 0) : colors[t]);
        }
    }
    ASSERT_TRUE(sheet.save(joinPath(g.objects(), name), "PNG"));
}

// A sprite strip of two 16 x 16 frames: a ring with a transparent middle and
// corners, and a blob; the first frame is the one standing looking right.
void ringStrip(const Game &g, const QString &name, QRgb color)
{
    QImage strip(32, 16, QImage::Format_ARGB32);
    strip.fill(Qt::transparent);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const int d2 = (2 * x - 15) * (2 * x - 15) + (2 * y - 15) * (2 * y - 15);
            if (d2 <= 15 * 15 && d2 >= 9 * 9)
                strip.setPixel(x, y, color);
            if (d2 <= 8 * 8)
                strip.setPixel(16 + x, y, color);
        }
    }
    ASSERT_TRUE(strip.save(joinPath(g.objects(), name), "PNG"));
}

// A floor of `columns` x `rows` tiles of the remainder sheet, cycling through
// its six tiles.
void remainderFloor(Game &g, Level &l, int columns, int rows, QPoint at)
{
    remainderSheet(g, QStringLiteral("sheet.png"));
    BackgroundObject floor;
    floor.picture = QStringLiteral("sheet.png");
    floor.tileWidth = floor.tileHeight = 16;
    floor.columns = columns;
    floor.rows = rows;
    for (int i = 0; i < columns * rows; ++i)
        floor.cells.append(1 + (i * 7 + i / columns) % 6);
    placeBackground(l, addObject(l, QStringLiteral("sheet.obf"), floor).index, at.x(), at.y());
}

// A ring that the keys steer (the player) at `at`.
int ringHero(Game &g, Level &l, QPoint at)
{
    ringStrip(g, QStringLiteral("ring.png"), qRgb(200, 30, 160));
    const int kind = codegen_test::addActiveKind(l, QStringLiteral("ring.oba"), 16, 16, {{1, 1, 1, 1}, {2, 1, 1, 2}}, 1);
    return placeActive(l, kind, at.x(), at.y());
}

int still(Game &g, Level &l, QPoint at)
{
    static int made = 0;
    const QString name = QStringLiteral("still%1").arg(++made);
    ringStrip(g, name + QStringLiteral(".png"), qRgb(250, 120, 0));
    // Its standing frame looking right is the blob (frame 2).
    const int kind = codegen_test::addActiveKind(l, name + QStringLiteral(".oba"), 16, 16, {{1, 1, 1, 2}}, 3);
    return placeActive(l, kind, at.x(), at.y());
}

void addText(Level &l, const QString &line, QPoint at, ItemPlace place, int color, int size = -1)
{
    TextObject text;
    text.fontSize = size;
    text.color = color;
    text.lines = {line, QStringLiteral("HP 3")};
    TextItem &t = l.textItems[addObject(l, QStringLiteral("text%1.obt").arg(l.textItems.count() + 1), text).index];
    t.x = at.x();
    t.y = at.y();
    t.place = place;
}

void addBar(Game &g, Level &l, QPoint at, ItemPlace place)
{
    const QString name = QStringLiteral("bar%1").arg(l.barItems.count() + 1);
    // A bar picture with a transparent notch: the outline shows through it.
    QImage picture(40, 6, QImage::Format_ARGB32);
    picture.fill(qRgb(240, 220, 0));
    for (int x = 10; x < 14; ++x)
        picture.setPixel(x, 0, qRgba(0, 0, 0, 0));
    ASSERT_TRUE(picture.save(joinPath(g.objects(), name + QStringLiteral(".png")), "PNG"));
    BarObject bar{name + QStringLiteral(".png"), 40, 6, QStringLiteral("gor")};
    BarItem &b = l.barItems[addObject(l, name + QStringLiteral(".obl"), bar).index];
    b.x = at.x();
    b.y = at.y();
    b.place = place;
}

QString demoFolder()
{
    return javagame::sourcePath(QStringLiteral("examples/demo"));
}

} // namespace

TEST(FirstFrame, TheDemoAsTheLevelViewShowsIt)
{
    SKIP_WITHOUT_JAVA();
    Game g;
    const QString from = joinPath(demoFolder(), QStringLiteral("objects"));
    for (const QString &f : QDir(from).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(joinPath(from, f), joinPath(g.objects(), f)));
    const QString file = joinPath(g.project.projectDir, QString::fromLatin1(kProjectFileName));
    ASSERT_TRUE(QFile::copy(joinPath(demoFolder(), QString::fromLatin1(kProjectFileName)), file));
    g.project = readProjectFile(file, g.program.path());
    g.build();
    if (HasFatalFailure())
        return;
    for (const QSize screen : {QSize(176, 208), QSize(240, 320)}) {
        const Frames f = bothFrames(g, screen);
        expectSameFrame(g, f, screen.width() == 176 ? "demo-176x208" : "demo-240x320");
    }
}

// Texts and bars on the screen and on the level, the remainder sheet, a
// transparent player and still objects, one of them partly off the level.
TEST(FirstFrame, TextsBarsSpritesAndTilesScrolledAndNot)
{
    SKIP_WITHOUT_JAVA();
    struct Case {
        const char *name;
        QPoint hero;           // where the player starts: near the corner, or far enough to scroll
        QPoint offLevel;       // a still object partly off the level
        QPoint levelItems;     // where the level's text and bar go (inside the first frame)
    };
    const Case cases[] = {
        {"corner", {40, 40}, {-8, 60}, {60, 120}},
        {"scrolled", {940, 900}, {992, 860}, {850, 870}},
    };
    for (const Case &c : cases) {
        Game g;
        Level &l = g.project.level(1);
        remainderFloor(g, l, 64, 64, {0, 0});
        ringHero(g, l, c.hero);
        still(g, l, c.offLevel);
        still(g, l, c.hero + QPoint(30, -20));
        addText(l, QStringLiteral("Счёт: 10"), {4, 4}, ItemPlace::Screen, 0x0000FF);
        addText(l, QStringLiteral("Дверь"), c.levelItems, ItemPlace::Level, 0xFFFFFF, 2);
        addBar(g, l, {120, 30}, ItemPlace::Screen);
        addBar(g, l, c.levelItems + QPoint(0, 40), ItemPlace::Level);
        g.build();
        if (HasFatalFailure())
            return;
        const Frames f = bothFrames(g, {176, 208});
        if (QLatin1String(c.name) == QLatin1String("scrolled")) {
            EXPECT_GT(f.frame.camera.x(), 0);
            EXPECT_GT(f.frame.camera.y(), 0);
        } else {
            EXPECT_EQ(f.frame.camera, QPoint(0, 0));
        }
        EXPECT_EQ(f.frame.hud, 0) << "bars show the lives";
        expectSameFrame(g, f, c.name);
    }
}

// A floor smaller than the screen, no bars: the lives band below the play area.
TEST(FirstFrame, ALevelSmallerThanTheScreen)
{
    SKIP_WITHOUT_JAVA();
    Game g;
    Level &l = g.project.level(1);
    remainderFloor(g, l, 6, 4, {8, 8});
    ringHero(g, l, {40, 40});
    addText(l, QStringLiteral("Уровень"), {150, 10}, ItemPlace::Screen, 0x000000, 0);
    g.build();
    if (HasFatalFailure())
        return;
    const Frames f = bothFrames(g, {240, 320});
    EXPECT_EQ(f.frame.camera, QPoint(0, 0));
    EXPECT_EQ(f.frame.hud, 7 + 5) << "the default heart, 7 pixels high";
    expectSameFrame(g, f, "small");
}

// The band, every kind of indicator in every style and the title screen, as
// the interface window draws them (hudpaint), against the game's screen at two
// sizes; the values shown are those the events of the level's start set and
// the countdown of the timer after 30 s on the clock. A row of ammunition
// pictures fits the wide screen and is counted ("x 7") on the narrow one.
TEST(HudFrame, TheIndicatorsAndTheTitleAsTheInterfaceWindowDrawsThem)
{
    SKIP_WITHOUT_JAVA();
    ensureGuiApplication();
    Game g;
    g.project.game.name = QStringLiteral("Игра");
    Level &l = g.project.level(1);
    const EventText start = condition("PopupMenu3", path({"Начало уровня"}));
    addEvent(l, start, 6, action("pmPlayer", path({"очки", "установить"}), value("42")));
    addEvent(l, start, 6, action("pmPlayer", path({"патроны", "установить"}), value("7")));
    addEvent(l, start, 6, action("pmPlayer", path({"оружие", "установить"}), value("1")));
    addEvent(l, start, 6, action("pmPlayer", path({"число жизней", "установить"}), value("2")));
    g.solid(QStringLiteral("hudbar.png"), 0xFF30C030, 30, 5);
    g.solid(QStringLiteral("heart.png"), 0xFFE02040, 7, 7);
    g.solid(QStringLiteral("bullet.png"), 0xFF806020, 3, 6);
    g.solid(QStringLiteral("crate.png"), 0xFFA06000, 30, 8);
    QImage weapons(36, 12, QImage::Format_ARGB32);
    weapons.fill(Qt::transparent);
    for (int f = 0; f < 3; ++f) {
        for (int y = 2; y < 10; ++y) {
            for (int x = 1; x < 11; ++x)
                weapons.setPixel(f * 12 + x, y, f == 1 ? 0xFF2050F0 : 0xFF909090);
        }
    }
    ASSERT_TRUE(weapons.save(joinPath(g.objects(), QStringLiteral("weapons.png")), "PNG"));
    g.solid(QStringLiteral("title.png"), 0xFF406080, 60, 40);

    using namespace torvane::hud;
    HudLayout layout;
    layout.band = 16;
    layout.title = {QStringLiteral("title.png"), QStringLiteral("Жми 5")};
    auto add = [&](IndicatorKind k, IndicatorStyle st, Anchor a, int dx, int dy, const char *picture) -> Indicator & {
        Indicator i;
        i.kind = k;
        i.style = st;
        i.anchor = a;
        i.dx = dx;
        i.dy = dy;
        i.picture = QString::fromLatin1(picture);
        layout.indicators.append(i);
        return layout.indicators.last();
    };
    add(IndicatorKind::Lives, IndicatorStyle::Bar, Anchor::TopRight, 4, 4, "hudbar.png");
    add(IndicatorKind::Lives, IndicatorStyle::Pictures, Anchor::BottomLeft, 2, 2, "heart.png");
    add(IndicatorKind::Lives, IndicatorStyle::Number, Anchor::Left, 2, 20, "").color = 0xFF8080;
    Indicator &timer = add(IndicatorKind::Timer, IndicatorStyle::Number, Anchor::Top, 0, 2, "");
    timer.countDown = true;
    timer.seconds = 90;
    timer.font = FontSize::Large;
    timer.color = 0xC08000;
    Indicator &score = add(IndicatorKind::Score, IndicatorStyle::Number, Anchor::TopLeft, 2, 2, "");
    score.caption = QStringLiteral("Очки: ");
    score.color = 0x0000C0;
    Indicator &ammo = add(IndicatorKind::Ammo, IndicatorStyle::Number, Anchor::Right, 2, -30, "");
    ammo.caption = QStringLiteral("Патроны ");
    ammo.font = FontSize::Small;
    ammo.color = 0x008000;
    add(IndicatorKind::Ammo, IndicatorStyle::Bar, Anchor::Left, 2, 0, "").maximum = 10;
    add(IndicatorKind::Ammo, IndicatorStyle::Pictures, Anchor::Right, 2, 10, "bullet.png");
    add(IndicatorKind::Ammo, IndicatorStyle::Pictures, Anchor::BottomRight, 2, 2, "crate.png");
    add(IndicatorKind::Weapon, IndicatorStyle::Picture, Anchor::Centre, 0, 20, "weapons.png");
    g.project.hud = layout;
    g.build();
    if (HasFatalFailure())
        return;

    HudValues values;
    values.lives = 2;
    values.mostLives = 3;
    values.points = 42;
    values.ammo = 7;
    values.weapon = 1;
    values.seconds = 60;
    const PictureSource pictures = [&](const QString &name) { return QImage(joinPath(g.objects(), name), "PNG"); };
    for (const QSize screen : {QSize(176, 208), QSize(320, 240)}) {
        const QString size = QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height());
        const QString titleShot = joinPath(g.project.projectDir, QStringLiteral("title-") + size + QStringLiteral(".png"));
        const QString playShot = joinPath(g.project.projectDir, QStringLiteral("hud-") + size + QStringLiteral(".png"));
        const javagame::Run r = g.play({QStringLiteral("draw"), QStringLiteral("shot:") + titleShot, QStringLiteral("start"),
                                        QStringLiteral("run:5"), QStringLiteral("clock:30000"), QStringLiteral("draw"),
                                        QStringLiteral("shot:") + playShot},
                                       // The name a build writes into the manifest (a web build reads it there).
                                       {QStringLiteral("--screen"), size, QStringLiteral("--property"),
                                        QStringLiteral("MIDlet-Name=") + g.project.game.name});
        ASSERT_EQ(r.exitCode, 0) << r.all().toStdString();

        QImage view(screen, QImage::Format_RGB32);
        view.fill(QColor::fromRgb(level::kLevelColor));
        QPainter p(&view);
        drawHud(p, layout, screen, values, pictures);
        p.end();
        QList<TextBox> texts;
        for (const Indicator &i : layout.indicators) {
            const QRect r = indicatorRect(i, indicatorSize(i, values, pictures, screen), screen);
            const bool counted = i.picture == QLatin1String("crate.png") && r.width() < 7 * 30;
            if (i.style == IndicatorStyle::Number || counted)
                texts.append({r.adjusted(-kGlyphSlack, -kGlyphSlack, kGlyphSlack, kGlyphSlack),
                              counted ? 0xFFFFFF : i.color});
        }
        if (screen.width() == 176)
            EXPECT_EQ(texts.size(), 5) << "the crates counted";
        else
            EXPECT_EQ(texts.size(), 4) << "the crates in a row";
        const QString what = QStringLiteral("hud-") + size;
        expectSamePixels(g, view, shot(playShot), texts, what.toUtf8().constData());

        QImage title(screen, QImage::Format_RGB32);
        QPainter t(&title);
        drawTitle(t, layout.title, g.project.game.name, screen, pictures);
        t.end();
        const QList<TextBox> lines = {
            {QRect(0, screen.height() / 3 - kGlyphSlack, screen.width(), 16 + 2 * kGlyphSlack), 0xFFFFFF},
            {QRect(0, screen.height() * 2 / 3 - kGlyphSlack, screen.width(), 11 + 2 * kGlyphSlack), 0xFFFFFF}};
        const QString titleWhat = QStringLiteral("title-") + size;
        expectSamePixels(g, title, shot(titleShot), lines, titleWhat.toUtf8().constData());
    }
}
