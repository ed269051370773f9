// Reader of universal files. The file is mapped read-only and walked block by
// block ("-1" line, dataset number, contents, "-1" line); dataset 58 and 58b
// are decoded, every other block is skipped and only listed. Every count a
// header gives is checked against the bytes that are left before anything is
// sized from it.
#include "uff/Uff.h"

#include "UffText.h"

#include "SafeFile.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <iterator>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace uff {

using namespace detail;

namespace {

// Opens an input for reading without blocking (a FIFO would hang a plain
// open), and only a regular file, whose status goes to info; else -1 and
// why in error.
int OpenRegularFile(const std::string& path, struct stat& info, std::string& error)
{
    // A refusal arrives as a negative descriptor with its reason in errno, so errno is turned into
    // words before another call can overwrite it. EISDIR and EINVAL get their own wording because
    // the system's texts for them would not tell a user that the path names the wrong kind of
    // file.
    const int fd = OpenRegularFileForReading(path);
    if (fd < 0) {
        error = errno == EISDIR ? "it is a folder" : errno == EINVAL ? "not a regular file" : std::strerror(errno);
        return -1;
    }
    if (::fstat(fd, &info) != 0) {
        // The reason is saved before close, which may set errno itself.
        error = std::strerror(errno);
        ::close(fd);
        return -1;
    }
    // From here the descriptor belongs to the caller: both FileBytes and ReadData close it
    // themselves once they have their bytes.
    return fd;
}

// Read-only view of a whole file: mapped where possible, else read.
class FileBytes {
public:
    // A constructor cannot return a failure, so it is kept in m_error, and ReadFile looks there
    // before it touches the bytes. The descriptor is closed before the constructor ends in either
    // case: a mapping stays valid after its descriptor is closed, and the fallback has copied
    // everything by then.
    explicit FileBytes(const std::string& path)
    {
        // The struct keyword is needed because a function named stat hides the type of the same
        // name.
        struct stat info {};
        const int fd = OpenRegularFile(path, info, m_error);
        if (fd < 0)
            return;
        m_size = static_cast<std::size_t>(info.st_size);
        // mmap refuses a length of zero, so an empty file is left as an empty view. It is no error
        // here; ReadFile then finds no dataset in it and reports that instead.
        if (m_size > 0) {
            void* map = ::mmap(nullptr, m_size, PROT_READ, MAP_PRIVATE, fd, 0);
            if (map != MAP_FAILED) {
                ::madvise(map, m_size, MADV_SEQUENTIAL);
                // m_map is set for a real mapping and stays null after the read fallback, which is
                // how the destructor knows whether there is something to unmap.
                m_map = map;
                m_data = static_cast<const char*>(map);
            } else {
                ReadAll(fd);
            }
        }
        ::close(fd);
    }
    ~FileBytes()
    {
        if (m_map)
            ::munmap(m_map, m_size);
    }
    // A copy would unmap the same region twice, and m_data may point into this object's own
    // m_buffer. Deleting the copy operations also keeps the compiler from supplying moves, so that
    // pointer cannot be left behind.
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;

    // Empty means success. Check it before using bytes(): after a failed ReadAll, m_size still
    // holds the file's size while m_data is null.
    const std::string& error() const { return m_error; }
    std::string_view bytes() const { return {m_data, m_size}; }

private:
    // The buffer is sized once from the fstat result and then filled piece by piece, since read
    // may return fewer bytes than asked for. A return of 0 before m_size bytes have arrived means
    // the file became shorter after fstat, and is reported as an error.
    void ReadAll(int fd)
    {
        m_buffer.resize(m_size);
        std::size_t done = 0;
        while (done < m_size) {
            const ssize_t n = ::read(fd, m_buffer.data() + done, m_size - done);
            if (n <= 0) {
                m_error = n < 0 ? std::strerror(errno) : "the file shrank while it was read";
                return;
            }
            done += static_cast<std::size_t>(n);
        }
        // Set last, so m_data never points at a partly filled buffer.
        m_data = m_buffer.data();
    }

    std::string m_error;
    void* m_map = nullptr;
    std::string m_buffer;
    const char* m_data = nullptr;
    std::size_t m_size = 0;
};

// Line-wise walk over the bytes; a line excludes its "\n" and a trailing "\r".
class Cursor {
public:
    explicit Cursor(std::string_view bytes) : m_bytes(bytes) {}

    bool AtEnd() const { return m_pos >= m_bytes.size(); }
    std::size_t Position() const { return m_pos; }
    std::size_t Left() const { return m_bytes.size() - m_pos; }
    void Skip(std::size_t n) { m_pos += std::min(n, Left()); }
    void Seek(std::size_t position) { m_pos = std::min(position, m_bytes.size()); }
    std::string_view Rest() const { return m_bytes.substr(m_pos); }

    // Returns false when no bytes are left, so a last line without a newline is still delivered.
    // An empty line gives true with an empty view, which callers must not take for the end. For
    // "58\r\n" the view is "58" and the position moves by 4.
    bool NextLine(std::string_view& line)
    {
        if (AtEnd())
            return false;
        const char* start = m_bytes.data() + m_pos;
        const void* newline = std::memchr(start, '\n', Left());
        const std::size_t length = newline ? static_cast<const char*>(newline) - start : Left();
        line = std::string_view(start, length);
        m_pos += length + (newline ? 1 : 0);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        return true;
    }

