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

std::string FormatReal(double value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string JsonQuote(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
                out += escape;
            } else {
                out += c; // UTF-8 passes through unchanged
            }
        }
    }
    return out + "\"";
}

std::string WriteFileBytes(const std::filesystem::path& path, std::string_view bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file)
        return "cannot create " + path.string();
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file)
        return "cannot write " + path.string();
    return {};
}

SynthCalibration ChooseCalibration(int nSampleType, double dPeak)
{
    const double typeMax = IntegerTypeMax(nSampleType);
    if (typeMax == 0.0 || !(dPeak > 0.0) || !std::isfinite(dPeak))
        return {};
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
            const auto clamped = static_cast<std::int64_t>(std::clamp(raw, -typeMax - 1.0, typeMax));
            AppendLittleEndian(out, static_cast<std::uint64_t>(clamped), bytes);
        }
    }
    return out;
}

std::string TspHeaderText(double dSampleFreq, int nSampleType, int nWaveBlocks, const SynthCalibration& calibration,
                          std::string_view unit, std::string_view token)
{
    return FormatReal(dSampleFreq) + "," + std::to_string(nSampleType) + "," + std::to_string(nWaveBlocks) + ",0,0,"
           + FormatReal(calibration.dMultiplier) + ",0," + FormatReal(calibration.dDivisor) + ",\"" + std::string(unit)
           + "\" " + std::string(token) + "\n";
}

std::string FrfFileText(const SynthGrid& grid, const SynthCube& frf, int nPath, int nResponse,
                        std::string_view forceUnit, std::string_view responseUnit)
{
    const int blocks = (grid.nLines - 1) / 512;
    std::string text = FormatReal(grid.dSampleFreq / 2.0) + ",0," + std::to_string(-blocks) + ",0\n";
    text.reserve(static_cast<std::size_t>(grid.nLines) * 4 * 24);
    const auto appendBlock = [&](auto valueAt) {
        for (int l = 0; l < grid.nLines; ++l) {
            text += FormatReal(valueAt(frf.At(nPath, nResponse, l)));
            text += '\n';
        }
    };
    appendBlock([](std::complex<double> h) { return h.real(); });
    appendBlock([](std::complex<double> h) { return h.imag(); });
    appendBlock([](std::complex<double>) { return 1.0; }); // coherence: noise-free model
    appendBlock([](std::complex<double> h) { return std::abs(h); });
    text += std::string(forceUnit) + "  " + std::string(responseUnit) + "  x\n";
    return text;
}
