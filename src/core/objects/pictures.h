#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

namespace torvane {

// Reads a picture file (PNG or BMP) as the editors use it. Throws Error naming
// the file when it is missing or cannot be decoded.
QImage loadPicture(const QString &path);

// An opaque copy of `picture` as the level editor draws it: transparent parts
// become white.
QImage opaqueBitmap(const QImage &picture);

// Draws the part `from` of `picture` stretched into the rectangle `to` of
// `target`. Where `from` reaches beyond the picture, the target keeps what it
// had.
void drawStretched(QImage &target, const QRect &to, const QImage &picture, const QRect &from, bool smooth);

// Writes `image` to `path` in `format` ("PNG", "BMP") atomically. Throws Error
// naming the file when it cannot be encoded or written.
void savePicture(const QImage &image, const QString &path, const char *format);

// The program's objects folder: programDir/objects, where the file dialogs of
// the editors start.
QString objectsFolder(const QString &programDir);

// Object files beside `objectFilePath` (other than it) whose companion
// pictures are the ones saving `objectFilePath` would write (same base name,
// another object extension that has pictures), by name.
QStringList otherPictureOwners(const QString &objectFilePath);

// Writes the two companion pictures of the object file `objectFilePath`
// beside it: base name + ".png" (`png` saved as PNG) and base name + ".bmp"
// (`bitmap` made opaque and saved as BMP). Each file is saved atomically;
// throws Error naming the file that could not be written.
void saveCompanionPictures(const QString &objectFilePath, const QImage &png, const QImage &bitmap);

} // namespace torvane
