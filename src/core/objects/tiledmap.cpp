/*
 * Imports a Tiled orthogonal map into a background object and exports one back as Tiled XML.
 * readTiledMap walks the map once, collecting tileset references and the first tile layer, whose
 * cells readLayerData decodes from XML tiles, CSV or base64 with optional zlib or gzip. It then
 * picks the one tileset the cells use, checks that the tileset's picture cuts into tiles the way
 * the background editor cuts it, and renumbers the cells from 1. Every refusal throws Error naming
 * a file and line through XmlFile. tiledMapBytes writes the reverse, and writeTiledMap saves the
 * picture beside it.
 */
#include "core/objects/tiledmap.h"

#include "core/model/error.h"
#include "core/model/filenames.h"
#include "core/model/numbers.h"
#include "core/model/textfile.h"
#include "core/objects/backgroundeditor.h"
#include "core/objects/pictures.h"

#include <QFileInfo>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <map>
#include <optional>

namespace torvane {

namespace {

// Tiled keeps the flips and rotations of a cell in the top four bits of its number.
constexpr quint32 kTransformBits = 0xF0000000u;

// Puts the text's printableExcerpt in « » so that names and values stand out inside the messages.
QString quoted(const QString &text)
{
    return QStringLiteral("«%1»").arg(printableExcerpt(text));
}

// Every refusal in this file ends here: the message gets the bare file name, without its folder,
// and the line, and is thrown as Error.
[[noreturn]] void failIn(const QString &path, qint64 line, const QString &what)
{
    throw Error(QStringLiteral("%1 (файл %2, строка %3)").arg(what, QFileInfo(path).fileName()).arg(line));
}

// One XML file being read: its reader and its name for messages.
class XmlFile {
public:
    // The reader parses `bytes` directly; `path` serves the messages and locates neighbouring
    // files through path().
    XmlFile(const QByteArray &bytes, const QString &path)
        : m_xml(bytes), m_path(path)
    {
    }

    QXmlStreamReader &xml() { return m_xml; }
    const QString &path() const { return m_path; }
    // This is where the reader has got to, which may lie past the element at fault; callers that
    // saved an earlier line pass it to failAt instead.
    qint64 line() const { return m_xml.lineNumber(); }

    [[noreturn]] void failAt(qint64 line, const QString &what) const { failIn(m_path, line, what); }
    [[noreturn]] void fail(const QString &what) const { failAt(line(), what); }
    // Damaged XML is refused with the reader's own words.
    void checkXml() const
    {
        if (m_xml.hasError())
            fail(QStringLiteral("Файл повреждён: %1").arg(m_xml.errorString()));
    }

    // An integer attribute of the current element within lo..hi; `fallback`
    // when it is absent, if there is one.
    int intAttribute(const QString &name, int lo, int hi, std::optional<int> fallback = std::nullopt)
    {
        const QXmlStreamAttributes attributes = m_xml.attributes();
        const QString element = m_xml.name().toString();
        // An absent attribute takes the fallback or fails; an attribute that is present but empty
        // is not absent, and it fails below as not an integer.
        if (!attributes.hasAttribute(name)) {
            if (fallback)
                return *fallback;
            fail(QStringLiteral("У элемента <%1> нет атрибута %2").arg(element, name));
        }
        const QString text = attributes.value(name).toString();
        bool ok = false;
        // Surrounding spaces are allowed, so " 12 " reads as 12; "12px" or "1.5" fails.
        const int value = text.trimmed().toInt(&ok);
        if (!ok)
            fail(QStringLiteral("Атрибут %1 элемента <%2> %3: ожидалось целое число").arg(name, element, quoted(text)));
        // Both bounds are inclusive: with lo 1, a value of 0 fails and 1 passes.
        if (value < lo || value > hi)
            fail(QStringLiteral("Атрибут %1 элемента <%2> равен %3: допустимо от %4 до %5")
                     .arg(name, element)
                     .arg(value)
                     .arg(lo)
                     .arg(hi));
        return value;
    }
    // An absent attribute gives an empty string, which callers treat as "not given".
    QString attribute(const QString &name) const { return m_xml.attributes().value(name).toString(); }

private:
    QXmlStreamReader m_xml;
    QString m_path;
};

// What the checks in readTiledMap need to know of a tileset; lines are kept so that faults can
// point into the file the tileset came from.
struct Tileset {
    QString file;           // the map or the ".tsx" it was read from
    qint64 line = 0;
    QString name;
    int tileWidth = 0, tileHeight = 0;
    int margin = 0, spacing = 0;
    QString image;          // file name as written
    qint64 imageLine = 0;
    bool embeddedImage = false;
    bool tileImages = false; // a collection of single pictures
    QList<int> solidIds;    // Tiled's tile ids, from 0
};

// One <tileset> entry of the map: tile numbers from firstGid on belong to it. Exactly one of
// source and embedded describes it, because an embedded tileset is read only when source is empty.
struct TilesetRef {
    int firstGid = 0;
    qint64 line = 0;
    QString source;                 // external ".tsx", or empty
    std::optional<Tileset> embedded;
};

// The first tile layer. gids holds one raw Tiled number per cell, row by row, and keeps its
// transform bits until readTiledMap strips them.
struct Layer {
    QString name;
    qint64 line = 0;
    int width = 0, height = 0;
    QList<quint32> gids;
};

// A <property> list: whether one of the solid names is true.
bool readSolidProperty(XmlFile &f)
{
    QXmlStreamReader &xml = f.xml();
    const QStringList names = tiledSolidPropertyNames();
    bool solid = false;
    // Reads to the end of <properties>; any child other than <property> is skipped whole.
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("property")) {
            xml.skipCurrentElement();
            continue;
        }
        const QString name = f.attribute(QStringLiteral("name"));
        QString value;
        // A value may be given as an attribute or as element text (the form used for multi-line
        // values); both are read the same way.
        if (xml.attributes().hasAttribute(QStringLiteral("value"))) {
            value = f.attribute(QStringLiteral("value"));
            xml.skipCurrentElement();
        } else {
            value = xml.readElementText(QXmlStreamReader::SkipChildElements);
        }
        value = value.trimmed().toLower();
        // Names match case-insensitively, and values match "true" or "1" after trimming and
        // lowering, so name "Collides" with value " TRUE " counts. One match is enough, and the
        // loop still runs to the end so that the reader leaves the element.
        if (names.contains(name.toLower()) && (value == QLatin1String("true") || value == QLatin1String("1")))
            solid = true;
    }
    f.checkXml();
    return solid;
}

