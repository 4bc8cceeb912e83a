/*
 * Saves and loads the project text file. Each level is written as a fixed block of lines, followed
 * by one extension block for what those blocks cannot hold. Saving builds all bytes with
 * TextWriter, stores them through saveFileAtomically, and then writes or moves aside the indicator
 * layout file. Loading goes through ProjectReader, which rebuilds every kind by re-reading its
 * object file through ObjectLibrary and addObject. It also collects the copies of those files into
 * the project, and openProject performs them only after the new model has replaced the old one.
 * Helpers list the files a project uses, extract "kr" references from Java, and rewrite old
 * collision conditions.
 */
#include "core/model/projectfile.h"

#include "core/model/filenames.h"
#include "core/model/numbers.h"
#include "core/model/objectfiles.h"
#include "core/model/textfile.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <limits>

namespace torvane {

namespace {

// Thrown by saveProject and saveProjectAs when the project folder is still the "no project"
// placeholder.
QString noProjectMessage() { return QStringLiteral("Сначала создайте или откройте проект"); }

// Placed backgrounds and placed actives are stored alike, nine lines each.
template <typename Placed>
void writePlaced(TextWriter &w, const Table<Placed, limits::placed> &table)
{
    // The line order here must match readPlaced: kindRef, x, y, layer, kind, picture, width,
    // height, visible.
    for (const Placed &p : table) {
        w.line(p.kindRef);
        w.line(p.x);
        w.line(p.y);
        w.line(p.layer);
        w.line(p.kind);
        w.line(p.picture);
        w.line(p.width);
        w.line(p.height);
        w.line(p.visible);
    }
}

void writeLevel(TextWriter &w, const Level &l)
{
    // The reader takes this number aside before reading the level and restores it after all
    // levels, because re-importing kinds moves paletteCount.
    w.line(l.paletteCount);

    w.line(QStringLiteral("fon"));
    // The background block puts the kind count before the placed count. The active block below
    // uses the opposite order, and readLevel mirrors both.
    w.line(l.backgroundKinds.count());
    w.line(l.placedBackgrounds.count());
    w.line(QStringLiteral("fon_gr"));
    // Only the file name, obstacle flag and palette number are stored. Tile sizes, pictures and
    // maps come from the object file again when the project is read.
    for (const BackgroundKind &k : l.backgroundKinds) {
        w.line(k.objectFile);
        w.line(k.obstacle);
        w.line(k.paletteIndex);
    }
    w.line(QStringLiteral("fon_ob"));
    writePlaced(w, l.placedBackgrounds);

    w.line(QStringLiteral("active"));
    w.line(l.placedActives.count());
    w.line(l.activeKinds.count());
    // One movement type is written per placed active, 1..placedActives.count(). readLevel reads
    // the same number back, and the extension's "movement" section carries the full per-kind list.
    for (int i = 1; i <= l.placedActives.count(); ++i)
        w.line(l.activeState.movementType[i]);
    w.line(QStringLiteral("active_gr"));
    for (const ActiveKind &k : l.activeKinds) {
        w.line(k.objectFile);
        w.line(k.control);
        w.line(k.paletteIndex);
    }
    w.line(QStringLiteral("active_ob"));
    writePlaced(w, l.placedActives);

    w.line(QStringLiteral("text"));
    w.line(l.textItems.count());
    for (const TextItem &t : l.textItems) {
        w.line(t.paletteIndex);
        w.line(t.fontType);
        w.line(t.fontSize);
        w.line(t.bold);
        w.line(t.italic);
        w.line(t.underline);
        w.line(t.color);
        w.line(t.x);
        w.line(t.y);
        // The line count precedes the lines so the reader knows how many to take
        // (0..limits::textLines).
        w.line(t.lineCount());
        for (const QString &s : t.lines)
            w.line(s);
    }

    w.line(QStringLiteral("lines"));
    w.line(l.barItems.count());
    for (const BarItem &b : l.barItems) {
        w.line(b.paletteIndex);
        w.line(b.index);
        // Within each bar, the name comes between the index and the width. readLevel expects
        // exactly this order.
        w.line(b.name);
        w.line(b.barWidth);
        w.line(b.barHeight);
        w.line(b.direction);
        w.line(b.x);
        w.line(b.y);
    }

    w.line(QStringLiteral("events"));
    w.line(l.eventCount());
    for (const EventRow &e : l.events) {
        // The condition is written before the caption. The reader later rewrites the condition
        // through currentObjectTest.
        w.line(e.condition);
        w.line(e.caption);
        w.line(e.kind);
    }
    w.line(QStringLiteral("action"));
    // The "action" block repeats the row count and writes all 20 columns of each row, code before
    // caption. Only the first action of each cell is written here; the others go into the
    // extension's "actions" section.
    w.line(l.eventCount());
    for (const EventRow &e : l.events) {
        for (int a = 1; a <= limits::actionColumns; ++a) {
            w.line(e.actionCode[a]);
            w.line(e.actionCaptions[a]);
        }
    }
}

// What the level blocks cannot hold goes into one block after the last level,
// where a reader of the level blocks alone stops:
//   "torvane", format version,
//   "game", name, vendor, version, icon,
//   per level: "level", its number, "movement", count M, M movement types
//   (kinds 1..M), "paths", the number of placed actives, per placed active its
//   point count n and n pairs of lines x, y, "places", the number of texts T
//   and T lines, the number of bars R and R lines, each "screen" or "level"
//   (where the text or bar is shown; since version 2) or, for a text taken
//   off the level that stays in the palette, "none" (since version 3),
//   "solid" (since version 3), per level: its background kind count K, per
//   kind its solid tile count n and n tile numbers,
//   "actions" (since version 4; the level blocks hold the first action of each
//   events cell), per level: its events row count E, per row the number C of
//   its cells holding more than one action, per such cell (by column) its
//   column, the number m of its further actions and m pairs of lines caption,
//   Java, in the order they run,
//   "names" (since version 4), per level: its active kind count A and A names,
//   its background kind count K and K names (empty: the object file's name),
//   "end".
constexpr const char *kOffLevelWord = "none";

QString placeWord(ItemPlace place)
{
    // Any place other than Screen is written as "level". The third word, "none", is chosen by the
    // caller for texts taken off the level.
    return place == ItemPlace::Screen ? QStringLiteral("screen") : QStringLiteral("level");
}

// Files before version 2 do not say where texts and bars are shown: the game
// showed them all on the screen, pulled inside it. Those inside the screen
// frame stay there; those outside it go on the level, where they lie.
void settleOldPlaces(Project &p, QSize screen)
{
    // QRect::contains accepts 0..width-1 and 0..height-1. With a 176×208 screen, a text at (175,
    // 207) stays on the screen, while one at (176, 10) goes on the level.
    const QRect frame(QPoint(0, 0), screen);
    for (int n = 1; n <= p.levelCount; ++n) {
        Level &l = p.level(n);
        for (TextItem &t : l.textItems)
            t.place = frame.contains(t.x, t.y) ? ItemPlace::Screen : ItemPlace::Level;
        for (BarItem &b : l.barItems)
            b.place = frame.contains(b.x, b.y) ? ItemPlace::Screen : ItemPlace::Level;
    }
}

void writeSolidTiles(TextWriter &w, const Project &project)
{
    w.line(QStringLiteral("solid"));
    // Only the levels in use are written, and the reader loops over the same levelCount.
    for (int n = 1; n <= project.levelCount; ++n) {
        const Level &l = project.level(n);
        w.line(l.backgroundKinds.count());
        for (const BackgroundKind &k : l.backgroundKinds) {
            // The count comes first, then the tiles. readSolidTiles sorts and deduplicates them
            // again, because blocks() relies on binary search.
            w.line(int(k.solidTiles.size()));
            for (int t : k.solidTiles)
                w.line(t);
        }
    }
}

void writeMoreActions(TextWriter &w, const Project &project)
{
    w.line(QStringLiteral("actions"));
    for (int n = 1; n <= project.levelCount; ++n) {
        const Level &l = project.level(n);
        w.line(l.eventCount());
        for (const EventRow &e : l.events) {
            QList<int> columns;
            for (int c = 1; c <= limits::actionColumns; ++c) {
                // Only cells with more than one action are listed, in ascending column order.
                // readMoreActions insists that each column exceeds the previous one.
                if (e.actionCount(c) > 1)
                    columns << c;
            }
            w.line(int(columns.size()));
            for (int c : columns) {
                w.line(c);
                // The first action is not counted, so a cell with three actions writes 2 here.
                w.line(int(e.moreActions[c].size()));
                for (const CellAction &a : e.moreActions[c]) {
                    w.line(a.caption);
                    // References are not written. The reader recomputes them from the code with
                    // rebuildReferences.
                    w.line(a.code);
                }
            }
        }
    }
}

void writeKindNames(TextWriter &w, const Project &project)
{
    w.line(QStringLiteral("names"));
    for (int n = 1; n <= project.levelCount; ++n) {
        const Level &l = project.level(n);
        // Every kind gets a line, even an empty one, because the reader requires the count to
        // equal the number of kinds.
        w.line(l.activeKinds.count());
        for (const ActiveKind &k : l.activeKinds)
            w.line(k.name);
        w.line(l.backgroundKinds.count());
        for (const BackgroundKind &k : l.backgroundKinds)
            w.line(k.name);
    }
}

void writeExtension(TextWriter &w, const Project &project)
{
    // The keyword and version come first. readExtension rejects any version above
    // kExtensionVersion and reads sections according to the version.
    w.line(QLatin1String(kExtensionKeyword));
    w.line(kExtensionVersion);
    w.line(QStringLiteral("game"));
    w.line(project.game.name);
    w.line(project.game.vendor);
    w.line(project.game.version);
    w.line(project.game.icon);
    for (int n = 1; n <= project.levelCount; ++n) {
        const Level &l = project.level(n);
        w.line(QStringLiteral("level"));
        w.line(n);
        // Every kind, and any entry set beyond the kinds, so nothing is lost.
        int types = l.activeKinds.count();
        // Scans down from the last entry and stops at the first non-zero one above the kind count.
        // For example, with 3 kinds and entry 7 set, types becomes 7 and seven values are written;
        // if nothing is set above 3, three are written.
        for (int k = limits::kinds; k > types; --k) {
            if (l.activeState.movementType[k] != 0) {
                types = k;
                break;
            }
        }
        w.line(QStringLiteral("movement"));
        w.line(types);
        for (int k = 1; k <= types; ++k)
            w.line(l.activeState.movementType[k]);
        w.line(QStringLiteral("paths"));
        w.line(l.placedActives.count());
        for (const PlacedActive &a : l.placedActives) {
            // Each placed active writes its point count and then x, y pairs. The reader requires
            // exactly placedActives.count() paths.
            w.line(a.pathCount());
            for (const QPoint &pt : a.path) {
                w.line(pt.x());
                w.line(pt.y());
            }
        }
        w.line(QStringLiteral("places"));
        w.line(l.textItems.count());
        for (const TextItem &t : l.textItems)
            w.line(t.placed ? placeWord(t.place) : QString::fromLatin1(kOffLevelWord));
        w.line(l.barItems.count());
        for (const BarItem &b : l.barItems)
            w.line(placeWord(b.place));
    }
    // The order solid, actions, names, end is the one readExtension checks.
    writeSolidTiles(w, project);
    writeMoreActions(w, project);
    writeKindNames(w, project);
    w.line(QStringLiteral("end"));
}

void writeProjectFile(const Project &project, const QString &path, const char *signature)
{
    // All bytes are produced in memory before the target file is touched.
    saveFileAtomically(path, projectFileBytes(project, QString::fromLatin1(signature)));
}

// The layout of the indicators beside the project file in `folder`. A project
// without one leaves no layout file there: one left by the project this file
// replaced would come back as this project's layout when it is opened. That
// file is kept beside as interface.cfg.old.
void writeLayout(const Project &project, const QString &folder)
{
    const QString path = joinPath(folder, QString::fromLatin1(hud::kLayoutFileName));
    // When the project has a layout, it is written and nothing is moved aside.
    if (project.hud) {
        hud::saveLayout(*project.hud, path);
        return;
    }
    if (!QFileInfo::exists(path))
        return;
    const QString kept = path + QStringLiteral(".old");
    // A leftover ".old" file is removed first, because QFile::rename does not overwrite an
    // existing target.
    QFile::remove(kept);
    if (!QFile::rename(path, kept))
        throw Error(QStringLiteral("Не удалось переименовать файл %1 прежнего проекта в %2: без этого проект откроется с чужим интерфейсом")
                        .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(kept)));
}

// Reads the project file line by line into a fresh model.
class ProjectReader {
public:
    // `copies` may be null. In that case addKindCopies collects nothing, and only the model is
    // built.
    ProjectReader(TextReader &in, const QString &projectDir, ObjectLibrary &library, std::vector<PendingCopy> *copies)
        : in(in), projectDir(projectDir), library(library), copies(copies)
    {
    }

