// The one way from a real position to a device coordinate.
#pragma once

// Truncates toward zero as a cast would, clamps finite values to
// -kDeviceCoordLimit .. kDeviceCoordLimit (far outside any page, well inside
// what the painter takes) and maps minus infinity and NaN to the lower edge,
// plus infinity to the upper one. A plain cast of a value outside int, or of
// a NaN from a computation that blew up, is undefined.
constexpr int kDeviceCoordLimit = 1000000;

constexpr int DeviceCoord(double v)
{
    constexpr double limit = kDeviceCoordLimit;
    if (!(v > -limit))
        return -kDeviceCoordLimit; // NaN and minus infinity included
    if (!(v < limit))
        return kDeviceCoordLimit;
    return static_cast<int>(v);
}
