/*
 * Maps the events table and the condition chooser between pixels, cells, menus and pictures, and
 * paints the table. columns() and chooserIcons() lay out the column icons and the chooser from a
 * level's active kinds, texts and bars. cellAt() turns a pointer position into a Cell, which
 * menuAt() and the caption lookups then read against the level's event rows. draw() paints the
 * marks and grid lines that lie under the controls placed by headerButton(), rowButton() and
 * rowLabel(). Pictures come from the program's images folder or the project's objects folder and
 * are read through loadPicture().
 */
#include "core/events/eventstable.h"

#include "core/events/catalogue.h"
#include "core/model/error.h"
#include "core/model/filenames.h"

#include <QDir>
#include <QPainter>

namespace torvane::eventstable {

namespace {

// Folder of the program's own pictures: the fixed column icons, "event7.bmp" and "text.bmp".
QString images(const QString &programDir)
{
    return joinPath(programDir, QStringLiteral("images"));
}

// Folder holding the project's pictures of active kinds and bars.
QString projectObjects(const QString &projectDir)
{
    return joinPath(projectDir, QStringLiteral("objects"));
}

// Icons of the fixed columns 1..7 and of the "Общие" chooser icons.
const char *const kFixedIcons[] = {"event1.bmp", "event2.bmp", "event3.bmp", "event4.bmp",
                                   "event5.bmp", "event6.bmp", "event8.bmp"};

} // namespace

Cell cellAt(QPoint pos, bool press)
{
    // Integer division truncates toward zero, so the 32 pixels left of column 1
    // still count as column 1.
    Cell c{pos.y() / cellSize, (pos.x() - firstColumnLeft) / cellSize + 1};
    // Only a press is clamped. An x at or below 168 gives column 0 or less, and an x from 861 on
    // gives a column past 20; both are read as column 0. For example, x = 100 gives (100 - 201) /
    // 33 + 1 = -2, which is clamped to 0.
    if (press) {
        if (c.column < 0 || c.column > limits::actionColumns)
            c.column = 0;
        if (c.row < 0)
            c.row = 0;
    }
    return c;
}

QRect headerButton(int column)
{
    // Example: column 3 gives the rectangle at x = 201 + 33 * 2 = 267, y = 0.
    return {firstColumnLeft + cellSize * (column - 1), 0, cellSize, cellSize};
}

QRect rowButton(int row)
{
    return {0, cellSize * row, cellSize, cellSize};
}

QPoint rowLabel(int row)
{
    return {40, cellSize * row + 10};
}

QPoint markPosition(const Cell &cell)
{
    // The mark sits 8 pixels right of and below the cell's corner: column 1, row 2 gives (176 +
    // 33, 8 + 66) = (209, 74), for the cell starting at (201, 66).
    return {176 + cellSize * cell.column, 8 + cellSize * cell.row};
}

QList<Column> columns(const Level &level, const QString &programDir, const QString &projectDir)
{
    QList<Column> cols;
    // The seven fixed icons fill columns 1..7 in order. Every later column starts as "event7.bmp"
    // and keeps that icon unless an object takes the column.
    for (const char *icon : kFixedIcons)
        cols.append({images(programDir), QLatin1String(icon), EventObject::None, 0});
    while (cols.size() < limits::actionColumns)
        cols.append({images(programDir), QStringLiteral("event7.bmp"), EventObject::None, 0});

    int column = firstObjectColumn;
    // Each call gives the next free column, from 8, to one object and numbers its group column -
    // 7, so column 8 is group 1. Once column 20 is taken, further objects get no column.
    auto put = [&](const QString &folder, const QString &file, EventObject object) {
        if (column > limits::actionColumns)
            return;
        cols[column - 1] = {folder, file, object, column - 7};
        ++column;
    };
    for (const ActiveKind &k : level.activeKinds)
        put(projectObjects(projectDir), k.bmpName, EventObject::Active);
    // Texts all share one picture, so only their count matters here.
    for (int t = 1; t <= level.textItems.count(); ++t)
        put(images(programDir), QStringLiteral("text.bmp"), EventObject::Text);
    for (const BarItem &b : level.barItems)
        put(projectObjects(projectDir), changeExtension(b.name, QStringLiteral(".bmp")), EventObject::Bar);
    return cols;
}

QString menuAt(const Cell &cell, int rowCount, const QList<Column> &columns)
{
    // Rows outside the level's table open nothing, and so does the header row.
    if (cell.row < 1 || cell.row > rowCount)
        return {};
    if (cell.column == 0)
        return QStringLiteral("PopupMenu2");
    if (cell.column < 1 || cell.column > columns.size())
        return {};
    // Only the column number and whether its object is an active kind choose the menu; texts, bars
    // and empty columns all pass false.
    return actionMenuOfColumn(cell.column, columns[cell.column - 1].object == EventObject::Active);
}

QString actionCaptionAt(const Level &level, const Cell &cell)
{
    // The row must be in the events table and the column an action column before the row is read.
    if (!level.events.contains(cell.row) || cell.column < 1 || cell.column > limits::actionColumns)
        return {};
    return level.events[cell.row].actionCaptions[cell.column];
}

QStringList actionCaptionsAt(const Level &level, const Cell &cell)
{
    QStringList captions;
    if (!level.events.contains(cell.row) || cell.column < 1 || cell.column > limits::actionColumns)
        return captions;
    // One caption per action of the cell, in the order the cell holds them.
    for (const CellAction &a : level.events[cell.row].actions(cell.column))
        captions << a.caption;
    return captions;
}

void draw(QPainter &painter, const Level &level, int width, const QImage &mark)
{
    // The whole 1500 x 1500 area is cleared whatever `width` is; only the row lines use `width`.
    painter.fillRect(0, 0, 1500, 1500, Qt::white);
    painter.setPen(QPen(Qt::black, 1));
    const int rows = level.rowCount();
    for (int r = 1; r <= rows; ++r) {
        const EventRow &e = level.events[r];
        // Only rows of these kinds get a line, drawn 32 pixels below the row's top, at its bottom
        // edge: row 2 gets y = 66 + 32 = 98.
        if (e.kind == QLatin1String("event") || e.kind == QLatin1String("group") || e.kind == QLatin1String("comment"))
            painter.drawLine(0, cellSize * r + 32, width, cellSize * r + 32);
        for (int c = 1; c <= limits::actionColumns; ++c) {
            const int count = e.actionCount(c);
            if (count > 0)
                painter.drawImage(markPosition({r, c}), mark);
            // save() and restore() keep the smaller bold font out of later drawing. The text
            // rectangle is 2 pixels narrower and 1 pixel shorter than the cell, so the count stays
            // off the grid lines.
            if (count > 1) {
                painter.save();
                QFont font = painter.font();
                font.setPixelSize(10);
                font.setBold(true);
                painter.setFont(font);
                const QRect cellRect(firstColumnLeft + cellSize * (c - 1), cellSize * r, cellSize - 2, cellSize - 1);
                painter.drawText(cellRect, Qt::AlignRight | Qt::AlignBottom, QString::number(count));
                painter.restore();
            }
        }
    }
    const int bottom = cellSize * rows + 32;
    for (int c = 1; c <= limits::actionColumns; ++c) {
        // Column lines fall one pixel left of each column's first pixel: column 1 gets its line at
        // x = 200.
        const int x = 200 + cellSize * (c - 1);
        painter.drawLine(x, 0, x, bottom);
    }
}

QList<ChooserIcon> chooserIcons(const Level &level, const QString &programDir, const QString &projectDir)
{
    QList<ChooserIcon> icons;
    // Icon k of any row sits at x = 16 + 48 (k - 1): k = 3 gives x = 112.
    auto rect = [](int k, int top) { return QRect(16 + 48 * (k - 1), top, cellSize, cellSize); };
    for (int k = 1; k <= 7; ++k)
        icons.append({EventObject::None, k, QStringLiteral("PopupMenu%1").arg(k), rect(k, 40), images(programDir),
                      QLatin1String(kFixedIcons[k - 1])});
    // Each object row shows at most its limit of icons (5 active kinds, 3 texts, 3 bars), however
    // many the level holds.
    for (int k = 1; k <= std::min(chooserActives, level.activeKinds.count()); ++k)
        icons.append({EventObject::Active, k, QStringLiteral("PopupMenu8"), rect(k, 96), projectObjects(projectDir),
                      level.activeKinds[k].bmpName});
    for (int k = 1; k <= std::min(chooserTexts, level.textItems.count()); ++k)
        icons.append({EventObject::Text, k, QStringLiteral("PopupMenu9"), rect(k, 152), images(programDir),
                      QStringLiteral("text.bmp")});
    for (int k = 1; k <= std::min(chooserBars, level.barItems.count()); ++k)
        icons.append({EventObject::Bar, k, QStringLiteral("PopupMenu10"), rect(k, 208), projectObjects(projectDir),
                      level.barItems[k].name});
    return icons;
}

QImage loadPicture(const QString &folder, const QString &file)
{
    // The name is checked before it is joined to the folder. A picture that cannot be read gives a
    // null image, reported with the full path in native separators.
    requireBareFileName(file);
    const QString path = joinPath(folder, file);
    QImage image(path);
    if (image.isNull())
        throw Error(QStringLiteral("Не удалось загрузить рисунок %1").arg(QDir::toNativeSeparators(path)));
    return image;
}

} // namespace torvane::eventstable
