// Text and byte forms of the files of a project, as the analysis module reads
// them: wave header (.tsp), raw samples (.sts), FRF text (.frf), and the
// pieces of project.json.
#pragma once

#include "SafeFile.h"

#include <complex>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Shortest decimal text that reads back (strtod, scanf "%lf") as exactly the
// same double; independent of the C locale.
std::string FormatReal(double value);

// JSON string literal of UTF-8 text, quotes included.
std::string JsonQuote(std::string_view text);

// ["a", "b", ...]
std::string JsonNameList(const std::vector<std::string>& names);
// One member of a project file as the tools lay it out, on a line of its
// own: "\n  \"KEY\": VALUE" (VALUE already JSON text).
std::string JsonMember(std::string_view key, std::string_view value);

// Files that replace their old ones together: each is written whole to a
// temporary file beside its target, and Commit renames them over their
// targets in the order they were added, only once every one is complete.
// Until then, and after any failure, every old file is as it was. Messages
// name the file, in English or Chinese.
class DataFileSet {
public:
    explicit DataFileSet(bool english = true) : m_english(english) {}

    // A member with the bytes; false once anything failed (Error says what).
    bool Add(const std::filesystem::path& path, std::string_view bytes);
    // A member with the bytes [offset, offset + bytes) of the file source,
    // copied without passing them through this process where the system can.
    bool AddCopy(const std::filesystem::path& path, const std::string& source, std::uint64_t offset,
                 std::uint64_t bytes);
    // A member the caller writes into bit by bit, finished by End.
    SafeFile& Begin(const std::filesystem::path& path);
    bool End();

    bool Commit();
    const std::string& Error() const { return m_error; }
    std::vector<std::filesystem::path> Targets() const; // of every member, in order

private:
    bool Fail(const std::string& error);

    static constexpr std::size_t kUnfinishedAtMost = 64; // members open at once (descriptors)

    std::vector<std::unique_ptr<SafeFile>> m_files;
    std::size_t m_finished = 0; // members before it are flushed and closed
    bool m_open = false;        // the last member is still being written
    bool m_english;
    std::string m_error;
};

// Writes bytes to path, replacing the file whole or not at all. Returns an
// empty text on success, else a message naming the file.
std::string WriteFileBytes(const std::filesystem::path& path, std::string_view bytes, bool english = true);

// Writes the bytes [offset, offset + bytes) of the file source to path, as
// WriteFileBytes, without passing them through this process where the system
// can copy between files.
std::string CopyFileBytes(const std::filesystem::path& path, const std::string& source, std::uint64_t offset,
                          std::uint64_t bytes, bool english = true);

// Calibration of one wave: calibrated value = raw x dMultiplier / dDivisor.
// Both are short decimals (they are written as text and read back exactly).
struct WaveCalibration {
    double dMultiplier = 1.0;
    double dDivisor = 1.0;
};

// "fs,type,blocks,0,0,multiplier,0,divisor,"unit" token" and a new line.
std::string TspHeaderText(double dSampleFreq, int nSampleType, int nWaveBlocks, const WaveCalibration& calibration,
                          std::string_view unit, std::string_view token);

// Header "fs/2,0,-B,0" with B = (L - 1) / 512, then the L real parts, L
// imaginary parts, L coherences (1), L magnitudes, one value a line, then
// "forceUnit  responseUnit  x".
std::string FrfFileText(double dSampleFreq, const std::vector<std::complex<double>>& lines, std::string_view forceUnit,
                        std::string_view responseUnit);
