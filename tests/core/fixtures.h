#pragma once

#include "core/model/project.h"
#include "tests/support/testsupport.h"

// A program folder holding the object fixtures (map.obf, hero.oba, life.obl,
// hello.obt) with stand-in pictures, and a new project in a folder of its own.
struct ImportFixture {
    ImportFixture();
    ProgramFolder program;
    QTemporaryDir projectRoot;
    torvane::Project project;
    QString projectDir() const { return project.projectDir; }
    QString projectObject(const QString &name) const;
    // Imports `file` into the current level.
    void import(const QString &file);
};
