#include "core/codegen/converter.h"

#include "core/codegen/eventcode.h"
#include "core/codegen/fragmentcheck.h"
#include "core/codegen/leveldata.h"
#include "core/events/javacheck.h"
#include "core/model/filenames.h"
#include "core/model/textfile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>
#include <QRegularExpression>
#include <QSet>

#include <vector>

namespace torvane {

namespace {

QString native(const QString &path) { return QDir::toNativeSeparators(path); }


void requireFolder(const QString &path)
{
    if (!QDir().mkpath(path))
        throw Error(QStringLiteral("Не удалось создать папку %1").arg(native(path)));
}

void savePicture(const QImage &image, const QString &to);

// Loads `from` as PNG and saves it as PNG to `to`, atomically.
void copyPicture(const QString &from, const QString &to)
{
    QImageReader reader(from, "png");
    const QImage image = reader.read();
    if (image.isNull())
        throw Error(QStringLiteral("Не удалось загрузить рисунок %1: %2").arg(native(from), reader.errorString()));
    savePicture(image, to);
}

// The lives picture the game shows when the project has none: a red heart.
QImage defaultLivesPicture()
{
    static const char *const rows[] = {
        ".XX.XX.", "XXXXXXX", "XXXXXXX", "XXXXXXX", ".XXXXX.", "..XXX..", "...X...",
    };
    QImage image(7, 7, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < 7; ++x) {
            if (rows[y][x] == 'X')
                image.setPixel(x, y, qRgb(0xE0, 0x20, 0x30));
        }
    }
    return image;
}

void savePicture(const QImage &image, const QString &to)
{
    QSaveFile file(to);
    if (!file.open(QIODevice::WriteOnly))
        throw Error(QStringLiteral("Не удалось создать файл %1: %2").arg(native(to), file.errorString()));
    QImageWriter writer(&file, "png");
    if (!writer.write(image)) {
        const QString why = writer.errorString();
        file.cancelWriting();
        throw Error(QStringLiteral("Не удалось записать рисунок %1: %2").arg(native(to), why));
    }
    if (!file.commit())
        throw Error(QStringLiteral("Не удалось сохранить файл %1: %2").arg(native(to), file.errorString()));
}

// What becomes of one fixed class, decided before the first write.
struct FixedOutput {
    QString to;
    QByteArray bytes;          // the stamp line and the template; empty: the project's copy stays
    QByteArray previous;       // the project's copy being replaced
    QString keptAs;            // where `previous` goes; empty when there is none
};

bool carriesStamp(const QByteArray &text, const QByteArray &stamp)
{
    for (const QByteArray &line : text.split('\n')) {
        if (line.trimmed() == stamp)
            return true;
    }
    return false;
}

// <to>.old, or the first free <to>.<n>.old when an earlier .old holds something else.
QString keepingName(const QString &to, const QByteArray &previous)
{
    QString name = to + QStringLiteral(".old");
    for (int n = 2; QFileInfo::exists(name); ++n) {
        QFile old(name);
        if (old.open(QIODevice::ReadOnly) && old.readAll() == previous)
            break;
        name = QStringLiteral("%1.%2.old").arg(to).arg(n);
    }
    return name;
}

FixedOutput fixedOutput(const QString &draft, const QString &src, const QString &name)
{
    FixedOutput out;
    out.to = joinPath(src, name);
    const QString from = joinPath(draft, name);
    const bool present = QFileInfo::exists(out.to);
    if (!QFileInfo(from).isFile()) {
        // Without its template a present copy is all there is.
        if (present)
            return out;
        throw Error(QStringLiteral("Не найден файл шаблона %1").arg(native(from)));
    }
    const QByteArray templ = readWholeFile(from);
    const QByteArray stamp = templateStamp(templ);
    if (present) {
        out.previous = readWholeFile(out.to);
        if (carriesStamp(out.previous, stamp))
            return out;
        out.keptAs = keepingName(out.to, out.previous);
    }
    out.bytes = stamp + (templ.contains("\r\n") ? "\r\n" : "\n") + templ;
    return out;
}

// Refuses the first condition or action of the level's event rows that is
// not whole Java of its form.
void checkFragments(const Level &level, int levelNumber)
{
    const QList<FragmentFault> faults = fragmentFaults(level);
    if (!faults.isEmpty())
        throw Error(fragmentFaultMessage(levelNumber, faults.first()));
}

// Everything one level writes, built before the first write.
struct LevelOutput {
    LevelDataClass data;
    QString behaviourName;
    QByteArray behaviour;
};

} // namespace

