#pragma once

#include "tests/support/placing.h"

// Small levels for the level editor tests: a program folder and a project
// folder with pictures drawn here, and kinds added the way an import adds them.

#include "core/model/objectimport.h"
#include "core/model/project.h"
#include "tests/support/testsupport.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

namespace levelsupport {

// Colour of tile t (1-based) of the sheets made by tileSheet(); distinct for
// t < 1024 and never white.
inline QColor tileColor(int t)
{
    return QColor(t % 256, 30 + 60 * (t / 256), 200);
}

// A tile sheet of `columns` x `rows` tiles of tw x th, each tile one colour.
inline QImage tileSheet(int columns, int rows, int tw, int th)
{
    QImage image(columns * tw, rows * th, QImage::Format_RGB32);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            for (int y = 0; y < th; ++y)
                for (int x = 0; x < tw; ++x)
                    image.setPixelColor(c * tw + x, r * th + y, tileColor(r * columns + c + 1));
    return image;
}

inline QImage solid(int w, int h, QColor color)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

struct Folders {
    Folders()
    {
        QDir(root.path()).mkpath(QStringLiteral("program/objects"));
        QDir(root.path()).mkpath(QStringLiteral("program/images"));
        QDir(root.path()).mkpath(QStringLiteral("game/objects"));
        project.projectDir = projectDir();
    }
    QString programDir() const { return root.filePath(QStringLiteral("program")); }
    QString projectDir() const { return root.filePath(QStringLiteral("game")); }
    QString programObject(const QString &name) const { return programDir() + QStringLiteral("/objects/") + name; }
    QString projectObject(const QString &name) const { return projectDir() + QStringLiteral("/objects/") + name; }
    QString image(const QString &name) const { return programDir() + QStringLiteral("/images/") + name; }

    static void save(const QString &path, const QImage &image)
    {
        ASSERT_TRUE(image.save(path)) << path.toStdString();
    }

    torvane::Level &level() { return project.current(); }

    QTemporaryDir root;
    torvane::Project project;
};

// Adds a background kind "<name>.obf" whose tile picture is "<name>.png".
inline int addBackground(torvane::Level &level, const QString &name, int tw, int th, int columns, int rows,
                         QList<int> cells)
{
    torvane::BackgroundObject o;
    o.picture = name + QStringLiteral(".png");
    o.tileWidth = tw;
    o.tileHeight = th;
    o.columns = columns;
    o.rows = rows;
    o.cells = std::move(cells);
    return torvane::addObject(level, name + QStringLiteral(".obf"), o).index;
}

inline int addActive(torvane::Level &level, const QString &name)
{
    torvane::ActiveObject o;
    o.picture = name + QStringLiteral(".png");
    o.frameCount = 1;
    o.frameWidth = o.frameHeight = 16;
    return torvane::addObject(level, name + QStringLiteral(".oba"), o).index;
}

inline int addText(torvane::Level &level)
{
    torvane::TextObject o;
    o.lines = QStringList{QStringLiteral("Привет")};
    return torvane::addObject(level, QStringLiteral("hello.obt"), o).index;
}

inline int addBar(torvane::Level &level, const QString &name)
{
    torvane::BarObject o;
    o.picture = name + QStringLiteral(".png");
    o.width = 30;
    o.height = 6;
    o.direction = QStringLiteral("gor");
    return torvane::addObject(level, name + QStringLiteral(".obl"), o).index;
}


} // namespace levelsupport
