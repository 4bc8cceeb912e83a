/*
 * Runs the checks a game build needs before it compiles, and returns every finding as a Problem:
 * the game settings and icon, the interface pictures and indicators, and then for each level its
 * pictures, palette bitmaps, tile, frame and bar sizes, missing player or objects, events naming
 * absent groups, the lack of any way out, blocked starts and paths, and faulty code fragments.
 * checkProject shares a set of picture names already seen and a table of picture sizes across the
 * interface and all levels. Because of this, each picture is read and counted once, and the later
 * size, indicator and blocking checks can use what was read earlier. problemPlace and
 * nameProblemObject turn a Problem into the designer's words once the list is complete.
 */
#include "core/build/projectcheck.h"

#include "core/codegen/fragmentcheck.h"
#include "core/codegen/leveldata.h"
#include "core/hud/hudpaint.h"
#include "core/level/blocking.h"
#include "core/level/gameframe.h"
#include "core/events/eventstable.h"
#include "core/events/objectnames.h"
#include "core/model/error.h"
#include "core/model/filenames.h"
#include "core/model/textfile.h"
#include "core/model/objectfiles.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>
#include <QSet>

#include <functional>

namespace torvane {

// Builds the place text from the level (or the project when the level is 0) and then the event or
// object details. For example, level 2, event row 5, column 3 and objectName "x" give "Этап 2,
// событие 5, действие 3 (x)". A negative column adds nothing after the event row.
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
        // The object name is shown only for an action column, never for the condition, even when
        // it is set.
        if (p.column > 0 && !p.objectName.isEmpty())
            s += QStringLiteral(" (%1)").arg(p.objectName);
    } else if (p.place == Problem::Place::Object && p.object > 0) {
        if (p.objectName.isEmpty())
            s += QStringLiteral(", активный объект %1").arg(p.object);
        else
            s += QStringLiteral(", %2 (активный объект %1)").arg(p.object).arg(p.objectName);
    }
    return s;
}

// Fills objectName only when the problem's level is between 1 and levelCount; otherwise the
// problem stays unnamed. The object and event branches cannot both apply, because each one tests a
// different place.
void nameProblemObject(const Project &project, Problem &p)
{
    if (p.level < 1 || p.level > project.levelCount)
        return;
    const Level &level = project.level(p.level);
    if (p.place == Problem::Place::Object && level.placedActives.contains(p.object))
        p.objectName = placedActiveLabel(level, p.object);
    // The object columns show the active kinds first, group c - 7 in column c.
    const int group = p.column - (eventstable::firstObjectColumn - 1);
    if (p.place == Problem::Place::Event && group >= 1 && level.activeKinds.contains(group))
        p.objectName = activeKindLabel(level, group);
}

// Fills in the settings the project left blank and returns a copy; the project itself is not
// changed.
GameSettings effectiveGameSettings(const Project &project)
{
    GameSettings s = project.game;
    if (s.name.trimmed().isEmpty()) {
        // cleanPath drops a trailing separator, so a folder given as "dir/" still yields "dir"
        // rather than an empty name.
        s.name = QFileInfo(QDir::cleanPath(project.projectDir)).fileName();
        if (s.name.isEmpty())
            s.name = QStringLiteral("Игра");
    }
    if (s.vendor.trimmed().isEmpty())
        s.vendor = QStringLiteral("Torvane");
    if (s.version.trimmed().isEmpty())
        s.version = QStringLiteral("1.0.0");
    // Trimming happens after the fallbacks, so a name made only of spaces is replaced by a default
    // instead of being left empty.
    s.name = s.name.trimmed();
    s.vendor = s.vendor.trimmed();
    s.version = s.version.trimmed();
    return s;
}

namespace {

// The first character of `text` that a manifest cannot hold: UTF-8 has no form
// for half of a surrogate pair, and U+FFFE and U+FFFF are no characters.
// -1 when there is none.
qsizetype unstorableInManifest(const QString &text)
{
    // Walks the UTF-16 units and skips a well-formed high/low surrogate pair as one character. It
    // returns the index of a lone surrogate, of U+FFFE or U+FFFF, or of a C1 control (U+0080 to
    // U+009F). For example, "A", then a lone U+D800, then "B" gives 1.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate() || c.unicode() >= 0xFFFE || (c.unicode() >= 0x80 && c.unicode() < 0xA0))
            return i;
    }
    return -1;
}