ConversionReport convertProject(const Project &project, const QString &programDir)
{
    if (!project.isOpen())
        throw Error(QStringLiteral("Сначала создайте или откройте проект"));
    const QString projectDir = project.projectDir;
    if (!QDir::isAbsolutePath(projectDir) || !QFileInfo(projectDir).isDir())
        throw Error(QStringLiteral("Папка проекта %1 не найдена").arg(native(projectDir)));
    if (!QDir::isAbsolutePath(programDir))
        throw Error(QStringLiteral("Папка программы «%1» задана не полным путём").arg(native(programDir)));

    const QString objects = joinPath(projectDir, QStringLiteral("objects"));
    const QString res = joinPath(projectDir, QStringLiteral("res"));
    const QString src = joinPath(projectDir, QStringLiteral("src"));
    const QString draft = joinPath(programDir, QStringLiteral("draft"));
    const QString programSrc = joinPath(programDir, QStringLiteral("src"));

    // Everything that can be refused is refused here, before the first write.
    std::vector<LevelOutput> levels;
    QSet<QString> checked;
    if (project.levelCount >= 1) {
        const QByteArray templ = readWholeFile(joinPath(draft, QString::fromLatin1(kLevelTemplate)));
        for (int L = 1; L <= project.levelCount; ++L) {
            LevelOutput out;
            out.data = levelDataClass(project, L);
            checkFragments(project.level(L), L);
            out.behaviourName = QStringLiteral("Etap%1.java").arg(L - 1);
            out.behaviour = behaviourClass(templ, project.level(L), L, project.hud ? hudLoadMethod(L - 1) : QByteArray());
            for (const GamePicture &p : out.data.pictures) {
                if (checked.contains(p.name))
                    continue;
                checked.insert(p.name);
                const QString from = joinPath(objects, p.name);
                if (!QFileInfo(from).isFile())
                    throw Error(QStringLiteral("Рисунок %1 не найден (%2)").arg(native(from), p.usedBy));
                if (!QImageReader(from, "png").canRead())
                    throw Error(QStringLiteral("Файл %1 не является рисунком PNG (%2)").arg(native(from), p.usedBy));
            }
            levels.push_back(std::move(out));
        }
    }
    std::vector<FixedOutput> fixed;
    for (const char *name : kFixedClasses)
        fixed.push_back(fixedOutput(draft, src, QString::fromLatin1(name)));

    ConversionReport report;
    auto remove = [&](const QString &path) {
        // A stale class that cannot be removed is no reason to stop.
        if (QFileInfo(path).isFile() && QFile::remove(path))
            report.deleted.append(path);
    };
    auto save = [&](const QString &path, const QByteArray &bytes) {
        saveFileAtomically(path, bytes);
        report.written.append(path);
    };

    requireFolder(res);
    requireFolder(src);
    QSet<QString> copied;
    for (const LevelOutput &out : levels) {
        for (const GamePicture &p : out.data.pictures) {
            if (copied.contains(p.name))
                continue;
            copied.insert(p.name);
            const QString to = joinPath(res, p.name);
            copyPicture(joinPath(objects, p.name), to);
            report.written.append(to);
        }
        save(joinPath(src, out.data.fileName), out.data.bytes);
        remove(joinPath(programSrc, out.behaviourName));
        save(joinPath(src, out.behaviourName), out.behaviour);
    }

    // The game draws the lives with "/lives.png": the project's own picture, or a default one.
    const QString livesFrom = joinPath(objects, QStringLiteral("lives.png"));
    const QString livesTo = joinPath(res, QStringLiteral("lives.png"));
    if (!copied.contains(QStringLiteral("lives.png"))) {
        if (QFileInfo(livesFrom).isFile()) {
            copyPicture(livesFrom, livesTo);
            report.written.append(livesTo);
        } else if (!QFileInfo::exists(livesTo)) {
            savePicture(defaultLivesPicture(), livesTo);
            report.written.append(livesTo);
        }
    }

    // Level classes of levels the project no longer has would still be played.
    static const QRegularExpression levelClass(QStringLiteral("^Etap([0-9]+)(data)?\\.java$"));
    for (const QString &name : QDir(src).entryList(QDir::Files)) {
        const QRegularExpressionMatch m = levelClass.match(name);
        bool ok = false;
        const int n = m.hasMatch() ? m.captured(1).toInt(&ok) : 0;
        if (ok && m.captured(1) == QString::number(n) && n >= project.levelCount)
            remove(joinPath(src, name));
    }

    auto writeFixed = [&](const FixedOutput &out) {
        if (out.bytes.isEmpty())
            return;
        // The designer's copy is kept before it is replaced.
        if (!out.keptAs.isEmpty())
            saveFileAtomically(out.keptAs, out.previous);
        save(out.to, out.bytes);
        if (!out.keptAs.isEmpty())
            report.replaced.append({out.to, out.keptAs});
    };
    writeFixed(fixed[0]);
    remove(joinPath(programSrc, QString::fromLatin1(kFixedClasses[1])));
    writeFixed(fixed[1]);
    return report;
}

QByteArray templateStamp(const QByteArray &templ)
{
    // Line ends do not count: a template checked out with CR LF is the same version.
    QByteArray text = templ;
    text.replace('\r', QByteArray());
    return "// torvane-template " + QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex().left(16);
}

QString replacementMessage(const Replacement &r)
{
    return QStringLiteral("Файл %1 был сделан по прежней версии шаблона и заменён новой; прежний файл сохранён как %2")
        .arg(native(r.file), native(r.keptAs));
}

} // namespace torvane