    // 1-based line number of a byte position (for messages only).
    std::size_t LineNumberAt(std::size_t position) const
    {
        const auto end = m_bytes.begin() + static_cast<std::ptrdiff_t>(std::min(position, m_bytes.size()));
        return static_cast<std::size_t>(std::count(m_bytes.begin(), end, '\n')) + 1;
    }

private:
    std::string_view m_bytes;
    std::size_t m_pos = 0;
};

// The whole line has to be "-1" once trimmed, so a data line that merely begins with -1, such as
// "-1 0.5", does not end a block.
bool IsDelimiter(std::string_view line) { return TrimBlanks(line) == "-1"; }

// Moves past the next "-1" line; false at the end of the file.
bool SkipToDelimiter(Cursor& cursor)
{
    std::string_view line;
    while (cursor.NextLine(line))
        if (IsDelimiter(line))
            return true;
    return false;
}

// rest is a view into the file's bytes and starts right after the number or the "b". The column
// widths used for the 58b fields are counted from that point.
struct DatasetLine {
    int number = 0;
    bool binary = false;
    std::string_view rest; // the fields after the number (and the "b")
};

// A "-1" line parses as a negative number and is refused like stray text or a number too large for
// int; ReadFile then tells these cases apart. From "    58b     1     2" it takes number 58, sets
// binary, and leaves "     1     2" as rest.
std::optional<DatasetLine> ParseDatasetLine(std::string_view line)
{
    std::string_view text = line;
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // from_chars leaves number at 0 when it finds no digits, but the error code is what also
    // catches overflow, where number is unchanged too.
    if (error != std::errc() || number <= 0)
        return std::nullopt;
    DatasetLine dataset;
    dataset.number = number;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    if (!text.empty() && (text.front() == 'b' || text.front() == 'B')) {
        dataset.binary = true;
        text.remove_prefix(1);
    }
    dataset.rest = text;
    return dataset;
}

// Whitespace-separated tokens.
std::vector<std::string_view> Tokens(std::string_view text)
{
    std::vector<std::string_view> tokens;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
            ++i;
        const std::size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t')
            ++i;
        if (i > start)
            tokens.push_back(text.substr(start, i - start));
    }
    return tokens;
}

// Integers in fixed columns of the given widths, else the line's
// whitespace-separated tokens (writers that do not keep to the columns).
std::optional<std::vector<long long>> ParseIntegerFields(std::string_view text,
                                                         std::initializer_list<std::size_t> widths)
{
    std::vector<long long> values;
    std::size_t column = 0;
    bool fixedOk = true;
    for (const std::size_t width : widths) {
        const auto value = ParseInteger(Columns(text, column, width));
        if (!value) {
            fixedOk = false;
            break;
        }
        values.push_back(*value);
        column += width;
    }
    if (fixedOk)
        return values;
    const auto tokens = Tokens(text);
    if (tokens.size() < widths.size())
        return std::nullopt;
    // Columns read before the failing one are already in values and would shift the token results.
    values.clear();
    for (std::size_t i = 0; i < widths.size(); ++i) {
        const auto value = ParseInteger(tokens[i]);
        if (!value)
            return std::nullopt;
        values.push_back(*value);
    }
    return values;
}

// A blank name becomes "NONE", the same text the fields of Record58 start with, so callers need to
// test for one form of "no name".
std::string NameText(std::string_view field)
{
    const std::string_view trimmed = TrimBlanks(field);
    return trimmed.empty() ? std::string("NONE") : ToUtf8(trimmed);
}

struct HeaderError {
    std::string text;
};

// Record 6: Format(2(I5,I10),2(1X,10A1,I10,I4)).
std::optional<std::string> ParseRecord6(std::string_view line, Record58& record)
{
    const auto ints = [&](std::size_t first, std::size_t width) { return ParseInteger(Columns(line, first, width)); };
    const auto f1 = ints(0, 5), f2 = ints(5, 10), f3 = ints(15, 5), f4 = ints(20, 10);
    const auto f6 = ints(41, 10), f7 = ints(51, 4), f9 = ints(66, 10), f10 = ints(76, 4);
    // All eight numbers must be readable in their columns before any field is stored; otherwise
    // the line is read again as tokens.
    if (f1 && f2 && f3 && f4 && f6 && f7 && f9 && f10) {
        record.functionType = static_cast<int>(*f1);
        record.functionId = static_cast<int>(*f2);
        record.versionNumber = static_cast<int>(*f3);
        record.loadCase = static_cast<int>(*f4);
        record.responseName = NameText(Columns(line, 31, 10));
        record.responseNode = static_cast<int>(*f6);
        record.responseDirection = static_cast<int>(*f7);
        record.referenceName = NameText(Columns(line, 56, 10));
        record.referenceNode = static_cast<int>(*f9);
        record.referenceDirection = static_cast<int>(*f10);
        return std::nullopt;
    }
    const auto tokens = Tokens(line);
    // Exactly ten tokens are required, because a name that is blank or contains a blank would
    // shift every number after it and put wrong nodes into the record.
    if (tokens.size() != 10)
        return std::string("record 6 (function and DOF identification) is not readable");
    std::array<long long, 8> numbers{};
    // Tokens 4 and 7 are the two names, so the numbers sit at the other eight places: the response
    // node, for example, is numbers[4], taken from token 5.
    const std::size_t numberAt[8] = {0, 1, 2, 3, 5, 6, 8, 9};
    for (int i = 0; i < 8; ++i) {
        const auto value = ParseInteger(tokens[numberAt[i]]);
        if (!value)
            return std::string("record 6 (function and DOF identification) is not readable");
        numbers[i] = *value;
    }
    record.functionType = static_cast<int>(numbers[0]);
    record.functionId = static_cast<int>(numbers[1]);
    record.versionNumber = static_cast<int>(numbers[2]);
    record.loadCase = static_cast<int>(numbers[3]);
    record.responseName = NameText(tokens[4]);
    record.responseNode = static_cast<int>(numbers[4]);
    record.responseDirection = static_cast<int>(numbers[5]);
    record.referenceName = NameText(tokens[7]);
    record.referenceNode = static_cast<int>(numbers[6]);
    record.referenceDirection = static_cast<int>(numbers[7]);
    return std::nullopt;
}

