#include "core/build/compilemap.h"

#include "core/codegen/eventcode.h"
#include "core/events/objectnames.h"
#include "core/model/error.h"
#include "core/model/textfile.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace torvane {

QList<CompilerMessage> parseCompilerOutput(const QString &output)
{
    static const QRegularExpression head(QStringLiteral("^\\d+\\. (ERROR|WARNING) in (.*) \\(at line (\\d+)\\)$"));
    QList<CompilerMessage> out;
    const QStringList lines = output.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString l = lines[i];
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
        const QRegularExpressionMatch m = head.match(l);
        if (!m.hasMatch())
            continue;
        CompilerMessage msg;
        msg.error = m.captured(1) == QLatin1String("ERROR");
        msg.file = m.captured(2);
        msg.line = m.captured(3).toInt();
        // Then the source line and the carets, each after a tab, then the message
        // up to the separator line.
        qsizetype j = i + 1;
        auto at = [&](qsizetype k) {
            QString s = k < lines.size() ? lines[k] : QString();
            if (s.endsWith(QLatin1Char('\r')))
                s.chop(1);
            return s;
        };
        if (at(j).startsWith(QLatin1Char('\t'))) {
            msg.sourceLine = at(j).mid(1);
            ++j;
            const QString carets = at(j);
            if (carets.startsWith(QLatin1Char('\t')) && carets.contains(QLatin1Char('^'))) {
                msg.column = static_cast<int>(carets.indexOf(QLatin1Char('^')));   // the tab counts as 0
                ++j;
            }
        }
        QStringList text;
        for (; j < lines.size() && !at(j).startsWith(QLatin1String("----------")); ++j)
            text << at(j);
        msg.message = text.join(QLatin1Char(' ')).trimmed();
        out.append(msg);
        i = j;
    }
    return out;
}

namespace {

// The common compiler messages in Russian; a name that the phone lacks is
// said to be missing from CLDC 1.1 / MIDP 2.0.
QString russian(const QString &message)
{
    static const QRegularExpression type(QStringLiteral("^(\\S+) cannot be resolved to a type$"));
    static const QRegularExpression var(QStringLiteral("^(\\S+) cannot be resolved(?: to a variable)?$"));
    static const QRegularExpression method(QStringLiteral("^The method (.+) is undefined for the type (\\S+)$"));
    static const QRegularExpression ctor(QStringLiteral("^The constructor (.+) is undefined$"));
    static const QRegularExpression field(QStringLiteral("^(\\S+) cannot be resolved or is not a field$"));
    QRegularExpressionMatch m;
    if ((m = type.match(message)).hasMatch())
        return QStringLiteral("тип %1 не найден ни в игре, ни в CLDC 1.1 / MIDP 2.0").arg(m.captured(1));
    if ((m = method.match(message)).hasMatch())
        return QStringLiteral("у %1 нет метода %2 (ни в игре, ни в CLDC 1.1 / MIDP 2.0)")
            .arg(m.captured(2), m.captured(1));
    if ((m = ctor.match(message)).hasMatch())
        return QStringLiteral("нет конструктора %1 (ни в игре, ни в CLDC 1.1 / MIDP 2.0)").arg(m.captured(1));
    if ((m = field.match(message)).hasMatch())
        return QStringLiteral("нет поля %1 (ни в игре, ни в CLDC 1.1 / MIDP 2.0)").arg(m.captured(1));
    if ((m = var.match(message)).hasMatch())
        return QStringLiteral("неизвестное имя %1").arg(m.captured(1));
    if (message.startsWith(QLatin1String("Syntax error")))
        return QStringLiteral("синтаксическая ошибка (%1)").arg(message);
    return QStringLiteral("ошибка компилятора: %1").arg(message);
}

int lineCount(const QByteArray &bytes)
{
    return static_cast<int>(bytes.count("\r\n"));
}

// The line of the template file that the `n`-th line (1-based) of its
// expansion comes from: the expansion drops blank lines.
int templateLine(const QByteArray &templ, int n)
{
    int line = 1;
    int kept = 0;
    qsizetype i = 0;
    const qsizetype size = templ.size();
    while (i < size) {
        qsizetype end = i;
        while (end < size && templ[end] != '\n')
            ++end;
        bool blank = true;
        for (qsizetype k = i; k < end; ++k)
            blank = blank && static_cast<unsigned char>(templ[k]) <= 32;
        if (!blank && ++kept == n)
            return line;
        ++line;
        i = end + 1;
    }
    return 0;
}

} // namespace

