/*
 * Widens strided little-endian samples, integer or floating point, to doubles and reports their
 * range as rounded integers. SampleCodecConvert first asks SampleCodecBytesPerSample for the
 * sample size, which also rejects unknown types, then decodes and tracks the range in one pass.
 * Both return 1 on success and 0 on refusal.
 */
#include "SampleCodec.h"

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace {

// Little-endian unsigned integer of nBytes bytes, independent of the host's
// byte order and of the source's alignment.
template <typename U>
U LoadLittleEndian(const unsigned char* p)
{
    U value = 0;
    for (std::size_t i = 0; i < sizeof(U); ++i)
        value |= static_cast<U>(static_cast<U>(p[i]) << (8 * i));
    return value;
}

// The default case stands for 64-bit floats, so the type must have been checked beforehand. The
// signed casts restore the sign: bytes FF FF load as 65535 and become -1.
double DecodeSample(int nDataType, const unsigned char* p)
{
    switch (nDataType) {
    case kSampleInt8: return static_cast<std::int8_t>(p[0]);
    case kSampleInt16: return static_cast<std::int16_t>(LoadLittleEndian<std::uint16_t>(p));
    case kSampleInt32: return static_cast<std::int32_t>(LoadLittleEndian<std::uint32_t>(p));
    case kSampleFloat32: return std::bit_cast<float>(LoadLittleEndian<std::uint32_t>(p));
    default: return std::bit_cast<double>(LoadLittleEndian<std::uint64_t>(p));
    }
}

// Halves round away from zero: 2.5 gives 3, -2.5 gives -3. Clamping comes before the cast, which
// is undefined for values outside int, infinities included. NaN must not be passed in.
int RoundToInt32(double value)
{
    constexpr double lowest = std::numeric_limits<std::int32_t>::min();
    constexpr double highest = std::numeric_limits<std::int32_t>::max();
    const double rounded = std::round(value);
    if (rounded <= lowest)
        return std::numeric_limits<std::int32_t>::min();
    if (rounded >= highest)
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<int>(rounded);
}

} // namespace

int SampleCodecBytesPerSample(int nDataType, int* pnBytes)
{
    int bytes = 0;
    switch (nDataType) {
    case kSampleInt8: bytes = 1; break;
    case kSampleInt16: bytes = 2; break;
    case kSampleInt32: bytes = 4; break;
    case kSampleFloat32: bytes = 4; break;
    case kSampleFloat64: bytes = 8; break;
    default: break;
    }
    // The size is written on failure too, as 0.
    if (pnBytes)
        *pnBytes = bytes;
    return bytes > 0 ? 1 : 0;
}

int SampleCodecConvert(int nDataType, double* pdDest, const void* pSource, int nCount, int nStride, int* pnMin,
                       int* pnMax)
{
    int bytes = 0;
    if (!SampleCodecBytesPerSample(nDataType, &bytes) || nCount < 0 || nStride < 1)
        return 0;
    // Null pointers are accepted for a count of 0, which succeeds with a range of 0 to 0.
    if (nCount > 0 && (!pdDest || !pSource))
        return 0;

    const auto* source = static_cast<const unsigned char*>(pSource);
    // The stride counts samples: 16-bit data with a stride of 4 advances 8 bytes, picking one
    // channel out of four interleaved ones.
    const std::size_t step = static_cast<std::size_t>(nStride) * static_cast<std::size_t>(bytes);
    double lowest = std::numeric_limits<double>::infinity();
    double highest = -std::numeric_limits<double>::infinity();
    for (int i = 0; i < nCount; ++i) {
        const double value = DecodeSample(nDataType, source + static_cast<std::size_t>(i) * step);
        pdDest[i] = value;
        // NaN fails both comparisons, so it is stored but does not affect the range.
        if (value < lowest)
            lowest = value;
        if (value > highest)
            highest = value;
    }

    // Only NaN samples (or none at all) leave the range empty.
    const bool empty = lowest > highest;
    if (pnMin)
        *pnMin = empty ? 0 : RoundToInt32(lowest);
    if (pnMax)
        *pnMax = empty ? 0 : RoundToInt32(highest);
    return 1;
}
