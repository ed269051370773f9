// Universal file format, dataset 58 ("function at nodal DOF") in its ASCII
// form and in the binary 58b variant: reading and writing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

struct WriteFailure;

namespace uff {

struct AxisInfo {             // records 8-11 of dataset 58
    int specificDataType = 0; // 0 unknown, 1 general, ... 17 time, 18 frequency, ...
    int lengthExponent = 0, forceExponent = 0, temperatureExponent = 0;
    std::string label = "NONE"; // axis label
    std::string unitLabel = "NONE";
};

// Where the numbers of an evenly spaced binary (58b) record lie in its file,
// when the reader was asked to leave them there.
struct DataInFile {
    std::uint64_t offset = 0; // of the first byte, from the start of the file
    std::size_t numbers = 0;  // one per point; complex: re, im interleaved
    int width = 8;            // bytes per number: 4 (single) or 8 (double precision)
    bool bigEndian = false;
    std::uint64_t Bytes() const { return static_cast<std::uint64_t>(numbers) * static_cast<std::uint64_t>(width); }
};

struct Record58 {
    std::array<std::string, 5> idLines{"NONE", "NONE", "NONE", "NONE", "NONE"}; // ID lines 1..5
    int functionType = 0; // 1 time response, 2 auto spectrum, 4 FRF, ...
    int functionId = 0, versionNumber = 0, loadCase = 0;
    std::string responseName = "NONE";
    int responseNode = 0, responseDirection = 0;
    std::string referenceName = "NONE";
    int referenceNode = 0, referenceDirection = 0;
    int ordinateType = 4; // 2 real single, 4 real double, 5 complex single, 6 complex double
    bool evenAbscissa = true;
    double abscissaMin = 0, abscissaStep = 0, zAxisValue = 0;
    AxisInfo abscissa, ordinate, denominator, zAxis;
    std::vector<double> values;           // real: one per point; complex: re, im interleaved
    std::vector<double> abscissaValues;   // uneven abscissa only
    std::optional<DataInFile> dataInFile; // the numbers were left in the file: values is empty
    bool IsComplex() const { return ordinateType == 5 || ordinateType == 6; }
    std::size_t Points() const
    {
        const std::size_t numbers = dataInFile ? dataInFile->numbers : values.size();
        return IsComplex() ? numbers / 2 : numbers;
    }
};

enum class Encoding { Ascii, Binary }; // dataset 58 / 58b (little-endian IEEE)

// Appends one record to out; false when the stream fails.
bool WriteRecord(std::ostream& out, const Record58& record, Encoding encoding);
// Writes the records to a file, whole or not at all (the old file is left
// as it was on failure); empty on success, else a message naming the file,
// and in *why (when given) the failure.
std::string WriteFile(const std::string& path, const std::vector<Record58>& records, Encoding encoding,
                      WriteFailure* why = nullptr);

struct RecordInfo {                 // one dataset block of a file, as listed
    std::size_t index = 0;          // 0-based index of the block in its file (messages count from 1)
    int dataset = 0;                // 58 for 58 and 58b; other numbers for skipped blocks
    bool binary = false;            // 58b
    std::optional<Record58> header; // dataset 58: what its header says (values left empty)
    long long points = 0;           // dataset 58: the number of points record 7 gives (as written, even when absurd)
    std::string error;              // when the record cannot be read whole: names file, record (from 1), DOFs, counts
    // 58b: the bytes of data its header gives, and those its numbers took
    // when it was read whole. They differ when a writer counted wrongly (a
    // complex number as one): the numbers were there before the record's
    // end all the same.
    long long byteCount = 0;
    std::uint64_t dataBytes = 0;
    bool ByteCountDisagrees() const
    {
        return binary && error.empty() && header &&
               (byteCount < 0 || static_cast<std::uint64_t>(byteCount) != dataBytes);
    }
};

struct FileContents {
    std::string error;                    // the file could not be opened/read at all
    std::vector<RecordInfo> listing;      // every block in file order, skipped ones included
    std::vector<Record58> records;        // every dataset 58 record that was read whole, in file order
    std::vector<std::size_t> recordIndex; // records[i] is block recordIndex[i] of the listing
};

struct ReadOptions {
    // Asked with each record's header: true leaves the numbers of an evenly
    // spaced 58b record in the file (see Record58::dataInFile), for callers
    // that copy them out as they are or want one record at a time.
    std::function<bool(const Record58& header)> leaveDataInFile;
};

// A DOF as text: node and direction, "12+Z", "7-RX", "14" for a scalar point
// (direction 0), "5+9" for a direction beyond the six known.
std::string DofText(int node, int direction);

// Reads a universal file (never past its end, never changing it).
FileContents ReadFile(const std::string& path, const ReadOptions& options = {});

// Reads numbers left in a file into values; empty on success, else a message
// naming the file (which may have changed since it was listed).
std::string ReadData(const std::string& path, const DataInFile& data, std::vector<double>& values);

} // namespace uff
