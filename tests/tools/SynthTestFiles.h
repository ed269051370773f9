// Readers of a generated project for the tests, written from the file formats
// the analysis module reads (formatted scans as the module's loaders do), not
// from the generator's code.
#pragma once

#include "SynthProject.h"

#include <gtest/gtest.h>

#include <bit>
#include <complex>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace synthtest {

namespace fs = std::filesystem;

// A fresh folder per test, removed afterwards.
class TempDir {
public:
    // The process id keeps test programs that run at the same time apart. Within one process the
    // name alone decides, so two live objects with the same name would share a folder, and the
    // second would empty it under the first.
    explicit TempDir(const std::string& name)
        : m_path(fs::temp_directory_path() / ("kovu_synth_" + name + "_" + std::to_string(::getpid())))
    {
        fs::remove_all(m_path);
        fs::create_directories(m_path);
    }
    ~TempDir() { fs::remove_all(m_path); }
    const fs::path& Path() const { return m_path; }
    std::string Sub(const std::string& name) const { return (m_path / name).string(); }

private:
    fs::path m_path;
};

// Runs the generator inside the test process and returns its status. Its normal output is dropped;
// the error text replaces *errors even when the run succeeds, so one string can serve several
// calls.
inline int RunGenerator(const std::vector<std::string>& args, std::string* errors = nullptr)
{
    std::ostringstream out;
    std::ostringstream err;
    const int status = RunSynth(args, out, err);
    if (errors)
        *errors = err.str();
    return status;
}

inline std::string Format(const char* format, const std::string& dir, const std::string& name, const std::string& no,
                          int a, int b = 0)
{
    // The format must take three strings and then one or two integers, in that order. The wave
    // paths use one integer, and printf ignores the b left over. Text beyond 1023 characters would
    // be cut.
    char buffer[1024];
    std::snprintf(buffer, sizeof buffer, format, dir.c_str(), name.c_str(), no.c_str(), a, b);
    return buffer;
}
inline std::string WaveHeaderPath(const std::string& data, int response)
{
    return Format("%s/%s%s#R%d.tsp", data, "Car01", "1", response);
}
inline std::string WaveSamplePath(const std::string& data, int response)
{
    return Format("%s/%s%s#R%d.sts", data, "Car01", "1", response);
}
// The response comes before the path in the name: FrfPath("d", 1, 2) gives d/Car011#1_2.frf.
inline std::string FrfPath(const std::string& data, int response, int path)
{
    return Format("%s/%s%s#%d_%d.frf", data, "Car01", "1", response, path);
}

struct WaveHeader {
    // 9 for a whole header, eight numbers and the unit; a smaller count tells at which field the
    // scan stopped.
    int nFields = 0; // conversions of the first scan
    int nTokenFields = 0;
    double dSampleFreq = 0.0;
    int nType = 0;
    int nBlocks = 0;
    double dMultiplier = 0.0;
    double dDivisor = 0.0;
    std::string strUnit; // quotes removed
    std::string strToken;
};

inline std::optional<WaveHeader> ReadWaveHeader(const std::string& path)
{
    FILE* file = std::fopen(path.c_str(), "r");
    if (!file)
        return std::nullopt;
    WaveHeader h;
    int unused4 = 0, unused5 = 0, unused7 = 0;
    char unit[100] = {};
    char token[100] = {};
    // The quote before the unit is a literal that must match, or the count stays at 8. %99s then
    // reads up to white space, so the closing quote lands in unit and is dropped by the loop
    // below.
    h.nFields = std::fscanf(file, "%lf,%d,%d,%d,%d,%lf,%d,%lf,\"%99s", &h.dSampleFreq, &h.nType, &h.nBlocks, &unused4,
                            &unused5, &h.dMultiplier, &unused7, &h.dDivisor, unit);
    h.nTokenFields = std::fscanf(file, "%99s", token);
    std::fclose(file);
    for (const char* c = unit; *c; ++c)
        if (*c != '"')
            h.strUnit += *c;
    h.strToken = token;
    return h;
}

// A file that cannot be opened gives an empty string, the same as an empty file.
inline std::string ReadBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Raw samples by the documented layouts (this machine is little-endian).
inline std::vector<double> DecodeRaw(const std::string& bytes, int nType)
{
    static_assert(std::endian::native == std::endian::little);
    const auto decode = [&](auto sample) {
        // Whole samples only: 10 bytes of 32-bit integers give 2 values, and the last 2 bytes are
        // left out. The argument serves for its type and as the buffer of each copy.
        std::vector<double> values(bytes.size() / sizeof sample);
        for (std::size_t i = 0; i < values.size(); ++i) {
            std::memcpy(&sample, bytes.data() + i * sizeof sample, sizeof sample);
            values[i] = static_cast<double>(sample);
        }
        return values;
    };
    switch (nType) {
    case 1: return decode(std::int8_t{});
    case 2: return decode(std::int16_t{});
    case 3: return decode(std::int32_t{});
    case 4: return decode(float{});
    case 5: return decode(double{});
    default: return {};
    }
}