// `at` must be a valid index into `text`. The code point is written as four hex digits padded with
// zeros, so U+0085 shows as "0085".
QString unstorableMessage(const char *what, const QString &text, qsizetype at)
{
    return QStringLiteral("%1 «%2» содержит символ U+%3, который нельзя записать в описание игры (файлы MANIFEST.MF и JAD)")
        .arg(QString::fromUtf8(what), printableExcerpt(text))
        .arg(uint(text.at(at).unicode()), 4, 16, QLatin1Char('0'));
}

} // namespace

// Returns the message of the first rule that fails, in this order: name, vendor, version, icon. It
// returns an empty string when every rule passes. checkProject runs it on the settings from
// effectiveGameSettings, which are already trimmed.
QString gameSettingsError(const GameSettings &s)
{
    // Counts as bad any control character below 32, and DEL, so a line break or a tab refuses the
    // text.
    auto badText = [](const QString &v) {
        for (QChar c : v) {
            if (c.unicode() < 32 || c.unicode() == 127)
                return true;
        }
        return false;
    };
    if (s.name.trimmed().isEmpty() || badText(s.name))
        return QStringLiteral("Недопустимое название игры «%1»: нужен текст в одну строку").arg(s.name);
    if (const qsizetype at = unstorableInManifest(s.name); at >= 0)
        return unstorableMessage("Название игры", s.name, at);
    if (s.name.size() > kGameNameLimit)
        return QStringLiteral("Название игры «%1» длиннее %2 знаков (%3): по нему называются файлы JAR и JAD")
            .arg(printableExcerpt(s.name))
            .arg(kGameNameLimit)
            .arg(s.name.size());
    if (s.name.contains(QLatin1Char(',')))
        return QStringLiteral("Название игры «%1» не должно содержать запятую").arg(s.name);
    if (s.vendor.trimmed().isEmpty() || badText(s.vendor))
        return QStringLiteral("Недопустимый автор игры «%1»: нужен текст в одну строку").arg(s.vendor);
    if (const qsizetype at = unstorableInManifest(s.vendor); at >= 0)
        return unstorableMessage("Автор игры", s.vendor, at);
    static const QRegularExpression version(QStringLiteral("^\\d{1,2}\\.\\d{1,2}(\\.\\d{1,2})?$"));
    if (!version.match(s.version.trimmed()).hasMatch())
        return QStringLiteral("Недопустимая версия игры «%1»: нужны два или три числа от 0 до 99 через точку, "
                              "например 1.0.0")
            .arg(s.version);
    // Only the form of the icon name is checked here; whether the file exists and reads as a
    // picture is left to checkProject.
    if (!s.icon.isEmpty() && !isBareFileName(s.icon))
        return QStringLiteral("Недопустимое имя файла значка «%1»").arg(s.icon);
    return {};
}