    Project read()
    {
        Project p;
        p.projectDir = projectDir;
        // Either signature is accepted, the one written by a save or the one written by a new
        // project.
        const QString signature = in.readLine().trimmed();
        if (signature != QLatin1String(kSignatureSave) && signature != QLatin1String(kSignatureNew))
            notAProject();
        // The "numb_level" line is consumed without being checked.
        in.readLine(); // "numb_level"
        p.levelCount = levelCount();
        // Before each kind, readLevel sets paletteCount to the saved palette number minus one so
        // addObject stamps that number. The level's own count is therefore kept here and put back
        // at the end. For example, a kind saved as 5 sets paletteCount to 4 and gets stamped 5.
        std::array<int, limits::levels> savedPalette{};
        for (int n = 1; n <= p.levelCount; ++n) {
            p.currentLevel = n;
            savedPalette[size_t(n - 1)] = paletteNumber("Число элементов палитры уровня");
            readLevel(p.level(n));
        }
        for (int n = 1; n <= p.levelCount; ++n)
            p.level(n).paletteCount = savedPalette[size_t(n - 1)];
        readExtension(p);
        // Files without places (no extension, or version 1) have their texts and bars sorted
        // against oldScreen.
        if (!placesRead)
            settleOldPlaces(p, oldScreen);
        // A freshly read project always starts on level 1, both selected and current.
        p.currentLevel = 1;
        p.selectedLevel = 1;
        return p;
    }

private:
    [[noreturn]] void notAProject() const
    {
        throw Error(QStringLiteral("Файл %1 не является проектом").arg(in.fileName()));
    }

