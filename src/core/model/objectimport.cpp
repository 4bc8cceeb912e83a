/*
 * Brings object files and pictures into a project. An object file is looked up in the program's or
 * project's objects folder, or in a folder the caller gives, and ObjectLibrary caches the parsed
 * content by name. addObject appends the matching kind or item to the level under the next palette
 * number. objectCopies and performCopies then put the object file with its .png and .bmp into the
 * project's objects folder. importObject runs these steps in order: read, add to the level, then
 * copy. takePictureIntoObjects separately copies a checked PNG into that folder.
 */
#include "core/model/objectimport.h"

#include "core/model/filenames.h"
#include "core/model/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <limits>

namespace torvane {

ObjectSort sortOf(const ObjectFile &object)
{
    // The cases follow the order of ObjectFile's alternatives. Reordering the variant changes this
    // mapping.
    switch (object.index()) {
    case 0: return ObjectSort::Background;
    case 1: return ObjectSort::Active;
    case 2: return ObjectSort::Bar;
    default: return ObjectSort::Text;
    }
}

ObjectLibrary::ObjectLibrary(QString programDir, QString projectDir)
    : m_programObjects(joinPath(programDir, QStringLiteral("objects")))
{
    // When the project folder is not accepted as open, m_projectObjects stays empty and only the
    // program folder is searched.
    if (Project::isOpenFolder(projectDir))
        m_projectObjects = joinPath(projectDir, QStringLiteral("objects"));
}

namespace {

// The object file at `path`, which exists.
ObjectFile readObjectAt(const QString &path)
{
    auto content = readObjectFile(path);
    if (!content)
        throw Error(QStringLiteral("Файл %1 не является файлом объекта: первая строка должна быть "
                                   "«fon», «active», «lines» или «text»")
                        .arg(QDir::toNativeSeparators(path)));
    return std::move(*content);
}

} // namespace

const ObjectLibrary::Entry &ObjectLibrary::load(const QString &name)
{
    // The name is checked before the cache lookup, so no path can become a key.
    requireBareFileName(name);
    auto it = m_entries.constFind(name);
    // A cached entry is returned as it was first read, even if the file has changed on disk since.
    if (it != m_entries.constEnd())
        return *it;

    QString folder = m_programObjects;
    // The program folder wins when both folders hold the name. The project folder is used only
    // when the program folder lacks the file.
    if (!QFileInfo(joinPath(folder, name)).isFile() && !m_projectObjects.isEmpty()
        && QFileInfo(joinPath(m_projectObjects, name)).isFile())
        folder = m_projectObjects;
    const QString path = joinPath(folder, name);
    if (!QFileInfo(path).isFile())
        throw Error(QStringLiteral("Файл объекта %1 не найден ни в папке %2, ни в папке объектов проекта")
                        .arg(name, QDir::toNativeSeparators(m_programObjects)));
    return *m_entries.insert(name, Entry{readObjectAt(path), folder});
}

namespace {

QString fullMessage(const char *what, int capacity)
{
    // `capacity` is the level's limit and `what` is the genitive plural of the item noun.
    return QStringLiteral("В уровне уже %1 %2: больше добавить нельзя").arg(capacity).arg(QString::fromUtf8(what));
}

} // namespace

void requireStorableName(const QString &objectFile)
{
    try {
        // Any Error from encoding to Windows-1251 is rethrown with the file name added.
        encode1251(objectFile);
    } catch (const Error &e) {
        throw Error(QStringLiteral("Имя файла %1 нельзя сохранить в файле проекта: %2").arg(objectFile, e.message()));
    }
}

QString takePictureIntoObjects(const QString &projectDir, const QString &file)
{
    const QFileInfo source(file);
    const QString shown = QDir::toNativeSeparators(source.absoluteFilePath());
    const QString name = source.fileName();
    // An empty or relative project folder counts as no open project.
    if (projectDir.isEmpty() || QDir::isRelativePath(projectDir))
        throw Error(QStringLiteral("Рисунок %1 некуда взять: не открыт проект").arg(shown));
    if (!source.isFile())
        throw Error(QStringLiteral("Нет файла %1").arg(shown));
    QImageReader reader(file);
    // The format is judged by content, not by extension, so a PNG with another extension passes.
    reader.setDecideFormatFromContent(true);
    if (reader.format() != "png")
        throw Error(QStringLiteral("Файл %1 не является рисунком PNG: игра читает только PNG").arg(shown));
    // The whole picture is decoded so that a damaged file is refused here, not by the game.
    if (reader.read().isNull())
        throw Error(QStringLiteral("Не удалось прочитать рисунок %1: %2").arg(shown, reader.errorString()));
    if (!isBareFileName(name))
        throw Error(QStringLiteral("Недопустимое имя рисунка %1").arg(shown));

    const QString objects = QDir(projectDir).filePath(QStringLiteral("objects"));
    const QString target = QDir(objects).filePath(name);
    const QFileInfo there(target);
    // An existing file of that name is reused when it is the same file or has the same bytes. A
    // different picture is refused rather than overwritten.
    if (there.exists()) {
        if (there.canonicalFilePath() == source.canonicalFilePath())
            return name;
        QFile a(file), b(target);
        if (a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly) && a.readAll() == b.readAll())
            return name;
        throw Error(QStringLiteral("В папке objects проекта уже есть другой рисунок %1: переименуйте файл %2 и выберите его снова")
                        .arg(name, shown));
    }
    // mkpath creates the objects folder on the first picture taken.
    if (!QDir().mkpath(objects) || !QFile::copy(file, target))
        throw Error(QStringLiteral("Не удалось скопировать рисунок %1 в папку %2").arg(shown, QDir::toNativeSeparators(objects)));
    return name;
}