namespace {

// The object groups a row's condition (column 0) or action names.
QList<int> groups(const References &refs)
{
    // Parses references 1 to limits::references as integers after trimming. Text that is not a
    // number is skipped, and only the first occurrence of each group is kept. For example, " 3",
    // "x", "3", "5" give [3, 5].
    QList<int> out;
    for (int j = 1; j <= limits::references; ++j) {
        bool ok = false;
        const int g = refs[j].trimmed().toInt(&ok);
        if (ok && !out.contains(g))
            out.append(g);
    }
    return out;
}

// Whether an action takes the game away from its level: to another level (the
// game is won past the last one) or, with the lives, to its end.
bool leavesLevel(const QString &code)
{
    // Matches etap or life as a whole word followed by an assignment, ++, -- or a compound
    // operator. The (?!=) keeps comparisons out: "etap = 2" and "life--" match, but "if (life ==
    // 0)" does not.
    static const QRegularExpression change(QStringLiteral("\\b(etap|life)\\s*(=(?!=)|\\+\\+|--|[-+*/]=)"));
    return change.match(code).hasMatch();
}

// Whether an action sets its object after a target group (pursuit, attack,
// escape); the target group is its second reference.
bool setsTarget(const QString &code)
{
    return code.contains(QLatin1String("tar_obj["));
}

using AddProblem = std::function<Problem &(Problem::Severity, Problem::Place, int, const QString &)>;

// The size of the game picture made of `pngName`, as the check read it;
// invalid when it could not be read or the name is refused (reported apart).
QSize readSize(const QHash<QString, QSize> &pictureSizes, const QString &pngName, const QString &object)
{
    // A refused name makes gamePictureName throw and gives an invalid size. A picture absent from
    // the table also gives an invalid size, because QHash::value returns a default QSize, which is
    // invalid.
    try {
        return pictureSizes.value(gamePictureName(pngName, object));
    } catch (const Error &) {
        return {};
    }
}

// The size a placed active has in the game: its frame, cut from its strip;
// empty when the frame does not fit the strip (the game leaves the object
// out, and the check has said so).
QSize gameSize(const ActiveKind &kind, const PlacedActive &placed, const QHash<QString, QSize> &pictureSizes)
{
    // Tries three sources in order: the frame cut from a strip that was read, the kind's own frame
    // size, and the placed object's size. For example, a 32x32 frame on a 64x16 strip returns an
    // empty size, and checkBlocking then skips the object.
    if (const QSize strip = readSize(pictureSizes, kind.pngName, kind.objectFile); strip.isValid()) {
        const QSize frame = level::frameSize(kind, strip);
        return frame.width() <= strip.width() && frame.height() <= strip.height() ? frame : QSize();
    }
    if (kind.frameWidth > 0 && kind.frameHeight > 0)
        return {kind.frameWidth, kind.frameHeight};
    // max(1, ...) keeps the rectangle non-empty, so an object with no size still takes part in the
    // blocking checks.
    return {std::max(1, placed.width), std::max(1, placed.height)};
}

// What blocks a level's objects so that the game stands still: a player or
// moving object that starts on a blocking cell, a player that cannot take a
// step, a path that runs into blocking cells.
void checkBlocking(const Project &project, int L, const QHash<QString, QSize> &pictureSizes, const AddProblem &add)
{
    // The map asks for the tile count of each background sheet. It gets -1 when the sheet did not
    // read, so it relies on pictureSizes already holding this level's pictures.
    const Level &level = project.level(L);
    const level::BlockingMap map(level, [&](const BackgroundKind &kind) {
        const QSize sheet = readSize(pictureSizes, kind.pngName, kind.objectFile);
        return sheet.isValid() ? level::wholeTiles(sheet.width(), kind.tileWidth) * level::wholeTiles(sheet.height(), kind.tileHeight)
                               : -1;
    });
    // With no blocking cells, nothing can be stuck, so no check is needed.
    if (map.empty())
        return;
    const int player = level::playerOf(level);
    for (int k = 1; k <= level.placedActives.count(); ++k) {
        const PlacedActive &placed = level.placedActives[k];
        const int kind = level::activeKindOf(level, placed);
        // Objects that are hidden, or whose kind is out of range, are skipped before movementType
        // is indexed. Of the rest, only the player and objects whose kind has movement type 2 are
        // checked.
        if (!placed.visible || kind < 1 || kind > level.activeKinds.count())
            continue;
        const int movement = level.activeState.movementType[kind];
        if (k != player && movement != 2)
            continue;
        const ActiveKind &a = level.activeKinds[kind];
        const QString who = k == player ? QStringLiteral("игрок (активный объект %1, %2)").arg(k).arg(a.objectFile)
                                        : QStringLiteral("активный объект %1 (%2)").arg(k).arg(a.objectFile);
        const QSize size = gameSize(a, placed, pictureSizes);
        if (size.isEmpty())
            continue;
        const QPoint at(placed.x, placed.y);
        auto warn = [&](const QString &text) {
            add(Problem::Severity::Warning, Problem::Place::Object, L, text).object = k;
        };
        // A blocked start gives one warning and then moves on, so the step and path warnings are
        // not stacked on top of it.
        if (const QRect cell = map.blockingCellUnder(QRect(at, size)); !cell.isNull()) {
            warn(QStringLiteral("%1 начинает этап на непроходимой клетке (%2, %3): в игре он не сможет войти ни в одну "
                                "другую такую клетку")
                     .arg(who)
                     .arg(cell.x())
                     .arg(cell.y()));
            continue;
        }
        if (k == player) {
            bool moves = false;
            // Tries one kStartStep move in each of the four directions. The || stops calling step
            // after the first move that changes the position.
            for (const QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)})
                moves = moves || map.step(at, size, d.x() * level::kStartStep, d.y() * level::kStartStep) != at;
            if (!moves)
                warn(QStringLiteral("%1 не может сдвинуться: со всех сторон непроходимые клетки или край уровня").arg(who));
        }
        // A path needs at least two points. blockedPathPoint returns 0 when the path is clear, and
        // otherwise the number of the point shown in the warning.
        if (movement == 2 && placed.pathCount() >= 2) {
            QList<QPoint> points;
            for (const QPoint &p : placed.path)
                points.append(p);
            if (const int blocked = level::blockedPathPoint(map, at, size, points))
                warn(QStringLiteral("путь: %1 упирается в непроходимые клетки на пути к точке %2").arg(who).arg(blocked));
        }
    }
}

