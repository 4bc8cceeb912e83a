// torvane-build <project folder or project.prg> [--web] [--out DIR] [--program-dir DIR] [--debug]
// torvane-build --help | --version
//
// Checks a saved project, converts it and builds the phone game: <name>.jar and
// <name>.jad in the project folder (or DIR); with --web also the web game
// beside them: the folder <name>-web and <name>-web.zip; with --debug a game
// that shows the errors of its events on the screen. Prints the problems the
// check finds, the fixed classes replaced by their newer templates, then the
// files written. On failure the error text goes to stderr and the exit status is 1
// (2 for a wrong command line).

#include "core/build/phonebuild.h"
#include "core/build/webbuild.h"
#include "cli/cliargs.h"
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
        QStringLiteral("torvane-build"),
        {QStringLiteral("<папка проекта или project.prg> [--web] [--out ПАПКА] [--program-dir ПАПКА] [--debug]")},
        QStringLiteral("Проверяет проект и собирает игру для телефона: <название>.jar и <название>.jad в папке проекта\n"
                       "(или в папке --out); с --web ещё и игру для браузера: папку <название>-web и архив\n"
                       "<название>-web.zip. Печатает найденные проверкой недочёты, затем записанные файлы."),
        {{QStringLiteral("web"), QString(), QStringLiteral("собрать ещё и игру для браузера (index.html со скриптами и zip-архив)")},
         {QStringLiteral("out"), QStringLiteral("ПАПКА"), QStringLiteral("куда записать .jar и .jad (по умолчанию папка проекта)")},
         {QStringLiteral("program-dir"), QStringLiteral("ПАПКА"),
          QStringLiteral("папка программы с шаблонами draft и библиотекой player (по умолчанию та, где лежит torvane-build)")},
         {QStringLiteral("debug"), {},
          QStringLiteral("отладочная сборка: игра показывает на экране ошибку событий (уровень, строка, действие)")}});
    if (const std::optional<int> status = commandLine.parse(app.arguments().mid(1)))
        return *status;
    const std::optional<QString> projectArg = commandLine.onlyArgument(QStringLiteral("не указан проект: папка проекта или project.prg"));
    if (!projectArg)
        return cli::kUsageError;
    const QString projectFile = cli::projectFile(*projectArg);
    const QString programDir =
        QFileInfo(commandLine.value(QStringLiteral("program-dir"), QCoreApplication::applicationDirPath())).absoluteFilePath();
    QString outDir = commandLine.value(QStringLiteral("out"));
    if (!outDir.isEmpty())
        outDir = QFileInfo(outDir).absoluteFilePath();

    try {
        const torvane::BuildKind kind =
            commandLine.isSet(QStringLiteral("debug")) ? torvane::BuildKind::Debug : torvane::BuildKind::Release;
        torvane::WebBuildReport web;
        if (commandLine.isSet(QStringLiteral("web")))
            web = torvane::buildWebProjectFile(projectFile, programDir, outDir, nullptr, kind);
        else
            web.phone = torvane::buildProjectFile(projectFile, programDir, outDir, nullptr, kind);
        const torvane::BuildReport &report = web.phone;
        for (const torvane::Problem &p : report.warnings)
            print(stderr, QStringLiteral("предупреждение: %1: %2").arg(torvane::problemPlace(p), p.text));
        for (const torvane::Replacement &r : report.conversion.replaced)
            print(stdout, torvane::replacementMessage(r));
        print(stdout, QDir::toNativeSeparators(report.jar));
        print(stdout, QDir::toNativeSeparators(report.jad));
        if (!web.folder.isEmpty()) {
            print(stdout, QDir::toNativeSeparators(web.folder));
            print(stdout, QDir::toNativeSeparators(web.zip));
        }
    } catch (const torvane::Error &e) {
        print(stderr, e.message());
        return 1;
    } catch (const std::exception &e) {
        print(stderr, QString::fromLocal8Bit(e.what()));
        return 1;
    }
    return 0;
}