// Record 7: Format(3I10,3E13.5); the count is returned apart, unchecked.
std::optional<std::string> ParseRecord7(std::string_view line, Record58& record, long long& count)
{
    auto i1 = ParseInteger(Columns(line, 0, 10)), i2 = ParseInteger(Columns(line, 10, 10)),
         i3 = ParseInteger(Columns(line, 20, 10));
    auto r1 = ParseReal(Columns(line, 30, 13)), r2 = ParseReal(Columns(line, 43, 13)),
         r3 = ParseReal(Columns(line, 56, 13));
    if (!(i1 && i2 && i3 && r1 && r2 && r3)) {
        const auto tokens = Tokens(line);
        if (tokens.size() < 5 || tokens.size() > 6)
            return std::string("record 7 (data form) is not readable");
        i1 = ParseInteger(tokens[0]), i2 = ParseInteger(tokens[1]), i3 = ParseInteger(tokens[2]);
        r1 = ParseReal(tokens[3]), r2 = ParseReal(tokens[4]);
        // Writers that leave out the last value, the z-axis value, give five tokens; it is then
        // taken as 0.
        r3 = tokens.size() == 6 ? ParseReal(tokens[5]) : std::optional<double>(0.0);
        if (!(i1 && i2 && i3 && r1 && r2 && r3))
            return std::string("record 7 (data form) is not readable");
    }
    const long long type = *i1;
    // The type decides how many numbers a point has and how wide they are, so an unknown one
    // cannot be read any further. NumbersPerPoint and BytesPerComponent rely on these four values.
    if (type != 2 && type != 4 && type != 5 && type != 6)
        return "record 7 gives ordinate data type " + std::to_string(type) + "; only 2, 4, 5 and 6 are known";
    if (*i3 != 0 && *i3 != 1)
        return "record 7 gives abscissa spacing " + std::to_string(*i3) + "; only 0 (uneven) and 1 (even) are known";
    record.ordinateType = static_cast<int>(type);
    count = *i2;
    record.evenAbscissa = *i3 == 1;
    record.abscissaMin = *r1;
    record.abscissaStep = *r2;
    record.zAxisValue = *r3;
    return std::nullopt;
}

// Records 8-11: Format(I10,3I5,2(1X,20A1)).
std::optional<std::string> ParseAxisRecord(std::string_view line, int recordNumber, AxisInfo& axis)
{
    const auto error = [&] {
        return "record " + std::to_string(recordNumber) + " (axis data characteristics) is not readable";
    };
    const auto i1 = ParseInteger(Columns(line, 0, 10)), i2 = ParseInteger(Columns(line, 10, 5)),
               i3 = ParseInteger(Columns(line, 15, 5)), i4 = ParseInteger(Columns(line, 20, 5));
    if (i1 && i2 && i3 && i4) {
        axis.specificDataType = static_cast<int>(*i1);
        axis.lengthExponent = static_cast<int>(*i2);
        axis.forceExponent = static_cast<int>(*i3);
        axis.temperatureExponent = static_cast<int>(*i4);
        axis.label = NameText(Columns(line, 26, 20));
        // The unit label is the rest of the line: a writer that counts a
        // non-ASCII label in characters shifts it by a few bytes.
        axis.unitLabel = NameText(Columns(line, 47, std::string_view::npos));
        return std::nullopt;
    }
    const auto tokens = Tokens(line);
    if (tokens.size() < 4)
        return error();
    long long numbers[4];
    for (int i = 0; i < 4; ++i) {
        const auto value = ParseInteger(tokens[i]);
        if (!value)
            return error();
        numbers[i] = *value;
    }
    axis.specificDataType = static_cast<int>(numbers[0]);
    axis.lengthExponent = static_cast<int>(numbers[1]);
    axis.forceExponent = static_cast<int>(numbers[2]);
    axis.temperatureExponent = static_cast<int>(numbers[3]);
    axis.label = tokens.size() > 4 ? NameText(tokens[4]) : std::string("NONE");
    axis.unitLabel = tokens.size() > 5 ? NameText(tokens[5]) : std::string("NONE");
    return std::nullopt;
}