// The problem text of the picture `name` missing from the project's "objects"
// folder, which `object` shows.
QString missingPicture(const QString &name, const QString &object)
{
    return QStringLiteral("нет рисунка %1 в папке objects проекта (%2)").arg(name, object);
}

// An indicator in the designer's words: "индикатор 2 «Очки»".
QString indicatorName(const hud::HudLayout &layout, int index)
{
    // `index` counts from 0 but is shown from 1, so index 1 reads as "индикатор 2".
    return QStringLiteral("индикатор %1 «%2»").arg(index + 1).arg(hud::kindCaption(layout.indicators[index].kind));
}

} // namespace

// Returns the problems in the order they were found, with the object names filled in at the end.
// Nothing here throws for a bad project; each fault becomes a Problem instead.
QList<Problem> checkProject(const Project &project)
{
    QList<Problem> problems;
    // Returns a reference to the problem just appended, so the caller can set eventRow, column or
    // object. Each caller sets these fields before the next add, since appending can move the
    // list's elements.
    auto add = [&](Problem::Severity severity, Problem::Place place, int level, const QString &text) -> Problem & {
        Problem p;
        p.severity = severity;
        p.place = place;
        p.level = level;
        p.text = text;
        problems.append(p);
        return problems.last();
    };
    // `seen` holds every game picture and palette bitmap name already handled across all levels.
    // Because of it, a picture is reported, measured and added to pictureBytes only once.
    const QString objects = joinPath(project.projectDir, QStringLiteral("objects"));
    QSet<QString> seen;
    QHash<QString, QSize> pictureSizes; // of the pictures that read as PNG
    qint64 pictureBytes = 0;

    // Settings that would only fail once the classes are compiled: in the
    // manifest, the JAR's name or the icon.
    const GameSettings settings = effectiveGameSettings(project);
    const QString settingsHint = QStringLiteral(" (Файл > Настройки игры)");
    // The hint points the designer to the settings dialog, where these values are edited.
    if (const QString why = gameSettingsError(settings); !why.isEmpty())
        add(Problem::Severity::Error, Problem::Place::Project, 0, why + settingsHint);
    // An icon whose name is refused was already reported by gameSettingsError. The icon may be any
    // image format QImageReader can read, not only PNG.
    if (!settings.icon.isEmpty() && isBareFileName(settings.icon)) {
        const QString icon = joinPath(objects, settings.icon);
        if (!QFileInfo(icon).isFile())
            add(Problem::Severity::Error, Problem::Place::Project, 0,
                QStringLiteral("нет значка игры %1 в папке objects проекта").arg(settings.icon) + settingsHint);
        else if (!QImageReader(icon).canRead())
            add(Problem::Severity::Error, Problem::Place::Project, 0,
                QStringLiteral("значок игры %1 не является рисунком").arg(settings.icon) + settingsHint);
    }

    // The interface layout: its pictures (each once, before the levels name
    // them too), and indicators that leave the smallest screen.
    if (project.hud) {
        const hud::HudLayout &layout = *project.hud;
        // A refused name becomes a project error and the picture is skipped. Only a file that
        // reads as PNG adds to pictureBytes and pictureSizes.
        auto layoutPicture = [&](const QString &name, const QString &object) {
            QString picture;
            try {
                picture = gamePictureName(name, QStringLiteral("интерфейс, ") + object);
            } catch (const Error &e) {
                add(Problem::Severity::Error, Problem::Place::Project, 0, e.message());
                return;
            }
            if (seen.contains(picture))
                return;
            seen.insert(picture);
            const QString file = joinPath(objects, picture);
            QImageReader reader(file, "png");
            if (!QFileInfo(file).isFile()) {
                add(Problem::Severity::Error, Problem::Place::Project, 0,
                    missingPicture(picture, QStringLiteral("интерфейс, ") + object));
            } else if (!reader.canRead()) {
                add(Problem::Severity::Error, Problem::Place::Project, 0,
                    QStringLiteral("%1 не является рисунком PNG (интерфейс, %2)").arg(picture, object));
            } else {
                pictureBytes += QFileInfo(file).size();
                pictureSizes.insert(picture, reader.size());
            }
        };
        for (int i = 0; i < layout.indicators.size(); ++i) {
            if (!layout.indicators[i].picture.isEmpty())
                layoutPicture(layout.indicators[i].picture, indicatorName(layout, i));
        }
        if (!layout.title.picture.isEmpty())
            layoutPicture(layout.title.picture, QStringLiteral("рисунок заставки"));

        // Measured as the game starts: 3 lives of 3, no points, the ammunition
        // at the indicator's maximum, weapon 0, a timer at its first second.
        const QSize screen = hud::kPreviewSizes[0];
        // Only pictures that read as PNG are loaded, so a missing or broken picture is measured as
        // a null image instead of failing the check.
        const hud::PictureSource pictures = [&](const QString &name) {
            QString picture;
            try {
                picture = gamePictureName(name, QString());
            } catch (const Error &) {
                return QImage();
            }
            return pictureSizes.contains(picture) ? QImage(joinPath(objects, picture), "png") : QImage();
        };
        for (int i = 0; i < layout.indicators.size(); ++i) {
            const hud::Indicator &ind = layout.indicators[i];
            hud::HudValues values;
            values.ammo = ind.maximum;
            values.seconds = ind.countDown ? ind.seconds : 0;
            const QRect r = hud::indicatorRect(ind, hud::indicatorSize(ind, values, pictures, screen), screen);
            // An empty rectangle draws nothing on the screen, and a rectangle inside the screen is
            // fine; only the rest are warned about. QRect right() and bottom() are inclusive, so a
            // 10-pixel-wide indicator at x 0 shows "x 0..9".
            if (r.isEmpty() || QRect(QPoint(0, 0), screen).contains(r))
                continue;
            add(Problem::Severity::Warning, Problem::Place::Project, 0,
                QStringLiteral("интерфейс: %1 (%2, %3) выходит за край экрана %4 x %5: занимает x %6..%7, y %8..%9")
                    .arg(indicatorName(layout, i), hud::styleCaption(ind.style), hud::anchorCaption(ind.anchor))
                    .arg(screen.width())
                    .arg(screen.height())
                    .arg(r.left())
                    .arg(r.right())
                    .arg(r.top())
                    .arg(r.bottom()));
        }
    }

    for (int L = 1; L <= project.levelCount; ++L) {
        const Level &level = project.level(L);

        // When levelDataClass throws, only its message is recorded, and none of this level's game
        // pictures are checked or measured.
        try {
            const LevelDataClass data = levelDataClass(project, L);
            for (const GamePicture &pic : data.pictures) {
                if (seen.contains(pic.name))
                    continue;
                seen.insert(pic.name);
                const QString file = joinPath(objects, pic.name);
                const QFileInfo info(file);
                QImageReader reader(file, "png");
                if (!info.isFile()) {
                    add(Problem::Severity::Error, Problem::Place::Level, L, missingPicture(pic.name, pic.object));
                } else if (!reader.canRead()) {
                    add(Problem::Severity::Error, Problem::Place::Level, L,
                        QStringLiteral("%1 не является рисунком PNG (%2)").arg(pic.name, pic.usedBy));
                } else {
                    pictureBytes += info.size();
                    pictureSizes.insert(pic.name, reader.size());
                }
            }
        } catch (const Error &e) {
            add(Problem::Severity::Error, Problem::Place::Level, L, e.message());
        }
        // The palette shows each kind by its bitmap; the game does without it.
        auto paletteBitmap = [&](const QString &bmpName, const QString &object) {
            if (!isBareFileName(bmpName) || seen.contains(bmpName))
                return;
            seen.insert(bmpName);
            if (!QFileInfo(joinPath(objects, bmpName)).isFile())
                add(Problem::Severity::Warning, Problem::Place::Level, L,
                    missingPicture(bmpName, object + QStringLiteral(", палитра")));
        };
        for (const BackgroundKind &k : level.backgroundKinds)
            paletteBitmap(k.bmpName, QStringLiteral("фоновый объект %1").arg(k.objectFile));
        for (const ActiveKind &k : level.activeKinds)
            paletteBitmap(k.bmpName, QStringLiteral("активный объект %1").arg(k.objectFile));

        // Sizes the game cuts its pictures by: a tile, frame or bar larger than
        // its picture leaves the object out of the game.
        auto fit = [&](const QString &object, const QString &sizeName, QSize size, const QString &pngName,
                       Problem::Place place, int placed) {
            QString picture;
            try {
                picture = gamePictureName(pngName, object);
            } catch (const Error &) {
                // The return stops this fit check only; the loops below go on to the next kind.
                return; // levelDataClass has reported the name
            }
            const auto it = pictureSizes.constFind(picture);
            const QString why = pictureFitError(sizeName, size, picture, it == pictureSizes.constEnd() ? size : *it);
            if (!why.isEmpty())
                add(Problem::Severity::Error, place, L, QStringLiteral("%1: %2").arg(object, why)).object = placed;
        };
        // Each placed kind is checked once per level; kinds that are never placed are not checked.
        // The set is cleared between backgrounds and actives because their kind numbers overlap.
        QSet<int> fitted;
        for (int k = 1; k <= level.placedBackgrounds.count(); ++k) {
            int kind = 0;
            try {
                kind = referencedKind(level.placedBackgrounds[k].kindRef, level.backgroundKinds.count(), QString());
            } catch (const Error &) {
                continue;
            }
            if (fitted.contains(kind))
                continue;
            fitted.insert(kind);
            const BackgroundKind &b = level.backgroundKinds[kind];
            fit(QStringLiteral("фоновый объект %1").arg(b.objectFile), QStringLiteral("плитки"),
                QSize(b.tileWidth, b.tileHeight), b.pngName, Problem::Place::Level, 0);
        }
        fitted.clear();
        for (int k = 1; k <= level.placedActives.count(); ++k) {
            int kind = 0;
            try {
                kind = referencedKind(level.placedActives[k].kindRef, level.activeKinds.count(), QString());
            } catch (const Error &) {
                continue;
            }
            if (fitted.contains(kind))
                continue;
            fitted.insert(kind);
            const ActiveKind &a = level.activeKinds[kind];
            // An active's problem carries the first placed object of that kind, so problemPlace
            // can name it.
            fit(QStringLiteral("активный объект %1").arg(a.objectFile), QStringLiteral("кадра"),
                QSize(a.frameWidth, a.frameHeight), a.pngName, Problem::Place::Object, k);
        }
        // Every bar is checked, and its name is also its picture name.
        for (const BarItem &b : level.barItems)
            fit(QStringLiteral("полоса %1").arg(b.name), QStringLiteral("полосы"), QSize(b.barWidth, b.barHeight), b.name,
                Problem::Place::Level, 0);

        // Groups with at least one placed object, and whether one of them moves as the player.
        QSet<int> present;
        bool player = false;
        for (int k = 1; k <= level.placedActives.count(); ++k) {
            const PlacedActive &placed = level.placedActives[k];
            if (!placed.visible)
                continue;
            // `present` holds the raw kind numbers of visible actives. The kind is range-checked
            // against limits::kinds before movementType is indexed.
            present.insert(placed.kind);
            if (placed.kind >= 1 && placed.kind <= limits::kinds && level.activeState.movementType[placed.kind] == 1)
                player = true;
        }
        // A level counts as empty only with no visible actives, no texts, no bars and no visible
        // placed background. The loop stops at the first visible background.
        bool empty = present.isEmpty() && level.textItems.count() == 0 && level.barItems.count() == 0;
        for (int k = 1; empty && k <= level.placedBackgrounds.count(); ++k)
            empty = !level.placedBackgrounds[k].visible;
        // The no-player warning is given only when the level is not empty, so an empty level gets
        // a single warning.
        if (empty)
            add(Problem::Severity::Warning, Problem::Place::Level, L, QStringLiteral("на этапе нет ни одного объекта"));
        else if (!player)
            add(Problem::Severity::Warning, Problem::Place::Level, L,
                QStringLiteral("нет игрока: ни один активный объект этапа не имеет тип движения 1 (управляется "
                               "клавишами)"));

        for (int r = 1; r <= level.events.count(); ++r) {
            const EventRow &row = level.events[r];
            // Only rows of kind "event" are checked; other rows hold no references to check.
            if (row.kind != QLatin1String("event"))
                continue;
            // Warns once for each group that is named but has no visible object on the level. For
            // example, an action with refs "2" and "5" whose code contains tar_obj[, with both
            // groups absent, gets the pursuer warning for 5 and the plain warning for 2.
            auto missing = [&](const References &refs, int column, const QString &caption, const QString &code) {
                for (int g : groups(refs)) {
                    if (present.contains(g))
                        continue;
                    // The column > 0 test keeps conditions out, so a condition never gets the
                    // target wording.
                    if (column > 0 && setsTarget(code) && refs[2].trimmed() == QString::number(g)) {
                        Problem &p = add(Problem::Severity::Warning, Problem::Place::Event, L,
                                         QStringLiteral("«%1»: цель — группа %2, а на этапе нет ни одного её "
                                                        "объекта; преследователь останется на месте")
                                             .arg(caption)
                                             .arg(g));
                        p.eventRow = r;
                        p.column = column;
                        continue;
                    }
                    Problem &p = add(Problem::Severity::Warning, Problem::Place::Event, L,
                                     QStringLiteral("«%1» называет объект группы %2, а на этапе нет ни одного такого "
                                                    "объекта")
                                         .arg(caption, level.activeKinds.contains(g) ? activeKindLabel(level, g)
                                                                                     : QString::number(g)));
                    p.eventRow = r;
                    p.column = column;
                }
            };
            missing(row.condRefs, 0, namedCaption(level, row.caption, row.condition), row.condition);
            for (int a = 1; a <= limits::actionColumns; ++a) {
                for (const CellAction &action : row.actions(a))
                    missing(action.refs, a, namedCaption(level, action.caption, action.code), action.code);
            }
        }
        // Only non-empty levels are checked, since an empty level already has its warning. The
        // search stops at the first action that leaves the level.
        if (!empty) {
            bool leaves = false;
            for (int r = 1; !leaves && r <= level.events.count(); ++r) {
                const EventRow &row = level.events[r];
                for (int a = 1; !leaves && row.kind == QLatin1String("event") && a <= limits::actionColumns; ++a) {
                    for (const CellAction &action : row.actions(a))
                        leaves = leaves || leavesLevel(action.code);
                }
            }
            if (!leaves)
                add(Problem::Severity::Warning, Problem::Place::Level, L,
                    QStringLiteral("ни одно событие не уводит с этапа: нет перехода на другой уровень и не меняется "
                                   "число жизней, так что игру нельзя ни пройти, ни проиграть"));
        }
        // Runs after this level's pictures were read, because it takes its sizes from
        // pictureSizes.
        checkBlocking(project, L, pictureSizes, add);

        // The caption is cut to 60 characters and the code to 200 by printableExcerpt, so a long
        // fragment keeps the message readable.
        for (const FragmentFault &fault : fragmentFaults(level)) {
            // In the words of a mapped compiler message.
            Problem &p = add(Problem::Severity::Error, Problem::Place::Event, L,
                             QStringLiteral("%1«%2», текст «%3»: %4")
                                 .arg(fault.column == 0 ? QStringLiteral("условие ") : QString(),
                                      printableExcerpt(fault.caption, 60), printableExcerpt(fault.code, 200), fault.why));
            p.eventRow = fault.row;
            p.column = fault.column;
        }
    }
    // Counts only the PNGs that read, each once. The KB figures come from integer division, so
    // 300000 bytes shows as 292.
    if (pictureBytes > kJarSizeLimit)
        add(Problem::Severity::Warning, Problem::Place::Project, 0,
            QStringLiteral("рисунки игры занимают %1 КБ: архив JAR больше %2 КБ может не установиться на старые "
                           "телефоны")
                .arg(pictureBytes / 1024)
                .arg(kJarSizeLimit / 1024));
    // The names are filled in once at the end, so each add above does not have to look them up.
    // Problems at level 0 are left unchanged.
    for (Problem &p : problems)
        nameProblemObject(project, p);
    return problems;
}

} // namespace torvane
