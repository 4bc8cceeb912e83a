#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Printing QString in assertion messages.
void PrintTo(const QString &s, std::ostream *os);

// A temporary folder laid out like the program folder: objects/, draft/, src/.
struct ProgramFolder {
    ProgramFolder();
    QTemporaryDir dir;
    QString path() const { return dir.path(); }
    QString objects() const;
    // Writes bytes to a file relative to the folder (creating folders).
    QString write(const QString &relative, const QByteArray &bytes) const;
    // Copies the icon pictures installed beside the program (assets/images)
    // into images/.
    void installImages() const;
};

// What a program run to its end printed, and its status.
struct ProgramRun {
    int exitCode = -1;     // -1: did not start, crashed or timed out
    QString out;
    QString err;
    QString all() const { return out + err; }
};

// Runs `program` with `args` and no input, waiting at most `timeoutMs` for it to end.
ProgramRun runProgram(const QString &program, const QStringList &args, int timeoutMs);

QByteArray readAll(const QString &path);
// Copies every file under `from` to the same place under `to`, making folders;
// a file that cannot be copied is a test failure.
void copyTree(const QString &from, const QString &to);

// Makes a GUI application (offscreen unless QT_QPA_PLATFORM says otherwise)
// when there is none, for tests that draw texts: fonts need one.
void ensureGuiApplication();
// Lines as CR LF separated Windows-1251 bytes.
QByteArray crlf(const QStringList &lines);

// Expects `body` to throw torvane::Error whose message contains `part`.
#define EXPECT_ERROR_CONTAINS(body, part)                                                             \
    do {                                                                                              \
        try {                                                                                         \
            body;                                                                                     \
            ADD_FAILURE() << "no error thrown, expected one mentioning " << QString(part).toStdString(); \
        } catch (const torvane::Error &e) {                                                           \
            EXPECT_TRUE(e.message().contains(part)) << e.message().toStdString();                     \
        }                                                                                             \
    } while (0)
