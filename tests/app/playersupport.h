#pragma once

// What the editor needs beside it to build and play a game: the templates,
// the icons, the player and the phone class library of the build.

#include "core/build/phonebuild.h"
#include "core/model/filenames.h"
#include "tests/support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

// Copies draft/, images/, player/ and web/ into the program folder.
inline void installPlayer(const ProgramFolder &program)
{
    using torvane::joinPath;
    copyTree(joinPath(QStringLiteral(TORVANE_SOURCE_DIR), QStringLiteral("assets/draft")),
             joinPath(program.path(), QStringLiteral("draft")));
    program.installImages();
    copyTree(QStringLiteral(TORVANE_BIN_DIR "/player"), joinPath(program.path(), QStringLiteral("player")));
    copyTree(QStringLiteral(TORVANE_BIN_DIR "/web"), joinPath(program.path(), QStringLiteral("web")));
}

// Whether games can be built and played here.
inline bool canBuild()
{
    return !torvane::findEcj().isEmpty() && !QStandardPaths::findExecutable(QStringLiteral("java")).isEmpty()
           && QFileInfo(QStringLiteral(TORVANE_BIN_DIR "/player/phone")).isDir();
}