// Numbers per point in the data: ordinate components plus an abscissa when uneven.
std::size_t ComponentsPerPoint(const Record58& record) { return record.IsComplex() ? 2 : 1; }
// The result is 1 for even real data, 2 for even complex or uneven real data, and 3 for uneven
// complex data. It is never 0, so Read58 and SplitUneven can divide by it.
std::size_t NumbersPerPoint(const Record58& record)
{
    return ComponentsPerPoint(record) + (record.evenAbscissa ? 0 : 1);
}
// In binary data this width applies to every number of the record, the abscissa of an uneven
// record included.
std::size_t BytesPerComponent(const Record58& record)
{
    return record.ordinateType == 2 || record.ordinateType == 5 ? 4 : 8;
}

// Splits interleaved (x, y...) numbers of an uneven abscissa into the two rows.
void SplitUneven(std::vector<double>& numbers, Record58& record)
{
    // The ordinates are moved down within the same vector. The write index never catches up with
    // the read index, because each point is read as stride numbers and written as one fewer, so
    // nothing is overwritten before it is used. For real data {0, 10, 0.1, 20, 0.3, 30} the stride
    // is 2: the abscissa becomes {0, 0.1, 0.3} and numbers shrinks to {10, 20, 30}.
    const std::size_t stride = NumbersPerPoint(record);
    const std::size_t points = numbers.size() / stride;
    record.abscissaValues.resize(points);
    std::size_t out = 0;
    for (std::size_t i = 0; i < points; ++i) {
        record.abscissaValues[i] = numbers[i * stride];
        for (std::size_t k = 1; k < stride; ++k)
            numbers[out++] = numbers[i * stride + k];
    }
    numbers.resize(out);
}

// Reads one dataset 58 block and is made anew for each, so that m_dofs and m_binary cannot carry
// over from an earlier record into a message. It moves the caller's cursor, and it holds the path,
// cursor and options by reference, so it must not outlive them.
class BlockReader {
public:
    BlockReader(const std::string& path, Cursor& cursor, std::size_t index, const ReadOptions& options)
        : m_path(path), m_cursor(cursor), m_index(index), m_options(options)
    {}

    // Reads a dataset 58 block after its dataset line; the cursor ends after
    // the block's closing "-1" line (or where reading had to stop).
    void Read58(const DatasetLine& dataset, RecordInfo& info, std::optional<Record58>& whole);

private:
    // The file, the record (from 1) and, once record 6 is read, its DOFs.
    std::string Where() const
    {
        // The parts of the error text that follow begin with ": ", so they can be appended to this
        // as they are.
        std::string where = m_path + ": record " + std::to_string(m_index + 1) + " (dataset 58" + (m_binary ? "b" : "");
        if (m_dofs)
            where += ", response " + DofText((*m_dofs)[0], (*m_dofs)[1]) + ", reference " +
                     DofText((*m_dofs)[2], (*m_dofs)[3]);
        return where + ")";
    }
    std::optional<std::string> ReadHeader(Record58& record, long long& count);
    std::optional<std::string> ReadAsciiData(Record58& record, std::size_t numbers);
    std::optional<std::string> ReadBinaryData(Record58& record, std::size_t numbers, long long headerBytes,
                                              int byteOrder, std::uint64_t& dataBytes);
    // Moves to the block's closing "-1": over the raw bytes first when they
    // were not read (as far as the file goes).
    void SkipBinaryRest(long long headerBytes, bool bytesUnread)
    {
        // The bytes have to be jumped over before lines are looked for, since raw numbers can hold
        // a newline or even the characters of a "-1" line by chance. A count beyond the end of the
        // file is cut to what is left.
        if (bytesUnread && headerBytes > 0)
            m_cursor.Skip(static_cast<std::size_t>(std::min<unsigned long long>(headerBytes, m_cursor.Left())));
        SkipToDelimiter(m_cursor);
    }

    const std::string& m_path;
    Cursor& m_cursor;
    std::size_t m_index;
    const ReadOptions& m_options;
    bool m_binary = false;
    // Empty until record 6 has been read; earlier errors name the file and the record alone.
    std::optional<std::array<int, 4>> m_dofs; // response node, direction, reference node, direction
};

// Reads the eleven header lines in order. An early "-1" line ends the header as surely as the end
// of the file does, and is not taken as a field. The parsers' messages get their ": " here.
std::optional<std::string> BlockReader::ReadHeader(Record58& record, long long& count)
{
    std::string_view line;
    for (int r = 1; r <= 11; ++r) {
        if (!m_cursor.NextLine(line) || IsDelimiter(line))
            return ": the file ends in the header, at record " + std::to_string(r) + " of 11";
        std::optional<std::string> error;
        if (r <= 5)
            record.idLines[r - 1] = ToUtf8(TrimTrailingBlanks(line));
        else if (r == 6) {
            // The DOFs are stored as soon as they are known, so an error in records 7 to 11 or in
            // the data can already name them.
            error = ParseRecord6(line, record);
            if (!error)
                m_dofs = {record.responseNode, record.responseDirection, record.referenceNode,
                          record.referenceDirection};
        } else if (r == 7)
            error = ParseRecord7(line, record, count);
        else
            error = ParseAxisRecord(line, r,
                                    r == 8    ? record.abscissa
                                    : r == 9  ? record.ordinate
                                    : r == 10 ? record.denominator
                                              : record.zAxis);
        if (error)
            return ": " + *error;
    }
    return std::nullopt;
}

