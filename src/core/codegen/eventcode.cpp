#include "core/codegen/eventcode.h"

#include "core/model/error.h"
#include "core/model/textfile.h"

#include <QRegularExpression>

namespace torvane {

QByteArray expandTemplate(const QByteArray &templ, int n)
{
    const QByteArray lower = "etap" + QByteArray::number(n);
    const QByteArray upper = "Etap" + QByteArray::number(n);
    QByteArray out;
    out.reserve(templ.size() + templ.size() / 16);
    const qsizetype size = templ.size();
    qsizetype i = 0;
    for (;;) {
        while (i < size && static_cast<unsigned char>(templ[i]) <= 32)
            ++i;
        if (i >= size)
            break;
        qsizetype end = i;
        while (end < size && templ[end] != '\n' && templ[end] != '\r')
            ++end;
        QByteArray line = templ.mid(i, end - i);
        if (n != 0)
            line.replace("etap0", lower).replace("Etap0", upper);
        out += line;
        out += "\r\n";
        i = end;
    }
    return out;
}

QString eventCatch(int row, int column)
{
    return QStringLiteral("}catch(Throwable e){eventFailed(%1,%2,e);}").arg(row).arg(column);
}

QString eventLine(const EventRow &row, int column, int index)
{
    const CellAction action = row.action(column, index);
    QString line;
    QString closing;
    QStringList opened;
    auto loop = [&](const QString &r) {
        if (r.isEmpty() || opened.contains(r))
            return;
        opened.append(r);
        line += QStringLiteral("for(int kr%1=0;kr%1<=kol_obj[%1]-1;kr%1++){").arg(r);
        closing += QLatin1Char('}');
    };
    for (int j = 1; j <= limits::references; ++j)
        loop(row.condRefs[j]);
    for (int j = 1; j <= limits::references; ++j)
        loop(action.refs[j]);
    line += QStringLiteral("if(") + row.condition + QStringLiteral("){") + action.code + QStringLiteral("};");
    return line + closing;
}

namespace {

// Calls `f(row number, column, index in the cell)` for each action of each
// "event" row, in order.
template <typename F>
void forEachAction(const Level &level, F f)
{
    for (int e = 1; e <= level.events.count(); ++e) {
        const EventRow &row = level.events[e];
        if (row.kind != QLatin1String("event"))
            continue;
        for (int a = 1; a <= limits::actionColumns; ++a) {
            for (int k = 1; k <= row.actionCount(a); ++k)
                f(e, a, k);
        }
    }
}

} // namespace

QStringList eventLines(const Level &level)
{
    QStringList lines;
    forEachAction(level, [&](int e, int a, int k) { lines.append(eventLine(level.events[e], a, k)); });
    return lines;
}

void checkReferences(const EventRow &row, int column, int index)
{
    const CellAction action = row.action(column, index);
    QStringList looped;
    for (const References *refs : {&row.condRefs, &action.refs}) {
        for (int j = 1; j <= limits::references; ++j) {
            const QString &r = (*refs)[j];
            if (r.isEmpty())
                continue;
            bool ok = false;
            const int n = r.toInt(&ok);
            if (!ok || n < 0 || n > limits::kinds || r != QString::number(n))
                throw Error(QStringLiteral("Номер объекта «%1» недопустим: ожидается число от 1 до %2").arg(r).arg(limits::kinds));
            looped << r;
        }
    }
    static const QRegularExpression loopVariable(QStringLiteral("(?<![A-Za-z0-9_$])kr([0-9]+)(?![A-Za-z0-9_$])"));
    for (const QString *code : {&row.condition, &action.code}) {
        auto it = loopVariable.globalMatch(*code);
        while (it.hasNext()) {
            const QString r = it.next().captured(1);
            if (!looped.contains(r))
                throw Error(QStringLiteral("Объект группы %1 не входит в ссылки строки: в строке событий помещается не больше "
                                           "%2 групп объектов")
                                .arg(r)
                                .arg(limits::references));
        }
    }
}

QByteArray behaviourClass(const QByteArray &templ, const Level &level, int levelNumber, const QByteArray &members)
{
    // One method holds at most 64 KB of code, and virtual machines leave
    // methods above 8000 bytes of code uncompiled (interpreted, several times
    // slower). Event lines take fewer bytes of code than characters, so a
    // method is closed before it reaches this size and the next one, called
    // at its end, goes on.
    constexpr qsizetype kMethodText = 6000;
    // An action that throws on some phone (a division by zero, an index past a
    // table) must not keep the events after it from running: each line has a
    // try of its own, and what it threw is kept for the debug screen.
    const QString open = QString::fromLatin1(kEventTry);
    TextWriter events;
    qsizetype inMethod = 0;
    int methods = 0;
    forEachAction(level, [&](int e, int a, int k) {
        try {
            checkReferences(level.events[e], a, k);
            const QString line = eventLine(level.events[e], a, k);
            const QString close = eventCatch(e, a);
            const qsizetype size = open.size() + line.size() + close.size();
            if (inMethod > 0 && inMethod + size > kMethodText) {
                ++methods;
                events.line(QStringLiteral("events%1();}void events%1(){").arg(methods));
                inMethod = 0;
            }
            inMethod += size;
            events.line(open);
            events.line(line);
            events.line(close);
        } catch (const Error &err) {
            const int inCell = level.events[e].actionCount(a);
            throw Error(QStringLiteral("%1 (файл Etap%2.java, уровень %3, строка событий %4, действие %5)")
                            .arg(err.message())
                            .arg(levelNumber - 1)
                            .arg(levelNumber)
                            .arg(e)
                            .arg(inCell > 1 ? QStringLiteral("%1 (%2-е из %3 в ячейке)").arg(a).arg(k).arg(inCell)
                                            : QString::number(a)));
        }
    });
    QByteArray bytes = expandTemplate(templ, levelNumber - 1);
    bytes += events.bytes();
    if (members.isEmpty()) {
        bytes += "}}\r\n";
    } else {
        bytes += "}\r\n";
        bytes += members;
        bytes += "\r\n}\r\n";
    }
    return bytes;
}

} // namespace torvane
