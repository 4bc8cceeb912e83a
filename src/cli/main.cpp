// torvane-convert <project folder or project.prg> [--program-dir DIR]
//
// Opens a saved project the way the editor's "Открыть" does and converts it the
// way "Конвертировать" does, printing one line per file written, then one line
// per fixed class replaced by its newer template. On failure the
// error text goes to stderr and the exit status is 1 (2 for a wrong command line).

#include "codegen/converter.h"
#include "model/error.h"
#include "model/projectfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace {

void print(FILE *to, const QString &line)
{
    const QByteArray utf8 = line.toUtf8() + '\n';
    std::fwrite(utf8.constData(), 1, static_cast<size_t>(utf8.size()), to);
}

QString usage()
{
    return QStringLiteral("Использование: torvane-convert <папка проекта или project.prg> [--program-dir ПАПКА]\n"
                          "Конвертирует проект в исходные тексты Java и рисунки игры (папки src и res проекта).\n"
                          "Папка программы (с шаблонами draft и объектами objects) по умолчанию та, где лежит "
                          "torvane-convert.");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);

    QString projectArg;
    QString programDir = QCoreApplication::applicationDirPath();
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == QLatin1String("-h") || a == QLatin1String("--help")) {
            print(stdout, usage());
            return 0;
        }
        if (a == QLatin1String("--program-dir")) {
            if (i + 1 >= args.size()) {
                print(stderr, QStringLiteral("После --program-dir нужна папка программы\n") + usage());
                return 2;
            }
            programDir = args[++i];
        } else if (a.startsWith(QLatin1String("--program-dir="))) {
            programDir = a.mid(static_cast<qsizetype>(qstrlen("--program-dir=")));
        } else if (a.startsWith(QLatin1Char('-')) || !projectArg.isEmpty()) {
            print(stderr, QStringLiteral("Непонятный аргумент «%1»\n").arg(a) + usage());
            return 2;
        } else {
            projectArg = a;
        }
    }
    if (projectArg.isEmpty()) {
        print(stderr, usage());
        return 2;
    }

    QString projectFile = projectArg;
    if (QFileInfo(projectArg).isDir())
        projectFile = QDir(projectArg).filePath(QString::fromLatin1(torvane::kProjectFileName));
    projectFile = QFileInfo(projectFile).absoluteFilePath();
    programDir = QFileInfo(programDir).absoluteFilePath();

    try {
        torvane::Project project;
        torvane::openProject(project, projectFile, programDir);
        const torvane::ConversionReport report = torvane::convertProject(project, programDir);
        for (const QString &file : report.written)
            print(stdout, QDir::toNativeSeparators(file));
        for (const torvane::Replacement &r : report.replaced)
            print(stdout, torvane::replacementMessage(r));
    } catch (const torvane::Error &e) {
        print(stderr, e.message());
        return 1;
    }
    return 0;
}
