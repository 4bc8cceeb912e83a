#pragma once

#include "core/build/projectcheck.h"
#include "core/codegen/converter.h"
#include "core/model/project.h"

#include <QList>
#include <QString>

namespace torvane {

// The name of the JAR and JAD (without extension) for a game name: letters,
// digits, '-', '_' and '.' kept, anything else becomes '_'.
QString gameFileBase(const QString &gameName);

// What a build wrote.
struct BuildReport {
    QString jar;               // full paths
    QString jad;
    qint64 jarSize = 0;
    QList<Problem> warnings;   // from the check, and a JAR over kJarSizeLimit
    ConversionReport conversion;
};

// A release game, or a debug game: the attribute kDebugAttribute "true" in its
// manifest and JAD makes the game show on the screen the last error its events
// threw, with the level, event row and action.
enum class BuildKind { Release, Debug };
inline constexpr char kDebugAttribute[] = "Torvane-Debug";

// Where the phone class library lives in the program folder and where ecj is.
QString phoneLibraryDir(const QString &programDir);
QString findEcj();

// Builds the phone game of the open project: checks it (an error of the check
// stops the build), converts it, compiles the sources with ecj for CLDC 1.1 /
// MIDP 2.0 against the program's phone class library (class files of version
// 45 with stack maps), and writes "<name>.jar" and "<name>.jad" into `outDir`
// (the project folder when empty). The conversion and the compiler work on a
// copy of the project in a temporary folder; only when the compiler accepted
// the sources do the Java sources and pictures go into the project's "src"
// and "res" (what the conversion report lists, with the project's paths), so
// a refused build leaves the project's files as they were. The JAR holds the
// manifest first, the classes, the pictures of "res" and the icon, with fixed
// dates, so the same project gives the same bytes. Throws Error with a Russian
// message; when the compiler refuses the sources, the message names each place
// the designer made (level, event row, column, caption, text), and
// `compileProblems` (when given) receives them. `kind` Debug makes a debug game.
BuildReport buildGame(const Project &project, const QString &programDir, const QString &outDir = {},
                      QList<Problem> *compileProblems = nullptr, BuildKind kind = BuildKind::Release);

// torvane-build: reads the project file as "Открыть" does and builds its game
// as buildGame(). The object files that opening it copies into the project's
// "objects" are copied only when the build succeeded; the build itself sees
// them in place.
BuildReport buildProjectFile(const QString &projectFile, const QString &programDir, const QString &outDir = {},
                             QList<Problem> *compileProblems = nullptr, BuildKind kind = BuildKind::Release);

// How to start the desktop player of the program folder on `jar`: java with
// the player's classes, the phone screen `screenWidth` x `screenHeight` (176 x
// 208 when either is not positive), scaled `scale` times, from level
// `startLevel` (from 1; 0 the first). Throws Error when java or the player is
// missing.
struct PlayerCommand {
    QString program;
    QStringList arguments;
};
PlayerCommand playerCommand(const QString &programDir, const QString &jar, int screenWidth, int screenHeight,
                            int startLevel, int scale = 2);

} // namespace torvane
