#include "display/PhasorScale.h"

#include "display/DrawCommon.h"

#include <cmath>

double VectorLevelFloor(double largest)
{
    if (!(largest > 0.0) || !std::isfinite(largest))
        return kZeroRangeFloorDb;
    return 20.0 * std::ceil(0.5 * std::log10(largest) - 3.75);
}

CRect PhasorSquare(const CRect& region)
{
    CRect square = region;
    const int halfWidth = (square.right - square.left) / 2;
    const int halfHeight = (square.bottom - square.top) / 2;
    const int excess = halfWidth - halfHeight;
    if (excess > 0) {
        square.left += excess;
        square.right -= excess;
    } else {
        square.top -= excess;
        square.bottom += excess;
    }
    return square;
}

double PhasorFullScale(double amplitude)
{
    if (!(amplitude > 0.0) || !std::isfinite(amplitude))
        return 0.0;
    const double decade = std::pow(10.0, std::floor(std::log10(amplitude)));
    return std::ceil(amplitude / decade) * decade;
}

CString FormatFullScale(double fullScale, const char* unit)
{
    CString text;
    if (fullScale > 0.9 || fullScale == 0.0)
        text.Format("%.0f %s", fullScale, unit);
    else
        text.Format("%.0e %s", fullScale, unit);
    return text;
}
