#include "shell/scenario.h"

#include "model/error.h"
#include "model/filenames.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

namespace torvane::scenario {

namespace {

// A rectangle given as (left, top)-(right, bottom) with right and bottom
// exclusive, outlined one pixel inside those bounds and filled with the brush.
void frame(QPainter &p, int left, int top, int right, int bottom)
{
    p.drawRect(QRect(left, top, right - left - 1, bottom - top - 1));
}

} // namespace

QRect levelButton(int i, int levelCount)
{
    const int top = tableTop + rowHeight * (i - 1);
    return QRect(0, top, buttonWidth, i == levelCount + 1 ? addButtonHeight : rowHeight);
}

QRect thumbnail(int i)
{
    return QRect(QPoint(40, 40 + rowHeight * (i - 1)), thumbnailSize);
}

QPoint caption(int i)
{
    return QPoint(208, 48 + rowHeight * (i - 1));
}

QString captionText(int i)
{
    return QStringLiteral("Этап №%1").arg(i);
}

int buttonAt(QPoint panePos, int levelCount)
{
    // Buttons are stacked without gaps, so the row follows from y alone.
    if (panePos.x() < 0 || panePos.x() >= buttonWidth || panePos.y() < tableTop)
        return 0;
    const int i = (panePos.y() - tableTop) / rowHeight + 1;
    if (i > levelCount + 1)
        return 0;
    return levelButton(i, levelCount).contains(panePos) ? i : 0;
}

int contentHeight(int levelCount)
{
    return levelButton(levelCount + 1, levelCount).bottom() + 1 + rowHeight / 2;
}

void drawTable(QPainter &p, QSize surface, int levelCount)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(QRect(QPoint(0, 0), surface), Qt::white);
    QPen pen(Qt::black);
    pen.setWidth(0);
    pen.setCosmetic(true);
    p.setPen(pen);
    p.setBrush(Qt::white);
    // Each row's rectangles reach down to the end of the table and are filled
    // white, so a later row wipes the inside of the earlier ones: what remains
    // is one line at the top of each row and the column edges.
    const int bottom = rowHeight * levelCount + tableTop;
    for (int i = 1; i <= levelCount; ++i) {
        frame(p, 33, rowHeight * i - 66, 185, bottom);
        frame(p, 184, rowHeight * i - 66, tableRight, bottom);
    }
    frame(p, 33, 33, 185, 129);
    frame(p, 184, 33, tableRight, 129);
    p.restore();
}

void addLevel(Project &project)
{
    if (project.levelCount >= limits::levels)
        throw Error(QStringLiteral("В проекте не может быть больше %1 уровней").arg(limits::levels));
    ++project.levelCount;
}

void selectLevel(Project &project, int level)
{
    if (level < 1 || level > project.levelCount)
        throw Error(QStringLiteral("Уровня %1 нет в сценарии").arg(level));
    project.selectedLevel = level;
    applySelection(project);
}

void applySelection(Project &project)
{
    project.currentLevel = project.selectedLevel;
}

QString thumbnailFile(const QString &programDir, int level)
{
    return joinPath(programDir, QStringLiteral("objects"), QStringLiteral("etap%1.bmp").arg(level));
}

void saveThumbnail(const QImage &picture, const QString &programDir, int level)
{
    const QString file = thumbnailFile(programDir, level);
    QDir().mkpath(QFileInfo(file).absolutePath());
    if (picture.isNull() || !picture.save(file, "BMP"))
        throw Error(QStringLiteral("Не удалось записать миниатюру уровня %1").arg(QDir::toNativeSeparators(file)));
}

QImage loadThumbnail(const QString &programDir, int level)
{
    const QString file = thumbnailFile(programDir, level);
    QImageReader reader(file, "BMP");
    QImage image = reader.read();
    if (image.isNull())
        throw Error(QStringLiteral("Не удалось прочитать миниатюру уровня %1: %2")
                        .arg(QDir::toNativeSeparators(file), reader.errorString()));
    return image;
}

} // namespace torvane::scenario