    // The level count line: a file without one is no project.
    int levelCount()
    {
        int v = 0;
        try {
            // A first count line that is not a number means the file is not a project, rather than
            // a malformed one.
            v = in.readInt();
        } catch (const Error &) {
            notAProject();
        }
        // A zero read at the end of the file also counts as not a project.
        if (v == 0 && in.atEnd())
            notAProject();
        if (v < 1 || v > limits::levels)
            in.fail(QStringLiteral("Число уровней %1 вне допустимого диапазона 1..%2").arg(v).arg(limits::levels));
        return v;
    }

    // What a line holds, as the end of "ожидалось …" in a message.
    static QString expected(const char *what)
    {
        // Lowercases the first letter so that the label fits after "ожидалось …". For example,
        // "Номер уровня" becomes "номер уровня".
        QString s = QString::fromUtf8(what);
        if (!s.isEmpty())
            s[0] = s[0].toLower();
        return s;
    }

    QString text(const char *what) { return in.requireLine(expected(what)); }
    int number(const char *what) { return in.requireInt(expected(what)); }

    // The block after the last level (see the writer). A file without it reads
    // as before; a block that breaks any rule stops the whole open.
    void readExtension(Project &p)
    {
        QString line;
        // Blank lines after the last level are skipped. Reaching the end of the file means an
        // older file with no extension, and that is accepted.
        do {
            if (in.atEnd())
                return;
            line = in.readLine();
        } while (line.trimmed().isEmpty());
        if (line != QLatin1String(kExtensionKeyword))
            in.fail(QStringLiteral("После последнего уровня ожидался конец файла или «%1», прочитано «%2»")
                        .arg(QLatin1String(kExtensionKeyword), printableExcerpt(line)));
        const int version = number("Версия дополнительных данных");
        if (version < 1 || version > kExtensionVersion)
            in.fail(QStringLiteral("Версия %1 дополнительных данных проекта не поддерживается (ожидается %2)")
                        .arg(version)
                        .arg(kExtensionVersion));

        in.requireKeyword("game");
        // The settings are collected locally and stored only once "end" and the trailing lines
        // have passed.
        GameSettings game;
        game.name = text("Название игры");
        game.vendor = text("Автор игры");
        game.version = text("Версия игры");
        game.icon = text("Имя файла значка игры");
        // An empty icon means the default one. Any other icon must be a bare file name.
        if (!game.icon.isEmpty())
            requireBareFileName(game.icon, in.where());

        for (int n = 1; n <= p.levelCount; ++n) {
            Level &l = p.level(n);
            in.requireKeyword("level");
            const int read = number("Номер уровня");
            if (read != n)
                in.fail(QStringLiteral("Ожидался уровень %1, прочитан %2").arg(n).arg(read));

            in.requireKeyword("movement");
            const int types = count(0, limits::kinds, "Число типов движения");
            // Starts from the values the level block gave. Entries 1..types are overwritten, and
            // entries above types keep those values.
            Array1<int, limits::kinds> movement = l.activeState.movementType;
            for (int k = 1; k <= types; ++k)
                movement[k] = number("Тип движения");

            in.requireKeyword("paths");
            const int placed = number("Число путей");
            // Paths belong to placed actives by position, so a different count is rejected rather
            // than guessed.
            if (placed != l.placedActives.count())
                in.fail(QStringLiteral("Число путей %1 не совпадает с числом размещённых активных объектов уровня %2 (%3)")
                            .arg(placed)
                            .arg(n)
                            .arg(l.placedActives.count()));
            // The paths are read into this zero-based list first and moved into the 1-based table
            // only after the whole level's section has been read.
            QList<Table<QPoint, limits::pathPoints>> paths(placed);
            const QString tooLong = QStringLiteral("Путь длиннее %1 точек").arg(limits::pathPoints);
            for (auto &path : paths) {
                const int points = count(0, limits::pathPoints, "Число точек пути");
                for (int i = 0; i < points; ++i) {
                    const int x = number("Координата точки пути");
                    const int y = number("Координата точки пути");
                    // append takes the message to report when a path would exceed
                    // limits::pathPoints points.
                    path.append(QPoint(x, y), tooLong);
                }
            }
            l.activeState.movementType = movement;
            for (int k = 1; k <= placed; ++k)
                l.placedActives[k].path = paths[k - 1];
            // Places exist from version 2 on and are read inside each level's section, after its
            // paths.
            if (version >= 2)
                readPlaces(l, n);
        }
        if (version >= 3)
            readSolidTiles(p);
        if (version >= 4)
            readMoreActions(p);
        if (version >= 4)
            readKindNames(p);
        // After the versioned sections, "end" must follow, and only blank lines may come after it.
        in.requireKeyword("end");
        while (!in.atEnd()) {
            const QString rest = in.readLine();
            if (!rest.trimmed().isEmpty())
                in.fail(QStringLiteral("После «end» ожидался конец файла, прочитано «%1»").arg(printableExcerpt(rest)));
        }
        p.game = game;
        // Set only when places were actually read, so settleOldPlaces in read() runs for versions
        // 1 and older files.
        placesRead = version >= 2;
    }

