#include "display/PhasorScale.h"

#include "display/DrawCommon.h"

#include <cmath>

double VectorLevelFloor(double largest)
{
    if (!(largest > 0.0) || !std::isfinite(largest))
        return kZeroRangeFloorDb;
    // + 0.0 turns the -0 that ceil gives just below zero into 0, so the
    // label reads "0dB", not "-0dB".
    return 20.0 * std::ceil(0.5 * std::log10(largest) - 3.75) + 0.0;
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
    // Scaling by a whole power of ten, dividing for negative exponents, keeps
    // d * 10^n as close to the decimal value as a double gets.
    const int exponent = static_cast<int>(std::floor(std::log10(amplitude)));
    const double power = std::pow(10.0, std::abs(exponent));
    auto valueOf = [&](double digit) { return exponent >= 0 ? digit * power : digit / power; };
    double digit = std::ceil(exponent >= 0 ? amplitude / power : amplitude * power);
    // A value that has one digit already can scale to just above that digit
    // (0.07 * 100 > 7); one digit less still covers it then.
    if (digit > 1.0 && valueOf(digit - 1.0) >= amplitude)
        digit -= 1.0;
    return valueOf(digit);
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