Problem mapCompilerMessage(const Project &project, const QByteArray &levelTemplate, const QString &templatePath,
                           const CompilerMessage &message)
{
    Problem p;
    p.severity = message.error ? Problem::Severity::Error : Problem::Severity::Warning;
    const QString why = russian(message.message);
    const QString file = QFileInfo(message.file).fileName();
    const QString quoted = message.sourceLine.trimmed().isEmpty()
        ? QString()
        : QStringLiteral(" («%1»)").arg(printableExcerpt(message.sourceLine.trimmed(), 200));

    static const QRegularExpression levelClass(QStringLiteral("^Etap(\\d+)\\.java$"));
    const QRegularExpressionMatch m = levelClass.match(file);
    const int levelNumber = m.hasMatch() ? m.captured(1).toInt() + 1 : 0;
    if (levelNumber < 1 || levelNumber > project.levelCount) {
        p.text = QStringLiteral("%1, строка %2: %3").arg(file).arg(message.line).arg(why) + quoted;
        return p;
    }

    p.level = levelNumber;
    p.place = Problem::Place::Level;
    // A line that is neither the template's nor an event's (the lines the
    // converter adds around the events, or a class other than the one it
    // wrote) is no place of the designer's: the compiler's words are all
    // there is to go on.
    auto unattributed = [&] {
        p.text = QStringLiteral("ошибку компилятора не удалось отнести ни к событию, ни к строке шаблона "
                                "(файл %1, строка %2); компилятор пишет: %3")
                     .arg(file)
                     .arg(message.line)
                     .arg(message.message)
            + quoted;
        return p;
    };
    const Level &level = project.level(levelNumber);
    // Where each action's line is in the class the converter writes: found in
    // order in its own output, so that lines it adds (such as the start of a
    // further events method) are no action's.
    const int templLines = lineCount(expandTemplate(levelTemplate, levelNumber - 1));
    QStringList lines;
    try {
        lines = decode1251(behaviourClass(levelTemplate, level, levelNumber)).split(QStringLiteral("\r\n"));
    } catch (const Error &) {
        // The converter refuses such a level, so the compiler saw another class.
        return unattributed();
    }
    if (message.line >= 1 && message.line <= templLines) {
        // The converter copies these lines from the template as they are: the
        // template itself is at fault.
        p.text = QStringLiteral("шаблон %1, строка %2: %3")
                     .arg(QDir::toNativeSeparators(templatePath))
                     .arg(templateLine(levelTemplate, message.line))
                     .arg(why)
            + quoted;
        return p;
    }
    qsizetype cursor = templLines;
    for (int r = 1; r <= level.events.count(); ++r) {
        const EventRow &row = level.events[r];
        if (row.kind != QLatin1String("event"))
            continue;
        for (int a = 1; a <= limits::actionColumns; ++a) {
            for (int k = 1; k <= row.actionCount(a); ++k) {
                const QString line = eventLine(row, a, k);
                const qsizetype at = lines.indexOf(line, cursor);
                if (at < 0)
                    continue;
                cursor = at + 1;
                if (at + 1 != message.line)
                    continue;
                p.place = Problem::Place::Event;
                p.eventRow = r;
                const CellAction cellAction = row.action(a, k);
                const QString condition = QStringLiteral("условие «%1», текст «%2»")
                                              .arg(namedCaption(level, row.caption, row.condition), row.condition);
                const QString action = QStringLiteral("«%1», текст «%2»")
                                           .arg(namedCaption(level, cellAction.caption, cellAction.code), cellAction.code);
                if (message.column < 1) {
                    // Without a column the line is all that is known: both of its parts are named.
                    p.column = -1;
                    p.text = QStringLiteral("%1, действие %2 %3: %4").arg(condition).arg(a).arg(action, why);
                    return p;
                }
                // Which part of "<loops>if(<condition>){<action>};<closing>" the column is in.
                const qsizetype cond = line.indexOf(QStringLiteral("if(") + row.condition + QStringLiteral("){"));
                const qsizetype col = message.column - 1;
                const qsizetype actionAt = cond + 3 + row.condition.size() + 2;
                if (cond >= 0 && col >= cond + 3 && col < actionAt - 2) {
                    p.column = 0;
                    p.text = QStringLiteral("%1: %2").arg(condition, why);
                } else {
                    p.column = a;
                    p.text = QStringLiteral("%1: %2").arg(action, why);
                    if (cond >= 0 && (col < cond || col >= actionAt + cellAction.code.size()))
                        p.text += QStringLiteral(" (в цикле по объектам групп, названных событием)");
                    nameProblemObject(project, p);
                }
                return p;
            }
        }
    }
    return unattributed();
}

} // namespace torvane