    void readPlaces(Level &l, int n)
    {
        in.requireKeyword("places");
        // Checks that the count matches the level's items, then accepts only "screen" or "level".
        // "none" is accepted as well when offLevelAllowed is set, which is the case for texts
        // only.
        auto places = [&](auto &items, const char *what, bool offLevelAllowed) {
            const int count = number(what);
            if (count != items.count())
                in.fail(QStringLiteral("%1 %2 не совпадает с их числом в уровне %3 (%4)")
                            .arg(QString::fromUtf8(what))
                            .arg(count)
                            .arg(n)
                            .arg(items.count()));
            std::vector<QString> read;
            for (int k = 1; k <= count; ++k) {
                const QString word = text("Место: screen или level");
                if (word == QLatin1String("screen") || word == QLatin1String("level")
                    || (offLevelAllowed && word == QLatin1String(kOffLevelWord)))
                    read.push_back(word);
                else if (offLevelAllowed)
                    in.fail(QStringLiteral("Ожидалось «screen», «level» или «%1», прочитано «%2»")
                                .arg(QLatin1String(kOffLevelWord), printableExcerpt(word)));
                else
                    in.fail(QStringLiteral("Ожидалось «screen» или «level», прочитано «%1»").arg(printableExcerpt(word)));
            }
            return read;
        };
        const auto placeOf = [](const QString &word) {
            // Any accepted word other than "screen" maps to Level. The callers pass "none" here
            // only for texts that are placed.
            return word == QLatin1String("screen") ? ItemPlace::Screen : ItemPlace::Level;
        };
        const std::vector<QString> texts = places(l.textItems, "Число мест текстов", true);
        const std::vector<QString> bars = places(l.barItems, "Число мест полос", false);
        for (int k = 1; k <= l.textItems.count(); ++k) {
            const QString &word = texts[size_t(k - 1)];
            // "none" marks the text as taken off the level and leaves its place unchanged.
            l.textItems[k].placed = word != QLatin1String(kOffLevelWord);
            if (l.textItems[k].placed)
                l.textItems[k].place = placeOf(word);
        }
        for (int k = 1; k <= l.barItems.count(); ++k)
            l.barItems[k].place = placeOf(bars[size_t(k - 1)]);
    }

    void readSolidTiles(Project &p)
    {
        in.requireKeyword("solid");
        for (int n = 1; n <= p.levelCount; ++n) {
            Level &l = p.level(n);
            const int kinds = number("Число видов фона");
            // Solid tiles are matched to kinds by position, so the counts must agree.
            if (kinds != l.backgroundKinds.count())
                in.fail(QStringLiteral("Число видов фона %1 не совпадает с числом видов фона уровня %2 (%3)")
                            .arg(kinds)
                            .arg(n)
                            .arg(l.backgroundKinds.count()));
            for (BackgroundKind &k : l.backgroundKinds) {
                // Tile numbers run from 1 to kMaxSheetTiles.
                const int tiles = count(0, kMaxSheetTiles, "Число непроходимых плиток");
                QList<int> solid;
                for (int i = 0; i < tiles; ++i)
                    solid.append(count(1, kMaxSheetTiles, "Номер непроходимой плитки"));
                // Sorted and deduplicated for blocks()'s binary search. For example, 5, 2, 5
                // becomes 2, 5.
                std::sort(solid.begin(), solid.end());
                solid.erase(std::unique(solid.begin(), solid.end()), solid.end());
                k.solidTiles = solid;
            }
        }
    }

