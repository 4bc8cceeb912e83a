#include "core/model/objectfiles.h"

#include "core/model/filenames.h"
#include "core/model/textfile.h"

#include <QFileInfo>
#include <QImageReader>

#include <algorithm>

namespace torvane {

namespace {

// `what` as the end of "ожидалось …".
QString expected(const QString &what)
{
    // Only the first character is lowered, so "Ширина плитки" becomes "ширина плитки" for the
    // "expected" message. An empty text stays empty.
    QString s = what;
    if (!s.isEmpty())
        s[0] = s[0].toLower();
    return s;
}

int readBounded(TextReader &in, int lo, int hi, const QString &what)
{
    // The capitalised `what` starts the range message. For example, a tile width of 0 against
    // 1..limits::pictureSize reports "Ширина плитки 0 вне допустимого диапазона 1..", followed by
    // the limit.
    const int v = in.requireInt(expected(what));
    if (v < lo || v > hi)
        in.fail(QStringLiteral("%1 %2 вне допустимого диапазона %3..%4").arg(what).arg(v).arg(lo).arg(hi));
    return v;
}

QString readPictureName(TextReader &in)
{
    const QString name = in.requireLine(QStringLiteral("имя рисунка"));
    requireBareFileName(name, in.where());
    return name;
}

BackgroundObject readBackground(TextReader &in)
{
    BackgroundObject o;
    o.picture = readPictureName(in);
    o.tileWidth = readBounded(in, 1, limits::pictureSize, QStringLiteral("Ширина плитки"));
    o.tileHeight = readBounded(in, 1, limits::pictureSize, QStringLiteral("Высота плитки"));
    o.columns = readBounded(in, 0, limits::mapSide, QStringLiteral("Ширина карты"));
    o.rows = readBounded(in, 0, limits::mapSide, QStringLiteral("Высота карты"));
    // Both sides are bounded before they are multiplied, so the product stays small. A map with a
    // zero side reads no cells.
    const int n = o.columns * o.rows;
    o.cells = QList<int>(n); // exact size: resize() would round the block up
    int *cells = o.cells.data();
    const QString cell = QStringLiteral("клетка карты");
    for (int i = 0; i < n; ++i)
        cells[i] = in.requireInt(cell);
    // What follows the cells: the solid tiles, if any. Anything else there
    // is left unread, as before they existed.
    if (!in.atEnd() && in.readLine() == QLatin1String(kKeywordSolidTiles)) {
        // The line after the cells has already been consumed by readLine, whether or not it was
        // "solid".
        const int count = readBounded(in, 0, kMaxSheetTiles, QStringLiteral("Число непроходимых плиток"));
        for (int i = 0; i < count; ++i)
            o.solidTiles.append(readBounded(in, 1, kMaxSheetTiles, QStringLiteral("Номер непроходимой плитки")));
        // Sorting and dropping repeats keeps the ascending order the struct promises. For example,
        // 5, 2, 5 becomes 2, 5.
        std::sort(o.solidTiles.begin(), o.solidTiles.end());
        o.solidTiles.erase(std::unique(o.solidTiles.begin(), o.solidTiles.end()), o.solidTiles.end());
    }
    return o;
}

ActiveObject readActive(TextReader &in)
{
    ActiveObject o;
    o.picture = readPictureName(in);
    o.frameCount = readBounded(in, 1, limits::pictureSize, QStringLiteral("Число кадров"));
    o.frameWidth = readBounded(in, 1, limits::pictureSize, QStringLiteral("Ширина кадра"));
    o.frameHeight = readBounded(in, 1, limits::pictureSize, QStringLiteral("Высота кадра"));
    const QString frame = QStringLiteral("номер кадра таблицы анимации");
    // The number of frame lines comes from the size of Animation::frames, not from the file.
    for (int &f : o.animation.frames)
        f = in.requireInt(frame);
    return o;
}

BarObject readBar(TextReader &in)
{
    BarObject o;
    o.picture = readPictureName(in);
    o.width = readBounded(in, 1, limits::pictureSize, QStringLiteral("Ширина полосы"));
    o.height = readBounded(in, 1, limits::pictureSize, QStringLiteral("Высота полосы"));
    o.direction = in.requireLine(QStringLiteral("направление полосы"));
    // Only the exact lowercase words pass. printableExcerpt keeps the message readable when the
    // line holds odd characters.
    if (o.direction != QLatin1String("vert") && o.direction != QLatin1String("gor"))
        in.fail(QStringLiteral("Направление полосы «%1»: ожидалось «vert» или «gor»").arg(printableExcerpt(o.direction)));
    return o;
}

TextObject readText(TextReader &in)
{
    TextObject o;
    o.fontType = in.requireInt(QStringLiteral("тип шрифта"));
    o.fontSize = in.requireInt(QStringLiteral("размер шрифта"));
    o.bold = in.requireInt(QStringLiteral("признак жирного шрифта"));
    o.italic = in.requireInt(QStringLiteral("признак курсива"));
    o.underline = in.requireInt(QStringLiteral("признак подчёркивания"));
    o.color = in.requireInt(QStringLiteral("цвет текста"));
    // Only the line count is bounded. The font and colour fields are taken as any integer.
    const int n = readBounded(in, 0, limits::textLines, QStringLiteral("Число строк текста"));
    for (int i = 0; i < n; ++i)
        o.lines.append(in.requireLine(QStringLiteral("строка текста")));
    return o;
}

} // namespace

std::optional<ObjectFile> readObjectFile(TextReader &in)
{
    // An unknown keyword yields nullopt rather than an error, so the caller decides what a
    // non-object file means.
    const QString keyword = in.readLine();
    if (keyword == QLatin1String(kKeywordBackground))
        return readBackground(in);
    if (keyword == QLatin1String(kKeywordActive))
        return readActive(in);
    if (keyword == QLatin1String(kKeywordBar))
        return readBar(in);
    if (keyword == QLatin1String(kKeywordText))
        return readText(in);
    return std::nullopt;
}

std::optional<ObjectFile> readObjectFile(const QString &path)
{
    TextReader in(path);
    std::optional<ObjectFile> content = readObjectFile(in);
    // A file with no known keyword is passed back unchecked.
    if (!content)
        return content;
    const QString folder = QFileInfo(path).absolutePath();
    // The picture the game cuts: the one named after the object file for
    // kinds, the one on line 2 for bars (as the import takes them).
    QString picture;
    QSize size;
    QString sizeName;
    if (const auto *o = std::get_if<BackgroundObject>(&*content)) {
        picture = changeExtension(QFileInfo(path).fileName(), QStringLiteral(".png"));
        size = QSize(o->tileWidth, o->tileHeight);
        sizeName = QStringLiteral("плитки");
    } else if (const auto *o = std::get_if<ActiveObject>(&*content)) {
        picture = changeExtension(QFileInfo(path).fileName(), QStringLiteral(".png"));
        size = QSize(o->frameWidth, o->frameHeight);
        sizeName = QStringLiteral("кадра");
    } else if (const auto *o = std::get_if<BarObject>(&*content)) {
        picture = o->picture;
        size = QSize(o->width, o->height);
        sizeName = QStringLiteral("полосы");
    }
    if (!picture.isEmpty()) {
        // A picture that is missing or no picture is the pre-build check's to report.
        const QSize pictureSize = QImageReader(joinPath(folder, picture)).size();
        // QImageReader::size() gives an invalid size when the file is missing or unreadable, which
        // skips the comparison.
        if (pictureSize.isValid()) {
            const QString why = pictureFitError(sizeName, size, picture, pictureSize);
            if (!why.isEmpty())
                throw Error(QStringLiteral("Объект %1: %2").arg(in.fileName(), why));
        }
    }
    return content;
}

QString pictureFitError(const QString &sizeName, QSize size, const QString &picture, QSize pictureSize)
{
    // Only the first problem is reported, in this order: a side under 1, then width, then height.
    // For example, a 32 x 16 frame cut from a 24 x 48 picture reports the width.
    if (size.width() < 1 || size.height() < 1)
        return QStringLiteral("размер %1 %2 x %3: каждая сторона должна быть не меньше одной точки")
            .arg(sizeName)
            .arg(size.width())
            .arg(size.height());
    if (size.width() > pictureSize.width())
        return QStringLiteral("ширина %1 %2 больше ширины рисунка %3 (%4)")
            .arg(sizeName)
            .arg(size.width())
            .arg(picture)
            .arg(pictureSize.width());
    if (size.height() > pictureSize.height())
        return QStringLiteral("высота %1 %2 больше высоты рисунка %3 (%4)")
            .arg(sizeName)
            .arg(size.height())
            .arg(picture)
            .arg(pictureSize.height());
    return {};
}

QString pictureNameFor(const QString &objectFilePath)
{
    return changeExtension(QFileInfo(objectFilePath).fileName(), QStringLiteral(".png"));
}

QString companionPicturePath(const QString &objectFilePath, const QString &name, const QString &programDir)
{
    // A picture beside the object file wins over one of the same name in the program folder.
    const QString beside = joinPath(QFileInfo(objectFilePath).absolutePath(), name);
    if (QFileInfo(beside).isFile())
        return beside;
    return joinPath(programDir, QStringLiteral("objects"), name);
}

QByteArray backgroundObjectBytes(const QString &objectFilePath, const BackgroundObject &o)
{
    // The cell count is checked before anything is written. Widening to qsizetype keeps the
    // product from overflowing int.
    if (o.columns < 0 || o.rows < 0 || o.cells.size() != qsizetype(o.columns) * o.rows)
        throw Error(QStringLiteral("Карта %1 x %2 не совпадает с числом клеток %3").arg(o.columns).arg(o.rows).arg(o.cells.size()));
    TextWriter w;
    w.line(QString::fromLatin1(kKeywordBackground));
    w.line(pictureNameFor(objectFilePath));
    w.line(o.tileWidth);
    w.line(o.tileHeight);
    w.line(o.columns);
    w.line(o.rows);
    for (int c : o.cells)
        w.line(c);
    // The tiles are written in their stored order. The reader sorts them and drops repeats.
    if (!o.solidTiles.isEmpty()) {
        w.line(QString::fromLatin1(kKeywordSolidTiles));
        w.line(int(o.solidTiles.size()));
        for (int t : o.solidTiles)
            w.line(t);
    }
    return w.bytes();
}

QByteArray activeObjectBytes(const QString &objectFilePath, const ActiveObject &o)
{
    TextWriter w;
    w.line(QString::fromLatin1(kKeywordActive));
    w.line(pictureNameFor(objectFilePath));
    w.line(o.frameCount);
    w.line(o.frameWidth);
    w.line(o.frameHeight);
    for (int f : o.animation.frames)
        w.line(f);
    return w.bytes();
}

QByteArray barObjectBytes(const QString &objectFilePath, const BarObject &o)
{
    TextWriter w;
    w.line(QString::fromLatin1(kKeywordBar));
    w.line(pictureNameFor(objectFilePath));
    w.line(o.width);
    w.line(o.height);
    w.line(o.direction);
    return w.bytes();
}

QByteArray textObjectBytes(const TextObject &o)
{
    TextWriter w;
    w.line(QString::fromLatin1(kKeywordText));
    w.line(o.fontType);
    w.line(o.fontSize);
    w.line(o.bold);
    w.line(o.italic);
    w.line(o.underline);
    w.line(o.color);
    w.line(static_cast<int>(o.lines.size()));
    for (const QString &l : o.lines)
        w.line(l);
    return w.bytes();
}

void writeBackgroundObject(const QString &path, const BackgroundObject &obj)
{
    saveFileAtomically(path, backgroundObjectBytes(path, obj));
}

void writeActiveObject(const QString &path, const ActiveObject &obj)
{
    saveFileAtomically(path, activeObjectBytes(path, obj));
}

void writeBarObject(const QString &path, const BarObject &obj)
{
    saveFileAtomically(path, barObjectBytes(path, obj));
}

void writeTextObject(const QString &path, const TextObject &obj)
{
    // Only the text writer checks a limit before saving. It uses the same bound the reader
    // applies, so any text it writes can be read back.
    if (obj.lines.size() > limits::textLines)
        throw Error(QStringLiteral("Текст из %1 строк не поместится в уровень: допускается не более %2 строк")
                        .arg(obj.lines.size())
                        .arg(limits::textLines));
    saveFileAtomically(path, textObjectBytes(obj));
}

} // namespace torvane
