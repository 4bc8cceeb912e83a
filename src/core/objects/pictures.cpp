/*
 * Shared picture helpers for the object editors: reading sheets with errors that name the file,
 * making opaque copies, drawing part of a picture stretched, and writing the PNG and BMP
 * companions. Each save first encodes into memory and only then passes the bytes to
 * saveFileAtomically, so an encoding failure writes no file.
 */
#include "core/objects/pictures.h"

#include "core/model/error.h"
#include "core/model/filenames.h"
#include "core/model/textfile.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

namespace torvane {

QImage loadPicture(const QString &path)
{
    // Checking for the file first gives a "no file" message that is distinct from a decoder error.
    if (!QFileInfo(path).isFile())
        throw Error(QStringLiteral("Не удалось открыть картинку %1: файла нет").arg(QDir::toNativeSeparators(path)));
    QImageReader reader(path);
    QImage image = reader.read();
    if (image.isNull())
        throw Error(QStringLiteral("Не удалось прочитать картинку %1: %2")
                        .arg(QDir::toNativeSeparators(path), reader.errorString()));
    return image;
}

QImage opaqueBitmap(const QImage &picture)
{
    QImage out(picture.size(), QImage::Format_RGB32);
    // Painting the picture onto white blends its transparent pixels into white.
    out.fill(Qt::white);
    QPainter p(&out);
    p.drawImage(0, 0, picture);
    return out;
}

void drawStretched(QImage &target, const QRect &to, const QImage &picture, const QRect &from, bool smooth)
{
    if (to.isEmpty() || from.isEmpty())
        return;
    // Only the part of `from` that lies on the picture is drawn, into the
    // matching part of `to`.
    const QRect visible = from & picture.rect();
    if (visible.isEmpty())
        return;
    // Example: a 10-wide `from` stretched into a 20-wide `to` gives sx = 2. If `from` starts 3
    // pixels left of the picture, `visible` starts 3 pixels later and is drawn 6 pixels into `to`.
    const double sx = double(to.width()) / from.width();
    const double sy = double(to.height()) / from.height();
    const QRectF dest(to.x() + (visible.x() - from.x()) * sx, to.y() + (visible.y() - from.y()) * sy,
                      visible.width() * sx, visible.height() * sy);
    QPainter p(&target);
    p.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    p.drawImage(dest, picture, visible);
}

QString objectsFolder(const QString &programDir)
{
    return joinPath(programDir, QStringLiteral("objects"));
}

void savePicture(const QImage &image, const QString &path, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A null image counts as an encoding failure, so no file is written for it.
    if (image.isNull() || !image.save(&buffer, format))
        throw Error(QStringLiteral("Не удалось записать картинку %1").arg(QDir::toNativeSeparators(path)));
    saveFileAtomically(path, bytes);
}

QStringList otherPictureOwners(const QString &objectFilePath)
{
    const QFileInfo own(objectFilePath);
    QStringList owners;
    for (const char *ext : {".obf", ".oba", ".obl"}) {
        const QString name = changeExtension(own.fileName(), QLatin1String(ext));
        const QFileInfo other(joinPath(own.absolutePath(), name));
        // Comparing absolute paths keeps the object file itself out of the list when its own
        // extension is one of the three.
        if (other.isFile() && other.absoluteFilePath() != own.absoluteFilePath())
            owners << name;
    }
    return owners;
}

void saveCompanionPictures(const QString &objectFilePath, const QImage &png, const QImage &bitmap)
{
    const QFileInfo file(objectFilePath);
    const QString name = file.fileName();
    // The name is checked before either picture is written. The PNG is written before the BMP, so
    // a BMP failure leaves the new PNG in place.
    requireBareFileName(name);
    const QString folder = file.absolutePath();
    savePicture(png, joinPath(folder, changeExtension(name, QStringLiteral(".png"))), "PNG");
    savePicture(opaqueBitmap(bitmap), joinPath(folder, changeExtension(name, QStringLiteral(".bmp"))), "BMP");
}

} // namespace torvane
