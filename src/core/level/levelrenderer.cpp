/*
 * Renders the editor's picture of the current level, the pictures of carried objects and the
 * palette slot pictures, and collects read errors rather than stopping. draw() is the entry point:
 * it starts a cache pass, composes the backgrounds through drawBackgrounds(), then draws actives,
 * designer marks, the blinking selection frame, the screen and HUD frames, texts, bars and the
 * edited path, all clipped to the square canvas. Backgrounds are kept between redraws in three
 * layers (all, below a moving one, above it) plus one composed map of the moving background, and
 * each layer is reused while its entries still match. Drawing writes back into the model:
 * background and active sizes and the level's first frame rectangle, which is why thumbnail()
 * saves and restores them. Missing pictures become placeholders, and their errors wait in a list
 * until takeProblems().
 */
#include "core/level/levelrenderer.h"

#include "core/hud/hudediting.h"
#include "core/hud/hudpaint.h"
#include "core/level/blocking.h"
#include "core/model/filenames.h"
#include "core/events/objectnames.h"
#include "core/model/numbers.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QTextOption>

#include <algorithm>

namespace torvane::level {

namespace {

// Largest map (in pixels) kept composed for a moving background; bigger maps
// are drawn tile by tile.
constexpr qint64 kMapPixelLimit = 4096LL * 4096LL;

// Side of the square placeholder used when nothing gives a size, and the size given to an active
// without one so it can still be hit.
constexpr int kPlaceholderSide = 32;
// The widest label of a placeholder in the level picture.
constexpr int kPlaceholderLabelWidth = 240;

// Division rounding toward negative infinity, where C++ truncates toward zero: floorDiv(-100, 32)
// gives -3 from the division and -4 after the correction. drawEntry needs this so pixels left of
// or above a background map to columns before its first; b must not be zero.
int floorDiv(int a, int b)
{
    int q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// Wraps any int into 0..255 even when negative, since C++ % keeps the sign of the dividend: -10
// gives (-10 + 256) % 256 = 246.
int mod256(int v)
{
    return ((v % 256) + 256) % 256;
}

// A one-pixel frame over the pixels left..right-1, top..bottom-1.
void frame(QPainter &p, const Ltrb &r, const QColor &color)
{
    // An empty or inverted rectangle draws nothing.
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    p.setPen(QPen(color, 0));
    p.setBrush(Qt::NoBrush);
    // A zero-width (cosmetic) pen covers width + 1 pixels, hence the -1: left 0 and right 1000
    // outline exactly pixels 0 to 999.
    p.drawRect(r.left, r.top, r.right - r.left - 1, r.bottom - r.top - 1);
}

// Every painter here is clipped to this square, so nothing is drawn beyond the picture, and
// drawEntry copies only the cells inside it.
const QRect kCanvas(0, 0, kPictureSide, kPictureSide);

// Letters need the fonts of a GUI application; without one (command line
// tools) the marks are drawn without them.
bool canWrite()
{
    // qobject_cast yields null when the application object is a plain QCoreApplication or when
    // none exists.
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
}

} // namespace

// Traced from the start values r 0, g 255, rising: the 26th step takes r to 260 and turns the
// colour to falling; r then falls back to 0 or below and it rises again.
void BlinkColor::step()
{
    const int d = rising ? 10 : -10;
    r += d;
    b += d;
    g -= d;
    if (r >= 255)
        rising = false;
    if (r <= 0)
        rising = true;
}

QColor BlinkColor::color() const
{
    return QColor(mod256(r), mod256(g), mod256(b));
}

QString placeholderText(const QString &file)
{
    return QStringLiteral("нет рисунка %1").arg(file);
}

// Pen, brush and font are changed only between save() and restore(), so the caller's painter state
// comes back unchanged.
void drawPlaceholder(QPainter &p, const QRect &r, const QString &file, bool labelBeyond)
{
    if (r.isEmpty())
        return;
    p.save();
    p.fillRect(r, kPlaceholderFill);
    p.setPen(QPen(kPlaceholderInk, 1, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(0, 0, -1, -1));
    if (canWrite()) {
        QFont f = p.font();
        // 7-pixel letters when the label must stay inside a small field such as a palette slot, 9
        // otherwise.
        f.setPixelSize(labelBeyond ? 9 : 7);
        p.setFont(f);
        // Words stay whole where they fit; a long file name breaks anywhere.
        QTextOption option(Qt::AlignLeft | Qt::AlignTop);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        const QString text = placeholderText(file);
        // Two pixels of margin on each side, matching the label's left offset of 2.
        qreal width = r.width() - 4;
        if (labelBeyond) {
            // Wide enough for the words on one line and the name on the next.
            const QFontMetricsF metrics(f, p.device());
            // placeholderText of an empty name, trimmed, is the words alone. The label is as wide
            // as the wider of these words and the file name, plus one pixel, capped at
            // kPlaceholderLabelWidth and never narrower than the field.
            const qreal words = std::max(metrics.horizontalAdvance(placeholderText(QString()).trimmed()),
                                         metrics.horizontalAdvance(file));
            width = std::max(width, std::min(words + 1, qreal(kPlaceholderLabelWidth)));
        }
        // The height bound is only a generous limit, so that boundingRect reports the full height
        // of the wrapped text.
        const QRectF needed = p.boundingRect(QRectF(0, 0, width, 10 * r.height() + 100), text, option);
        const QRectF label(r.left() + 2, r.top() + 1, width, needed.height());
        // When the text spills past the field, a filled, outlined box is drawn behind it, widened
        // by the margins, so the words stay readable over whatever lies around.
        if (!QRectF(r).contains(label)) {
            // Too small for its words: they go on a label of their own over its corner.
            p.setPen(QPen(kPlaceholderInk, 0));
            p.setBrush(kPlaceholderFill);
            p.drawRect(label.adjusted(-2, -1, 1, 0));
        }
        p.setPen(kPlaceholderInk);
        p.drawText(label, text, option);
    }
    p.restore();
}

// Everything a background's pixels depend on except its position; serial stands in for the tile
// picture's content. drawEntryMap keeps its composed map while this holds, so moving a background
// alone never rebuilds the map.
bool LevelRenderer::BgEntry::sameLook(const BgEntry &o) const
{
    return serial == o.serial && tileWidth == o.tileWidth && tileHeight == o.tileHeight && columns == o.columns
        && rows == o.rows && cells == o.cells;
}

LevelRenderer::LevelRenderer(QString programDir) : m_programDir(std::move(programDir)) {}

// The objects folder lies inside the project folder, so a closed project has no folder here.
QString LevelRenderer::projectObjects(const Project &project) const
{
    // Without a project there is no folder to read from (never the working directory).
    if (!project.isOpen())
        return {};
    return joinPath(project.projectDir, QStringLiteral("objects"));
}

// An empty name or a closed project returns a null image without asking the cache.
QImage LevelRenderer::projectPicture(const Project &project, const QString &fileName)
{
    if (fileName.isEmpty() || !project.isOpen())
        return {};
    const PictureCache::Picture &pic = m_pictures.get(projectObjects(project), fileName);
    return pic.ok() ? pic.image : QImage();
}

// Empty texts (from pictures that were read) and repeats are dropped, so each error is listed once
// until takeProblems().
void LevelRenderer::addProblem(const QString &text)
{
    if (!text.isEmpty() && !m_problems.contains(text))
        m_problems << text;
}

QStringList LevelRenderer::takeProblems()
{
    QStringList out;
    // Swapping leaves the member empty, so the next call reports only problems found after this
    // one.
    std::swap(out, m_problems);
    return out;
}

std::vector<LevelRenderer::BgEntry> LevelRenderer::backgroundEntries(Project &project)
{
    Level &level = project.current();
    // Tile pictures may come from the program's objects folder or the project's own; the project
    // folder is added only when a project is open.
    QStringList folders{joinPath(m_programDir, QStringLiteral("objects"))};
    const QString own = projectObjects(project);
    if (!own.isEmpty())
        folders << own;

    // Layer g from 1 to paletteCount, within a layer in placement order.
    std::vector<int> order;
    // Placed backgrounds are numbered from 1. Only visible ones with a layer in 1..paletteCount
    // and a known kind are drawn.
    for (int k = 1; k <= level.placedBackgrounds.count(); ++k) {
        const PlacedBackground &b = level.placedBackgrounds[k];
        if (b.visible && b.layer >= 1 && b.layer <= level.paletteCount && level.backgroundKinds.contains(b.kind))
            order.push_back(k);
    }
    // stable_sort keeps placement order within a layer: placements 1, 2 and 3 on layers 2, 1 and 1
    // come out as 2, 3, 1.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return level.placedBackgrounds[a].layer < level.placedBackgrounds[b].layer; });

    std::vector<BgEntry> entries;
    entries.reserve(order.size());
    for (int k : order) {
        PlacedBackground &b = level.placedBackgrounds[k];
        const BackgroundKind &kind = level.backgroundKinds[b.kind];
        const PictureCache::Picture &pic = m_pictures.getFirst(folders, kind.tilePicture);
        BgEntry e;
        e.placed = k;
        e.x = b.x;
        e.y = b.y;
        e.serial = pic.serial;
        e.tileWidth = kind.tileWidth;
        e.tileHeight = kind.tileHeight;
        e.columns = kind.columns;
        e.rows = kind.rows;
        e.cells = kind.cells;
        e.tiles = pic.image;
        e.picture = kind.tilePicture;
        e.problem = pic.error;
        // Read errors are both kept on the entry, for its placeholder, and collected for
        // takeProblems().
        addProblem(pic.error);
        entries.push_back(std::move(e));
        // The hit tests read the tile size from the placed record.
        b.width = kind.tileWidth;
        b.height = kind.tileHeight;
    }
    return entries;
}

// Without a tile picture the whole map becomes one placeholder, or a kPlaceholderSide square when
// the map has no size.
void LevelRenderer::drawEntry(QPainter &p, const BgEntry &e)
{
    const int tw = e.tileWidth, th = e.tileHeight;
    if (e.tiles.isNull()) {
        QRect r(e.x, e.y, tw * e.columns, th * e.rows);
        if (r.isEmpty())
            r = QRect(e.x, e.y, kPlaceholderSide, kPlaceholderSide);
        drawPlaceholder(p, r, e.picture);
        return;
    }
    // A zero tile size would divide by zero below.
    if (tw <= 0 || th <= 0)
        return;
    // Tiles numbered from 1 row by row over the tile picture.
    const int tileColumns = wholeTiles(e.tiles.width(), tw);
    const int tileRows = wholeTiles(e.tiles.height(), th);
    const int tileCount = tileColumns * tileRows;
    if (tileCount <= 0)
        return;

    // Only the cells that reach into the painter's target are copied.
    const QRect target = p.hasClipping() ? p.clipBoundingRect().toAlignedRect() : QRect(0, 0, p.device()->width(), p.device()->height());
    // Pixel bounds become 1-based cell ranges clamped to the map. With e.x 100, tw 32 and target
    // columns 0..999: i0 = max(1, -4 + 1) = 1 and i1 = min(columns, 28 + 1) = min(columns, 29).
    const int i0 = std::max(1, floorDiv(target.left() - e.x, tw) + 1);
    const int i1 = std::min(e.columns, floorDiv(target.right() - e.x, tw) + 1);
    const int j0 = std::max(1, floorDiv(target.top() - e.y, th) + 1);
    const int j1 = std::min(e.rows, floorDiv(target.bottom() - e.y, th) + 1);
    for (int i = i0; i <= i1; ++i) {
        for (int j = j0; j <= j1; ++j) {
            // Cells are stored row by row, columns per row. value() gives 0 past the end of the
            // list, so missing cells are skipped like empty ones.
            const int v = e.cells.value((j - 1) * e.columns + (i - 1));
            // 0 or any number beyond the tile count leaves the cell empty.
            if (v < 1 || v > tileCount)
                continue;
            const int t = v - 1;
            // Example: with 4 tile columns, v 6 gives t 5, taken from column 1, row 1 of the tile
            // picture.
            const QRect source((t % tileColumns) * tw, (t / tileColumns) * th, tw, th);
            p.drawImage(QRect(e.x + (i - 1) * tw, e.y + (j - 1) * th, tw, th), e.tiles, source);
            ++m_stats.tileCopies;
        }
    }
}

// Used for the background that follows the pointer. Its whole map is drawn once into m_map at the
// origin, and each redraw then copies that one image at the new position. The map is rebuilt only
// when its look changes.
void LevelRenderer::drawEntryMap(QPainter &p, const BgEntry &e)
{
    // Computed in 64 bits so the comparison with kMapPixelLimit cannot overflow; negative sides
    // count as zero.
    const qint64 area = qint64(std::max(0, e.tileWidth * e.columns)) * std::max(0, e.tileHeight * e.rows);
    // Missing tiles, an empty map, or one too big to keep are drawn cell by cell like any other
    // background.
    if (e.tiles.isNull() || area <= 0 || area > kMapPixelLimit) {
        drawEntry(p, e);
        return;
    }
    if (!m_mapValid || !m_mapKey.sameLook(e)) {
        m_map = QImage(e.tileWidth * e.columns, e.tileHeight * e.rows, QImage::Format_ARGB32_Premultiplied);
        m_map.fill(Qt::transparent);
        QPainter mp(&m_map);
        // The copy is drawn at (0, 0); with no clip on mp, drawEntry's target is the whole map
        // image.
        BgEntry atOrigin = e;
        atOrigin.x = atOrigin.y = 0;
        drawEntry(mp, atOrigin);
        m_mapKey = e;
        m_mapValid = true;
    }
    p.drawImage(e.x, e.y, m_map);
}

// The opaque bottom of the picture: white, with a one-pixel frame in the given colour.
void LevelRenderer::fillBase(QImage &image, const QColor &border)
{
    image = QImage(kPictureSide, kPictureSide, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    frame(p, {0, 0, kPictureSide, kPictureSide}, border);
}

// Three ways to get the picture: while a background moves, the layers below and above it; when it
// comes to rest, those layers merged into m_base; otherwise m_base reused, extended by new top
// backgrounds, or rebuilt.
void LevelRenderer::drawBackgrounds(Project &project, QImage &picture)
{
    const std::vector<BgEntry> all = backgroundEntries(project);
    const int moving = project.current().backgroundState.movingIndex;
    // A moving index that matches no drawn entry, such as a hidden background, counts as no move.
    const auto movingAt = std::find_if(all.begin(), all.end(), [&](const BgEntry &e) { return e.placed == moving; });

    // Opaque layers start from the white bordered base; a layer drawn above starts transparent.
    // Each call counts as one full rebuild.
    auto drawFresh = [&](Layer &layer, auto from, auto to, bool opaqueLayer) {
        if (opaqueLayer) {
            fillBase(layer.image, m_border);
        } else {
            layer.image = QImage(kPictureSide, kPictureSide, QImage::Format_ARGB32_Premultiplied);
            layer.image.fill(Qt::transparent);
        }
        QPainter p(&layer.image);
        p.setClipRect(kCanvas);
        for (auto it = from; it != to; ++it)
            drawEntry(p, *it);
        layer.entries.assign(from, to);
        layer.border = m_border;
        layer.valid = true;
        ++m_stats.fullRebuilds;
    };
    // The four-iterator std::equal also compares lengths, so the stored entries must match the
    // range exactly, not merely begin it.
    auto same = [](const std::vector<BgEntry> &entries, auto from, auto to) {
        return std::equal(entries.begin(), entries.end(), from, to);
    };

    if (movingAt != all.end()) {
        // One background follows the pointer: the others stay composed below
        // and above it.
        if (!(m_below.valid && m_below.border == m_border && same(m_below.entries, all.begin(), movingAt))) {
            if (m_base.valid && m_base.border == m_border && same(m_base.entries, all.begin(), movingAt)) {
                m_below = m_base;
            } else {
                drawFresh(m_below, all.begin(), movingAt, true);
            }
        }
        // The layer above is transparent and has no border, so only its entries decide whether it
        // is kept.
        if (!(m_above.valid && same(m_above.entries, movingAt + 1, all.end())))
            drawFresh(m_above, movingAt + 1, all.end(), false);

        // Assigning shares the layer's data; the painter below makes picture detach, so m_below
        // stays as it was.
        picture = m_below.image;
        QPainter p(&picture);
        p.setClipRect(kCanvas);
        drawEntryMap(p, *movingAt);
        // An empty layer above is fully transparent and is not drawn.
        if (!m_above.entries.empty())
            p.drawImage(0, 0, m_above.image);
        return;
    }

    // m_base is drawn only when its border or its entries no longer match.
    if (!(m_base.valid && m_base.border == m_border && m_base.entries == all)) {
        const size_t b = m_below.entries.size(), a = m_above.entries.size();
        // The entries are exactly those below, one more, then those above: with 2 below and 3
        // above, all has 6 entries and all[2] is the background that stopped moving. The kept
        // layers are merged, and only that background is drawn again.
        if (m_below.valid && m_above.valid && m_below.border == m_border && all.size() == b + a + 1
            && same(m_below.entries, all.begin(), all.begin() + long(b))
            && same(m_above.entries, all.begin() + long(b) + 1, all.end())) {
            // The background that moved has come to rest.
            m_base.image = m_below.image;
            QPainter p(&m_base.image);
            p.setClipRect(kCanvas);
            drawEntryMap(p, all[b]);
            if (a > 0)
                p.drawImage(0, 0, m_above.image);
            m_base.entries = all;
            m_base.border = m_border;
            m_base.valid = true;
        } else if (m_base.valid && m_base.border == m_border && m_base.entries.size() < all.size()
                   && same(m_base.entries, all.begin(), all.begin() + long(m_base.entries.size()))) {
            // Only new backgrounds on top.
            QPainter p(&m_base.image);
            p.setClipRect(kCanvas);
            for (size_t i = m_base.entries.size(); i < all.size(); ++i)
                drawEntry(p, all[i]);
            m_base.entries = all;
        } else {
            // Any other change (one removed, reordered, moved or restyled) redraws every
            // background.
            drawFresh(m_base, all.begin(), all.end(), true);
        }
    }
    // Shared with m_base, which stays untouched when draw() paints over picture.
    picture = m_base.image;
}

namespace {

// A square of kBadgeSide with a white edge, holding the letter, or a cross when there is no letter
// or no fonts.
void drawBadge(QPainter &p, QPoint at, const QColor &color, const QString &letter)
{
    const QRect r(at, QSize(kBadgeSide, kBadgeSide));
    p.save();
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(color);
    p.drawRect(r.adjusted(0, 0, -1, -1));
    if (letter.isEmpty() || !canWrite()) {
        p.drawLine(r.left() + 3, r.top() + 3, r.right() - 3, r.bottom() - 3);
        p.drawLine(r.left() + 3, r.bottom() - 3, r.right() - 3, r.top() + 3);
    } else {
        QFont f = p.font();
        f.setPixelSize(9);
        f.setBold(true);
        p.setFont(f);
        p.drawText(r, Qt::AlignCenter, letter);
    }
    p.restore();
}

// The badge of a text's or bar's place: "Э" on the screen, "У" on the level.
void drawPlaceBadge(QPainter &p, ItemPlace place, QPoint at)
{
    const bool screen = place == ItemPlace::Screen;
    drawBadge(p, at, kPlaceBadgeColors[screen ? 0 : 1], screen ? QStringLiteral("Э") : QStringLiteral("У"));
}

} // namespace

// Badges are placed from the objects' stored positions and sizes, which draw() sets before this
// runs.
void LevelRenderer::drawMarks(QPainter &p, const Level &level)
{
    static const QString letters[3] = {QStringLiteral("И"), QStringLiteral("П"), QStringLiteral("С")};
    for (int k = 1; k <= level.placedBackgrounds.count(); ++k) {
        const PlacedBackground &b = level.placedBackgrounds[k];
        if (b.visible && level.backgroundKinds.contains(b.kind) && level.backgroundKinds[b.kind].obstacle == 1) {
            // The width is at least kBadgeSide + 2, so the badge stays inside the background: with
            // w 40 it starts at b.x + 28, one pixel from the right edge.
            const int w = std::max(backgroundHitSize(level, k, false).width(), kBadgeSide + 2);
            drawBadge(p, QPoint(b.x + w - kBadgeSide - 1, b.y + 1), kObstacleBadgeColor, QString());
        }
    }
    for (const PlacedActive &a : level.placedActives) {
        // Kinds outside 1..limits::kinds have no movement entry to read.
        if (!a.visible || a.kind < 1 || a.kind > limits::kinds)
            continue;
        const int type = level.activeState.movementType[a.kind];
        // Centred on the active's top right corner: for width 20 the badge starts at x + 20 - 5.
        if (type >= 1 && type <= 3)
            drawBadge(p, QPoint(a.x + std::max(a.width, kBadgeSide) - kBadgeSide / 2, a.y - kBadgeSide / 2),
                      kMovementBadgeColors[type - 1], letters[type - 1]);
    }
    // Objects lying exactly on one another look like one: the first of each
    // such stack carries the count.
    const auto stackBadge = [&p](const auto &placed, int k, int count) {
        // A single object gets no count. Within a stack only the lowest-numbered visible member of
        // the same kind at the same spot draws it; any later member finds that one and returns.
        if (count < 2)
            return;
        for (int j = 1; j < k; ++j) {
            const auto &o = placed[j];
            if (o.visible && o.kind == placed[k].kind && o.x == placed[k].x && o.y == placed[k].y)
                return;
        }
        const auto &one = placed[k];
        const QRect r = stackBadgeRect(QPoint(one.x, one.y), QSize(one.width, one.height));
        p.save();
        p.setPen(QPen(Qt::white, 1));
        p.setBrush(kStackBadgeColor);
        p.drawRect(r.adjusted(0, 0, -1, -1));
        if (canWrite()) {
            QFont f = p.font();
            f.setPixelSize(9);
            f.setBold(true);
            p.setFont(f);
            p.drawText(r, Qt::AlignCenter, QString::number(count));
        }
        p.restore();
    };
    for (int k = 1; k <= level.placedBackgrounds.count(); ++k)
        stackBadge(level.placedBackgrounds, k, backgroundsStackedWith(level, k));
    for (int k = 1; k <= level.placedActives.count(); ++k)
        stackBadge(level.placedActives, k, activesStackedWith(level, k));
}

namespace {

QFont textFont(const QFont &base, const TextItem &text)
{
    QFont f = base;
    // fontType 1 selects the monospaced family; any other value the proportional one.
    f.setFamily(text.fontType == 1 ? QStringLiteral("DejaVu Sans Mono") : QStringLiteral("DejaVu Sans"));
    f.setStyleHint(text.fontType == 1 ? QFont::Monospace : QFont::SansSerif);
    f.setPixelSize(textPixelSize(text.fontSize));
    f.setBold(text.bold != 0);
    f.setItalic(text.italic != 0);
    f.setUnderline(text.underline != 0);
    // Phone fonts are not smoothed; nor is the game's picture of a text.
    f.setStyleStrategy(QFont::NoAntialias);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

// Line metrics in whole pixels as the player's fonts give them: the font's
// ascent, and descent plus leading, each rounded up unless within 0.05 of the
// pixel below.
struct LineMetrics {
    int ascent = 0, height = 0;
};

LineMetrics lineMetrics(const QFont &f)
{
    const QFontMetricsF m(f);
    LineMetrics l;
    // Adding 0.95 before truncating rounds up unless the fraction is 0.05 or less: 11.04 gives 11,
    // 11.06 gives 12.
    l.ascent = int(0.95 + m.ascent());
    l.height = l.ascent + int(0.95 + m.descent() + m.leading());
    return l;
}

} // namespace

QSize textSize(const TextItem &text)
{
    // Without fonts the size is empty, and drawTextLines writes nothing either.
    if (!canWrite())
        return {};
    const QFont f = textFont(QFont(), text);
    const QFontMetrics m(f);
    int w = 0;
    for (const QString &line : text.lines)
        w = std::max(w, m.horizontalAdvance(line));
    // Width of the widest line; height is the line count times the rounded line height.
    return {w, int(text.lines.count()) * lineMetrics(f).height};
}

void LevelRenderer::drawSolidCells(QPainter &p, const Level &level)
{
    // The cells the game blocks actives at, by its own rule.
    for (const QRect &cell : BlockingMap(level).blockingCellsUnder(kCanvas))
        p.fillRect(cell, kSolidCellColor);
}

void LevelRenderer::drawTextLines(QPainter &p, const TextItem &text, QPoint at)
{
    if (!canWrite())
        return;
    const QFont f = textFont(p.font(), text);
    p.save();
    p.setFont(f);
    // The colour holds red in its lowest byte, green in the next and blue in the third.
    p.setPen(QColor(text.color & 0xFF, (text.color >> 8) & 0xFF, (text.color >> 16) & 0xFF));
    const LineMetrics m = lineMetrics(f);
    // drawText places the baseline at y, so the first line starts one ascent below the top and
    // each following line one line height lower.
    int y = at.y() + m.ascent;
    for (const QString &line : text.lines) {
        p.drawText(at.x(), y, line);
        y += m.height;
    }
    p.restore();
}

void LevelRenderer::drawActives(QPainter &p, Level &level, const QString &objects)
{
    for (PlacedActive &a : level.placedActives) {
        if (!a.visible)
            continue;
        // Kind 0 means no kind: the active's own picture name is used, and it always gets a
        // placeholder because there is no frame to cut.
        const int kind = activeKindOf(level, a);
        const QString &name = kind ? level.activeKinds[kind].pngName : a.picture;
        const PictureCache::Picture &pic = m_pictures.get(objects, name);
        // Only the first frame is drawn, and its size becomes the active's width and height.
        const QRect source = pic.ok() && kind ? firstFrameRect(level.activeKinds[kind], pic.image.size()) : QRect();
        if (!source.isEmpty()) {
            a.width = source.width();
            a.height = source.height();
            p.drawImage(QPoint(a.x, a.y), pic.image, source);
        } else {
            // A picture that was read but yields no frame carries no error, and addProblem drops
            // empty texts.
            addProblem(pic.error);
            // Keep the object reachable for selecting and deleting.
            if (a.width <= 0 || a.height <= 0) {
                a.width = kPlaceholderSide;
                a.height = kPlaceholderSide;
            }
            drawPlaceholder(p, QRect(a.x, a.y, a.width, a.height), name);
        }
    }
}

void LevelRenderer::drawIndicatorFrames(QPainter &p, const Project &project, const GameFrame &game)
{
    if (!project.hud)
        return;
    const hud::PictureSource pictures = [&](const QString &name) { return projectPicture(project, name); };
    const hud::HudValues values = hud::previewValues(*project.hud);
    p.setPen(QPen(kHudBandColor, 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    for (const hud::Indicator &i : project.hud->indicators) {
        // Indicator rectangles are in screen coordinates; translating by the camera puts them on
        // the level.
        const QRect r = hud::indicatorRect(i, hud::indicatorSize(i, values, pictures, game.screen), game.screen);
        if (!r.isEmpty())
            p.drawRect(r.translated(game.camera).adjusted(0, 0, -1, -1));
    }
}

void LevelRenderer::drawScreenFrame(QPainter &p, const GameFrame &game)
{
    const QRect s = game.screenRect();
    // Ltrb bounds are exclusive, so right and bottom are left plus width and top plus height.
    frame(p, {s.left(), s.top(), s.left() + s.width(), s.top() + s.height()}, kScreenFrameColor);
    if (game.hud > 0) {
        // The top edge of the HUD band, dashed: the level under the band stays visible.
        p.setPen(QPen(kHudBandColor, 1, Qt::DashLine));
        // The dashed line runs from the screen's first column to its last.
        p.drawLine(s.left(), game.hudRect().top(), s.left() + s.width() - 1, game.hudRect().top());
    }
}

void LevelRenderer::drawItems(QPainter &p, const Project &project, const GameFrame &game, const Overlay &overlay)
{
    const Level &level = project.current();
    const QString objects = projectObjects(project);
    const QString images = joinPath(m_programDir, QStringLiteral("images"));
    const QRect play = game.playRect();
    // Screen items are drawn inside the play area only, as the game clips them.
    auto clipFor = [&](ItemPlace place) {
        if (place == ItemPlace::Screen)
            p.setClipRect(play.intersected(kCanvas));
        else
            p.setClipRect(kCanvas);
    };

    for (const TextItem &t : level.textItems) {
        // Texts not yet placed are neither drawn nor marked.
        if (!t.placed)
            continue;
        const QSize size = textSize(t);
        const QPoint at = itemLevelPosition(t.place, {t.x, t.y}, size, play);
        clipFor(t.place);
        drawTextLines(p, t, at);
        if (overlay.gameView)
            continue;
        // The marker stands right of the lines, so that it hides none of them;
        // the badge of the place on its corner.
        p.setClipRect(kCanvas);
        // Two pixels right of the widest line, at the same top.
        const QPoint marker(at.x() + size.width() + 2, at.y());
        const PictureCache::Picture &pic = m_pictures.get(images, QStringLiteral("text1.bmp"));
        // Without the marker picture, the placeholder is a kItemHitHeight square and the badge is
        // positioned by that width.
        int markerWidth = kItemHitHeight;
        if (pic.ok()) {
            p.drawImage(marker, pic.image);
            markerWidth = pic.image.width();
        } else {
            addProblem(pic.error);
            drawPlaceholder(p, QRect(marker, QSize(kItemHitHeight, kItemHitHeight)), QStringLiteral("text1.bmp"));
        }
        if (overlay.marks)
            drawPlaceBadge(p, t.place, marker + QPoint(markerWidth - kBadgeSide / 2, -kBadgeSide / 2));
    }

    for (const BarItem &b : level.barItems) {
        // A bar with x or y at 0 is not drawn.
        if (b.x == 0 || b.y == 0)
            continue;
        const PictureCache::Picture &pic = m_pictures.get(objects, b.name);
        const bool sized = b.barWidth > 0 && b.barHeight > 0;
        // The picture's own size first, then the bar's stored size when both sides are positive,
        // then the default hit size.
        const QSize size = pic.ok() ? pic.image.size() : sized ? QSize(b.barWidth, b.barHeight) : QSize(kItemHitWidth, kItemHitHeight);
        const QPoint at = itemLevelPosition(b.place, {b.x, b.y}, size, play);
        clipFor(b.place);
        if (pic.ok()) {
            p.setPen(QPen(QColor::fromRgb(kBarOutlineColor), 0));
            p.setBrush(Qt::NoBrush);
            p.drawRect(at.x(), at.y(), size.width() - 1, size.height() - 1);
            p.drawImage(at, pic.image);
        } else {
            addProblem(pic.error);
            drawPlaceholder(p, QRect(at, size), b.name);
        }
        if (overlay.marks) {
            p.setClipRect(kCanvas);
            drawPlaceBadge(p, b.place, at + QPoint(std::max(size.width(), kBadgeSide) - kBadgeSide / 2, -kBadgeSide / 2));
        }
    }
    // draw() goes on painting with this painter, so it is left clipped to the canvas only.
    p.setClipRect(kCanvas);
}

void LevelRenderer::draw(Project &project, const Overlay &overlay, QImage &picture)
{
    // Called at the start of every redraw, before any picture is looked up.
    m_pictures.beginPass();
    Level &level = project.current();
    const QString objects = projectObjects(project);
    // In game view the border is white, and so it cannot be seen on the white base. m_pen is black
    // until the first screen frame has been drawn.
    m_border = overlay.gameView ? QColor(Qt::white) : m_pen;

    drawBackgrounds(project, picture);
    QPainter p(&picture);
    p.setClipRect(kCanvas);
    if (overlay.solidCells && !overlay.gameView)
        drawSolidCells(p, level);

    drawActives(p, level, objects);
    // The lives picture as the converter gives it to the game, through the
    // cache: a redraw then only looks at the file's stamp.
    int livesHeight = kDefaultLivesHeight;
    if (project.isOpen()) {
        // The project's objects folder is tried before res; the first readable lives.png gives the
        // height, otherwise the default is kept.
        for (const char *folder : {"objects", "res"}) {
            const PictureCache::Picture &lives
                = m_pictures.get(joinPath(project.projectDir, QLatin1String(folder)), QStringLiteral("lives.png"));
            if (lives.ok()) {
                livesHeight = lives.image.height();
                break;
            }
        }
    }
    const GameFrame game = firstFrame(level, gameScreen(project), livesHeight, project.hud);
    // The play rectangle is stored on the level for code that needs the first frame without
    // redrawing.
    level.firstFrame.rect = game.playRect();

    if (overlay.marks && !overlay.gameView)
        drawMarks(p, level);

    // The blink advances on every redraw, whether or not a selection is shown. The two frames 2
    // pixels apart share one colour.
    m_blink.step();
    if (!overlay.selection.isNull() && !overlay.gameView) {
        const Ltrb &s = overlay.selection;
        frame(p, s, m_blink.color());
        frame(p, {s.left + 2, s.top + 2, s.right - 2, s.bottom - 2}, m_blink.color());
    }

    if (!overlay.gameView) {
        drawScreenFrame(p, game);
        drawIndicatorFrames(p, project, game);
        // From the first frame on, the path is drawn in the screen frame's colour.
        m_pen = kScreenFrameColor;
    }

    drawItems(p, project, game, overlay);

    // The path is drawn only when path editing is on and the edited object exists among the placed
    // actives.
    if (!overlay.gameView && project.pathEditMode == 1 && level.placedActives.contains(overlay.editedObject)) {
        const auto &path = level.placedActives[overlay.editedObject].path;
        if (!path.isEmpty()) {
            // The polyline first, so that every point keeps its whole square.
            p.setPen(QPen(m_pen, 0));
            QPoint pen = path[1];
            for (const QPoint &pt : path) {
                p.drawLine(pen, pt);
                pen = pt;
            }
            // The squares, 5 pixels wide and centred on each point, are drawn over the lines.
            p.setBrush(kPathPointColor);
            for (const QPoint &pt : path)
                p.drawRect(pt.x() - 3, pt.y() - 3, 5, 5);
        }
    }
}

// Each sort being carried is drawn with its top left corner at the same point; a text is carried
// as its marker from the program's images folder.
void LevelRenderer::drawCarried(const Project &project, QPoint at, QImage &picture)
{
    const Level &level = project.current();
    const QString objects = projectObjects(project);
    QPainter p(&picture);
    p.setClipRect(kCanvas);
    auto put = [&](const QString &folder, const QString &name) {
        const PictureCache::Picture &pic = m_pictures.get(folder, name);
        if (pic.ok()) {
            p.drawImage(at, pic.image);
        } else {
            addProblem(pic.error);
            drawPlaceholder(p, QRect(at, QSize(kPlaceholderSide, kPlaceholderSide)), name);
        }
    };
    if (level.backgroundState.dragging)
        put(objects, level.backgroundState.dragPicture);
    if (level.activeState.dragging)
        put(objects, level.activeState.dragPicture);
    if (level.textState.dragging)
        put(joinPath(m_programDir, QStringLiteral("images")), QStringLiteral("text1.bmp"));
    if (level.barState.dragging)
        put(objects, level.barState.dragPicture);
}

QImage LevelRenderer::slotImage(const PaletteSlot &slot)
{
    QImage image(kSlotWidth, kSlotHeight, QImage::Format_RGB32);
    image.fill(kSlotFaceColor);
    QPainter p(&image);
    if (slot.sort == SlotSort::None) {
        p.setPen(QPen(Qt::black, 0));
        p.drawLine(0, 0, kSlotWidth - 1, 0);
        p.drawLine(0, 0, 0, kSlotHeight - 1);
        return image;
    }
    const PictureCache::Picture &pic = m_pictures.get(slot.folder, slot.picture);
    if (!pic.ok()) {
        addProblem(pic.error);
        drawPlaceholder(p, image.rect(), slot.picture, false);
        return image;
    }
    // Proportions are kept: a 76 x 20 picture becomes 38 x 10 in the 38 x 40 slot.
    const QSize fitted = pic.image.size().scaled(image.size(), Qt::KeepAspectRatio);
    // Smoothing is used only when shrinking; enlarged pictures keep hard pixels.
    p.setRenderHint(QPainter::SmoothPixmapTransform, fitted.width() < pic.image.width());
    // expandedTo keeps the target at least 1 x 1 when scaling rounds a very thin picture down to
    // nothing.
    p.drawImage(QRect(QPoint(0, 0), fitted.expandedTo(QSize(1, 1))), pic.image);
    return image;
}

QImage LevelRenderer::thumbnail(Project &project, int level)
{
    if (level < 1 || level > project.levelCount)
        return {};
    // Drawing sets the sizes of the placed objects: they are put back, and so
    // is the current level, so that the project is as it was.
    Level &l = project.level(level);
    const auto placedBackgrounds = l.placedBackgrounds;
    const auto placedActives = l.placedActives;
    const int current = project.currentLevel;
    project.currentLevel = level;
    QImage picture;
    draw(project, Overlay(), picture);
    // contentBounds is taken while the thumbnail's level is still current.
    const QRect bounds = contentBounds(project);
    project.currentLevel = current;
    l.placedBackgrounds = placedBackgrounds;
    l.placedActives = placedActives;
    return picture.copy(bounds);
}

} // namespace torvane::level
