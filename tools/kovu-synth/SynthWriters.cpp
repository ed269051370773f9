/*
 * Turns computed waves and FRFs into the contents of project files. For a wave the caller first
 * asks ChooseCalibration for a scale and then hands that same calibration to EncodeSamples,
 * because readers undo it as raw x multiplier / divisor. The float types skip the scale and store
 * the bits of the values. FrfFileText gathers the lines of one path and response pair out of the
 * cube and leaves the text to the overload that takes a plain list of lines.
 */
#include "SynthWriters.h"

#include "SampleCodec.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <limits>

namespace {

// Largest raw scale: keeps the scale and its product with any sample finite.
constexpr double kMaxRawScale = 1e15;
constexpr double kPeakUse = 0.9;

double IntegerTypeMax(int nSampleType)
{
    switch (nSampleType) {
    case kSampleInt8: return std::numeric_limits<std::int8_t>::max();
    case kSampleInt16: return std::numeric_limits<std::int16_t>::max();
    case kSampleInt32: return std::numeric_limits<std::int32_t>::max();
    default: return 0.0;
    }
}

// value rounded down (or up) to three significant digits. Below 100 the digits
// are divided by an exact power of ten, so that e.g. 0.0228 is the double
// nearest to 0.0228 and its shortest text is short too.
double RoundToThreeDigits(double value, bool up)
{
    const int exponent = static_cast<int>(std::floor(std::log10(value)));
    const double unit = std::pow(10.0, exponent - 2);
    const double digits = up ? std::ceil(value / unit) : std::floor(value / unit);
    if (exponent >= 2)
        return digits * unit;
    return digits / std::pow(10.0, 2 - exponent);
}

void AppendLittleEndian(std::string& out, std::uint64_t value, int nBytes)
{
    for (int i = 0; i < nBytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

} // namespace

SynthCalibration ChooseCalibration(int nSampleType, double dPeak)
{
    const double typeMax = IntegerTypeMax(nSampleType);
    // The negated comparison also catches a NaN peak.
    if (typeMax == 0.0 || !(dPeak > 0.0) || !std::isfinite(dPeak))
        return {};
    // For int16 and a peak of 1 this is 0.9 x 32767 = 29490.3, which becomes the divisor 29400. A
    // peak of 100000 gives 0.2949, so the multiplier is 3.391 rounded up to 3.4. Both roundings
    // lower the scale, so the peak stays within 90 % of the range.
    const double rawPerUnit = std::min(kPeakUse * typeMax / dPeak, kMaxRawScale);
    SynthCalibration calibration;
    if (rawPerUnit >= 1.0)
        calibration.dDivisor = RoundToThreeDigits(rawPerUnit, false);
    else
        calibration.dMultiplier = RoundToThreeDigits(1.0 / rawPerUnit, true);
    return calibration;
}

std::string EncodeSamples(int nSampleType, const std::vector<double>& wave, const SynthCalibration& calibration)
{
    int bytes = 0;
    SampleCodecBytesPerSample(nSampleType, &bytes);
    std::string out;
    out.reserve(wave.size() * static_cast<std::size_t>(bytes));
    const double typeMax = IntegerTypeMax(nSampleType);
    for (const double value : wave) {
        if (nSampleType == kSampleFloat32) {
            AppendLittleEndian(out, std::bit_cast<std::uint32_t>(static_cast<float>(value)), 4);
        } else if (nSampleType == kSampleFloat64) {
            AppendLittleEndian(out, std::bit_cast<std::uint64_t>(value), 8);
        } else {
            const double raw = std::round(value * calibration.dDivisor / calibration.dMultiplier);
            // The lower bound lies one step further out than the upper, as in two's complement:
            // -32768 to 32767 for int16. The cast to unsigned keeps the low bytes of a negative
            // value, so -2 becomes FE FF.
            const auto clamped = static_cast<std::int64_t>(std::clamp(raw, -typeMax - 1.0, typeMax));
            AppendLittleEndian(out, static_cast<std::uint64_t>(clamped), bytes);
        }
    }
    return out;
}

std::string FrfFileText(const SynthGrid& grid, const SynthCube& frf, int nPath, int nResponse,
                        std::string_view forceUnit, std::string_view responseUnit)
{
    std::vector<std::complex<double>> lines(static_cast<std::size_t>(grid.nLines));
    for (int l = 0; l < grid.nLines; ++l)
        lines[l] = frf.At(nPath, nResponse, l);
    return FrfFileText(grid.dSampleFreq, lines, forceUnit, responseUnit);
}
