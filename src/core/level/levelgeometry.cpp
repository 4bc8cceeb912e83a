#include "level/levelgeometry.h"

#include "model/filenames.h"

namespace torvane::level {

bool hits(QPoint p, int x, int y, int w, int h)
{
    return x < p.x() && p.x() < x + w && y < p.y() && p.y() < y + h;
}

QSize backgroundHitSize(const Level &level, int k, bool reduced)
{
    if (!level.fonPlaced.contains(k))
        return {};
    const Tfon2 &b = level.fonPlaced[k];
    if (!level.fonKinds.contains(b.kind))
        return {};
    const Tfon1 &kind = level.fonKinds[b.kind];
    const int cut = reduced ? 4 : 0;
    return {(b.width - cut) * kind.columns, (b.height - cut) * kind.rows};
}

bool hitsBackground(const Level &level, int k, QPoint p, bool reduced)
{
    const QSize s = backgroundHitSize(level, k, reduced);
    if (s.isEmpty())
        return false;
    const Tfon2 &b = level.fonPlaced[k];
    return hits(p, b.x, b.y, s.width(), s.height());
}

bool hitsActive(const Level &level, int k, QPoint p)
{
    if (!level.activePlaced.contains(k))
        return false;
    const Tactive2 &a = level.activePlaced[k];
    return hits(p, a.x, a.y, a.width, a.height);
}

bool hitsText(const Level &level, int k, QPoint p)
{
    if (!level.textItems.contains(k))
        return false;
    const Ttext1 &t = level.textItems[k];
    return hits(p, t.x, t.y, kItemHitWidth, kItemHitHeight);
}

bool hitsBar(const Level &level, int k, QPoint p)
{
    if (!level.lineItems.contains(k))
        return false;
    const Tline1 &b = level.lineItems[k];
    return hits(p, b.x, b.y, kItemHitWidth, kItemHitHeight);
}

QString sortWord(SlotSort sort)
{
    switch (sort) {
    case SlotSort::None: return {};
    case SlotSort::Background: return QStringLiteral("fon");
    case SlotSort::Active: return QStringLiteral("active");
    case SlotSort::Text: return QStringLiteral("text");
    case SlotSort::Bar: return QStringLiteral("line");
    }
    return {};
}

QRect slotRect(int n)
{
    return {kSlotLeft, (n - 1) * kSlotPitch, kSlotWidth, kSlotHeight};
}

QList<PaletteSlot> buildPalette(const Project &project, const QString &programDir)
{
    const Level &level = project.current();
    const QString objects = joinPath(project.projectDir, QStringLiteral("objects"));
    QList<PaletteSlot> palette(std::max(kEmptySlots, level.paletteCount));
    for (int p = 1; p <= level.paletteCount; ++p) {
        PaletteSlot &slot = palette[p - 1];
        // Every search runs; a later sort takes the slot over, as numbers are
        // never shared between sorts anyway.
        for (int k = 1; k <= level.fonKinds.count(); ++k) {
            if (level.fonKinds[k].paletteIndex == p)
                slot = {SlotSort::Background, k, objects, level.fonKinds[k].bmpName};
        }
        for (int k = 1; k <= level.activeKinds.count(); ++k) {
            if (level.activeKinds[k].paletteIndex == p)
                slot = {SlotSort::Active, k, objects, level.activeKinds[k].bmpName};
        }
        for (int k = 1; k <= level.textItems.count(); ++k) {
            if (level.textItems[k].paletteIndex == p)
                slot = {SlotSort::Text, k, joinPath(programDir, QStringLiteral("images")), QStringLiteral("text.bmp")};
        }
        for (int k = 1; k <= level.lineItems.count(); ++k) {
            if (level.lineItems[k].paletteIndex == p)
                slot = {SlotSort::Bar, k, objects, level.lineItems[k].name};
        }
    }
    return palette;
}

int slotAt(const QList<PaletteSlot> &palette, QPoint p)
{
    for (int n = 1; n <= palette.size(); ++n) {
        if (palette[n - 1].sort == SlotSort::None)
            continue;
        const QRect r = slotRect(n);
        if (hits(p, r.left() - 5, r.top() - 5, r.width() + 10, r.height() + 10))
            return n;
    }
    return 0;
}

} // namespace torvane::level