// The <tileset> element the reader is on, embedded in a map or the root of a ".tsx".
Tileset readTileset(XmlFile &f)
{
    QXmlStreamReader &xml = f.xml();
    Tileset t;
    t.file = f.path();
    // Expects the reader on the <tileset> start tag, and leaves it past the end tag after reading
    // every child.
    t.line = f.line();
    t.name = f.attribute(QStringLiteral("name"));
    t.tileWidth = f.intAttribute(QStringLiteral("tilewidth"), 1, limits::pictureSize);
    t.tileHeight = f.intAttribute(QStringLiteral("tileheight"), 1, limits::pictureSize);
    // margin and spacing default to 0 when absent. Any non-negative value is accepted here;
    // readTiledMap refuses non-zero values, and only for the tileset the cells actually use.
    t.margin = f.intAttribute(QStringLiteral("margin"), 0, INT_MAX, 0);
    t.spacing = f.intAttribute(QStringLiteral("spacing"), 0, INT_MAX, 0);
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("image")) {
            t.image = f.attribute(QStringLiteral("source"));
            t.imageLine = f.line();
            // Of the image's children, only an inline <data> matters: it marks a picture embedded
            // in the file.
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1String("data"))
                    t.embeddedImage = true;
                xml.skipCurrentElement();
            }
        } else if (xml.name() == QLatin1String("tile")) {
            // A <tile> without an id fails even when it carries nothing else. Solid tiles are kept
            // by Tiled's 0-based id.
            const int id = f.intAttribute(QStringLiteral("id"), 0, INT_MAX);
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1String("properties")) {
                    if (readSolidProperty(f))
                        t.solidIds.append(id);
                } else {
                    // A tile with its own <image> marks a collection of single pictures, which
                    // readTiledMap refuses.
                    if (xml.name() == QLatin1String("image"))
                        t.tileImages = true;
                    xml.skipCurrentElement();
                }
            }
        } else {
            xml.skipCurrentElement();
        }
    }
    f.checkXml();
    return t;
}

Tileset readExternalTileset(const XmlFile &map, const TilesetRef &ref)
{
    // The .tsx is looked for only in the map's folder, so a name with folders is refused. Faults
    // found here point at the map's <tileset> line; faults inside the .tsx point at that file.
    if (!isBareFileName(ref.source))
        map.failAt(ref.line, QStringLiteral("Набор плиток %1 должен лежать рядом с картой: укажите имя файла без папки")
                                 .arg(quoted(ref.source)));
    const QString path = joinPath(QFileInfo(map.path()).absolutePath(), ref.source);
    if (!QFileInfo(path).isFile())
        map.failAt(ref.line, QStringLiteral("Нет файла набора плиток %1 рядом с картой").arg(quoted(ref.source)));
    XmlFile f(readWholeFile(path), path);
    QXmlStreamReader &xml = f.xml();
    // A missing root element means either damaged XML, which checkXml reports first, or an empty
    // file.
    if (!xml.readNextStartElement()) {
        f.checkXml();
        f.fail(QStringLiteral("Файл пуст: ожидался набор плиток <tileset>"));
    }
    if (xml.name() != QLatin1String("tileset"))
        f.fail(QStringLiteral("Это не набор плиток: корневой элемент <%1> вместо <tileset>").arg(xml.name().toString()));
    return readTileset(f);
}