    void readMoreActions(Project &p)
    {
        in.requireKeyword("actions");
        for (int n = 1; n <= p.levelCount; ++n) {
            Level &l = p.level(n);
            const int rows = number("Число строк событий");
            if (rows != l.eventCount())
                in.fail(QStringLiteral("Число строк событий %1 не совпадает с их числом в уровне %2 (%3)")
                            .arg(rows)
                            .arg(n)
                            .arg(l.eventCount()));
            for (EventRow &e : l.events) {
                const int cells = count(0, limits::actionColumns, "Число ячеек с несколькими действиями");
                int lastColumn = 0;
                for (int i = 0; i < cells; ++i) {
                    // Columns must strictly ascend. After column 3, only 4..20 is accepted, which
                    // rules out both duplicates and a disorder.
                    const int column = count(lastColumn + 1, limits::actionColumns, "Столбец ячейки");
                    lastColumn = column;
                    // Further actions can only extend a cell whose first action came from the
                    // level block.
                    if (!e.hasAction(column))
                        in.fail(QStringLiteral("В ячейке столбца %1 нет первого действия, к которому добавлять")
                                    .arg(column));
                    // The first action takes one of limits::cellActions places, which leaves 1..9
                    // further actions.
                    const int more = count(1, limits::cellActions - 1, "Число дальнейших действий ячейки");
                    QList<CellAction> actions;
                    for (int k = 0; k < more; ++k) {
                        CellAction a;
                        a.caption = text("Подпись действия");
                        // A captionless action would be indistinguishable from an empty cell, so
                        // it is rejected.
                        if (a.caption.isEmpty())
                            in.fail(QStringLiteral("Пустая подпись действия"));
                        a.code = text("Код действия");
                        actions.append(a);
                    }
                    e.moreActions[column] = actions;
                }
                // The references are recomputed now that moreActions is filled. readLevel had
                // already computed them from the first actions only.
                rebuildReferences(e);
            }
        }
    }

    void readKindNames(Project &p)
    {
        in.requireKeyword("names");
        auto names = [&](auto &kinds, int n, const char *what, const char *sort) {
            const int read = number(what);
            if (read != kinds.count())
                in.fail(QStringLiteral("%1 %2 не совпадает с числом %3 уровня %4 (%5)")
                            .arg(QString::fromUtf8(what))
                            .arg(read)
                            .arg(QString::fromUtf8(sort))
                            .arg(n)
                            .arg(kinds.count()));
            for (auto &k : kinds) {
                const QString name = text("Имя объекта");
                // Each name must pass the same rules the editor applies, and the message of the
                // first failure is reported.
                const QString why = kindNameError(name);
                if (!why.isEmpty())
                    in.fail(why);
                k.name = name;
            }
        };
        for (int n = 1; n <= p.levelCount; ++n) {
            Level &l = p.level(n);
            names(l.activeKinds, n, "Число имён активных объектов", "активных объектов");
            names(l.backgroundKinds, n, "Число имён фоновых объектов", "фоновых объектов");
        }
    }

    int count(int lo, int hi, const char *what)
    {
        // Reads a number and rejects anything outside lo..hi, naming the field.
        const int v = number(what);
        if (v < lo || v > hi)
            in.fail(QStringLiteral("%1 %2 вне допустимого диапазона %3..%4").arg(QString::fromUtf8(what)).arg(v).arg(lo).arg(hi));
        return v;
    }

    // Positions take part in sums with sizes: far beyond the level they could
    // overflow.
    int coordinate() { return count(-limits::coordinate, limits::coordinate, "Координата"); }

    // A palette number; the reader and the next import count from it.
    int paletteNumber(const char *what)
    {
        // Keeping one step away from each int limit leaves room for the palette - 1 in readLevel
        // and the + 1 of the next stamp without overflow.
        return count(std::numeric_limits<int>::min() + 1, std::numeric_limits<int>::max() - 1, what);
    }

    // A keyword line that may stand in for a missing section: the answer is
    // whether it is the keyword. The file must still hold the line.
    bool keyword(const char *keyword)
    {
        // The line is always consumed. If it is some other text, the caller skips that section,
        // and the next section's reads start on the following line.
        return in.requireLine(QStringLiteral("«%1»").arg(QLatin1String(keyword))) == QLatin1String(keyword);
    }

    QString bareName(const char *what)
    {
        const QString name = text(what);
        requireBareFileName(name, in.where());
        return name;
    }

    template <typename Sort>
    const ObjectLibrary::Entry &reimport(const QString &objectFile, const char *sortName)
    {
        // The position is taken before loading, so a failure names the project line that referred
        // to the file.
        const QString where = in.where();
        try {
            const ObjectLibrary::Entry &e = library.load(objectFile);
            // A file of the other sort, for example an active file listed as a background, is
            // rejected.
            if (!std::holds_alternative<Sort>(e.content))
                throw Error(QStringLiteral("Файл %1 не является файлом %2").arg(objectFile, QString::fromUtf8(sortName)));
            return e;
        } catch (const Error &err) {
            throw Error(QStringLiteral("%1 (указан в проекте: %2)").arg(err.message(), where));
        }
    }

    void addKindCopies(const ObjectLibrary::Entry &e, const QString &objectFile)
    {
        // A null copies pointer means the caller does not want the object files copied into the
        // project.
        if (!copies)
            return;
        for (PendingCopy &c : objectCopies(e.folder, projectDir, objectFile, sortOf(e.content)))
            copies->push_back(std::move(c));
    }

    // A placed background names its kind twice, and files of earlier versions
    // may hold two different numbers: the level view took "kind", the game
    // "kindRef". The game's choice wins, so that games play as before and the
    // view now shows what they play; a "kindRef" that is no number leaves
    // "kind". Both fields then hold that one number.
    static void settleKind(PlacedBackground &b)
    {
        try {
            // The number is rounded half to even. For example, "3" gives 3, "2.5" gives 2, and
            // "3.5" gives 4. When parsing fails, kind is left as read.
            b.kind = roundHalfEven(parseFloat(b.kindRef));
        } catch (const Error &) {
        }
        // After this, both fields hold the same number, so later saves cannot drift apart again.
        b.kindRef = QString::number(b.kind);
    }

