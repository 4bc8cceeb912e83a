#pragma once

#include "core/build/classrefs.h"
#include "core/build/jarfile.h"
#include "core/build/phonebuild.h"

#include <QSet>

namespace torvane {

// What a web build wrote.
struct WebBuildReport {
    BuildReport phone;    // the phone game it plays: its JAR and JAD
    QString folder;       // "<out>/<name>-web": index.html with its scripts
    QString zip;          // "<out>/<name>-web.zip": the folder's files, index.html at the top
    qint64 zipSize = 0;
};

// Where the web files live in the program folder ("web": the page, its
// scripts, the web MIDP classes and members.txt).
QString webFilesDir(const QString &programDir);

// What the web build's machine offers a game (the lines of members.txt:
// "CLASS", "CLASS.NAME(DESC)", "CLASS.FIELD"). Throws Error when it is missing.
QSet<QString> webOfferedMembers(const QString &programDir);

// The uses in the game classes of `jar` of classes and members that the web
// build's machine does not offer (`offered`): each once, with the class file
// it is in. A member a game class inherits is looked up in its superclasses.
struct UnsupportedUse {
    ClassReference reference;
    QString sourceFile;   // "Etap1.java"
};
QList<UnsupportedUse> unsupportedUses(const QList<JarEntry> &jar, const QSet<QString> &offered);

// Writes the web game of the JAR at `jarPath` into `folder`: the page and
// its scripts from the program folder, the JAR in game.js (with the phone
// screen's size), the web MIDP classes in library.js, and in fonts.js the
// letters of every character the game's classes and manifest hold, drawn by
// the desktop player's Font; and, unless `zip` is empty, the same files into
// the archive `zip`. Checks nothing of what the game uses. Throws Error.
void writeWebFolder(const QString &jarPath, const QString &programDir, int screenWidth, int screenHeight,
                    const QString &folder, const QString &zip = {});

// Builds the phone game as buildGame() does, then the web game beside it:
// "<name>-web/" (index.html, the scripts of the web build, the JAR in
// game.js, the web MIDP classes in library.js, the desktop player's letters
// in fonts.js) and "<name>-web.zip" holding the same files. A game class that
// uses what the web build's machine lacks refuses the web build: the message
// names each place the designer made (level, event row, action), and
// `problems` (when given) receives them, as a refused compilation does.
WebBuildReport buildWebGame(const Project &project, const QString &programDir, const QString &outDir = {},
                            QList<Problem> *problems = nullptr, BuildKind kind = BuildKind::Release);

// torvane-build --web: reads the project file as buildProjectFile() does and
// builds its web game as buildWebGame().
WebBuildReport buildWebProjectFile(const QString &projectFile, const QString &programDir, const QString &outDir = {},
                                   QList<Problem> *problems = nullptr, BuildKind kind = BuildKind::Release);

} // namespace torvane
