/*
 * Holds a bar picture and an orientation flag and turns them into a ".obl" record whose width and
 * height are the picture's own. save checks for a picture and a bare file name, then writes the
 * object file, then both companion pictures from the same image.
 */
#include "core/objects/bareditor.h"

#include "core/model/error.h"
#include "core/model/filenames.h"
#include "core/objects/pictures.h"

#include <QFileInfo>

namespace torvane {

void BarEditor::loadPicture(const QString &path)
{
    m_picture = torvane::loadPicture(path);
}

BarObject BarEditor::object(const QString &objectFilePath) const
{
    BarObject o;
    o.picture = pictureNameFor(objectFilePath);
    o.width = m_picture.width();
    o.height = m_picture.height();
    // A bar whose direction was never chosen is written as horizontal, "gor".
    o.direction = m_vertical ? QStringLiteral("vert") : QStringLiteral("gor");
    return o;
}

void BarEditor::requirePicture() const
{
    if (!pictureLoaded())
        throw Error(QStringLiteral("Сначала загрузите изображение: без него индикатор не сохранить"));
}

void BarEditor::save(const QString &objectFilePath) const
{
    requirePicture();
    requireBareFileName(QFileInfo(objectFilePath).fileName());
    writeBarObject(objectFilePath, object(objectFilePath));
    // The same image serves as both companions; saveCompanionPictures makes the BMP copy opaque.
    saveCompanionPictures(objectFilePath, m_picture, m_picture);
}

} // namespace torvane
