#pragma once

// Compiling a converted game with javac against the headless MIDP 2.0 API of
// src/player and playing it with its GameRunner.

#include "tests/support/testsupport.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace javagame {

// The source tree: src/player, tests/java, assets/draft, examples/demo.
QString sourcePath(const QString &relative);

// A copy of the committed demo project (project file, interface layout and
// objects) made in the new folder `to`; false when a file could not be copied.
bool copyDemo(const QString &to);

// Empty when javac and java can be run, else why the Java tests are skipped.
QString missingJava();

#define SKIP_WITHOUT_JAVA()                                                                            \
    do {                                                                                               \
        const QString why = javagame::missingJava();                                                   \
        if (!why.isEmpty())                                                                            \
            GTEST_SKIP() << why.toStdString();                                                         \
    } while (0)

using Run = ProgramRun;

// Runs a program to its end (ten minutes at most).
Run run(const QString &program, const QStringList &args);

// Compiles the headless API and GameRunner into `classes`.
Run compileApi(const QString &classes);

// Compiles every .java file of `srcDir` as a phone game (Java 8 class files,
// Windows-1251 sources) against the compiled API `api` into `classes`.
Run compileGame(const QString &api, const QString &srcDir, const QString &classes);

// tests/java/cldc-check.sh on compiled game classes.
Run checkCldc(const QString &classes);

// Plays a compiled game: GameRunner with a 176 x 208 screen and `commands`
// (options such as "--loop", "phone" first).
Run play(const QString &api, const QString &classes, const QString &res, const QStringList &commands);

// The lines GameRunner printed, as fields.
class Transcript {
public:
    explicit Transcript(const QString &out);
    using Fields = QHash<QString, QString>;
    // The state line printed after `tick` ticks (empty when there is none).
    Fields state(int tick) const;
    // The line of placed object `i` printed after `tick` ticks.
    Fields object(int tick, int i) const;
    // "RRGGBB" of the screen pixel (x, y) printed after `tick` ticks.
    QString pixel(int tick, int x, int y) const;
    // The state lines of a game played with "--loop phone", in order: each
    // names the command it follows ("after") and the frames drawn ("drawn").
    QList<Fields> phoneLines() const;

private:
    Fields find(int tick, const QString &what) const;
    QList<Fields> m_lines;
};

// The field's value as a number; fails the test when the field is missing.
int number(const Transcript::Fields &fields, const QString &name);

} // namespace javagame
