// torvane-build <project folder or project.prg> [--out DIR] [--program-dir DIR]
//
// Checks a saved project, converts it and builds the phone game: <name>.jar and
// <name>.jad in the project folder (or DIR). Prints the problems the check
// finds, the fixed classes replaced by their newer templates, then the files
// written. On failure the error text goes to stderr and the exit status is 1
// (2 for a wrong command line).

#include "core/build/phonebuild.h"
#include "cli/cliargs.h"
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
    return QStringLiteral(
        "Использование: torvane-build <папка проекта или project.prg> [--out ПАПКА] [--program-dir ПАПКА]\n"
        "Проверяет проект и собирает игру для телефона: <название>.jar и <название>.jad в папке проекта\n"
        "(или в папке --out). Папка программы (шаблоны draft, библиотека player) по умолчанию та, где лежит\n"
        "torvane-build.");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);

    QString projectArg;
    QString outDir;
    QString programDir = QCoreApplication::applicationDirPath();
    const int status = cli::parseArguments(
        args,
        {{QStringLiteral("--out"), QStringLiteral("После --out нужна папка"), &outDir},
         {QStringLiteral("--program-dir"), QStringLiteral("После --program-dir нужна папка"), &programDir}},
        projectArg, usage());
    if (status >= 0)
        return status;
    const QString projectFile = cli::projectFile(projectArg);
    programDir = QFileInfo(programDir).absoluteFilePath();
    if (!outDir.isEmpty())
        outDir = QFileInfo(outDir).absoluteFilePath();

    try {
        const torvane::BuildReport report = torvane::buildProjectFile(projectFile, programDir, outDir);
        for (const torvane::Problem &p : report.warnings)
            print(stderr, QStringLiteral("предупреждение: %1: %2").arg(torvane::problemPlace(p), p.text));
        for (const torvane::Replacement &r : report.conversion.replaced)
            print(stdout, torvane::replacementMessage(r));
        print(stdout, QDir::toNativeSeparators(report.jar));
        print(stdout, QDir::toNativeSeparators(report.jad));
    } catch (const torvane::Error &e) {
        print(stderr, e.message());
        return 1;
    }
    return 0;
}
