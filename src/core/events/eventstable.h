#pragma once

#include "core/model/project.h"

#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

class QPainter;

namespace torvane::eventstable {

// Geometry of the events table picture, in its pixels. Every cell is 33 x 33;
// column c (1..20) starts at x = 201 + 33 (c - 1), row r (1..20) at y = 33 r.
constexpr int cellSize = 33;
constexpr int firstColumnLeft = 201;
constexpr int tableWidth = 860;
constexpr int firstObjectColumn = 8;           // columns 8..20 show the level's objects
constexpr int lastObjectMenuColumn = 16;       // object columns beyond open no menu
constexpr int chooserActives = 5, chooserTexts = 3, chooserBars = 3;

// A cell of the table: row 0 is the header strip, column 0 the condition column.
struct Cell {
    int row = 0;
    int column = 0;
    bool operator==(const Cell &) const = default;
};

// The cell under pointer position `pos`: column = (x - 201) / 33 + 1 and
// row = y / 33, both truncated toward zero. For a press (`press`) a column
// below 0 or beyond 20 becomes 0 and a negative row 0; otherwise the cell is
// returned as computed.
Cell cellAt(QPoint pos, bool press);

QRect headerButton(int column);   // 33 x 33 at (201 + 33 (c - 1), 0)
QRect rowButton(int row);         // 33 x 33 at (0, 33 r)
QPoint rowLabel(int row);         // (40, 33 r + 10)
QPoint markPosition(const Cell &cell); // (176 + 33 c, 8 + 33 r)

// The object an object column or a chooser icon stands for.
enum class EventObject { None, Active, Text, Bar };

// Column c of the table: the folder and file of its icon, the object shown and
// the object's group number (c - 7) in the events; 0 for the fixed columns and
// columns without an object.
struct Column {
    QString iconFolder;
    QString iconFile;
    EventObject object = EventObject::None;
    int group = 0;
};

// The 20 columns of the table for `level` (index 0 = column 1): the fixed
// icons "event1.bmp" .. "event6.bmp" and "event8.bmp" from the program's
// images folder, then one column per object of the level (its active kinds,
// then its texts, then its bars, as long as columns are left), the rest
// "event7.bmp". Active kinds show their palette picture from the project's
// objects folder, texts "text.bmp", bars their picture as ".bmp".
QList<Column> columns(const Level &level, const QString &programDir, const QString &projectDir);

// The menu a press on `cell` of a table with `rowCount` rows opens:
// "PopupMenu2" for the condition column, the action menu of the column
// (actionMenuOfColumn), or an empty text for none (rows outside 1..rowCount,
// columns without menu).
QString menuAt(const Cell &cell, int rowCount, const QList<Column> &columns);

// The caption of the action in `cell` of `level`, empty when the cell holds
// none or lies outside the table's rows and action columns.
QString actionCaptionAt(const Level &level, const Cell &cell);
// The captions of every action in `cell`, in order; empty as above.
QStringList actionCaptionsAt(const Level &level, const Cell &cell);

// Draws the table picture of `level` (the row and header controls lie over
// it): white, a line under every row, `mark` in every cell that holds an
// action, with the number of its actions in the cell's lower right corner
// when it holds several, and the column lines at x = 200 + 33 (c - 1) down to
// the bottom of the last row.
void draw(QPainter &painter, const Level &level, int width, const QImage &mark);

// An icon of the condition chooser and the menu its context click opens.
struct ChooserIcon {
    EventObject object = EventObject::None;
    int number = 0;        // place in its row from 1; for an object icon the group N of its conditions
    QString menu;          // "PopupMenu1" .. "PopupMenu10"
    QRect rect;            // 33 x 33, in the chooser's group box
    QString folder, file;  // its picture
};

// The icons of the condition chooser for `level`: the seven "Общие" icons
// (y = 40, pictures "event1.bmp" .. "event6.bmp" and "event8.bmp",
// PopupMenu1..7), then at most five active kinds (y = 96, their palette
// picture, PopupMenu8), three texts (y = 152, "text.bmp", PopupMenu9) and
// three bars (y = 208, their picture file, PopupMenu10); icon k of a row sits
// at x = 16 + 48 (k - 1).
QList<ChooserIcon> chooserIcons(const Level &level, const QString &programDir, const QString &projectDir);

// Loads the picture `file` of `folder`. Throws Error naming the file when the
// name is no bare file name or the picture cannot be loaded.
QImage loadPicture(const QString &folder, const QString &file);

} // namespace torvane::eventstable
