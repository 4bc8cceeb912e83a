/*
 * Shared helpers for the tests. ProgramFolder makes a throwaway folder shaped like the program
 * folder and writes or copies files into it. runProgram runs an external program to its end and
 * collects its output. readAll, crlf and copyTree handle file contents and trees.
 * ensureGuiApplication makes sure a GUI application exists before fonts are used. Problems with
 * files are reported through ADD_FAILURE, so a test goes on running and is marked failed.
 */
#include "tests/support/testsupport.h"

#include "core/model/textfile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>

// gtest calls PrintTo to show a QString in a failed assertion; the text is printed in quotes so
// that empty strings and spaces can be seen.
void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

// The QTemporaryDir member is created before this body runs, so the subfolders go into a fresh
// folder that is removed with the object.
ProgramFolder::ProgramFolder()
{
    QDir d(dir.path());
    d.mkpath(QStringLiteral("objects"));
    d.mkpath(QStringLiteral("draft"));
    d.mkpath(QStringLiteral("src"));
}

QString ProgramFolder::objects() const { return QDir(dir.path()).filePath(QStringLiteral("objects")); }

// Parent folders are made first. The path is returned even when writing fails, and a short write
// counts as a failure.
QString ProgramFolder::write(const QString &relative, const QByteArray &bytes) const
{
    const QString p = QDir(dir.path()).filePath(relative);
    QDir().mkpath(QFileInfo(p).absolutePath());
    QFile f(p);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write " << p.toStdString();
    return p;
}

void ProgramFolder::installImages() const
{
    // The images are found relative to the test data folder. QFile::copy does not overwrite, so a
    // second call fails for each file already copied.
    const QDir assets(QStringLiteral(TORVANE_TEST_DATA "/../../assets/images"));
    QDir(dir.path()).mkpath(QStringLiteral("images"));
    const QDir images(QDir(dir.path()).filePath(QStringLiteral("images")));
    for (const QString &name : assets.entryList(QDir::Files)) {
        if (!QFile::copy(assets.filePath(name), images.filePath(name)))
            ADD_FAILURE() << "cannot copy " << name.toStdString();
    }
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    // An unreadable or missing file gives empty bytes, the same result as an empty file.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QByteArray crlf(const QStringList &lines)
{
    QByteArray out;
    for (const QString &l : lines)
        out += torvane::encode1251(l) + "\r\n";
    return out;
}

ProgramRun runProgram(const QString &program, const QStringList &args, int timeoutMs)
{
    QProcess p;
    p.start(program, args);
    ProgramRun r;
    // When the program cannot start within 60 seconds, exitCode stays at -1 and err names the
    // program.
    if (!p.waitForStarted(60000)) {
        r.err = QStringLiteral("cannot start %1").arg(program);
        return r;
    }
    // Closing stdin means a program that reads input sees end of file instead of waiting.
    p.closeWriteChannel();
    // A program still running at the timeout is killed, and the wait after the kill lets it end. A
    // killed or crashed program reports -1, while a normal exit reports its real code.
    if (!p.waitForFinished(timeoutMs))
        p.kill();
    p.waitForFinished();
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

void ensureGuiApplication()
{
    if (QGuiApplication::instance())
        return;
    // Offscreen is used only when QT_QPA_PLATFORM is not already set, so a test run can still
    // choose a real platform.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // argc and argv are static because the application keeps references to them for its whole
    // lifetime.
    static int argc = 1;
    static char name[] = "tests";
    static char *argv[] = {name, nullptr};
    // The application is never deleted; it lasts until the test process ends.
    static QGuiApplication *app = new QGuiApplication(argc, argv);
    (void)app;
}

void copyTree(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = QDir(to).filePath(QDir(from).relativeFilePath(file));
        // Files keep their path relative to from under to. An existing target makes QFile::copy
        // fail, and that is reported as a failure.
        if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(file, target))
            ADD_FAILURE() << "cannot copy " << file.toStdString() << " to " << target.toStdString();
    }
}