    template <typename Placed>
    void readPlaced(Table<Placed, limits::placed> &table)
    {
        // The table already has its size from the count line, and each entry reads the nine lines
        // writePlaced wrote.
        for (Placed &p : table) {
            p.kindRef = text("Номер вида объекта");
            p.x = coordinate();
            p.y = coordinate();
            p.layer = number("Слой объекта");
            p.kind = number("Группа объекта");
            p.picture = bareName("Имя рисунка объекта");
            p.width = count(0, limits::pictureSize, "Ширина объекта");
            p.height = count(0, limits::pictureSize, "Высота объекта");
            // The width and height are bounded by limits::pictureSize and the position by
            // limits::coordinate, so sums of the two stay within int.
            p.visible = in.requireBool(QStringLiteral("видимость объекта"));
        }
    }

    void readLevel(Level &l)
    {
        // The message is built once per level and names where the level starts. It is used
        // whenever a table would overflow.
        const QString tooMany = QStringLiteral("Слишком много объектов в уровне (%1)").arg(in.where());
        int kindsB = 0;
        // Without the "fon" line, both background counts stay 0, so "fon_gr" reads no kinds and
        // "fon_ob" reads no placed backgrounds.
        if (keyword("fon")) {
            kindsB = count(0, limits::kinds, "Число видов фона");
            l.placedBackgrounds.resize(count(0, limits::placed, "Число размещённых фонов"), tooMany);
        }
        if (keyword("fon_gr")) {
            for (int k = 1; k <= kindsB; ++k) {
                const QString file = bareName("Имя файла фонового объекта");
                const int obstacle = number("Признак препятствия");
                const int palette = paletteNumber("Номер в палитре");
                const auto &e = reimport<BackgroundObject>(file, "фонового объекта");
                // Makes addObject stamp the saved palette number on the new kind. read() restores
                // the level's own count afterwards.
                l.paletteCount = palette - 1;
                addObject(l, file, e.content);
                // addObject appends the kind, so it is entry k here. Its obstacle flag is not in
                // the object file and is set afterwards.
                l.backgroundKinds[k].obstacle = obstacle;
                addKindCopies(e, file);
            }
        }
        if (keyword("fon_ob")) {
            readPlaced(l.placedBackgrounds);
            for (PlacedBackground &b : l.placedBackgrounds)
                settleKind(b);
        }

        int kindsA = 0;
        if (keyword("active")) {
            // The order here is placed count then kind count, the reverse of the background block,
            // as writeLevel writes it.
            l.placedActives.resize(count(0, limits::placed, "Число размещённых активных объектов"), tooMany);
            kindsA = count(0, limits::kinds, "Число видов активных объектов");
        }
        // The movement types are read even when "active" was missing, in which case there are
        // none, because the placed count is still 0.
        for (int i = 1; i <= l.placedActives.count(); ++i)
            l.activeState.movementType[i] = number("Тип движения");
        if (keyword("active_gr")) {
            for (int k = 1; k <= kindsA; ++k) {
                const QString file = bareName("Имя файла активного объекта");
                const QString control = text("Управление активным объектом");
                const int palette = paletteNumber("Номер в палитре");
                const auto &e = reimport<ActiveObject>(file, "активного объекта");
                l.paletteCount = palette - 1;
                addObject(l, file, e.content);
                // The control code is stored only in the project file and is set on the kind
                // addObject has just appended.
                l.activeKinds[k].control = control;
                addKindCopies(e, file);
            }
        }
        if (keyword("active_ob"))
            readPlaced(l.placedActives);

        in.requireKeyword("text");
        l.textItems.resize(count(0, limits::texts, "Число текстов"), tooMany);
        for (TextItem &t : l.textItems) {
            t.paletteIndex = paletteNumber("Номер в палитре");
            t.fontType = number("Тип шрифта");
            t.fontSize = number("Размер шрифта");
            t.bold = number("Признак жирного шрифта");
            t.italic = number("Признак курсива");
            t.underline = number("Признак подчёркивания");
            t.color = number("Цвет текста");
            t.x = coordinate();
            t.y = coordinate();
            // Lines are bounded by limits::textLines. The tooMany message guards the append as
            // well.
            const int n = count(0, limits::textLines, "Число строк текста");
            for (int i = 0; i < n; ++i)
                t.lines.append(text("Строка текста"), tooMany);
        }

        in.requireKeyword("lines");
        l.barItems.resize(count(0, limits::bars, "Число полос"), tooMany);
        for (BarItem &b : l.barItems) {
            b.paletteIndex = paletteNumber("Номер в палитре");
            b.index = number("Номер полосы");
            b.name = bareName("Имя рисунка полосы");
            b.barWidth = count(0, limits::pictureSize, "Ширина полосы");
            b.barHeight = count(0, limits::pictureSize, "Высота полосы");
            b.direction = text("Направление полосы");
            // Only the two direction words the writer knows are accepted.
            if (b.direction != QLatin1String("vert") && b.direction != QLatin1String("gor"))
                in.fail(QStringLiteral("Направление полосы «%1»: ожидалось «vert» или «gor»").arg(printableExcerpt(b.direction)));
            b.x = coordinate();
            b.y = coordinate();
        }

        in.requireKeyword("events");
        l.events.resize(count(0, limits::eventRows, "Число строк событий"), tooMany);
        for (EventRow &e : l.events) {
            e.condition = text("Условие события");
            e.caption = text("Подпись события");
            e.kind = text("Вид строки событий");
        }

        in.requireKeyword("action");
        // This count may differ from the number of event rows. Rows beyond the table are parsed
        // into scratch so the next line still lines up.
        l.actionCount = count(0, limits::eventRows, "Число строк действий");
        for (int row = 1; row <= l.actionCount; ++row) {
            // Rows past the table's rows have nowhere to go; they are read and dropped.
            EventRow scratch;
            EventRow &e = row <= l.events.count() ? l.events[row] : scratch;
            for (int a = 1; a <= limits::actionColumns; ++a) {
                e.actionCode[a] = text("Код действия");
                e.actionCaptions[a] = text("Подпись действия");
            }
        }
        for (EventRow &e : l.events) {
            // The condition is rewritten before the references are computed, so rewritten
            // conditions get their references recomputed too.
            e.condition = currentObjectTest(e.condition);
            rebuildReferences(e);
        }
    }

