#pragma once

#include "tests/support/placing.h"

// Fixtures of the converter tests: a program folder with small test templates,
// a project folder, and helpers that fill levels the way imports and placing do.

#include "core/model/filenames.h"
#include "core/model/objectimport.h"
#include "core/model/project.h"
#include "tests/support/testsupport.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <array>
#include <functional>
#include <initializer_list>

namespace codegen_test {

// A level template small enough to read in a golden file: leading blanks, a tab,
// blank and blank-only lines, trailing blanks, LF and CR LF line ends, the
// level-0 names to be renamed, and no line end after the open method.
inline const QByteArray kTemplate =
    "  public class Etap0 extends qnmk {  \r\n"
    "\r\n"
    "\tEtap0data data = new Etap0data(); // etap0\n"
    "   \r\n"
    "  int etap01; // Etap0 etap0\r\n"
    "    public void events() {";

struct Fixture {
    ProgramFolder program;
    QTemporaryDir root;
    torvane::Project project;

    Fixture()
    {
        project.projectDir = QDir(root.path()).filePath(QStringLiteral("game"));
        QDir().mkpath(objects());
        program.write(QStringLiteral("draft/Etap0.java"), kTemplate);
        program.write(QStringLiteral("draft/qnmk.java"), "public class qnmk {}\r\n");
        program.write(QStringLiteral("draft/MyGameCanvas.java"), "public class MyGameCanvas {}\r\n");
    }

    QString objects() const { return torvane::joinPath(project.projectDir, QStringLiteral("objects")); }
    QString src(const QString &name = {}) const
    {
        return torvane::joinPath(project.projectDir, QStringLiteral("src"), name);
    }
    QString res(const QString &name = {}) const
    {
        return torvane::joinPath(project.projectDir, QStringLiteral("res"), name);
    }

    // Writes a file below the project folder (creating folders).
    void write(const QString &relative, const QByteArray &bytes) const
    {
        const QString path = QDir(project.projectDir).filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(bytes);
    }

    // Writes a small PNG into the project's objects folder.
    void picture(const QString &name, QColor color = Qt::red, int w = 4, int h = 3) const
    {
        QImage image(w, h, QImage::Format_ARGB32);
        image.fill(color);
        image.setPixelColor(0, 0, Qt::transparent);
        EXPECT_TRUE(image.save(torvane::joinPath(objects(), name), "PNG")) << name.toStdString();
    }
};

// Adds a background kind as an import of `objectFile` does; returns its number.
inline int addBackgroundKind(torvane::Level &level, const QString &objectFile, int tileWidth, int tileHeight, int columns,
                             int rows, std::initializer_list<int> cells, int obstacle = 0)
{
    torvane::BackgroundObject o;
    o.picture = torvane::changeExtension(objectFile, QStringLiteral(".png"));
    o.tileWidth = tileWidth;
    o.tileHeight = tileHeight;
    o.columns = columns;
    o.rows = rows;
    o.cells = QList<int>(cells);
    const int k = torvane::addObject(level, objectFile, o).index;
    level.backgroundKinds[k].obstacle = obstacle;
    return k;
}

// Adds an active kind; `frames` lists (slot, direction, mode, frame) entries.
inline int addActiveKind(torvane::Level &level, const QString &objectFile, int frameWidth, int frameHeight,
                         std::initializer_list<std::array<int, 4>> frames, int movementType = 0)
{
    torvane::ActiveObject o;
    o.picture = torvane::changeExtension(objectFile, QStringLiteral(".png"));
    o.frameWidth = frameWidth;
    o.frameHeight = frameHeight;
    o.frameCount = 6;
    for (const auto &f : frames)
        o.animation.at(f[0], f[1], f[2]) = f[3];
    const int k = torvane::addObject(level, objectFile, o).index;
    level.activeState.movementType[k] = movementType;
    return k;
}


// Appends an events row of `kind` with its condition and references.
inline torvane::EventRow &addRow(torvane::Level &level, const QString &kind, const QString &condition = {},
                               const QStringList &condRefs = {})
{
    torvane::EventRow row;
    row.kind = kind;
    row.caption = kind;
    row.condition = condition;
    for (int j = 0; j < condRefs.size(); ++j)
        row.condRefs[j + 1] = condRefs[j];
    return level.events.append(row, QStringLiteral("full"));
}

inline void setAction(torvane::EventRow &row, int column, const QString &code, const QStringList &refs = {})
{
    row.actionCaptions[column] = QStringLiteral("действие %1").arg(column);
    row.actionCode[column] = code;
    for (int j = 0; j < refs.size(); ++j)
        row.actionRefs[column][j + 1] = refs[j];
}

// Compares each of `files` in `folder` byte for byte with the golden file of the
// same name in tests/data/codegen/<caseName>. With TORVANE_UPDATE_GOLDEN set in
// the environment the golden files are rewritten instead (review the diff).
inline void expectGolden(const QString &caseName, const QString &folder, const QStringList &files)
{
    const QString golden = QDir(QStringLiteral(TORVANE_TEST_DATA)).filePath(QStringLiteral("codegen/") + caseName);
    for (const QString &f : files) {
        const QByteArray actual = readAll(torvane::joinPath(folder, f));
        EXPECT_FALSE(actual.isEmpty()) << f.toStdString() << " was not written";
        if (qEnvironmentVariableIsSet("TORVANE_UPDATE_GOLDEN")) {
            QDir().mkpath(golden);
            QFile out(torvane::joinPath(golden, f));
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(actual);
            continue;
        }
        EXPECT_EQ(actual.toStdString(), readAll(torvane::joinPath(golden, f)).toStdString())
            << caseName.toStdString() << "/" << f.toStdString();
    }
}

// Every file below `folder`, relative, sorted.
inline QStringList filesBelow(const QString &folder)
{
    QStringList out;
    QDir base(folder);
    std::function<void(const QString &)> walk = [&](const QString &dir) {
        for (const QFileInfo &fi : QDir(dir).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            if (fi.isDir())
                walk(fi.filePath());
            else
                out.append(base.relativeFilePath(fi.filePath()));
        }
    };
    walk(folder);
    return out;
}

} // namespace codegen_test
