/*
 * Converts text and floating values to the numbers the model stores, and throws Error when a value
 * falls outside int or the text is not one finite number.
 */
#include "core/model/numbers.h"

#include "core/model/error.h"

#include <cmath>
#include <limits>

namespace torvane {

int roundHalfEven(double value)
{
    const double r = std::nearbyint(value); // default rounding mode is to nearest, ties to even
    // The negated test also rejects NaN, for which both comparisons are false.
    if (!(r >= std::numeric_limits<int>::min() && r <= std::numeric_limits<int>::max()))
        throw Error(QStringLiteral("Число %1 вне допустимого диапазона").arg(value));
    return static_cast<int>(r);
}

double parseFloat(const QString &text)
{
    QString t = text.trimmed();
    // A comma becomes a point, so "1,5" reads as 1.5.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || t.isEmpty() || !std::isfinite(v))
        throw Error(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return v;
}

} // namespace torvane