    TextReader &in;
    QString projectDir;
    ObjectLibrary &library;
    std::vector<PendingCopy> *copies;
    bool placesRead = false;

public:
    // Used by settleOldPlaces when the caller gives no valid, non-empty screen size.
    QSize oldScreen{176, 208};   // the screen of the player when none is chosen
};

} // namespace

QByteArray projectFileBytes(const Project &project, const QString &signature)
{
    // Everything is built in memory. Callers hand the bytes to saveFileAtomically, and tests may
    // compare them directly.
    TextWriter w;
    w.line(signature);
    w.line(QStringLiteral("numb_level"));
    w.line(project.levelCount);
    for (int n = 1; n <= project.levelCount; ++n)
        writeLevel(w, project.level(n));
    writeExtension(w, project);
    return w.bytes();
}

void newProject(Project &project, const QString &chosenFile)
{
    // The chosen file only decides the folder. The project file is always named kProjectFileName
    // inside it.
    const QString dir = QFileInfo(chosenFile).absolutePath();
    Project fresh;
    fresh.projectDir = dir;
    // The screen size is a setting of the program, not of the project, so the fresh project keeps
    // the current one.
    fresh.screenWidth = project.screenWidth;
    fresh.screenHeight = project.screenHeight;
    for (const char *sub : {"objects", "res", "src"}) {
        if (!QDir().mkpath(joinPath(dir, QString::fromLatin1(sub))))
            throw Error(QStringLiteral("Не удалось создать папку %1").arg(QDir::toNativeSeparators(joinPath(dir, QString::fromLatin1(sub)))));
    }
    const QString file = joinPath(dir, QString::fromLatin1(kProjectFileName));
    writeProjectFile(fresh, file, kSignatureNew);
    // With no layout in a fresh project, this moves aside any layout file a previous project left
    // in the folder.
    writeLayout(fresh, dir);
    fresh.lastSavedFile = file;
    // The caller's project is replaced only after the folders, file and layout have all succeeded.
    project = std::move(fresh);
}

void saveProject(Project &project)
{
    if (!project.isOpen())
        throw Error(noProjectMessage());
    const QString file = joinPath(project.projectDir, QString::fromLatin1(kProjectFileName));
    // The project file is written first and the layout after it. lastSavedFile changes only when
    // both have succeeded.
    writeProjectFile(project, file, kSignatureSave);
    writeLayout(project, project.projectDir);
    project.lastSavedFile = file;
}

QString newProjectFile(const QString &chosenFile)
{
    const QFileInfo chosen(chosenFile);
    // When the designer already picked the project file itself, that file is used as is.
    if (chosen.fileName() == QLatin1String(kProjectFileName))
        return chosen.absoluteFilePath();
    // Otherwise a subfolder named after the chosen file is used. For example, "…/maze.txt" gives
    // "…/maze/" plus kProjectFileName. A name like ".hidden" has an empty base, so the whole file
    // name becomes the folder.
    const QString name = chosen.completeBaseName().isEmpty() ? chosen.fileName() : chosen.completeBaseName();
    return joinPath(chosen.absolutePath(), name, QString::fromLatin1(kProjectFileName));
}

QStringList projectObjectFiles(const Project &project)
{
    QStringList names;
    auto add = [&names](const QString &name) {
        // Empty names and repeated names are skipped, so each file appears once, in first-seen
        // order.
        if (!name.isEmpty() && !names.contains(name))
            names << name;
    };
    for (int n = 1; n <= project.levelCount; ++n) {
        const Level &l = project.level(n);
        for (const BackgroundKind &k : l.backgroundKinds) {
            add(k.objectFile);
            add(k.pngName);
            add(k.bmpName);
        }
        for (const ActiveKind &k : l.activeKinds) {
            add(k.objectFile);
            add(k.pngName);
            add(k.bmpName);
        }
        for (const BarItem &b : l.barItems) {
            add(b.name);
            // A bar's picture is listed together with its ".bmp" companion.
            add(changeExtension(b.name, QStringLiteral(".bmp")));
        }
        // Each level in use also has its "etapN.bmp" picture, for example "etap2.bmp" for level 2.
        add(QStringLiteral("etap%1.bmp").arg(n));
    }
    add(project.game.icon);
    if (project.hud) {
        add(project.hud->title.picture);
        for (const hud::Indicator &i : project.hud->indicators)
            add(i.picture);
    }
    return names;
}

bool saveProjectAs(Project &project, const QString &chosenFile)
{
    if (!project.isOpen())
        throw Error(noProjectMessage());
    // An empty choice repeats the last save. If there has been none in this run, nothing is
    // written and the result is false.
    const QString file = chosenFile.isEmpty() ? project.lastSavedFile : chosenFile;
    if (file.isEmpty())
        return false;
    const QString folder = QFileInfo(file).absolutePath();
    // When the folder changes, the copy must open on its own, so its folders and object files are
    // created and copied before the project file is written.
    if (QDir(folder) != QDir(project.projectDir)) {
        // The copy must open alone: its folders and the files it uses go with it.
        for (const char *sub : {"objects", "res", "src"}) {
            const QString path = joinPath(folder, QString::fromLatin1(sub));
            if (!QDir().mkpath(path))
                throw Error(QStringLiteral("Не удалось создать папку %1").arg(QDir::toNativeSeparators(path)));
        }
        std::vector<PendingCopy> copies;
        for (const QString &name : projectObjectFiles(project)) {
            // Only bare file names are copied, so a name cannot reach outside the objects folder.
            if (isBareFileName(name))
                copies.push_back({joinPath(project.projectDir, QStringLiteral("objects"), name),
                                  joinPath(folder, QStringLiteral("objects"), name)});
        }
        // An existing file at the target is kept, and a copy that fails is skipped without
        // stopping the save.
        performCopies(copies);
    }
    writeProjectFile(project, file, kSignatureSave);
    writeLayout(project, folder);
    project.lastSavedFile = file;
    return true;
}

