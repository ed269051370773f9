// Writer of dataset 58 (ASCII, in the fixed Fortran formats) and 58b
// (the same eleven header lines, then raw little-endian IEEE numbers).
#include "uff/Uff.h"

#include "UffText.h"

#include "SafeFile.h"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace uff {

using namespace detail;

namespace {

// Left-justified text in a field of width bytes, never cutting a character;
// empty text is "NONE" as readers expect.
std::string Field(std::string_view text, std::size_t width)
{
    // When the cut falls short of width to spare a character, the padding makes up the difference,
    // so the columns after the field stay in place: width 10 with a two-byte character at bytes 10
    // and 11 gives nine bytes and one blank.
    std::string out(CutUtf8(text.empty() ? std::string_view("NONE") : text, width));
    out.resize(width, ' ');
    return out;
}

// Cut at 80 bytes but not padded. A line break inside the text becomes a blank, since it would add
// a line to the fixed header.
std::string IdLine(std::string_view text)
{
    const std::string_view line = CutUtf8(text.empty() ? std::string_view("NONE") : text, 80);
    std::string out(line);
    for (char& c : out)
        if (c == '\n' || c == '\r')
            c = ' ';
    return out + "\n";
}

std::string Format(const char* format, auto... args)
{
    char buffer[256];
    // snprintf returns the length the full text would have, so it is capped at the 255 characters
    // the buffer holds; a negative result gives empty text.
    const int n = std::snprintf(buffer, sizeof buffer, format, args...);
    return std::string(buffer, n > 0 ? static_cast<std::size_t>(std::min<int>(n, sizeof buffer - 1)) : 0);
}

// Fixed columns: 10 + 3 * 5 + 1 + 20 + 1 + 20 = 67 bytes before the newline.
std::string AxisLine(const AxisInfo& axis)
{
    return Format("%10d%5d%5d%5d ", axis.specificDataType, axis.lengthExponent, axis.forceExponent,
                  axis.temperatureExponent) +
           Field(axis.label, 20) + " " + Field(axis.unitLabel, 20) + "\n";
}

// Chooses the number format in AsciiData and the four- or eight-byte width in BinaryData; types
// other than 2 and 5 are written as doubles.
bool IsSingle(const Record58& record) { return record.ordinateType == 2 || record.ordinateType == 5; }

std::size_t ComponentCount(const Record58& record) { return record.IsComplex() ? 2 : 1; }

std::string HeaderLines(const Record58& record)
{
    std::string text;
    // Six lines follow these, so the header has its eleven only when idLines holds five.
    for (const std::string& id : record.idLines)
        text += IdLine(id);
    text += Format("%5d%10d%5d%10d ", record.functionType, record.functionId, record.versionNumber, record.loadCase) +
            Field(record.responseName, 10) + Format("%10d%4d ", record.responseNode, record.responseDirection) +
            Field(record.referenceName, 10) + Format("%10d%4d\n", record.referenceNode, record.referenceDirection);
    const bool even = record.evenAbscissa;
    // An uneven record gets zero start and step here, because its abscissas travel with the data.
    text += Format("%10d%10zu%10d%13.5E%13.5E%13.5E\n", record.ordinateType, record.Points(), even ? 1 : 0,
                   even ? record.abscissaMin : 0.0, even ? record.abscissaStep : 0.0, record.zAxisValue);
    text +=
        AxisLine(record.abscissa) + AxisLine(record.ordinate) + AxisLine(record.denominator) + AxisLine(record.zAxis);
    return text;
}

// Numbers of point i in file order: the abscissa first when uneven.
template <typename Emit>
void ForEachNumber(const Record58& record, Emit emit)
{
    // The components of a point lie side by side, so record.values must hold at least Points() *
    // components numbers.
    const std::size_t components = ComponentCount(record);
    const std::size_t points = record.Points();
    for (std::size_t i = 0; i < points; ++i) {
        // A missing abscissa is written as 0 to keep the count of numbers per point, on which the
        // layout depends.
        if (!record.evenAbscissa)
            emit(i < record.abscissaValues.size() ? record.abscissaValues[i] : 0.0, true);
        for (std::size_t k = 0; k < components; ++k)
            emit(record.values[i * components + k], false);
    }
}

// Record 12 as text: 6E13.5 (single) or 4E20.12 (double) a line when even;
// uneven lines hold whole points, the abscissa as E13.5.
std::string AsciiData(const Record58& record)
{
    const bool single = IsSingle(record);
    std::size_t perLine = single ? 6 : 4;
    // An uneven double complex point is three numbers, so it fills a line; a real one is two, so
    // four numbers make two points.
    if (!record.evenAbscissa)
        perLine = single ? 6 : (record.IsComplex() ? 3 : 4);
    std::string text;
    text.reserve(record.values.size() * (single ? 14 : 21) + 16);
    std::size_t inLine = 0;
    char buffer[64];
    ForEachNumber(record, [&](double value, bool abscissa) {
        const int n = std::snprintf(buffer, sizeof buffer, single || abscissa ? "%13.5E" : "%20.12E", value);
        text.append(buffer, static_cast<std::size_t>(n));
        if (++inLine == perLine) {
            text += '\n';
            inLine = 0;
        }
    });
    // Closes a partly filled last line only: 8 even singles give lines of 6 and 2, while 12 end
    // without an extra blank line.
    if (inLine != 0)
        text += '\n';
    return text;
}

// Takes an unsigned integer and emits its lowest byte first whatever the host's order: 0x12345678
// becomes 78 56 34 12.
void AppendLittleEndian(std::string& out, auto bits)
{
    for (std::size_t i = 0; i < sizeof bits; ++i)
        out.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
}

std::string BinaryData(const Record58& record)
{
    const bool single = IsSingle(record);
    std::string bytes;
    bytes.reserve((record.values.size() + record.abscissaValues.size()) * (single ? 4 : 8));
    // Here memory already has the file's layout, so the values are copied whole. Uneven records
    // need their abscissas interleaved and singles need narrowing, so both take the loop.
    if (!single && record.evenAbscissa && std::endian::native == std::endian::little) {
        bytes.resize(record.values.size() * 8);
        std::memcpy(bytes.data(), record.values.data(), bytes.size());
        return bytes;
    }
    ForEachNumber(record, [&](double value, bool) {
        if (single)
            AppendLittleEndian(bytes, std::bit_cast<std::uint32_t>(static_cast<float>(value)));
        else
            AppendLittleEndian(bytes, std::bit_cast<std::uint64_t>(value));
    });
    return bytes;
}

} // namespace

