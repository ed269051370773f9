// The numbers of the vector graph that do not need a device: its level
// range, the phasor square and the full-scale amplitude.
#pragma once

#include "afx/string.h"
#include "afx/types.h"

// Lower end, in dB, of the 80 dB range of the vector graph's spectrum strip:
// a multiple of 20 dB, so the largest value M lies more than 55 and at most
// 75 dB above it. A range without a positive value gets the same finite
// floor as the other styles' ranges, so the labels read numbers.
double VectorLevelFloor(double largest);

// The largest square, to within a unit, centred in `region`.
CRect PhasorSquare(const CRect& region);

// The smallest one-significant-digit value at or above `amplitude`
// (0.0347 -> 0.04, 3.2 -> 4, 40 -> 40); 0 when there is no amplitude.
double PhasorFullScale(double amplitude);

// "%.0f %s" above 0.9, else "%.0e %s". A full scale of 0 (every amplitude
// at the cursor zero) reads "0 <unit>" rather than an exponent of nothing.
CString FormatFullScale(double fullScale, const char* unit);