Project readProjectFile(const QString &path, const QString &programDir, std::vector<PendingCopy> *copies,
                        QSize oldScreen)
{
    TextReader in(path);
    const QString folder = QFileInfo(path).absolutePath();
    Project project = readProjectFile(in, folder, programDir, copies, oldScreen);
    const QString layout = joinPath(folder, QString::fromLatin1(hud::kLayoutFileName));
    // The layout is read only after the project file has parsed. A folder without a layout file
    // leaves hud empty.
    if (QFileInfo(layout).isFile())
        project.hud = hud::loadLayout(layout);
    return project;
}

Project readProjectFile(TextReader &in, const QString &projectDir, const QString &programDir,
                        std::vector<PendingCopy> *copies, QSize oldScreen)
{
    // A new library per read, so each object file is read at most once during this read.
    ObjectLibrary library(programDir, projectDir);
    return readProjectFile(in, projectDir, library, copies, oldScreen);
}

Project readProjectFile(TextReader &in, const QString &projectDir, ObjectLibrary &library,
                        std::vector<PendingCopy> *copies, QSize oldScreen)
{
    ProjectReader reader(in, projectDir, library, copies);
    // An invalid or empty size, for example 0×0 before a screen is chosen, keeps the reader's
    // default.
    if (oldScreen.isValid() && !oldScreen.isEmpty())
        reader.oldScreen = oldScreen;
    return reader.read();
}

void openProject(Project &project, const QString &chosenFile, const QString &programDir)
{
    std::vector<PendingCopy> copies;
    // The current screen size both settles old places and is carried over to the loaded project.
    Project loaded = readProjectFile(chosenFile, programDir, &copies, QSize(project.screenWidth, project.screenHeight));
    loaded.screenWidth = project.screenWidth;
    loaded.screenHeight = project.screenHeight;
    // The file of the last save belonged to the previous project; keeping it
    // would let a cancelled "Сохранить как ..." write this project over it.
    loaded.lastSavedFile.clear();
    // If the read throws, control never gets here, so the project stays as it was and no copies
    // are made.
    project = std::move(loaded);
    // The copies run only after the model has been replaced. Existing files in the project are
    // never replaced.
    performCopies(copies);
}

QStringList referencesInJava(const QString &java)
{
    QStringList refs;
    const qsizetype n = java.size();
    // The condition i + 2 < n requires at least one character after "kr". Collection stops once
    // limits::references distinct references are found.
    for (qsizetype i = 0; i + 2 < n && refs.size() < limits::references; ++i) {
        if (java[i] != QLatin1Char('k') || java[i + 1] != QLatin1Char('r'))
            continue;
        // "kr" counts only at the start of a word. In "gr_obj[3][kr3]", '[' precedes it and gives
        // "3", while "xkr5" is ignored.
        if (i > 0 && (java[i - 1].isLetterOrNumber() || java[i - 1] == QLatin1Char('_')))
            continue;
        qsizetype j = i + 2;
        while (j < n && java[j] >= QLatin1Char('0') && java[j] <= QLatin1Char('9'))
            ++j;
        if (j == i + 2)
            continue;
        const QString r = java.mid(i + 2, j - i - 2);
        if (!refs.contains(r))
            refs.append(r);
        // Continues after the digits. The loop's ++i then lands on the first character past them.
        i = j - 1;
    }
    return refs;
}

QString currentObjectTest(const QString &condition)
{
    // "(obj[gr_obj[N][krN]].collidesWith(obj[gr_obj[M][krM]],false))"
    static const QRegularExpression collision(QStringLiteral(
        R"(^\(obj\[(gr_obj\[([0-9]+)\]\[kr\2\])\]\.collidesWith\(obj\[(gr_obj\[([0-9]+)\]\[kr\4\])\],false\)\)$)"));
    // The detection condition: "((obj[P].getX()-obj[Q].getX()<R)&...)&(objtip[P]!=5)", P and Q instances.
    static const QRegularExpression detection(QStringLiteral(
        R"(^\(\(obj\[(gr_obj\[([0-9]+)\]\[kr\2\])\]\.getX\(\)-obj\[(gr_obj\[([0-9]+)\]\[kr\4\])\]\.getX\(\)<[0-9]+\)&.*\)\)\)&\(objtip\[\1\]!=5\)$)"));
    // Collision within one group becomes touchesGroup(instance, group). For example,
    // "(obj[gr_obj[2][kr2]].collidesWith(obj[gr_obj[2][kr2]],false))" becomes
    // "(touchesGroup(gr_obj[2][kr2],2))". Different groups give touches(first, second).
    if (const QRegularExpressionMatch m = collision.match(condition); m.hasMatch()) {
        if (m.captured(2) == m.captured(4))
            return QStringLiteral("(touchesGroup(%1,%2))").arg(m.captured(1), m.captured(2));
        return QStringLiteral("(touches(%1,%2))").arg(m.captured(1), m.captured(3));
    }
    // A detection condition keeps its text and gains "&(present(Q))", where Q is the second
    // instance captured by the pattern.
    if (const QRegularExpressionMatch m = detection.match(condition); m.hasMatch())
        return condition + QStringLiteral("&(present(%1))").arg(m.captured(3));
    return condition;
}

void rebuildReferences(EventRow &row)
{
    // Every slot is cleared first, then the found references fill slots 1.. in order, so stale
    // references from earlier code never remain.
    auto fill = [](References &list, const QString &java) {
        list.fill(QString());
        const QStringList refs = referencesInJava(java);
        for (int i = 0; i < refs.size(); ++i)
            list[i + 1] = refs[i];
    };
    fill(row.condRefs, row.condition);
    for (int a = 1; a <= limits::actionColumns; ++a) {
        // The first action's references come from actionCode, and each further action's from its
        // own code.
        fill(row.actionRefs[a], row.actionCode[a]);
        for (CellAction &more : row.moreActions[a])
            fill(more.refs, more.code);
    }
}

} // namespace torvane