bool WriteRecord(std::ostream& out, const Record58& record, Encoding encoding)
{
    out << "    -1\n";
    if (encoding == Encoding::Ascii) {
        out << "    58\n" << HeaderLines(record) << AsciiData(record);
    } else {
        // Built before anything else is written, because its byte count goes into the line ahead
        // of the header.
        const std::string data = BinaryData(record);
        out << Format("%6d%c%6d%6d%12d%12zu%6d%6d%12d%12d\n", 58, 'b', 1, 2, 11, data.size(), 0, 0, 0, 0)
            << HeaderLines(record);
        // The newline after the raw bytes is not in the count; it puts the closing delimiter on
        // its own line.
        out.write(data.data(), static_cast<std::streamsize>(data.size()));
        out << "\n";
    }
    out << "    -1\n";
    return static_cast<bool>(out);
}

// Returns empty text on success, else the path with a reason. When given, why is set in both
// cases.
std::string WriteFile(const std::string& path, const std::vector<Record58>& records, Encoding encoding,
                      WriteFailure* why)
{
    SafeFile file(path);
    std::ostringstream text(std::ios::binary);
    for (const Record58& record : records) {
        // Emptied for each record, or the earlier ones would be written again.
        text.str({});
        WriteRecord(text, record, encoding);
        if (!file.Write(text.view()))
            break;
    }
    // Reached after a failed Write too: the outcome reported is the one Commit returns.
    const WriteFailure failure = file.Commit();
    if (why)
        *why = failure;
    if (!failure)
        return {};
    return path + (failure.step == WriteFailure::Step::kCreate ? ": cannot be created" : ": cannot be written");
}

} // namespace uff