// zlib or gzip data inflated to at most `limit` + 1 bytes (one more tells that
// it is too long); nothing when the data is damaged.
std::optional<QByteArray> inflateLimited(const QByteArray &in, qsizetype limit)
{
    // avail_in is a uInt, so input longer than it can count is treated as damaged rather than cut
    // short.
    if (in.size() > qsizetype(UINT_MAX))
        return std::nullopt;
    // The buffer has room for one byte past the limit. If inflate fills it, the caller's size
    // check sees limit + 1 bytes and refuses them. Example: a 2 x 2 layer has limit 16; a stream
    // that inflates to 20 bytes stops at 17 and is refused as the wrong size.
    QByteArray out(limit + 1, Qt::Uninitialized);
    z_stream s{};
    // 15 is zlib's largest window, so data written with any window size inflates.
    if (inflateInit2(&s, 15 + 32) != Z_OK) // 32: zlib or gzip header
        return std::nullopt;
    s.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(in.constData()));
    s.avail_in = uInt(in.size());
    s.next_out = reinterpret_cast<Bytef *>(out.data());
    s.avail_out = uInt(out.size());
    // One call with Z_FINISH: input and output both sit in memory, so the stream either ends,
    // fills the buffer or fails.
    const int r = inflate(&s, Z_FINISH);
    const qsizetype produced = qsizetype(s.total_out);
    inflateEnd(&s);
    // A full buffer is returned even though the stream has not ended, so that the caller reports a
    // wrong size rather than damaged data.
    if (r == Z_STREAM_END || s.avail_out == 0) {
        out.truncate(produced);
        return out;
    }
    return std::nullopt;
}

// Reads the <data> element the reader is on into layer.gids, and fails unless exactly width x
// height numbers result; each encoding leaves the reader past </data>.
void readLayerData(XmlFile &f, Layer &layer)
{
    QXmlStreamReader &xml = f.xml();
    const QString encoding = f.attribute(QStringLiteral("encoding"));
    const QString compression = f.attribute(QStringLiteral("compression"));
    const qint64 dataLine = f.line();
    // The width is widened before multiplying, so the cell count is computed in qsizetype.
    const qsizetype count = qsizetype(layer.width) * layer.height;
    const QString layerName = quoted(layer.name);
    if (encoding.isEmpty()) {
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("tile")) {
                const QString gid = f.attribute(QStringLiteral("gid"));
                bool ok = true;
                // A <tile> without a gid is an empty cell (0). A gid that is not an unsigned
                // number fails; since the value is already appended, the message gives the 1-based
                // number of the cell.
                layer.gids.append(gid.isEmpty() ? 0u : gid.toUInt(&ok));
                if (!ok)
                    f.fail(QStringLiteral("Клетка %1 слоя %2: %3 — не номер плитки")
                               .arg(layer.gids.size())
                               .arg(layerName, quoted(gid)));
                // The size is checked at each tile, so an overlong list fails at its first extra
                // cell instead of being read whole.
                if (layer.gids.size() > count)
                    f.fail(QStringLiteral("В слое %1 больше клеток, чем в карте %2 x %3")
                               .arg(layerName)
                               .arg(layer.width)
                               .arg(layer.height));
            } else if (xml.name() == QLatin1String("chunk")) {
                f.fail(QStringLiteral("Слой %1 разбит на куски, как у бесконечной карты").arg(layerName));
            }
            // Every child, tile or not, is skipped to its end so that the next
            // readNextStartElement moves on to a sibling.
            xml.skipCurrentElement();
        }
        f.checkXml();
    } else if (encoding == QLatin1String("csv")) {
        // readElementText leaves the reader past </data>, so the line of each item is counted from
        // the <data> tag's line through the newlines of the text.
        const QString text = xml.readElementText();
        f.checkXml();
        qint64 line = dataLine;
        qsizetype start = 0;
        // The reservation is capped at about one number per two characters of text, so a large map
        // with little text does not reserve much memory.
        layer.gids.reserve(std::min<qsizetype>(count, text.size() / 2 + 1));
        for (;;) {
            qsizetype end = text.indexOf(QLatin1Char(','), start);
            if (end < 0)
                end = text.size();
            const QStringView item = QStringView(text).mid(start, end - start);
            const QStringView value = item.trimmed();
            const qsizetype lead = value.isEmpty() ? item.size() : value.data() - item.data();
            const qint64 itemLine = line + item.left(lead).count(QLatin1Char('\n'));
            bool ok = false;
            // An empty item, as from a doubled or trailing comma, is not a number and fails; so
            // does an empty text, since every layer has at least one cell.
            const quint32 gid = value.toUInt(&ok);
            if (!ok)
                f.failAt(itemLine, QStringLiteral("Клетка %1 слоя %2: %3 — не номер плитки")
                                       .arg(layer.gids.size() + 1)
                                       .arg(layerName, quoted(value.toString())));
            layer.gids.append(gid);
            if (layer.gids.size() > count)
                f.failAt(itemLine, QStringLiteral("В слое %1 больше клеток, чем в карте %2 x %3")
                                       .arg(layerName)
                                       .arg(layer.width)
                                       .arg(layer.height));
            // line then advances past all newlines of the item, including those after the number.
            line += item.count(QLatin1Char('\n'));
            if (end == text.size())
                break;
            start = end + 1;
        }
    } else if (encoding == QLatin1String("base64")) {
        QByteArray ascii = xml.readElementText().toLatin1();
        f.checkXml();
        // Whitespace around and inside the text is dropped before strict decoding, which refuses
        // any other character that is not base64.
        ascii.removeIf([](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; });
        const auto decoded = QByteArray::fromBase64Encoding(ascii, QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            f.failAt(dataLine, QStringLiteral("Данные слоя %1 повреждены: это не base64").arg(layerName));
        QByteArray bytes = *decoded;
        if (compression == QLatin1String("zlib") || compression == QLatin1String("gzip")) {
            // Inflation stops one byte past the exact size the layer needs, so an overlong stream
            // is caught by the size check below without being inflated in full.
            const std::optional<QByteArray> inflated = inflateLimited(bytes, count * 4);
            if (!inflated)
                f.failAt(dataLine, QStringLiteral("Данные слоя %1 повреждены: сжатие %2 не распаковывается")
                                       .arg(layerName, compression));
            bytes = *inflated;
        } else if (!compression.isEmpty()) {
            f.failAt(dataLine, QStringLiteral("Сжатие слоя %1 не поддерживается: сохраните карту в Tiled с форматом "
                                              "слоя CSV, Base64 или Base64 (zlib)")
                                   .arg(quoted(compression)));
        }
        // Each cell takes four bytes; without compression the decoded bytes must already be that
        // size. Example: 3 x 2 cells need 24 bytes.
        if (bytes.size() != count * 4)
            f.failAt(dataLine, QStringLiteral("В данных слоя %1 %2 байт, а карте %3 x %4 нужно %5")
                                   .arg(layerName)
                                   .arg(bytes.size())
                                   .arg(layer.width)
                                   .arg(layer.height)
                                   .arg(count * 4));
        layer.gids.reserve(count);
        const auto *b = reinterpret_cast<const uchar *>(bytes.constData());
        // The four bytes of a cell are read least significant first: 01 00 00 80 gives 0x80000001,
        // which is tile 1 with a transform bit set.
        for (qsizetype i = 0; i < count; ++i)
            layer.gids.append(quint32(b[4 * i]) | quint32(b[4 * i + 1]) << 8 | quint32(b[4 * i + 2]) << 16 |
                              quint32(b[4 * i + 3]) << 24);
    } else {
        f.failAt(dataLine, QStringLiteral("Формат слоя %1 не поддерживается: сохраните карту в Tiled с форматом "
                                          "слоя CSV, Base64 или Base64 (zlib)")
                               .arg(quoted(encoding)));
    }
    // Catches too few cells from XML or CSV; the base64 branch already yields exactly count.
    if (layer.gids.size() != count)
        f.failAt(dataLine, QStringLiteral("В слое %1 %2 клеток, а в карте %3 x %4 их %5")
                               .arg(layerName)
                               .arg(layer.gids.size())
                               .arg(layer.width)
                               .arg(layer.height)
                               .arg(count));
}