// Reads by count, not by layout: a line may hold any number of values, and a point may be split
// across lines. The numbers stay interleaved as they stand in the file; Read58 separates an uneven
// abscissa afterwards.
std::optional<std::string> BlockReader::ReadAsciiData(Record58& record, std::size_t numbers)
{
    std::vector<double>& values = record.values;
    // Never sized from the header alone: a real ASCII number takes 13 or 20 bytes.
    values.reserve(std::min(numbers, m_cursor.Left() / 8 + 16));
    std::string_view line;
    const auto countError = [&](std::size_t got) {
        return ": the header promises " + std::to_string(numbers) + " numbers, the file holds " + std::to_string(got);
    };
    while (values.size() < numbers) {
        const std::size_t lineStart = m_cursor.Position();
        if (!m_cursor.NextLine(line) || IsDelimiter(line))
            return countError(values.size());
        const char* p = line.data();
        const char* const end = p + line.size();
        while (true) {
            while (p < end && (*p == ' ' || *p == '\t'))
                ++p;
            if (p == end)
                break;
            // Catches surplus numbers on the line that holds the last expected one. Surplus on
            // later lines is caught by the loop after the data.
            if (values.size() == numbers)
                return ": more numbers than the " + std::to_string(numbers) + " the header promises (line " +
                       std::to_string(m_cursor.LineNumberAt(lineStart)) + ")";
            // from_chars accepts a leading minus but not a leading plus.
            if (*p == '+')
                ++p;
            double value = 0;
            const auto [next, error] = std::from_chars(p, end, value);
            if (error != std::errc()) {
                const char* tokenEnd = p;
                while (tokenEnd < end && *tokenEnd != ' ' && *tokenEnd != '\t')
                    ++tokenEnd;
                return ": line " + std::to_string(m_cursor.LineNumberAt(lineStart)) + " holds \"" +
                       ToUtf8(std::string_view(p, static_cast<std::size_t>(tokenEnd - p))) + "\", not a number";
            }
            values.push_back(value);
            // No blank is required after a number, because fixed-width fields may touch:
            // "1.00000E+00-2.00000E+00" gives 1 and then, from where the first number stopped, -2.
            p = next;
        }
    }
    // After the data only blank lines may come before the closing "-1".
    while (m_cursor.NextLine(line)) {
        if (IsDelimiter(line))
            return std::nullopt;
        if (!TrimBlanks(line).empty())
            return ": more numbers than the " + std::to_string(numbers) + " the header promises";
    }
    // Reached when the file ends without a closing "-1" line. All promised numbers are there, so
    // the record counts as read.
    return std::nullopt;
}

