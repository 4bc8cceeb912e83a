#pragma once

#include "core/model/project.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QPainter;

namespace torvane::scenario {

// Geometry of the scenario pane, in pane coordinates unless said otherwise.
constexpr int rowHeight = 97;
constexpr int tableTop = 32;          // top of the drawing surface levelsSurface
constexpr int tableRight = 553;       // right edge of the table lines (exclusive)
constexpr int buttonWidth = 33;
constexpr int addButtonHeight = 33;
constexpr QSize thumbnailSize{137, 81};

// Level button i (1-based). Button levelCount + 1 is the add-level button and
// is only 33 pixels high.
QRect levelButton(int i, int levelCount);
// Thumbnail of level i.
QRect thumbnail(int i);
// Top-left corner of the caption "Этап №" + i.
QPoint caption(int i);
// "Этап №" + i.
QString captionText(int i);

// Level button under `panePos` (1..levelCount + 1, the last being the add-level
// button), 0 when none.
int buttonAt(QPoint panePos, int levelCount);

// Height the pane's content needs to show every level and the add-level button.
int contentHeight(int levelCount);

// Draws the table lines of `levelCount` levels onto the drawing surface
// (levelsSurface coordinates): white background, then the column rectangles of each
// row and of the first row, black outline, white fill.
void drawTable(QPainter &painter, QSize surface, int levelCount);

// "новый уровень": one more level. Throws Error when the project already holds
// every level it has room for; nothing changes then.
void addLevel(Project &project);

// "Удалить уровень": removes level `level`; the later levels move up by one,
// and the level numbers that the events name (level changes "уровень = N",
// key conditions of a level) follow their level. Throws Error, changing
// nothing, for a level the scenario does not hold or for its only level.
void deleteLevel(Project &project, int level);

// "Вверх" / "Вниз": level `level` changes places with level `level` + `delta`
// (-1 or +1); the level numbers named by the events follow as for deleteLevel.
void moveLevel(Project &project, int level, int delta);

// Number of actions in the project whose level change goes to `level`.
int actionsGoingTo(const Project &project, int level);

// Chooses level `level` (1..levelCount) and makes it the current level.
// Throws Error for any other number; nothing changes then.
void selectLevel(Project &project, int level);

// The redraw's part of the model: the selected level becomes the current one.
void applySelection(Project &project);

// The thumbnail file of level `level` of the project in `projectDir`:
// <projectDir>/objects/etap<level>.bmp.
QString thumbnailFile(const QString &projectDir, int level);

// Writes `picture` as the BMP thumbnail of `level`; throws Error naming the file.
void saveThumbnail(const QImage &picture, const QString &projectDir, int level);

// Reads the thumbnail of `level`; throws Error naming the file.
QImage loadThumbnail(const QString &projectDir, int level);

} // namespace torvane::scenario
