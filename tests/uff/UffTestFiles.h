// Hand-made universal file texts for the tests and a scratch folder.
//
// Column layout of the dataset 58 header records used below (1-based columns):
//   record 6   I5 function type (1-5), I10 function id (6-15), I5 version (16-20),
//              I10 load case (21-30), 1X, A10 response name (32-41),
//              I10 response node (42-51), I4 response direction (52-55), 1X,
//              A10 reference name (57-66), I10 reference node (67-76),
//              I4 reference direction (77-80)
//   record 7   I10 ordinate type (1-10), I10 points (11-20), I10 spacing 1 even / 0 uneven (21-30),
//              E13.5 abscissa minimum (31-43), E13.5 increment (44-56), E13.5 z value (57-69)
//   record 8-11 I10 specific data type (1-10), 3I5 length, force, temperature
//              exponents (11-25), 1X, A20 axis label (27-46), 1X, A20 unit label (48-67)
//   58b line   I6 58, A1 "b", I6 byte order, I6 floating-point format,
//              I12 ASCII lines (11), I12 bytes of data, then unused fields
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace ufftest {

namespace fs = std::filesystem;

class TempDir {
public:
    explicit TempDir(const std::string& name)
        : m_path(fs::temp_directory_path() / ("kovu_uff_" + name + "_" + std::to_string(::getpid())))
    {
        fs::remove_all(m_path);
        fs::create_directories(m_path);
    }
    ~TempDir() { fs::remove_all(m_path); }
    const fs::path& Path() const { return m_path; }
    std::string Sub(const std::string& name) const { return (m_path / name).string(); }
    std::string Write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(m_path / name, std::ios::binary) << bytes;
        return Sub(name);
    }

private:
    fs::path m_path;
};

inline std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Every entry under folder (hidden ones too) by its relative path: a file's
// bytes, or what else it is.
inline std::map<std::string, std::string> FolderContents(const fs::path& folder)
{
    std::map<std::string, std::string> contents;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(entry.path(), folder).string();
        if (entry.is_symlink())
            contents[name] = "link to " + fs::read_symlink(entry.path()).string();
        else if (entry.is_regular_file())
            contents[name] = ReadBytes(entry.path().string());
        else
            contents[name] = entry.is_directory() ? "folder" : "other";
    }
    return contents;
}

// Record 6 of a time response at node 12, +Z, named "Seat".
inline const char* const kTimeDof = "    1         1    1         0 Seat              12   3 NONE               0   0";
// Record 6 of an FRF from node 5, -Y ("Mount L") to node 12, +Z.
inline const char* const kFrfDof = "    4         2    1         0 NONE              12   3 Mount L            5  -2";
inline const char* const kTimeAxis = "        17    0    0    0 Time                 s                   ";
inline const char* const kAccelAxis = "        12    1    0    0 Acceleration         m/s^2               ";
inline const char* const kNoAxis = "         0    0    0    0 NONE                 NONE                ";

// The eleven header lines: ID lines "Seat accel", "NONE" x4, then records 6-11.
inline std::string HeaderLines(const std::string& record6, const std::string& record7,
                               const std::string& ordinateAxis = kAccelAxis)
{
    return "Seat accel\nNONE\nNONE\nNONE\nNONE\n" + record6 + "\n" + record7 + "\n" + kTimeAxis + "\n" + ordinateAxis +
           "\n" + kNoAxis + "\n" + kNoAxis + "\n";
}

inline std::string AsciiBlock(const std::string& header, const std::string& data)
{
    return "    -1\n    58\n" + header + data + "    -1\n";
}

inline std::string BinaryLine(int byteOrder, long long bytes)
{
    char line[96];
    std::snprintf(line, sizeof line, "%6d%c%6d%6d%12d%12lld%6d%6d%12d%12d\n", 58, 'b', byteOrder, 2, 11, bytes, 0, 0, 0,
                  0);
    return line;
}

template <typename T>
std::string RawBytes(const std::vector<double>& values, bool bigEndian)
{
    std::string out;
    for (const double v : values) {
        const auto bits =
            std::bit_cast<std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>(static_cast<T>(v));
        for (std::size_t i = 0; i < sizeof bits; ++i) {
            const std::size_t shift = bigEndian ? 8 * (sizeof bits - 1 - i) : 8 * i;
            out.push_back(static_cast<char>((bits >> shift) & 0xFF));
        }
    }
    return out;
}

inline std::string BinaryBlock(int byteOrder, const std::string& header, const std::string& raw, long long bytes = -1)
{
    return "    -1\n" + BinaryLine(byteOrder, bytes < 0 ? static_cast<long long>(raw.size()) : bytes) + header + raw +
           "\n    -1\n";
}

// The bytes with the byte count of their n-th 58b line (from 0) set to bytes,
// as writers that count otherwise give it.
inline std::string WithByteCount(std::string file, int n, long long bytes)
{
    std::size_t at = 0;
    for (int i = 0; i <= n; ++i) {
        at = file.find("    58b", at + (i ? 1 : 0));
        EXPECT_NE(at, std::string::npos);
        if (at == std::string::npos)
            return file;
    }
    char count[16];
    std::snprintf(count, sizeof count, "%12lld", bytes);
    file.replace(at + 31, 12, count); // I6, A1, I6, I6, I12, then I12 bytes
    return file;
}

} // namespace ufftest