ImportResult addObject(Level &level, const QString &objectFile, const ObjectFile &content)
{
    // This guard keeps paletteCount + 1 from overflowing.
    if (level.paletteCount >= std::numeric_limits<int>::max())
        throw Error(QStringLiteral("В палитре уровня нет места для нового объекта"));
    requireStorableName(objectFile);
    ImportResult r;
    r.sort = sortOf(content);
    // Palette numbers start at 1. For example, a paletteCount of 4 gives the new object number 5.
    r.paletteIndex = level.paletteCount + 1;
    const QString png = changeExtension(objectFile, QStringLiteral(".png"));
    const QString bmp = changeExtension(objectFile, QStringLiteral(".bmp"));

    if (const auto *o = std::get_if<BackgroundObject>(&content)) {
        BackgroundKind k;
        k.objectFile = objectFile;
        k.pngName = png;
        k.bmpName = bmp;
        k.tilePicture = o->picture;
        k.tileWidth = o->tileWidth;
        k.tileHeight = o->tileHeight;
        k.columns = o->columns;
        k.rows = o->rows;
        k.cells = o->cells;
        k.solidTiles = o->solidTiles;
        k.paletteIndex = r.paletteIndex;
        // kindIndex is the new kind's 1-based position once appended. r.index below repeats it
        // from the count after the append.
        k.kindIndex = level.backgroundKinds.count() + 1;
        k.loaded = true;
        level.backgroundKinds.append(std::move(k), fullMessage("видов фона", limits::kinds));
        r.index = level.backgroundKinds.count();
    } else if (const auto *o = std::get_if<ActiveObject>(&content)) {
        ActiveKind k;
        k.objectFile = objectFile;
        k.pngName = png;
        k.bmpName = bmp;
        k.sheetPicture = o->picture;
        k.frameCount = o->frameCount;
        k.frameWidth = o->frameWidth;
        k.frameHeight = o->frameHeight;
        k.animation = o->animation;
        k.paletteIndex = r.paletteIndex;
        k.kindIndex = level.activeKinds.count() + 1;
        level.activeKinds.append(std::move(k), fullMessage("видов активных объектов", limits::kinds));
        r.index = level.activeKinds.count();
    } else if (const auto *o = std::get_if<BarObject>(&content)) {
        BarItem b;
        b.paletteIndex = r.paletteIndex;
        b.index = level.barItems.count() + 1;
        b.name = o->picture;
        b.barWidth = o->width;
        b.barHeight = o->height;
        b.direction = o->direction;
        level.barItems.append(std::move(b), fullMessage("полос", limits::bars));
        r.index = level.barItems.count();
    } else if (const auto *o = std::get_if<TextObject>(&content)) {
        TextItem t;
        t.paletteIndex = r.paletteIndex;
        t.fontType = o->fontType;
        t.fontSize = o->fontSize;
        t.bold = o->bold;
        t.italic = o->italic;
        t.underline = o->underline;
        t.color = o->color;
        for (const QString &l : o->lines)
            t.lines.append(l, QStringLiteral("Текст длиннее %1 строк").arg(limits::textLines));
        level.textItems.append(std::move(t), fullMessage("текстов", limits::texts));
        r.index = level.textItems.count();
    }
    // Stamp the palette number only once the object is in.
    level.paletteCount = r.paletteIndex;
    return r;
}

