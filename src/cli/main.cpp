// torvane-convert <project folder or project.prg> [--program-dir DIR]
//
// Opens a saved project the way the editor's "Открыть" does and converts it the
// way "Конвертировать" does, printing one line per file written, then one line
// per fixed class replaced by its newer template. On failure the
// error text goes to stderr and the exit status is 1 (2 for a wrong command line).

#include "cli/cliargs.h"
#include "core/codegen/converter.h"
#include "core/model/error.h"
#include "core/model/projectfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace cli = torvane::cli;
using cli::print;

namespace {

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
    const int status = cli::parseArguments(
        args, {{QStringLiteral("--program-dir"), QStringLiteral("После --program-dir нужна папка программы"), &programDir}},
        projectArg, usage());
    if (status >= 0)
        return status;
    const QString projectFile = cli::projectFile(projectArg);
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
