/*
 * Describes the in-game indicator layout and reads and writes it as a line-based text file through
 * TextWriter and TextReader. Enum values are stored as words from fixed arrays, and the array
 * index is the enum value in both directions. readLayout checks the signature and version, then
 * each field in the order layoutFileBytes writes them, failing through the reader on the first bad
 * line. indicatorRect places an indicator from its anchor and offsets. The caption functions and
 * styleFits give the words used in messages and the allowed kind and style pairs.
 */
#include "core/model/hudlayout.h"

#include "core/model/error.h"
#include "core/model/filenames.h"
#include "core/model/textfile.h"

#include <algorithm>
#include <array>

namespace torvane::hud {

namespace {

// Words of the file, in the order of the enums.
constexpr std::array kKindWords{"lives", "timer", "score", "ammo", "weapon"};
constexpr std::array kStyleWords{"bar", "pictures", "number", "picture"};
// Anchors run row by row from top-left; indicatorRect relies on this when it splits the value into
// column and row.
constexpr std::array kAnchorWords{"top-left", "top", "top-right", "left", "centre",
                                  "right", "bottom-left", "bottom", "bottom-right"};
constexpr std::array kFontWords{"small", "medium", "large"};

// The first line of every layout file; readLayout rejects anything else.
constexpr const char *kSignature = "torvane-interface";

template<std::size_t N> QString wordOf(const std::array<const char *, N> &words, int value)
{
    // value must lie in 0..N-1, because it indexes the array directly.
    return QString::fromLatin1(words[std::size_t(value)]);
}

template<std::size_t N> int readWord(TextReader &in, const std::array<const char *, N> &words, const QString &what)
{
    // Matching is exact and case-sensitive; on a mismatch the message lists every allowed word.
    const QString word = in.requireLine(what);
    for (std::size_t i = 0; i < N; ++i) {
        if (word == QLatin1String(words[i]))
            return int(i);
    }
    QStringList allowed;
    for (const char *w : words)
        allowed << QString::fromLatin1(w);
    in.fail(QStringLiteral("%1: ожидалось одно из слов %2, прочитано «%3»")
                .arg(what, allowed.join(QStringLiteral(", ")), printableExcerpt(word)));
}

int readNumber(TextReader &in, const QString &what, int lo, int hi)
{
    const int v = in.requireInt(what);
    // Bounds are inclusive: with lo 0 and hi 255, the value 255 passes and 256 fails.
    if (v < lo || v > hi)
        in.fail(QStringLiteral("%1 %2 вне допустимых значений %3..%4").arg(what).arg(v).arg(lo).arg(hi));
    return v;
}

QString readPicture(TextReader &in)
{
    const QString name = in.requireLine(QStringLiteral("имя рисунка"));
    // An empty name passes; any other name must be a bare file name.
    if (!name.isEmpty() && !isBareFileName(name))
        in.fail(QStringLiteral("Недопустимое имя рисунка «%1»: нужно имя файла в папке objects проекта")
                    .arg(printableExcerpt(name)));
    return name;
}

} // namespace

HudLayout defaultLayout(int livesPictureHeight)
{
    HudLayout l;
    // The band is the lives picture height, at least 8, plus 4; for example, height 20 gives 24
    // and height 0 gives 12.
    l.band = std::max(livesPictureHeight, 8) + 4;
    Indicator lives;
    lives.kind = IndicatorKind::Lives;
    lives.style = IndicatorStyle::Pictures;
    lives.anchor = Anchor::BottomLeft;
    lives.dx = 4;
    lives.dy = 2;
    lives.picture = QStringLiteral("lives.png");
    l.indicators.append(lives);
    return l;
}

QRect indicatorRect(const Indicator &ind, QSize size, QSize screen)
{
    // For example, anchor bottom-right, value 8, gives column 2 and row 2.
    const int column = int(ind.anchor) % 3; // 0 left, 1 middle, 2 right
    const int row = int(ind.anchor) / 3;    // 0 top, 1 middle, 2 bottom
    int x = ind.dx, y = ind.dy;
    // dx counts from the left edge, from the centred position, or inward from the right edge. For
    // example, width 40 on a 320-wide screen with dx 4 in column 2 gives x 276.
    if (column == 1)
        x = (screen.width() - size.width()) / 2 + ind.dx;
    else if (column == 2)
        x = screen.width() - size.width() - ind.dx;
    // dy works the same way vertically: down from the top, from the centred position, or up from
    // the bottom.
    if (row == 1)
        y = (screen.height() - size.height()) / 2 + ind.dy;
    else if (row == 2)
        y = screen.height() - size.height() - ind.dy;
    return {QPoint(x, y), size};
}

QString kindCaption(IndicatorKind kind)
{
    switch (kind) {
    case IndicatorKind::Lives: return QStringLiteral("Жизни");
    case IndicatorKind::Timer: return QStringLiteral("Таймер");
    case IndicatorKind::Score: return QStringLiteral("Очки");
    case IndicatorKind::Ammo: return QStringLiteral("Патроны");
    case IndicatorKind::Weapon: return QStringLiteral("Оружие");
    }
    return {};
}

QString styleCaption(IndicatorStyle style)
{
    switch (style) {
    case IndicatorStyle::Bar: return QStringLiteral("полоса");
    case IndicatorStyle::Pictures: return QStringLiteral("ряд рисунков");
    case IndicatorStyle::Number: return QStringLiteral("число");
    case IndicatorStyle::Picture: return QStringLiteral("рисунок по значению");
    }
    return {};
}

QString anchorCaption(Anchor anchor)
{
    static const char *const captions[] = {"вверху слева", "вверху", "вверху справа", "слева", "в центре",
                                           "справа", "внизу слева", "внизу", "внизу справа"};
    // anchor must be one of the nine values, because it indexes the array directly.
    return QString::fromUtf8(captions[int(anchor)]);
}

bool styleFits(IndicatorKind kind, IndicatorStyle style)
{
    switch (kind) {
    case IndicatorKind::Lives:
    // Lives and ammo may be a bar, a row of pictures or a number, but not a picture chosen by
    // value. Timer and score may only be a number, and weapon only a picture by value.
    case IndicatorKind::Ammo: return style != IndicatorStyle::Picture;
    case IndicatorKind::Timer:
    case IndicatorKind::Score: return style == IndicatorStyle::Number;
    case IndicatorKind::Weapon: return style == IndicatorStyle::Picture;
    }
    return false;
}

// The layout file:
//   "torvane-interface", version,
//   "band", band height (0: over the play area),
//   "title", picture, line under the name,
//   "indicators", count N, per indicator: kind, style, anchor (words), dx,
//   dy, picture, caption, colour (decimal 0xRRGGBB), font (word),
//   "down" or "up", seconds, maximum,
//   "end".
QByteArray layoutFileBytes(const HudLayout &layout)
{
    TextWriter w;
    w.line(QLatin1String(kSignature));
    w.line(kLayoutVersion);
    w.line(QStringLiteral("band"));
    w.line(layout.band);
    w.line(QStringLiteral("title"));
    w.line(layout.title.picture);
    w.line(layout.title.subtitle);
    w.line(QStringLiteral("indicators"));
    w.line(int(layout.indicators.size()));
    for (const Indicator &i : layout.indicators) {
        w.line(wordOf(kKindWords, int(i.kind)));
        w.line(wordOf(kStyleWords, int(i.style)));
        w.line(wordOf(kAnchorWords, int(i.anchor)));
        w.line(i.dx);
        w.line(i.dy);
        w.line(i.picture);
        w.line(i.caption);
        // Only the low 24 bits are written, so any alpha in the colour is dropped; this matches
        // the 0..0xFFFFFF range readLayout accepts.
        w.line(int(i.color & 0xFFFFFF));
        w.line(wordOf(kFontWords, int(i.font)));
        w.line(QLatin1String(i.countDown ? "down" : "up"));
        w.line(i.seconds);
        w.line(i.maximum);
    }
    w.line(QStringLiteral("end"));
    return w.bytes();
}

void saveLayout(const HudLayout &layout, const QString &path)
{
    // The whole byte image is built before the file is touched.
    saveFileAtomically(path, layoutFileBytes(layout));
}

HudLayout readLayout(const QByteArray &bytes, const QString &displayName)
{
    TextReader in(bytes, displayName);
    if (in.requireLine(QStringLiteral("подпись файла интерфейса")) != QLatin1String(kSignature))
        in.fail(QStringLiteral("Это не файл интерфейса: первая строка не «%1»").arg(QLatin1String(kSignature)));
    const int version = in.requireInt(QStringLiteral("версия файла интерфейса"));
    // A file from a newer version is refused rather than read in part; versions below 1 are
    // unknown.
    if (version > kLayoutVersion)
        in.fail(QStringLiteral("Файл интерфейса записан более новой версией программы (версия %1, известна %2)")
                    .arg(version)
                    .arg(kLayoutVersion));
    if (version < 1)
        in.fail(QStringLiteral("Неизвестная версия файла интерфейса %1").arg(version));
    HudLayout l;
    // The keywords between sections guard the field order: a shifted line fails at the next
    // keyword or value check.
    in.requireKeyword("band");
    l.band = readNumber(in, QStringLiteral("Высота полосы"), 0, kMaxBand);
    in.requireKeyword("title");
    l.title.picture = readPicture(in);
    l.title.subtitle = in.requireLine(QStringLiteral("строка под названием"));
    in.requireKeyword("indicators");
    const int count = readNumber(in, QStringLiteral("Число индикаторов"), 0, kMaxIndicators);
    for (int n = 0; n < count; ++n) {
        Indicator i;
        i.kind = IndicatorKind(readWord(in, kKindWords, QStringLiteral("Вид индикатора")));
        i.style = IndicatorStyle(readWord(in, kStyleWords, QStringLiteral("Вид изображения")));
        // The kind and style pair is checked as soon as both are read, so the error names the pair
        // before any later field is looked at.
        if (!styleFits(i.kind, i.style))
            in.fail(QStringLiteral("%1 нельзя показать как «%2»").arg(kindCaption(i.kind), styleCaption(i.style)));
        i.anchor = Anchor(readWord(in, kAnchorWords, QStringLiteral("Привязка")));
        i.dx = readNumber(in, QStringLiteral("Отступ по горизонтали"), -1000, 1000);
        i.dy = readNumber(in, QStringLiteral("Отступ по вертикали"), -1000, 1000);
        i.picture = readPicture(in);
        i.caption = in.requireLine(QStringLiteral("подпись"));
        // The colour is a decimal number in 0..16777215, the same value written from the low 24
        // bits.
        i.color = QRgb(readNumber(in, QStringLiteral("Цвет"), 0, 0xFFFFFF));
        i.font = FontSize(readWord(in, kFontWords, QStringLiteral("Размер шрифта")));
        // The direction must be spelled "down" or "up"; anything else fails instead of falling
        // back to one of them.
        const QString count = in.requireLine(QStringLiteral("направление счёта"));
        if (count != QLatin1String("down") && count != QLatin1String("up"))
            in.fail(QStringLiteral("Направление счёта: ожидалось «up» или «down», прочитано «%1»").arg(printableExcerpt(count)));
        i.countDown = count == QLatin1String("down");
        i.seconds = readNumber(in, QStringLiteral("Число секунд"), 0, kMaxSeconds);
        // The maximum starts at 1, while the seconds may be 0.
        i.maximum = readNumber(in, QStringLiteral("Наибольшее значение"), 1, kMaxMaximum);
        l.indicators.append(i);
    }
    in.requireKeyword("end");
    // Blank lines after "end" are allowed; any other text fails the load.
    while (!in.atEnd()) {
        if (!in.readLine().trimmed().isEmpty())
            in.fail(QStringLiteral("После «end» ожидался конец файла"));
    }
    return l;
}

HudLayout loadLayout(const QString &path)
{
    // The path also serves as the name shown in reader errors.
    return readLayout(readWholeFile(path), path);
}

} // namespace torvane::hud
