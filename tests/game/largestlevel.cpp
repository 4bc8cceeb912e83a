/*
 * Builds a capacity-sized level 1 from generated data. Each object kind gets a deterministic
 * gradient picture written into the objects folder and is registered with addObject, and the index
 * addObject returns keys the level's kind tables for that kind's placement. Event rows are built
 * through the same catalogue entries the editor uses, so their text matches what a user would
 * produce. A failed picture write or a missing catalogue entry throws torvane::Error and leaves
 * the level partly filled.
 */
#include "tests/game/largestlevel.h"

#include "core/events/catalogue.h"
#include "core/model/error.h"
#include "core/model/filenames.h"
#include "core/model/objectimport.h"
#include "core/model/objectfiles.h"

#include <QDir>
#include <QImage>

using namespace torvane;

namespace largest {

namespace {

void picture(const QString &path, int w, int h, int seed)
{
    // Every pixel comes from qRgb, so alpha is 255 and the picture is opaque. The seed shifts all
    // three channels so that kinds differ; for example, seed 1 at (0, 0) gives (40, 90, 1).
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb((x * 7 + seed * 40) & 255, (y * 5 + seed * 90) & 255, (x / 16 * 60 + seed) & 255));
    }
    if (!image.save(path, "PNG"))
        throw Error(QStringLiteral("cannot write %1").arg(path));
}

EventText build(const QList<EventEntry> &catalogue, const char *menu, const QStringList &path, const EventInput &in)
{
    // Looks the entry up by menu and item path; a path the catalogue lacks throws, naming the path
    // joined by '>'.
    const EventEntry *e = findEntry(catalogue, QLatin1String(menu), path);
    if (!e)
        throw Error(QStringLiteral("no entry %1").arg(path.join(QLatin1Char('>'))));
    return e->build(in);
}

} // namespace

void fill(Project &project, bool sparse, bool everyTileSolid)
{
    const QString objects = joinPath(project.projectDir, QStringLiteral("objects"));
    QDir().mkpath(objects);
    Level &l = project.level(1);
    for (int k = 1; k <= limits::kinds; ++k) {
        BackgroundObject o;
        o.picture = QStringLiteral("fon%1.png").arg(k);
        picture(joinPath(objects, o.picture), 64, 16, k);
        o.tileWidth = o.tileHeight = 16;
        o.columns = o.rows = limits::mapSide;
        for (int c = 0; c < o.columns * o.rows; ++c)
            o.cells << (sparse && c % 2 ? 0 : 1 + (c * 7 + k) % 4);
        // 1 to 4 are all the tile numbers the cells above can hold, so every painted cell becomes
        // solid.
        if (everyTileSolid)
            o.solidTiles = {1, 2, 3, 4};
        const int kind = addObject(l, QStringLiteral("fon%1.obf").arg(k), o).index;
        // Only kinds whose number is a multiple of ten are obstacles.
        l.backgroundKinds[kind].obstacle = k % 10 == 0;
        PlacedBackground b;
        b.kindRef = QString::number(kind);
        b.kind = kind;
        b.layer = l.backgroundKinds[kind].paletteIndex;
        // Positions spread over 0..199 on each axis; for example, kind 3 lands at (111, 159).
        b.x = (k * 37) % 200;
        b.y = (k * 53) % 200;
        b.visible = true;
        l.placedBackgrounds.append(b, QStringLiteral("full"));
    }
    for (int k = 1; k <= limits::kinds; ++k) {
        ActiveObject o;
        o.picture = QStringLiteral("act%1.png").arg(k);
        // A strip of six 16 x 16 frames, 96 pixels wide, matching frameCount below.
        picture(joinPath(objects, o.picture), 6 * 16, 16, k);
        o.frameCount = 6;
        o.frameWidth = o.frameHeight = 16;
        for (int s = 1; s <= limits::animationSlots; ++s)
            for (int d = 1; d <= limits::directions; ++d)
                for (int m = 1; m <= limits::modes; ++m)
                    o.animation.at(s, d, m) = s;
        const int kind = addObject(l, QStringLiteral("act%1.oba").arg(k), o).index;
        l.activeState.movementType[kind] = k == 1 ? 1 : 2;
        PlacedActive a;
        a.kindRef = QString::number(kind);
        a.kind = kind;
        a.layer = l.activeKinds[kind].paletteIndex;
        // Kinds land between 20 and 919 on each axis.
        a.x = 20 + (k * 97) % 900;
        a.y = 20 + (k * 61) % 900;
        a.visible = true;
        // Each path point steps 29 right and 17 down from the start, wrapped into 0..999.
        for (int p = 0; p < limits::pathPoints; ++p)
            a.path.append(QPoint((a.x + p * 29) % 1000, (a.y + p * 17) % 1000), QStringLiteral("full"));
        l.placedActives.append(a, QStringLiteral("full"));
    }
    for (int k = 1; k <= limits::texts; ++k) {
        TextObject t;
        t.fontSize = k % 3;
        t.color = k * 1000;
        for (int n = 1; n <= limits::textLines; ++n)
            t.lines << QStringLiteral("Строка %1 текста %2").arg(n).arg(k);
        TextItem &item = l.textItems[addObject(l, QStringLiteral("text%1.obt").arg(k), t).index];
        item.x = k * 8;
        item.y = k * 9;
    }
    for (int k = 1; k <= limits::bars; ++k) {
        // Odd bars get "gor" and even ones "vert"; the picture is made at the bar's own 40 x 6
        // size.
        BarObject b{QStringLiteral("bar%1.png").arg(k), 40, 6, k % 2 ? QStringLiteral("gor") : QStringLiteral("vert")};
        picture(joinPath(objects, b.picture), b.width, b.height, k);
        BarItem &item = l.barItems[addObject(l, QStringLiteral("bar%1.obl").arg(k), b).index];
        item.x = 4 + k * 6;
        item.y = 4 + k * 8;
    }
    // Every row: detection of kind r+1 by kind r, with 20 actions on both kinds.
    for (int r = 1; r <= limits::eventRows; ++r) {
        EventInput in;
        in.object = r;
        in.detection = {10, 50, r + 1};
        const int row = addConditionRow(l, build(conditionCatalogue(), "PopupMenu8", {"обнаружение объекта"}, in));
        for (int a = 1; a <= limits::actionColumns; ++a) {
            EventInput act;
            // Odd action columns act on kind r, and even ones act on kind r+1.
            act.object = a % 2 ? r : r + 1;
            act.otherObject = r;
            // a % 3 chooses the action: 1 gives the visibility change, 2 the next animation frame
            // and 0 the chase mode, so columns 1, 2, 3 repeat that cycle.
            const EventText text = a % 3 == 0 ? build(actionCatalogue(), "pmObjects", {"режим", "преследование"}, act)
                : a % 3 == 1 ? build(actionCatalogue(), "pmObjects", {"видимость", "изменить"}, act)
                             : build(actionCatalogue(), "pmObjects", {"анимация", "изменить", "номер кадра", "следующий"}, act);
            placeAction(l, row, a, text);
        }
    }
}

} // namespace largest
