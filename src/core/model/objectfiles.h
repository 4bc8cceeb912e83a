#pragma once

#include "core/model/project.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

namespace torvane {

// Contents of a background object file (".obf").
struct BackgroundObject {
    QString picture;           // line 2: the tile sheet
    int tileWidth = 0, tileHeight = 0;
    int columns = 0, rows = 0;
    QList<int> cells;          // rows x columns, row by row
    // Tiles that block actives, ascending. Written after the cells as
    // "solid", their count and the tile numbers, and only when there are any,
    // so that a reader that stops after the cells reads the file as before.
    QList<int> solidTiles;

    bool operator==(const BackgroundObject &) const = default;
};

// Contents of an active object file (".oba").
struct ActiveObject {
    QString picture;           // line 2: the frame strip
    int frameCount = 0;
    int frameWidth = 0, frameHeight = 0;
    Animation animation;
};

// Contents of a bar object file (".obl").
struct BarObject {
    QString picture;
    int width = 0, height = 0;
    QString direction;         // "vert" or "gor"
};

// Contents of a text object file (".obt").
struct TextObject {
    int fontType = 0, fontSize = -1;
    int bold = 0, italic = 0, underline = 0;
    int color = 0;
    QStringList lines;

    bool operator==(const TextObject &) const = default;
};

using ObjectFile = std::variant<BackgroundObject, ActiveObject, BarObject, TextObject>;

// First-line keywords.
inline constexpr const char *kKeywordBackground = "fon";
inline constexpr const char *kKeywordActive = "active";
inline constexpr const char *kKeywordBar = "lines";
inline constexpr const char *kKeywordText = "text";
// Starts the solid tiles after the cells of a background file.
inline constexpr const char *kKeywordSolidTiles = "solid";
// Most tiles a sheet is cut into (20 across, 20 down).
inline constexpr int kMaxSheetTiles = 400;

class TextReader;

// Reads an object file of any sort. Returns nothing when the first line is none
// of the four keywords. Every line the format lists must be there. Throws Error
// naming file and line for an unreadable file, a file that ends early, a line
// that is not a number, a picture name that is not a bare file name, a bar
// direction other than "vert" or "gor", a tile, frame or bar size under 1 or
// over limits::pictureSize, or a size beyond what a level holds (maps up to
// 100 x 100, texts up to 10 lines). Reading from a path also compares the
// tile, frame or bar size with its picture beside the file (the one named
// after the object file; for bars the one on line 2) when that picture can be
// read, and throws Error naming the object and the size that does not fit.
std::optional<ObjectFile> readObjectFile(const QString &path);
std::optional<ObjectFile> readObjectFile(TextReader &reader);

// Empty when a tile, frame or bar of `size` can be cut from the picture
// `picture` of `pictureSize`: both sides at least 1 and no larger than the
// picture's. Else a Russian message naming the size and the picture;
// `sizeName` is the genitive noun ("плитки", "кадра", "полосы").
QString pictureFitError(const QString &sizeName, QSize size, const QString &picture, QSize pictureSize);

// The picture name every writer stores on line 2: the object file's name without
// folder, extension replaced by ".png".
QString pictureNameFor(const QString &objectFilePath);

// Where the companion picture `name` of the object file `objectFilePath` is
// read from: beside the object file; when it is not there, from the program's
// "objects" folder (programDir/objects), where the object editors kept the
// pictures of objects saved elsewhere before they wrote them beside.
QString companionPicturePath(const QString &objectFilePath, const QString &name, const QString &programDir);

// Encoded file contents. The picture name is derived from `objectFilePath`.
QByteArray backgroundObjectBytes(const QString &objectFilePath, const BackgroundObject &obj);
QByteArray activeObjectBytes(const QString &objectFilePath, const ActiveObject &obj);
QByteArray barObjectBytes(const QString &objectFilePath, const BarObject &obj);
QByteArray textObjectBytes(const TextObject &obj);

// Writers: create or overwrite the object file atomically. Throw Error naming
// the file on failure.
void writeBackgroundObject(const QString &path, const BackgroundObject &obj);
void writeActiveObject(const QString &path, const ActiveObject &obj);
void writeBarObject(const QString &path, const BarObject &obj);
void writeTextObject(const QString &path, const TextObject &obj);

} // namespace torvane
