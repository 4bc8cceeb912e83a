#pragma once

#include "core/model/objectfiles.h"

#include <QImage>
#include <QString>

namespace torvane {

// The bar editor without its window: a bar picture and its direction, saved
// as ".obl" with its two companion pictures.
class BarEditor {
public:
    // Reads the bar picture. Throws Error naming the file, leaving the editor
    // as it was.
    void loadPicture(const QString &path);
    void setPicture(const QImage &picture) { m_picture = picture; }
    bool pictureLoaded() const { return !m_picture.isNull(); }
    const QImage &picture() const { return m_picture; }

    // True when "вертикальное" is chosen; no choice counts as horizontal.
    void setVertical(bool vertical)
    {
        m_vertical = vertical;
        m_directionChosen = true;
    }
    bool vertical() const { return m_vertical; }
    // Whether a direction was chosen at all (a new bar has none).
    bool directionChosen() const { return m_directionChosen; }

    // The ".obl" content as save writes it.
    BarObject object(const QString &objectFilePath) const;

    // Throws Error saying that a picture must be loaded first, unless one is.
    void requirePicture() const;

    // Writes the ".obl" file and, beside it, the picture as base name +
    // ".png" and as base name + ".bmp". Throws Error when no picture is loaded
    // (nothing written) or a file cannot be written.
    void save(const QString &objectFilePath) const;

    // Same state (the undo history compares them).
    bool operator==(const BarEditor &) const = default;

private:
    QImage m_picture;
    bool m_vertical = false;
    bool m_directionChosen = false;
};

} // namespace torvane
