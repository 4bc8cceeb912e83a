/*
 * Turns the screen size dialog's choice into a ScreenSize and formats it as the caption of the
 * game properties button. The two fixed choices give their sizes directly, and a custom size is
 * built from the two typed sides, each parsed and rounded by parseScreenSide.
 */
#include "core/shell/displaysize.h"

#include "core/model/numbers.h"

namespace torvane {

int parseScreenSide(const QString &text)
{
    // Rounding half to even sends "12,5" to 12 and "13.5" to 14.
    return roundHalfEven(parseFloat(text.trimmed()));
}

std::optional<ScreenSize> chosenScreenSize(DisplayChoice choice, const QString &widthText, const QString &heightText)
{
    switch (choice) {
    case DisplayChoice::None:
        return std::nullopt;
    case DisplayChoice::Size128x128:
        return ScreenSize{128, 128};
    case DisplayChoice::Size128x176:
        return ScreenSize{128, 176};
    case DisplayChoice::Custom: {
        const int height = parseScreenSide(heightText);
        const int width = parseScreenSide(widthText);
        return ScreenSize{width, height};
    }
    }
    // Reached only for a DisplayChoice value outside the four enumerators, such as one made by a
    // cast.
    return std::nullopt;
}

QString screenSizeCaption(ScreenSize size)
{
    return QStringLiteral("размер: %1 x %2").arg(size.width).arg(size.height);
}

} // namespace torvane
