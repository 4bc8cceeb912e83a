// The layout of the game's indicators: where each lies at every screen size,
// and its file.

#include "core/model/hudlayout.h"
#include "core/model/error.h"
#include "tests/support/testsupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace torvane;
using namespace torvane::hud;

namespace {

// Builds a layout that sets a band, a title, every anchor style of offset, several styles, a
// caption, fonts, a colour and a count-down timer, so one save and load compares many fields at
// once.
HudLayout everyKind()
{
    HudLayout l;
    l.band = 14;
    l.title = {QStringLiteral("title.png"), QStringLiteral("Нажмите любую клавишу")};
    // The indicator is appended first and the reference to the stored element is returned, so the
    // caller's extra settings land in the list itself; a later append may move the elements, so
    // each reference is used before the next add.
    auto add = [&](IndicatorKind k, IndicatorStyle s, Anchor a, int dx, int dy) -> Indicator & {
        Indicator i;
        i.kind = k;
        i.style = s;
        i.anchor = a;
        i.dx = dx;
        i.dy = dy;
        l.indicators.append(i);
        return l.indicators.last();
    };
    add(IndicatorKind::Lives, IndicatorStyle::Bar, Anchor::TopRight, 4, 4).picture = QStringLiteral("bar.png");
    add(IndicatorKind::Lives, IndicatorStyle::Pictures, Anchor::BottomLeft, 2, 2).picture = QStringLiteral("heart.png");
    Indicator &timer = add(IndicatorKind::Timer, IndicatorStyle::Number, Anchor::Top, 0, 2);
    timer.countDown = true;
    timer.seconds = 90;
    timer.font = FontSize::Large;
    timer.color = 0xFFCC00;
    add(IndicatorKind::Score, IndicatorStyle::Number, Anchor::TopLeft, 2, 2).caption = QStringLiteral("Очки: ");
    add(IndicatorKind::Ammo, IndicatorStyle::Number, Anchor::BottomRight, 2, 2).font = FontSize::Small;
    // A negative dy lifts the weapon above the right edge's middle.
    add(IndicatorKind::Weapon, IndicatorStyle::Picture, Anchor::Right, 0, -10).picture = QStringLiteral("weapons.png");
    return l;
}

} // namespace

// Worked example at 128 x 160 with a 20 x 10 indicator: Top gives (128 - 20) / 2 = 54; TopRight
// gives 128 - 3 - 20 = 105; Left gives (160 - 10) / 2 - 5 = 70; Bottom gives 54 + 5 = 59 and 160 -
// 1 - 10 = 149.
TEST(HudLayout, AnIndicatorKeepsItsDistanceFromItsAnchorAtEveryScreenSize)
{
    const QSize size(20, 10);
    const struct {
        Anchor anchor;
        int dx, dy;
        // Expected left/top at 128 x 160 and at 320 x 240.
        QPoint small, wide;
    } cases[] = {
        {Anchor::TopLeft, 3, 4, {3, 4}, {3, 4}},
        {Anchor::Top, 0, 2, {54, 2}, {150, 2}},
        {Anchor::TopRight, 3, 4, {105, 4}, {297, 4}},
        {Anchor::Left, 1, -5, {1, 70}, {1, 110}},
        {Anchor::Centre, 0, 0, {54, 75}, {150, 115}},
        {Anchor::BottomRight, 2, 2, {106, 148}, {298, 228}},
        {Anchor::Bottom, 5, 1, {59, 149}, {155, 229}},
    };
    for (const auto &c : cases) {
        Indicator i;
        i.anchor = c.anchor;
        i.dx = c.dx;
        i.dy = c.dy;
        // anchorCaption names the anchor of a failing case in the test output.
        EXPECT_EQ(indicatorRect(i, size, {128, 160}).topLeft(), c.small) << anchorCaption(c.anchor).toStdString();
        EXPECT_EQ(indicatorRect(i, size, {320, 240}).topLeft(), c.wide) << anchorCaption(c.anchor).toStdString();
    }
}

TEST(HudLayout, TheFileKeepsEveryValueAndIsWrittenLikeTheOtherFiles)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("interface.cfg"));
    const HudLayout layout = everyKind();
    saveLayout(layout, path);
    const QByteArray bytes = readAll(path);
    // The file begins with its kind line, the version 1 and then the band as a keyword and a value
    // on separate lines, all ending in CR LF.
    EXPECT_TRUE(bytes.startsWith("torvane-interface\r\n1\r\nband\r\n14\r\n"));
    EXPECT_TRUE(bytes.contains("\r\n\xCE\xF7\xEA\xE8: \r\n")) << "captions in Windows-1251";
    EXPECT_EQ(loadLayout(path), layout);
    // The second argument to readLayout is only the name used in error messages; the default
    // layout must survive being written and read back.
    EXPECT_EQ(readLayout(layoutFileBytes(defaultLayout(7)), QStringLiteral("x")), defaultLayout(7));
    // The band of the default layout follows its argument: 7 gives 12, 10 gives 14.
    EXPECT_EQ(defaultLayout(7).band, 12);
    EXPECT_EQ(defaultLayout(10).band, 14);
}

TEST(HudLayout, ADamagedOrNewerFileIsRefusedNamingItsLine)
{
    // Each case swaps the first occurrence of `from` in a valid file for `to`, so exactly one
    // thing in the file is damaged.
    const QByteArray good = layoutFileBytes(everyKind());
    const struct {
        const char *what;
        QByteArray from, to;
        QString named;
    } cases[] = {
        {"another file", "torvane-interface\r\n", "proekt\r\n", QStringLiteral("не файл интерфейса")},
        {"a newer version", "interface\r\n1\r\n", "interface\r\n2\r\n", QStringLiteral("более новой версией программы (версия 2, известна 1) (файл interface.cfg, строка 2)")},
        {"an unknown kind", "\r\nammo\r\n", "\r\nammunition\r\n", QStringLiteral("прочитано «ammunition»")},
        {"a style the kind cannot take", "\r\ntimer\r\nnumber\r\n", "\r\ntimer\r\nbar\r\n", QStringLiteral("Таймер нельзя показать как «полоса»")},
        {"a band too high", "band\r\n14\r\n", "band\r\n500\r\n", QStringLiteral("Высота полосы 500 вне")},
        {"a picture outside the project", "\r\nbar.png\r\n", "\r\n../bar.png\r\n", QStringLiteral("«../bar.png»")},
        {"a count word", "\r\ndown\r\n", "\r\nback\r\n", QStringLiteral("прочитано «back»")},
        {"a missing keyword", "\r\nindicators\r\n", "\r\nindicator\r\n", QStringLiteral("indicators")},
        {"more after the end", "end\r\n", "end\r\nmore\r\n", QStringLiteral("конец файла")},
        {"cut before the end", "\r\nend\r\n", "\r\n", QStringLiteral("обрывается")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray bad = good;
        const qsizetype at = bad.indexOf(c.from);
        // Without this check a case whose `from` is absent would quietly test the unchanged, valid
        // file.
        ASSERT_GE(at, 0);
        bad.replace(at, c.from.size(), c.to);
        EXPECT_ERROR_CONTAINS(readLayout(bad, QStringLiteral("interface.cfg")), c.named);
        EXPECT_ERROR_CONTAINS(readLayout(bad, QStringLiteral("interface.cfg")), QStringLiteral("interface.cfg"));
    }
    // Cut anywhere before its last line is whole: refused, never a shorter layout.
    for (qsizetype n = 0; n < good.size() - 2; n += 3)
        EXPECT_THROW(readLayout(good.left(n), QStringLiteral("interface.cfg")), Error) << n;
}