// The bytes are copied, not read through a cast pointer, because a number can start at any address
// in the file. The swap is done on the integer, before the bits are treated as a floating-point
// value. On a little-endian machine the big-endian bytes 3F 80 00 00 load as 0x0000803F, swap to
// 0x3F800000 and give 1.0.
template <typename T, typename Bits>
T DecodeValue(const char* bytes, bool swap)
{
    Bits bits;
    std::memcpy(&bits, bytes, sizeof bits);
    if (swap) {
        if constexpr (sizeof(Bits) == 4)
            bits = __builtin_bswap32(bits);
        else
            bits = __builtin_bswap64(bits);
    }
    T value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Random-access view of raw IEEE numbers (any alignment) as doubles.
template <typename T>
class DecodingIterator {
public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = double;
    using difference_type = std::ptrdiff_t;
    using pointer = const double*;
    using reference = double;
    using Bits = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;

    DecodingIterator(const char* bytes, std::size_t index, bool swap) : m_bytes(bytes), m_index(index), m_swap(swap) {}
    // Each access decodes anew and returns a value, widened to double for float data; there is no
    // stored double to refer to, which is why reference is plain double.
    double operator*() const { return DecodeValue<T, Bits>(m_bytes + m_index * sizeof(T), m_swap); }
    double operator[](difference_type n) const { return *(*this + n); }
    DecodingIterator& operator++()
    {
        ++m_index;
        return *this;
    }
    DecodingIterator operator++(int)
    {
        auto old = *this;
        ++m_index;
        return old;
    }
    DecodingIterator& operator--()
    {
        --m_index;
        return *this;
    }
    DecodingIterator operator--(int)
    {
        auto old = *this;
        --m_index;
        return old;
    }
    DecodingIterator& operator+=(difference_type n)
    {
        m_index += n;
        return *this;
    }
    DecodingIterator& operator-=(difference_type n)
    {
        m_index -= n;
        return *this;
    }
    DecodingIterator operator+(difference_type n) const
    {
        auto it = *this;
        return it += n;
    }
    friend DecodingIterator operator+(difference_type n, DecodingIterator it) { return it += n; }
    DecodingIterator operator-(difference_type n) const
    {
        auto it = *this;
        return it -= n;
    }
    difference_type operator-(const DecodingIterator& other) const
    {
        // Both indices are made signed before subtracting, so that a distance backwards comes out
        // negative. This distance lets vector::insert allocate once for the whole range.
        return static_cast<difference_type>(m_index) - static_cast<difference_type>(other.m_index);
    }
    // Comparisons look at the index alone, so they mean something only for two iterators over the
    // same bytes, as Decode makes them.
    bool operator==(const DecodingIterator& other) const { return m_index == other.m_index; }
    auto operator<=>(const DecodingIterator& other) const { return m_index <=> other.m_index; }

private:
    const char* m_bytes;
    std::size_t m_index;
    bool m_swap;
};

// Reads size bytes at offset; false when the file ends first or cannot be read.
bool ReadAt(int fd, char* out, std::size_t size, std::uint64_t offset)
{
    // pread may deliver less than asked, so the loop goes on from where it stopped. A call
    // interrupted by a signal is repeated, and a return of 0 means the end of the file came first.
    // A size of 0 succeeds without reading.
    while (size > 0) {
        const ssize_t n = ::pread(fd, out, size, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        out += n;
        size -= static_cast<std::size_t>(n);
        offset += static_cast<std::uint64_t>(n);
    }
    return true;
}

// Decodes count raw numbers of the given width into values (filled straight
// from the bytes, without zeroing first: half the memory traffic).
void Decode(const char* data, std::size_t count, std::size_t width, bool swap, std::vector<double>& values)
{
    values.clear();
    if (width == 8)
        values.insert(values.end(), DecodingIterator<double>(data, 0, swap),
                      DecodingIterator<double>(data, count, swap));
    else
        values.insert(values.end(), DecodingIterator<float>(data, 0, swap), DecodingIterator<float>(data, count, swap));
}

// True when, from byte at of text on, only blanks come before a "-1" line:
// there the record ends.
bool RecordEndsAt(std::string_view text, std::uint64_t at)
{
    // Checked while the offset is still 64 bits wide, and before it is used as an index. A record
    // that would end past the file does not end there.
    if (at > text.size())
        return false;
    std::size_t i = static_cast<std::size_t>(at);
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n'))
        ++i;
    const std::size_t newline = text.find('\n', i);
    return i < text.size() && IsDelimiter(text.substr(i, newline == std::string_view::npos ? newline : newline - i));
}

// Works out how many bytes the data takes, checks them against the file, then decodes them or
// notes where they lie. The cursor moves only on success, so after an error Read58 can still skip
// the raw bytes by the header's count.
std::optional<std::string> BlockReader::ReadBinaryData(Record58& record, std::size_t numbers, long long headerBytes,
                                                       int byteOrder, std::uint64_t& dataBytes)
{
    const std::size_t width = BytesPerComponent(record);
    const std::uint64_t needed = static_cast<std::uint64_t>(numbers) * width;
    const std::string need =
        std::to_string(numbers) + " numbers of " + std::to_string(width) + " bytes need " + std::to_string(needed);
    // The bytes the data takes: the count when it agrees with the points;
    // else as far as the record's closing "-1" line, looked for after the
    // fewer of the two counts first (writers that count a complex number as
    // one give half the bytes).
    std::uint64_t taken = needed;
    // Take 100 complex double points: 200 numbers need 1600 bytes, but a writer that counts a
    // complex number as one gives 800. The end is looked for after 800 bytes first; if only data
    // follows there, it is looked for after 1600, and the record is then read whole. Had it ended
    // after 800, half the numbers would be missing and the record would be refused.
    if (headerBytes < 0 || static_cast<std::uint64_t>(headerBytes) != needed) {
        std::optional<std::uint64_t> end;
        std::vector<std::uint64_t> candidates = {needed};
        if (headerBytes >= 0)
            candidates.insert(static_cast<std::uint64_t>(headerBytes) < needed ? candidates.begin() : candidates.end(),
                              static_cast<std::uint64_t>(headerBytes));
        for (const std::uint64_t candidate : candidates)
            if (!end && RecordEndsAt(m_cursor.Rest(), candidate))
                end = candidate;
        // When the needed bytes would also run past the file, the check further down gives the
        // plainer message that the file is too short.
        if (!end && needed <= m_cursor.Left())
            return ": the 58b header gives " + std::to_string(headerBytes) + " bytes of data, its " + need +
                   ", and the record does not end (a \"-1\" line) after either";
        if (end && *end < needed)
            return ": the record ends after " + std::to_string(*end) + " bytes of data, its " + need;
        // With a header count of 2000 where 1600 are needed, and the "-1" line found after 2000,
        // the first 1600 bytes are decoded and all 2000 are skipped.
        if (end)
            taken = *end;
    }
    if (needed > m_cursor.Left())
        return ": the header promises " + std::to_string(needed) + " bytes of data, the file holds " +
               std::to_string(m_cursor.Left());
    // An uneven record is always decoded, because its abscissa is interleaved and has to be split
    // off. The callback sees the header fields filled in and values still empty. The cursor's
    // position serves directly as the file offset, since the view starts at the file's first byte.
    if (record.evenAbscissa && m_options.leaveDataInFile && m_options.leaveDataInFile(record)) {
        record.dataInFile = DataInFile{m_cursor.Position(), numbers, static_cast<int>(width), byteOrder == 2};
    } else {
        // Swap when exactly one of the two, the file's data or this machine, is big-endian.
        const bool swap = (byteOrder == 2) != (std::endian::native == std::endian::big);
        Decode(m_cursor.Rest().data(), numbers, width, swap, record.values);
    }
    m_cursor.Skip(static_cast<std::size_t>(taken));
    dataBytes = needed;
    return std::nullopt;
}

// The outcome is in two places: info gets what could be learned, with an error if reading failed,
// while whole is set only when every number is accounted for. The steps depend on each other: the
// header gives the form of a point, that gives the limit for the count, and only then is the data
// read.
void BlockReader::Read58(const DatasetLine& dataset, RecordInfo& info, std::optional<Record58>& whole)
{
    int byteOrder = 1;
    long long headerBytes = 0;
    long long asciiLines = 11;
    m_binary = dataset.binary;
    if (dataset.binary) {
        // Format(I6,1A1,I6,I6,I12,I12,I6,I6,I12,I12): order, format, lines, bytes, unused.
        const auto fields = ParseIntegerFields(dataset.rest, {6, 6, 12, 12});
        std::string problem;
        // The order matters: the later tests read the fields, which exist only if the line could
        // be parsed.
        if (!fields)
            problem = ": the 58b line (byte order, format, lines, bytes) is not readable";
        else if ((*fields)[0] != 1 && (*fields)[0] != 2)
            problem = ": the 58b byte order is " + std::to_string((*fields)[0]) +
                      "; only 1 (little-endian) and 2 (big-endian) are known";
        else if ((*fields)[1] != 2)
            problem =
                ": the 58b floating-point format is " + std::to_string((*fields)[1]) + "; only 2 (IEEE 754) is read";
        else if ((*fields)[2] < 11 || (*fields)[2] > 1000)
            problem = ": the 58b line gives " + std::to_string((*fields)[2]) + " header lines; 11 are needed";
        if (!problem.empty()) {
            info.error = Where() + problem;
            SkipToDelimiter(m_cursor);
            return;
        }
        byteOrder = static_cast<int>((*fields)[0]);
        asciiLines = (*fields)[2];
        headerBytes = (*fields)[3];
        info.byteCount = headerBytes;
    }

    Record58 record;
    long long count = 0;
    // In a text block, a malformed header line leaves the block's closing "-1" unread. ReadFile
    // takes it as an opening line, finds the next block's "-1" where a dataset number should be,
    // and goes back to it, so the walk falls into step again.
    if (auto error = ReadHeader(record, count)) {
        info.error = Where() + *error;
        return; // a cut header: nothing after it can be trusted, the walk goes on from here
    }
    // Copied before the data is read, so the listing's header has no values and is present even
    // when the data turns out unreadable.
    info.header = record;
    info.points = count;
    std::string_view line;
    // A 58b line may announce more than the eleven known header lines; with 13, two are passed
    // over here so that the cursor stands on the first data byte.
    for (long long extra = 11; extra < asciiLines; ++extra)
        m_cursor.NextLine(line);

    // With 1000 bytes left, binary data and 3 numbers per point, the limit is 1000 / 4 / 3 = 83
    // points.
    const std::size_t perPoint = NumbersPerPoint(record);
    // Even the smallest data (4-byte numbers, or one character each in text)
    // cannot hold more than this; larger and negative counts are refused here.
    const unsigned long long limit = m_cursor.Left() / (dataset.binary ? 4 : 1) / perPoint;
    if (count < 0 || static_cast<unsigned long long>(count) > limit) {
        info.error = Where() + ": the header promises " + std::to_string(count) + " points, the " +
                     std::to_string(m_cursor.Left()) + " bytes left in the file cannot hold them";
        if (dataset.binary)
            SkipBinaryRest(headerBytes, true);
        else
            SkipToDelimiter(m_cursor);
        return;
    }
    // The limit keeps this product, and the byte count later made from it, from overflowing: for
    // binary data, numbers is at most a quarter of the bytes left.
    const std::size_t numbers = static_cast<std::size_t>(count) * perPoint;
    const auto error = dataset.binary ? ReadBinaryData(record, numbers, headerBytes, byteOrder, info.dataBytes)
                                      : ReadAsciiData(record, numbers);
    if (dataset.binary)
        SkipBinaryRest(headerBytes, error.has_value());
    if (error) {
        info.error = Where() + *error;
        record.values.clear();
        if (!dataset.binary)
            SkipToDelimiter(m_cursor);
        return;
    }
    // Uneven data is never left in the file, so its numbers are in record.values here.
    if (!record.evenAbscissa)
        SplitUneven(record.values, record);
    whole = std::move(record);
}

// Skips a block that is not dataset 58; binary blocks by their byte count so
// that raw bytes are never taken for lines.
void SkipOtherBlock(Cursor& cursor, const DatasetLine& dataset)
{
    // The 58b field layout is assumed for other binary blocks too: header lines third, bytes
    // fourth. If the fields cannot be read or are negative, the block is searched line by line for
    // its "-1" like a text block.
    if (dataset.binary) {
        const auto fields = ParseIntegerFields(dataset.rest, {6, 6, 12, 12});
        if (fields && (*fields)[2] >= 0 && (*fields)[3] >= 0) {
            std::string_view line;
            // The line count may be any number the file gives; the loop stops at the end of the
            // file at the latest.
            for (long long i = 0; i < (*fields)[2] && cursor.NextLine(line); ++i) {
            }
            cursor.Skip(static_cast<std::size_t>(std::min<unsigned long long>((*fields)[3], cursor.Left())));
        }
    }
    SkipToDelimiter(cursor);
}

} // namespace

std::string DofText(int node, int direction)
{
    if (direction == 0)
        return std::to_string(node);
    static const char* const axes[] = {"X", "Y", "Z", "RX", "RY", "RZ"};
    // Widened before negating, because the smallest int has no positive counterpart. Direction 0
    // has already returned, so the index below starts at 0: for -4 the magnitude is 4, axes[3] is
    // "RX", and node 7 gives "7-RX".
    const long long magnitude = direction < 0 ? -static_cast<long long>(direction) : direction;
    const std::string axis = magnitude <= 6 ? axes[magnitude - 1] : std::to_string(magnitude);
    return std::to_string(node) + (direction < 0 ? "-" : "+") + axis;
}

FileContents ReadFile(const std::string& path, const ReadOptions& options)
{
    FileContents contents;
    // Must outlive the cursor and every line view taken from it. The returned contents hold
    // copies, so they stay valid after the file is unmapped.
    const FileBytes file(path);
    if (!file.error().empty()) {
        contents.error = path + ": cannot be read (" + file.error() + ")";
        return contents;
    }
    Cursor cursor(file.bytes());
    std::string_view line;
    while (SkipToDelimiter(cursor)) {
        // Remembered because this line may itself be an opening "-1". Without going back to it,
        // the walk would take closing lines for opening ones and miss blocks.
        const std::size_t lineStart = cursor.Position();
        if (!cursor.NextLine(line))
            break;
        const auto dataset = ParseDatasetLine(line);
        if (!dataset) {
            // Two "-1" lines in a row (an empty block) or stray text: look again.
            if (IsDelimiter(line))
                cursor.Seek(lineStart);
            continue;
        }
        RecordInfo info;
        // The block is appended to the listing at the end of this pass, so the present size is the
        // index it will get. A block with an error is listed too, which keeps the numbering equal
        // to the order in the file.
        info.index = contents.listing.size();
        info.dataset = dataset->number;
        info.binary = dataset->binary;
        if (dataset->number == 58) {
            std::optional<Record58> whole;
            BlockReader(path, cursor, info.index, options).Read58(*dataset, info, whole);
            if (whole) {
                // Both vectors grow together, so a record can be traced back to its listing entry
                // even when blocks before it were skipped or failed.
                contents.records.push_back(std::move(*whole));
                contents.recordIndex.push_back(info.index);
            }
        } else {
            SkipOtherBlock(cursor, *dataset);
        }
        contents.listing.push_back(std::move(info));
    }
    if (contents.listing.empty())
        contents.error = path + ": not a universal file (no dataset found)";
    return contents;
}

std::string ReadData(const std::string& path, const DataInFile& data, std::vector<double>& values)
{
    // Cleared first, so that a failure does not leave the numbers of an earlier call in place.
    values.clear();
    // Also rules out a width of 0, by which the size check below would divide.
    if (data.width != 4 && data.width != 8)
        return path + ": numbers of " + std::to_string(data.width) + " bytes cannot be read";
    std::string error;
    struct stat info {};
    const int fd = OpenRegularFile(path, info, error);
    if (fd < 0)
        return path + ": cannot be read (" + error + ")";
    const auto size = static_cast<std::uint64_t>(info.st_size);
    const auto width = static_cast<std::size_t>(data.width);
    const std::string shorter = path + ": the file is shorter than when it was read (" + std::to_string(data.numbers) +
                                " numbers at byte " + std::to_string(data.offset) + ")";
    // The offset is compared first so that the subtraction cannot wrap, and dividing avoids a
    // product that could overflow. In a file of 1000 bytes with offset 900 and width 8, 100 / 8
    // allows at most 12 numbers.
    if (data.offset > size || data.numbers > (size - data.offset) / width) {
        ::close(fd);
        return shorter;
    }
    // Read with pread, not mapped: one record at a time is small, and a copy
    // costs less than mapping and unmapping the file for it.
    const bool swap = data.bigEndian != (std::endian::native == std::endian::big);
    bool read = false;
    // Doubles already in this machine's byte order are read straight into the result; all other
    // forms need a raw buffer and a decoding pass.
    if (width == sizeof(double) && !swap) {
        values.resize(data.numbers);
        read = ReadAt(fd, reinterpret_cast<char*>(values.data()), data.numbers * width, data.offset);
    } else {
        std::vector<char> raw(data.numbers * width);
        read = ReadAt(fd, raw.data(), raw.size(), data.offset);
        if (read)
            Decode(raw.data(), data.numbers, width, swap, values);
    }
    ::close(fd);
    // The file can still change between the size check and the read. A partly filled result is
    // dropped, so that values is either complete or empty.
    if (!read) {
        values.clear();
        return shorter;
    }
    return {};
}

} // namespace uff
