#include "DesignSystem3/Graphics/OV3RingValues.h"

#include "Foundation/OV3Format.h"

#include <algorithm>
#include <cmath>

namespace OV3RingValues
{

double drawn(double progress)
{
    return std::isnan(progress) ? 0 : std::clamp(progress, 0.0, 1.0);
}

QString pillText(double progress)
{
    return OV3::Format::percent(drawn(progress));
}

QString spokenValue(double progress)
{
    // The tolerance keeps products such as 0.29 × 100 = 28.999… from losing a whole per cent.
    return QString::number(int(std::floor(drawn(progress) * 100 + 1e-9)))
        + QStringLiteral(" procent");
}

} // namespace OV3RingValues