// Empty when the background editor cuts a sheet of `picture` points into
// tiles of `tile` points as Tiled does: as many whole tiles across and down
// as the picture holds, and tiles of that size. Else a Russian message.
QString cutError(const QString &pictureName, QSize picture, QSize tile)
{
    // pictureFitError is checked first, and its message is returned as it stands.
    const QString fit = pictureFitError(QStringLiteral("плитки"), tile, pictureName, picture);
    if (!fit.isEmpty())
        return fit;
    // Tiled's cut uses whole tiles only; leftover points at the right and bottom are ignored.
    const int across = picture.width() / tile.width(), down = picture.height() / tile.height();
    if (across > BackgroundEditor::kMaxFrames || down > BackgroundEditor::kMaxFrames)
        return QStringLiteral("в рисунке %1 помещается %2 x %3 плиток, а редактор карт режет рисунок не более чем на "
                              "%4 x %4 плиток")
            .arg(pictureName)
            .arg(across)
            .arg(down)
            .arg(BackgroundEditor::kMaxFrames);
    // The editor picks its own frame count and frame size for the picture, and both must agree
    // with Tiled's cut. Example: a 100-point-wide picture with 32-point tiles holds 3 tiles; if
    // the editor also makes 3 frames, their width rounds 100/3 = 33.3 to 33, not 32, so the
    // picture is refused.
    const int editorAcross = BackgroundEditor::framesForTileSize(picture.width(), tile.width());
    const int editorDown = BackgroundEditor::framesForTileSize(picture.height(), tile.height());
    const int editorWidth = roundHalfEven(double(picture.width()) / editorAcross);
    const int editorHeight = roundHalfEven(double(picture.height()) / editorDown);
    if (editorAcross != across || editorDown != down || editorWidth != tile.width() || editorHeight != tile.height())
        return QStringLiteral("рисунок %1 (%2 x %3 точек) вмещает %4 x %5 плиток %6 x %7 точек, а редактор карт режет "
                              "его на %8 x %9 плиток %10 x %11 точек: подгоните размер рисунка под плитки")
            .arg(pictureName)
            .arg(picture.width())
            .arg(picture.height())
            .arg(across)
            .arg(down)
            .arg(tile.width())
            .arg(tile.height())
            .arg(editorAcross)
            .arg(editorDown)
            .arg(editorWidth)
            .arg(editorHeight);
    return {};
}

} // namespace