struct FrfFile {
    int nHeaderFields = 0;
    double f1 = 0.0;
    double f2 = 0.0;
    int f3 = 0;
    int f4 = 0;
    std::vector<double> values; // the four blocks as read, in order
    int nUnitFields = 0;
    std::string strForceUnit, strResponseUnit, strThird;
    bool bTrailingText = false;

    // Real parts fill the first block and imaginary parts the second, so with 513 lines H(3, 513)
    // joins values 3 and 516. at() throws when the file held too few numbers.
    std::complex<double> H(int line, int lines) const { return {values.at(line), values.at(lines + line)}; }
};

inline std::optional<FrfFile> ReadFrf(const std::string& path, int nLines)
{
    FILE* file = std::fopen(path.c_str(), "r");
    if (!file)
        return std::nullopt;
    FrfFile frf;
    frf.nHeaderFields = std::fscanf(file, "%lf,%lf,%d,%d", &frf.f1, &frf.f2, &frf.f3, &frf.f4);
    // Stops at the first text that is no number, so a short file shows as fewer than 4 * nLines
    // values. With nLines too small, the unit scan would start among the numbers.
    for (int i = 0; i < 4 * nLines; ++i) {
        double value = 0.0;
        if (std::fscanf(file, "%lf", &value) != 1)
            break;
        frf.values.push_back(value);
    }
    char a[100] = {}, b[100] = {}, c[100] = {};
    frf.nUnitFields = std::fscanf(file, "%99s  %99s  %99s", a, b, c);
    frf.strForceUnit = a;
    frf.strResponseUnit = b;
    frf.strThird = c;
    char extra = 0;
    // The blank in the format skips white space, so a final newline does not count as trailing
    // text.
    frf.bTrailingText = std::fscanf(file, " %c", &extra) == 1;
    std::fclose(file);
    return frf;
}

// The true forces file.
struct Truth {
    std::map<std::string, std::string> meta;
    std::map<std::tuple<int, int>, double> power;                    // (path, line)
    std::map<std::tuple<int, int>, double> responsePower;            // (response, line)
    std::map<std::tuple<int, int, int>, std::complex<double>> force; // (path, frame, line)
    int nUnknownLines = 0;
};

inline Truth ReadTruth(const std::string& path)
{
    Truth truth;
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        int a = 0, b = 0, c = 0;
        double x = 0.0, y = 0.0;
        char key[64] = {}, value[64] = {};
        // Each format starts with its own word, so a line fits at most one of them. The full count
        // is asked for, so a line with a field missing ends up among the unknown ones. A repeated
        // key keeps the later value.
        if (std::sscanf(line.c_str(), "force,%d,%d,%d,%lf,%lf", &a, &b, &c, &x, &y) == 5)
            truth.force[{a, b, c}] = {x, y};
        else if (std::sscanf(line.c_str(), "power,%d,%d,%lf", &a, &b, &x) == 3)
            truth.power[{a, b}] = x;
        else if (std::sscanf(line.c_str(), "response_power,%d,%d,%lf", &a, &b, &x) == 3)
            truth.responsePower[{a, b}] = x;
        else if (std::sscanf(line.c_str(), "meta,%63[^,],%63s", key, value) == 2)
            truth.meta[key] = value;
        else
            ++truth.nUnknownLines;
    }
    return truth;
}

// Normalised DFT of samples start .. start + M - 1 at line l, the plain O(M)
// sum with the angle reduced exactly modulo M.
class PlainDft {
public:
    explicit PlainDft(int nLength) : m_n(nLength), m_cos(nLength), m_sin(nLength)
    {
        for (int i = 0; i < nLength; ++i) {
            const double angle = 2.0 * 3.14159265358979323846 * i / nLength;
            m_cos[i] = std::cos(angle);
            m_sin[i] = std::sin(angle);
        }
    }
    std::complex<double> Line(const std::vector<double>& x, std::size_t start, int l) const
    {
        double re = 0.0, im = 0.0;
        int index = 0; // l t mod M, stepped on exactly
        for (int t = 0; t < m_n; ++t) {
            re += x[start + t] * m_cos[index];
            im -= x[start + t] * m_sin[index];
            index += l;
            if (index >= m_n)
                index -= m_n;
        }
        return {re / m_n, im / m_n};
    }

private:
    int m_n;
    std::vector<double> m_cos, m_sin;
};

} // namespace synthtest
