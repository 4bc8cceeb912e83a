// torvane-convert <project folder or project.prg> [--program-dir DIR]
// torvane-convert --help | --version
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

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    cli::CommandLine commandLine(
        QStringLiteral("torvane-convert"),
        {QStringLiteral("<папка проекта или project.prg> [--program-dir ПАПКА]")},
        QStringLiteral("Конвертирует проект в исходные тексты Java и рисунки игры (папки src и res проекта)\n"
                       "и печатает по строке на каждый записанный файл."),
        {{QStringLiteral("program-dir"), QStringLiteral("ПАПКА"),
          QStringLiteral("папка программы с шаблонами draft и объектами objects (по умолчанию та, где лежит torvane-convert)")}});
    if (const std::optional<int> status = commandLine.parse(app.arguments().mid(1)))
        return *status;
    const std::optional<QString> projectArg = commandLine.onlyArgument(QStringLiteral("не указан проект: папка проекта или project.prg"));
    if (!projectArg)
        return cli::kUsageError;
    const QString programDir =
        QFileInfo(commandLine.value(QStringLiteral("program-dir"), QCoreApplication::applicationDirPath())).absoluteFilePath();
    const QString projectFile = cli::projectFile(*projectArg);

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
    } catch (const std::exception &e) {
        print(stderr, QString::fromLocal8Bit(e.what()));
        return 1;
    }
    return 0;
}