// Property names, compared in lower case, that mark a tile solid when set to true.
QStringList tiledSolidPropertyNames()
{
    return {QStringLiteral("collides"), QStringLiteral("collision"), QStringLiteral("solid"),
            QStringLiteral("blocked"), QStringLiteral("obstacle")};
}

TiledImport readTiledMap(const QString &path)
{
    return readTiledMap(readWholeFile(path), path);
}

// Parses the map from bytes; path names the file in messages and locates the external tilesets and
// pictures beside it.
TiledImport readTiledMap(const QByteArray &bytes, const QString &path)
{
    XmlFile f(bytes, path);
    QXmlStreamReader &xml = f.xml();
    // When there is no root element, checkXml reports damaged XML; otherwise the file is reported
    // as empty.
    if (!xml.readNextStartElement()) {
        f.checkXml();
        f.fail(QStringLiteral("Файл пуст: ожидалась карта Tiled <map>"));
    }
    if (xml.name() != QLatin1String("map"))
        f.fail(QStringLiteral("Это не карта Tiled: корневой элемент <%1> вместо <map>").arg(xml.name().toString()));
    const qint64 mapLine = f.line();
    const QString orientation = f.attribute(QStringLiteral("orientation"));
    // A missing orientation is taken as orthogonal.
    if (!orientation.isEmpty() && orientation != QLatin1String("orthogonal"))
        f.fail(QStringLiteral("Карта %1, а фоновый объект — прямоугольная (orthogonal) карта")
                   .arg(quoted(orientation)));
    // Only the value "1" marks an infinite map; readLayerData also refuses <chunk> tiles in
    // XML-encoded layers.
    if (f.attribute(QStringLiteral("infinite")) == QLatin1String("1"))
        f.fail(QStringLiteral("Карта бесконечная: фоновый объект — карта постоянного размера (снимите в Tiled флажок "
                              "«Бесконечная»)"));
    // The size is first checked against INT_MAX, so a non-number or a value below 1 gets the
    // attribute message; only then is it checked against the map-side limit.
    const int width = f.intAttribute(QStringLiteral("width"), 1, INT_MAX);
    const int height = f.intAttribute(QStringLiteral("height"), 1, INT_MAX);
    if (width > limits::mapSide || height > limits::mapSide)
        f.fail(QStringLiteral("Карта %1 x %2 клеток больше фонового объекта: не более %3 x %3 клеток")
                   .arg(width)
                   .arg(height)
                   .arg(limits::mapSide));
    const int tileWidth = f.intAttribute(QStringLiteral("tilewidth"), 1, limits::pictureSize);
    const int tileHeight = f.intAttribute(QStringLiteral("tileheight"), 1, limits::pictureSize);

    // The map's elements in document order; groups of layers are entered.
    QList<TilesetRef> tilesets;
    std::optional<Layer> layer;
    int tileLayers = 0;
    // Every token is visited, not just the direct children. A <group> is not skipped, so layers
    // and tilesets inside groups are seen in document order, while any other element is skipped
    // whole.
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("tileset")) {
            TilesetRef ref;
            ref.line = f.line();
            ref.firstGid = f.intAttribute(QStringLiteral("firstgid"), 1, INT_MAX);
            ref.source = f.attribute(QStringLiteral("source"));
            // A tileset with a source is only recorded; its .tsx is read later, and only for the
            // one tileset the cells use.
            if (ref.source.isEmpty())
                ref.embedded = readTileset(f);
            else
                xml.skipCurrentElement();
            tilesets.append(ref);
        } else if (xml.name() == QLatin1String("layer")) {
            // Only the first tile layer is read; later ones are counted for the note at the end
            // and then skipped.
            if (++tileLayers > 1) {
                xml.skipCurrentElement();
                continue;
            }
            layer.emplace();
            layer->name = f.attribute(QStringLiteral("name"));
            layer->line = f.line();
            // The layer's size defaults to the map's and must equal it.
            layer->width = f.intAttribute(QStringLiteral("width"), 1, INT_MAX, width);
            layer->height = f.intAttribute(QStringLiteral("height"), 1, INT_MAX, height);
            if (layer->width != width || layer->height != height)
                f.fail(QStringLiteral("Слой %1 размером %2 x %3 клеток, а карта %4 x %5")
                           .arg(quoted(layer->name))
                           .arg(layer->width)
                           .arg(layer->height)
                           .arg(width)
                           .arg(height));
            bool data = false;
            while (xml.readNextStartElement()) {
                // Only the first <data> is read; any further one is skipped.
                if (xml.name() == QLatin1String("data") && !data) {
                    data = true;
                    readLayerData(f, *layer);
                } else {
                    xml.skipCurrentElement();
                }
            }
            f.checkXml();
            if (!data)
                f.failAt(layer->line, QStringLiteral("В слое %1 нет данных <data>").arg(quoted(layer->name)));
        } else if (xml.name() != QLatin1String("group")) {
            xml.skipCurrentElement();
        }
    }
    f.checkXml();
    if (!layer)
        f.failAt(mapLine, QStringLiteral("В карте нет слоя плиток"));
    if (tilesets.isEmpty())
        f.failAt(mapLine, QStringLiteral("В карте нет набора плиток"));
    // Sorted by firstGid so that upper_bound can find each cell's tileset; stable_sort keeps
    // document order among equal firstGids, and the later of those owns the cell.
    std::stable_sort(tilesets.begin(), tilesets.end(),
                     [](const TilesetRef &a, const TilesetRef &b) { return a.firstGid < b.firstGid; });

    // Which tileset each cell comes from: the one with the largest first
    // number not above the cell's.
    int flipped = 0;
    std::map<int, qsizetype> used; // tileset -> first cell using it
    for (qsizetype i = 0; i < layer->gids.size(); ++i) {
        quint32 &gid = layer->gids[i];
        // The transform bits are cleared in place, so the renumbering below sees the bare number;
        // each flipped cell is counted once.
        if (gid & kTransformBits) {
            ++flipped;
            gid &= ~kTransformBits;
        }
        if (gid == 0)
            continue;
        // upper_bound finds the first tileset that starts above gid, and the one before it owns
        // the cell. Example: with firstGids 1 and 65, gid 64 goes to index 0 and gid 70 to index
        // 1; with firstGid 5 alone, gid 3 has no tileset and fails.
        const auto after = std::upper_bound(tilesets.cbegin(), tilesets.cend(), gid,
                                            [](quint32 g, const TilesetRef &t) { return g < quint32(t.firstGid); });
        if (after == tilesets.cbegin())
            f.failAt(layer->line, QStringLiteral("Клетка (%1, %2) слоя %3: плитки %4 нет ни в одном наборе плиток")
                                      .arg(i % width)
                                      .arg(i / width)
                                      .arg(quoted(layer->name))
                                      .arg(gid));
        const int t = int(after - tilesets.cbegin()) - 1;
        // emplace keeps the first cell seen for each tileset; below, only the number of keys
        // matters.
        used.emplace(t, i);
    }
    // Cells drawn from more than one tileset fail, and the message lists those tilesets' <tileset>
    // lines in firstGid order.
    if (used.size() > 1) {
        QStringList lines;
        for (const auto &entry : used)
            lines << QString::number(tilesets[entry.first].line);
        f.failAt(layer->line, QStringLiteral("В слое %1 плитки из %2 наборов (строки %3): фоновый объект рисуется "
                                             "плитками одного рисунка")
                                  .arg(quoted(layer->name))
                                  .arg(used.size())
                                  .arg(lines.join(QStringLiteral(", "))));
    }
    // A layer of only empty cells takes the tileset with the lowest firstGid.
    const TilesetRef &ref = tilesets[used.empty() ? 0 : used.begin()->first];
    const Tileset tileset = ref.embedded ? *ref.embedded : readExternalTileset(f, ref);

    // The tileset's faults are told where the tileset is.
    const auto tilesetFault = [&tileset](qint64 line, const QString &what) { failIn(tileset.file, line, what); };
    const QString tilesetName = quoted(tileset.name);
    if (tileset.tileWidth != tileWidth || tileset.tileHeight != tileHeight)
        tilesetFault(tileset.line, QStringLiteral("Плитки набора %1 размером %2 x %3 точек, а клетки карты %4 x %5: "
                                                        "фоновый объект рисует плитку в размер клетки")
                                             .arg(tilesetName)
                                             .arg(tileset.tileWidth)
                                             .arg(tileset.tileHeight)
                                             .arg(tileWidth)
                                             .arg(tileHeight));
    if (tileset.margin != 0 || tileset.spacing != 0)
        tilesetFault(tileset.line, QStringLiteral("В наборе плиток %1 поля (margin %2) или промежутки (spacing %3) "
                                                        "между плитками: редактор карт режет рисунок без них")
                                             .arg(tilesetName)
                                             .arg(tileset.margin)
                                             .arg(tileset.spacing));
    // Having no single picture means either tiles with their own images, or no picture source and
    // no inline data.
    if (tileset.tileImages || (tileset.image.isEmpty() && !tileset.embeddedImage))
        tilesetFault(tileset.line, QStringLiteral("Набор плиток %1 собран из отдельных рисунков: фоновому объекту "
                                                        "нужен один рисунок со всеми плитками")
                                             .arg(tilesetName));
    if (tileset.embeddedImage)
        tilesetFault(tileset.imageLine, QStringLiteral("Рисунок набора плиток %1 встроен в файл: нужен рисунок в "
                                                             "отдельном файле")
                                                  .arg(tilesetName));
    // The picture must sit in the tileset file's folder, just as a .tsx must sit beside the map.
    if (!isBareFileName(tileset.image))
        tilesetFault(tileset.imageLine, QStringLiteral("Рисунок %1 набора плиток %2 должен лежать рядом с ним: "
                                                             "укажите имя файла без папки")
                                                  .arg(quoted(tileset.image), tilesetName));
    const QString picturePath = joinPath(QFileInfo(tileset.file).absolutePath(), tileset.image);
    if (!QFileInfo(picturePath).isFile())
        tilesetFault(tileset.imageLine,
                           QStringLiteral("Нет рисунка %1 набора плиток %2").arg(quoted(tileset.image), tilesetName));
    QImage picture;
    // The Error from loadPicture keeps its message but is thrown again at the tileset's image
    // line.
    try {
        picture = loadPicture(picturePath);
    } catch (const Error &e) {
        tilesetFault(tileset.imageLine, e.message());
    }
    // cutError uses the map's tile size, which by now equals the tileset's.
    const QString why = cutError(tileset.image, picture.size(), QSize(tileWidth, tileHeight));
    if (!why.isEmpty()) {
        QString what = QStringLiteral("Набор плиток %1: %2").arg(tilesetName, why);
        tilesetFault(tileset.imageLine, what);
    }
    // Tiles are counted the way Tiled cuts them: a 96 x 64 picture with 32 x 32 tiles gives 3 x 2
    // = 6 tiles.
    const int tileCount = (picture.width() / tileWidth) * (picture.height() / tileHeight);

    TiledImport result;
    BackgroundObject &o = result.map.object;
    result.map.picture = picture;
    o.picture = tileset.image;
    o.tileWidth = tileWidth;
    o.tileHeight = tileHeight;
    o.columns = width;
    o.rows = height;
    o.cells.reserve(layer->gids.size());
    for (qsizetype i = 0; i < layer->gids.size(); ++i) {
        const quint32 gid = layer->gids[i];
        // Cells are renumbered from 1 within the tileset, and 0 stays empty: with firstGid 65, gid
        // 70 becomes tile 6. Since a cell's gid is at least its tileset's firstGid, tile is at
        // least 1.
        const int tile = gid == 0 ? 0 : int(gid - quint32(ref.firstGid)) + 1;
        // Numbers past the picture's tiles fail, naming the cell's column and row.
        if (tile > tileCount)
            f.failAt(layer->line, QStringLiteral("Клетка (%1, %2) слоя %3: плитка %4, а в наборе плиток %5 их %6")
                                      .arg(i % width)
                                      .arg(i / width)
                                      .arg(quoted(layer->name))
                                      .arg(tile)
                                      .arg(tilesetName)
                                      .arg(tileCount));
        o.cells.append(tile);
    }
    // Solid ids are 0-based and become 1-based tile numbers; ids beyond the picture are dropped,
    // and duplicates from repeated <tile> entries are removed.
    for (int id : tileset.solidIds)
        if (id < tileCount)
            o.solidTiles.append(id + 1);
    std::sort(o.solidTiles.begin(), o.solidTiles.end());
    o.solidTiles.erase(std::unique(o.solidTiles.begin(), o.solidTiles.end()), o.solidTiles.end());

    if (tileLayers > 1)
        result.notes << QStringLiteral("В карте %1 слоя плиток: взят первый, %2, остальные пропущены")
                            .arg(tileLayers)
                            .arg(quoted(layer->name));
    if (flipped > 0)
        result.notes << QStringLiteral("В %1 клетках плитки отражены или повёрнуты: редактор карт так не рисует, они "
                                       "взяты без поворота")
                            .arg(flipped);
    return result;
}

