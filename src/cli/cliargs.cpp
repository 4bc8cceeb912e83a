#include "cli/cliargs.h"

#include "core/model/projectfile.h"

#include <QDir>
#include <QFileInfo>

namespace torvane::cli {

void print(FILE *to, const QString &line)
{
    const QByteArray utf8 = line.toUtf8() + '\n';
    std::fwrite(utf8.constData(), 1, static_cast<size_t>(utf8.size()), to);
}

int parseArguments(const QStringList &args, const QList<ValueOption> &options, QString &project, const QString &usage)
{
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == QLatin1String("-h") || a == QLatin1String("--help")) {
            print(stdout, usage);
            return 0;
        }
        const ValueOption *matched = nullptr;
        for (const ValueOption &o : options) {
            if (a == o.name) {
                if (i + 1 >= args.size()) {
                    print(stderr, o.missing + QLatin1Char('\n') + usage);
                    return 2;
                }
                *o.value = args[++i];
                matched = &o;
            } else if (a.startsWith(o.name + QLatin1Char('='))) {
                *o.value = a.mid(o.name.size() + 1);
                matched = &o;
            }
            if (matched)
                break;
        }
        if (matched)
            continue;
        if (a.startsWith(QLatin1Char('-')) || !project.isEmpty()) {
            print(stderr, QStringLiteral("Непонятный аргумент «%1»\n").arg(a) + usage);
            return 2;
        }
        project = a;
    }
    if (project.isEmpty()) {
        print(stderr, usage);
        return 2;
    }
    return -1;
}

QString projectFile(const QString &argument)
{
    QString file = argument;
    if (QFileInfo(argument).isDir())
        file = QDir(argument).filePath(QString::fromLatin1(kProjectFileName));
    return QFileInfo(file).absoluteFilePath();
}

} // namespace torvane::cli
