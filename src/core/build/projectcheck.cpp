#include "core/build/projectcheck.h"

#include "core/codegen/leveldata.h"
#include "core/model/error.h"
#include "core/model/filenames.h"

#include <QFileInfo>
#include <QImageReader>
#include <QSet>

namespace torvane {

QString problemPlace(const Problem &p)
{
    QString s;
    if (p.level > 0)
        s = QStringLiteral("Этап %1").arg(p.level);
    else
        s = QStringLiteral("Проект");
    if (p.place == Problem::Place::Event) {
        s += QStringLiteral(", событие %1").arg(p.eventRow);
        if (p.column == 0)
            s += QStringLiteral(", условие");
        else if (p.column > 0)
            s += QStringLiteral(", действие %1").arg(p.column);
    } else if (p.place == Problem::Place::Object && p.object > 0) {
        s += QStringLiteral(", активный объект %1").arg(p.object);
    }
    return s;
}

namespace {

// The object groups a row's condition (column 0) or action names.
QList<int> groups(const References &refs)
{
    QList<int> out;
    for (int j = 1; j <= limits::references; ++j) {
        bool ok = false;
        const int g = refs[j].trimmed().toInt(&ok);
        if (ok && !out.contains(g))
            out.append(g);
    }
    return out;
}

} // namespace

QList<Problem> checkProject(const Project &project)
{
    QList<Problem> problems;
    auto add = [&](Problem::Severity severity, Problem::Place place, int level, const QString &text) -> Problem & {
        Problem p;
        p.severity = severity;
        p.place = place;
        p.level = level;
        p.text = text;
        problems.append(p);
        return problems.last();
    };
    const QString objects = joinPath(project.projectDir, QStringLiteral("objects"));
    QSet<QString> seen;
    qint64 pictureBytes = 0;

    for (int L = 1; L <= project.levelCount; ++L) {
        const Level &level = project.level(L);

        try {
            const LevelDataClass data = levelDataClass(project, L);
            for (const GamePicture &pic : data.pictures) {
                if (seen.contains(pic.name))
                    continue;
                seen.insert(pic.name);
                const QString file = joinPath(objects, pic.name);
                const QFileInfo info(file);
                if (!info.isFile())
                    add(Problem::Severity::Error, Problem::Place::Level, L,
                        QStringLiteral("нет рисунка %1 в папке objects проекта (%2)").arg(pic.name, pic.usedBy));
                else if (!QImageReader(file, "png").canRead())
                    add(Problem::Severity::Error, Problem::Place::Level, L,
                        QStringLiteral("%1 не является рисунком PNG (%2)").arg(pic.name, pic.usedBy));
                else
                    pictureBytes += info.size();
            }
        } catch (const Error &e) {
            add(Problem::Severity::Error, Problem::Place::Level, L, e.message());
        }

        // Groups with at least one placed object, and whether one of them moves as the player.
        QSet<int> present;
        bool player = false;
        for (int k = 1; k <= level.placedActives.count(); ++k) {
            const PlacedActive &placed = level.placedActives[k];
            if (!placed.visible)
                continue;
            present.insert(placed.kind);
            if (placed.kind >= 1 && placed.kind <= limits::kinds && level.activeState.movementType[placed.kind] == 1)
                player = true;
        }
        bool empty = present.isEmpty() && level.textItems.count() == 0 && level.barItems.count() == 0;
        for (int k = 1; empty && k <= level.placedBackgrounds.count(); ++k)
            empty = !level.placedBackgrounds[k].visible;
        if (empty)
            add(Problem::Severity::Warning, Problem::Place::Level, L, QStringLiteral("на этапе нет ни одного объекта"));
        else if (!player)
            add(Problem::Severity::Warning, Problem::Place::Level, L,
                QStringLiteral("нет игрока: ни один активный объект этапа не имеет тип движения 1 (управляется "
                               "клавишами)"));

        for (int r = 1; r <= level.events.count(); ++r) {
            const EventRow &row = level.events[r];
            if (row.kind != QLatin1String("event"))
                continue;
            auto missing = [&](const References &refs, int column, const QString &caption) {
                for (int g : groups(refs)) {
                    if (present.contains(g))
                        continue;
                    Problem &p = add(Problem::Severity::Warning, Problem::Place::Event, L,
                                     QStringLiteral("«%1» называет объект группы %2, а на этапе нет ни одного такого "
                                                    "объекта")
                                         .arg(caption)
                                         .arg(g));
                    p.eventRow = r;
                    p.column = column;
                }
            };
            missing(row.condRefs, 0, row.caption);
            for (int a = 1; a <= limits::actionColumns; ++a) {
                if (row.hasAction(a))
                    missing(row.actionRefs[a], a, row.actionCaptions[a]);
            }
        }
    }
    if (pictureBytes > kJarSizeLimit)
        add(Problem::Severity::Warning, Problem::Place::Project, 0,
            QStringLiteral("рисунки игры занимают %1 КБ: архив JAR больше %2 КБ может не установиться на старые "
                           "телефоны")
                .arg(pictureBytes / 1024)
                .arg(kJarSizeLimit / 1024));
    return problems;
}

} // namespace torvane
