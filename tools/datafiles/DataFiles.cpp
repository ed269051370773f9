#include "DataFiles.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>

namespace {

void AppendReal(std::string& out, double value)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

} // namespace

std::string FormatReal(double value)
{
    std::string text;
    AppendReal(text, value);
    return text;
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

std::string JsonNameList(const std::vector<std::string>& names)
{
    std::string text = "[";
    for (std::size_t i = 0; i < names.size(); ++i)
        text += (i ? ", " : "") + JsonQuote(names[i]);
    return text + "]";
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

std::string TspHeaderText(double dSampleFreq, int nSampleType, int nWaveBlocks, const WaveCalibration& calibration,
                          std::string_view unit, std::string_view token)
{
    return FormatReal(dSampleFreq) + "," + std::to_string(nSampleType) + "," + std::to_string(nWaveBlocks) + ",0,0,"
           + FormatReal(calibration.dMultiplier) + ",0," + FormatReal(calibration.dDivisor) + ",\"" + std::string(unit)
           + "\" " + std::string(token) + "\n";
}

std::string FrfFileText(double dSampleFreq, const std::vector<std::complex<double>>& lines,
                        std::string_view forceUnit, std::string_view responseUnit)
{
    const std::size_t count = lines.size();
    const int blocks = count > 0 ? static_cast<int>((count - 1) / 512) : 0;
    std::string text = FormatReal(dSampleFreq / 2.0) + ",0," + std::to_string(-blocks) + ",0\n";
    text.reserve(count * (2 * 24 + 2 + 24) + 64);
    for (const auto& h : lines) {
        AppendReal(text, h.real());
        text += '\n';
    }
    for (const auto& h : lines) {
        AppendReal(text, h.imag());
        text += '\n';
    }
    for (std::size_t l = 0; l < count; ++l)
        text += "1\n"; // coherence: read by the module, not used
    for (const auto& h : lines) {
        const double magnitude = std::sqrt(h.real() * h.real() + h.imag() * h.imag()); // hypot is several times slower
        AppendReal(text, std::isfinite(magnitude) ? magnitude : std::abs(h));
        text += '\n';
    }
    text += std::string(forceUnit) + "  " + std::string(responseUnit) + "  x\n";
    return text;
}

std::string WaveHeaderFileName(std::string_view prefix, int r)
{
    return std::string(prefix) + "#R" + std::to_string(r) + ".tsp";
}

std::string WaveSampleFileName(std::string_view prefix, int r)
{
    return std::string(prefix) + "#R" + std::to_string(r) + ".sts";
}

std::string FrfFileName(std::string_view prefix, int r, int p)
{
    return std::string(prefix) + "#" + std::to_string(r) + "_" + std::to_string(p) + ".frf";
}