std::vector<PendingCopy> objectCopies(const QString &sourceFolder, const QString &projectDir,
                                      const QString &objectFile, ObjectSort sort)
{
    // Text objects have no companion files to copy.
    if (sort == ObjectSort::Text)
        return {};
    const QString target = joinPath(projectDir, QStringLiteral("objects"));
    std::vector<PendingCopy> copies;
    // Three files are copied, all sharing the object file's base name: the file itself, its .png
    // and its .bmp.
    for (const QString &name : {objectFile, changeExtension(objectFile, QStringLiteral(".png")),
                                changeExtension(objectFile, QStringLiteral(".bmp"))})
        copies.push_back({joinPath(sourceFolder, name), joinPath(target, name)});
    return copies;
}

void performCopies(const std::vector<PendingCopy> &copies)
{
    for (const PendingCopy &c : copies) {
        // A file already in the project is left as it is, so importing again never overwrites it.
        if (!QFileInfo::exists(c.to))
            QFile::copy(c.from, c.to);
    }
}

ImportResult importObject(Project &project, const QString &programDir, const QString &sourceFolder)
{
    if (!project.isOpen())
        throw Error(QStringLiteral("Сначала создайте или откройте проект"));
    requireStorableName(project.importFile);
    ObjectLibrary::Entry entry;
    // With no folder given, the library searches the program and project objects folders.
    // Otherwise only the given folder is read.
    if (sourceFolder.isEmpty()) {
        ObjectLibrary library(programDir, project.projectDir);
        entry = library.load(project.importFile);
    } else {
        // library.load checks the name itself. The direct path needs the check here before the
        // name is joined to a folder.
        requireBareFileName(project.importFile);
        const QString path = joinPath(sourceFolder, project.importFile);
        if (!QFileInfo(path).isFile())
            throw Error(QStringLiteral("Файл объекта %1 не найден").arg(QDir::toNativeSeparators(path)));
        entry = {readObjectAt(path), sourceFolder};
    }
    const ImportResult r = addObject(project.current(), project.importFile, entry.content);
    // Text objects record a .png name. Every other sort records a .bmp name.
    project.importPicture = r.sort == ObjectSort::Text
        ? changeExtension(project.importFile, QStringLiteral(".png"))
        : changeExtension(project.importFile, QStringLiteral(".bmp"));
    std::vector<PendingCopy> copies = objectCopies(entry.folder, project.projectDir, project.importFile, r.sort);
    if (!sourceFolder.isEmpty()) {
        const QString objectFile = joinPath(sourceFolder, project.importFile);
        // Each source becomes its companion path: beside the object file, or from the program's
        // objects folder when it is not there.
        for (PendingCopy &c : copies)
            c.from = companionPicturePath(objectFile, QFileInfo(c.from).fileName(), programDir);
    }
    // Copying runs only after addObject has succeeded, so an object the level refused brings no
    // files into the project.
    performCopies(copies);
    return r;
}

} // namespace torvane
