/*
 * Fills a program folder with the object test files plus small .png and .bmp files, and makes a
 * new project in its own temporary folder; tests then import objects from the program folder into
 * that project.
 */
#include "tests/core/fixtures.h"

#include "core/model/objectimport.h"
#include "core/model/projectfile.h"

#include <QDir>
#include <QFile>

using namespace torvane;

ImportFixture::ImportFixture()
{
    for (const char *name : {"map", "hero", "life", "hello"}) {
        const QString base = QLatin1String(name);
        QDir src(QStringLiteral(TORVANE_TEST_DATA "/objects"));
        // Each test data file named after the base with any extension is copied, so every form of
        // that object comes along.
        for (const QString &file : src.entryList({base + QStringLiteral(".*")}))
            program.write(QStringLiteral("objects/") + file, readAll(src.filePath(file)));
        if (base != QLatin1String("hello")) {
            program.write(QStringLiteral("objects/") + base + QStringLiteral(".png"), "png of " + base.toLatin1());
            program.write(QStringLiteral("objects/") + base + QStringLiteral(".bmp"), "bmp of " + base.toLatin1());
        }
    }
    // The project's folder has a Cyrillic name, so each test using the fixture runs on non-Latin
    // paths.
    newProject(project, QDir(projectRoot.path()).filePath(QStringLiteral("игра/project.prg")));
}

QString ImportFixture::projectObject(const QString &name) const
{
    return QDir(project.projectDir).filePath(QStringLiteral("objects/") + name);
}

void ImportFixture::import(const QString &file)
{
    // importObject is given only the project and the program folder, so the file name must be set
    // on the project first.
    project.importFile = file;
    importObject(project, program.path());
}