// Writes the map as Tiled XML with one embedded tileset on `pictureName` and one CSV layer. It
// refuses when the cells and size disagree, when no picture is loaded, or when the picture does
// not cut into the tile size the way the editor cuts it.
QByteArray tiledMapBytes(const TiledMap &map, const QString &pictureName)
{
    const BackgroundObject &o = map.object;
    if (o.columns < 1 || o.rows < 1 || o.cells.size() != qsizetype(o.columns) * o.rows)
        throw Error(QStringLiteral("Карта %1 x %2 не совпадает с числом клеток %3").arg(o.columns).arg(o.rows).arg(o.cells.size()));
    if (map.picture.isNull())
        throw Error(QStringLiteral("Сначала загрузите изображение: без него карту не выгрузить"));
    const QSize tile(o.tileWidth, o.tileHeight);
    const QString why = cutError(pictureName, map.picture.size(), tile);
    if (!why.isEmpty())
        throw Error(QStringLiteral("Карту не выгрузить в Tiled: %1").arg(why));
    const int across = map.picture.width() / tile.width();
    const int tileCount = across * (map.picture.height() / tile.height());

    QByteArray bytes;
    QXmlStreamWriter w(&bytes);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(1);
    w.writeStartDocument(QStringLiteral("1.0"));
    w.writeStartElement(QStringLiteral("map"));
    w.writeAttribute(QStringLiteral("version"), QStringLiteral("1.10"));
    w.writeAttribute(QStringLiteral("orientation"), QStringLiteral("orthogonal"));
    w.writeAttribute(QStringLiteral("renderorder"), QStringLiteral("right-down"));
    w.writeAttribute(QStringLiteral("width"), QString::number(o.columns));
    w.writeAttribute(QStringLiteral("height"), QString::number(o.rows));
    w.writeAttribute(QStringLiteral("tilewidth"), QString::number(tile.width()));
    w.writeAttribute(QStringLiteral("tileheight"), QString::number(tile.height()));
    w.writeAttribute(QStringLiteral("infinite"), QStringLiteral("0"));
    // nextlayerid 2 follows the single layer, which is written with id 1.
    w.writeAttribute(QStringLiteral("nextlayerid"), QStringLiteral("2"));
    w.writeAttribute(QStringLiteral("nextobjectid"), QStringLiteral("1"));

    w.writeStartElement(QStringLiteral("tileset"));
    // firstgid 1 makes the cells' tile numbers equal Tiled's numbers, so the cells are written
    // unchanged.
    w.writeAttribute(QStringLiteral("firstgid"), QStringLiteral("1"));
    w.writeAttribute(QStringLiteral("name"), QFileInfo(pictureName).completeBaseName());
    w.writeAttribute(QStringLiteral("tilewidth"), QString::number(tile.width()));
    w.writeAttribute(QStringLiteral("tileheight"), QString::number(tile.height()));
    w.writeAttribute(QStringLiteral("tilecount"), QString::number(tileCount));
    w.writeAttribute(QStringLiteral("columns"), QString::number(across));
    w.writeEmptyElement(QStringLiteral("image"));
    w.writeAttribute(QStringLiteral("source"), pictureName);
    w.writeAttribute(QStringLiteral("width"), QString::number(map.picture.width()));
    w.writeAttribute(QStringLiteral("height"), QString::number(map.picture.height()));
    // Solid tiles outside the picture's range are left out. The rest get a collides property, one
    // of the names the reader accepts, under Tiled's 0-based id.
    for (int t : o.solidTiles) {
        if (t < 1 || t > tileCount)
            continue;
        w.writeStartElement(QStringLiteral("tile"));
        w.writeAttribute(QStringLiteral("id"), QString::number(t - 1));
        w.writeStartElement(QStringLiteral("properties"));
        w.writeEmptyElement(QStringLiteral("property"));
        w.writeAttribute(QStringLiteral("name"), QStringLiteral("collides"));
        w.writeAttribute(QStringLiteral("type"), QStringLiteral("bool"));
        w.writeAttribute(QStringLiteral("value"), QStringLiteral("true"));
        w.writeEndElement();
        w.writeEndElement();
    }
    w.writeEndElement(); // tileset

    w.writeStartElement(QStringLiteral("layer"));
    w.writeAttribute(QStringLiteral("id"), QStringLiteral("1"));
    w.writeAttribute(QStringLiteral("name"), QStringLiteral("Плитки"));
    w.writeAttribute(QStringLiteral("width"), QString::number(o.columns));
    w.writeAttribute(QStringLiteral("height"), QString::number(o.rows));
    w.writeStartElement(QStringLiteral("data"));
    w.writeAttribute(QStringLiteral("encoding"), QStringLiteral("csv"));
    // Each row goes on its own line, with a comma after every cell except the last of the map, so
    // a 2 x 2 map gives "\n1,2,\n3,4\n". Cells outside 1..tileCount are written as 0, empty.
    QString csv = QStringLiteral("\n");
    for (int r = 0; r < o.rows; ++r) {
        for (int c = 0; c < o.columns; ++c) {
            const int t = o.cells[r * o.columns + c];
            csv += QString::number(t >= 1 && t <= tileCount ? t : 0);
            if (c + 1 < o.columns || r + 1 < o.rows)
                csv += QLatin1Char(',');
        }
        csv += QLatin1Char('\n');
    }
    w.writeCharacters(csv);
    w.writeEndElement(); // data
    w.writeEndElement(); // layer
    w.writeEndElement(); // map
    w.writeEndDocument();
    return bytes;
}

void writeTiledMap(const QString &path, const TiledMap &map)
{
    // The picture is saved in the map's folder under the same name the map's <image> refers to,
    // and it is written before the map file.
    const QString pictureName = pictureNameFor(path);
    const QByteArray bytes = tiledMapBytes(map, pictureName);
    savePicture(map.picture, joinPath(QFileInfo(path).absolutePath(), pictureName), "PNG");
    saveFileAtomically(path, bytes);
}

} // namespace torvane
