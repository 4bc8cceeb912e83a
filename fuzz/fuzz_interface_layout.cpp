// Any bytes read as an interface layout file end in a layout or an Error.
// What was read is written and read again: it must come back the same, and a
// layout that was read is drawn on the smallest screen without a crash.
#include "core/hud/hudpaint.h"
#include "core/model/error.h"
#include "core/model/hudlayout.h"

#include <QImage>
#include <QPainter>

#include <cstdint>
#include <cstdlib>

using namespace torvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    hud::HudLayout layout;
    try {
        layout = hud::readLayout(QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)),
                                 QStringLiteral("interface.cfg"));
    } catch (const Error &) {
        return 0;
    }
    if (!(hud::readLayout(hud::layoutFileBytes(layout), QStringLiteral("interface.cfg")) == layout))
        std::abort();
    // Pictures of any size the layout may name: a strip 3 frames long.
    const hud::PictureSource pictures = [](const QString &name) {
        if (name.isEmpty())
            return QImage();
        QImage image(24, 8, QImage::Format_ARGB32);
        image.fill(Qt::red);
        return image;
    };
    hud::HudValues values;
    values.lives = values.mostLives = 3;
    values.points = 123456;
    values.ammo = 7;
    values.weapon = 1;
    values.seconds = 61;
    QImage screen(hud::kPreviewSizes[0], QImage::Format_ARGB32);
    QPainter p(&screen);
    hud::drawHud(p, layout, screen.size(), values, pictures);
    hud::drawTitle(p, layout.title, QStringLiteral("игра"), screen.size(), pictures);
    return 0;
}
