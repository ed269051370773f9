#include "DataFiles.h"

#include <dragonbox/dragonbox.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Shortest round-trip text of a double, laid out exactly as std::to_chars
// lays it out (the shorter of fixed and scientific, fixed on a tie).
// Dragonbox finds the same shortest digits in a fraction of the time, and the
// digits are written eight at a time. Whole numbers from 2^53 up, which
// to_chars prints in full in fixed form, and zero, infinities and NaN are left
// to it. The FRF text is mostly this.
constexpr std::size_t kRealRoom = 64; // bytes WriteReal may touch past out

constexpr std::uint64_t kPowersOfTen[] = {1ULL,
                                          10ULL,
                                          100ULL,
                                          1000ULL,
                                          10000ULL,
                                          100000ULL,
                                          1000000ULL,
                                          10000000ULL,
                                          100000000ULL,
                                          1000000000ULL,
                                          10000000000ULL,
                                          100000000000ULL,
                                          1000000000000ULL,
                                          10000000000000ULL,
                                          100000000000000ULL,
                                          1000000000000000ULL,
                                          10000000000000000ULL,
                                          100000000000000000ULL,
                                          1000000000000000000ULL};

int DigitCount(std::uint64_t v)
{
    const int guess = std::bit_width(v) * 1233 >> 12; // floor(log10(2^bits)) or one less
    return guess + (v >= kPowersOfTen[guess] ? 1 : 0);
}

// The eight digits of v < 10^8, leading zeros included, as ASCII bytes with
// the first in the lowest byte: split into halves, quarters and single
// digits in the lanes of one word.
std::uint64_t EightDigits(std::uint32_t v)
{
    const std::uint64_t halves = v / 10000 | static_cast<std::uint64_t>(v % 10000) << 32;
    const std::uint64_t hundreds = ((halves * 10486) >> 20) & 0x0000007F0000007FULL;
    const std::uint64_t quarters = (halves - hundreds * 100) << 16 | hundreds;
    const std::uint64_t tens = ((quarters * 103) >> 10) & 0x000F000F000F000FULL;
    const std::uint64_t digits = (quarters - tens * 10) << 8 | tens;
    return digits + 0x3030303030303030ULL;
}

void StoreWord(char* out, std::uint64_t word)
{
    if constexpr (std::endian::native == std::endian::big)
        word = __builtin_bswap64(word);
    std::memcpy(out, &word, sizeof word);
}

// The count decimal digits of v < 10^17 at out; up to 8 bytes after them are overwritten.
void WriteDigits(char* out, std::uint64_t v, int count)
{
    const std::uint64_t low = EightDigits(static_cast<std::uint32_t>(v % 100000000));
    if (count <= 8) {
        StoreWord(out, low >> (8 * (8 - count)));
        return;
    }
    const std::uint64_t high = v / 100000000;
    if (count > 16) {
        *out++ = static_cast<char>('0' + high / 100000000);
        count = 16;
    }
    const int first = count - 8;
    StoreWord(out, EightDigits(static_cast<std::uint32_t>(high % 100000000)) >> (8 * (8 - first)));
    StoreWord(out + first, low);
}

// Writes the text at out (with kRealRoom bytes of room) and returns its end.
char* WriteReal(char* out, double value)
{
    constexpr double kFirstInexactInteger = 9007199254740992.0; // 2^53
    if (!std::isfinite(value) || value == 0)
        return std::to_chars(out, out + kRealRoom, value).ptr;
    const auto decimal = jkj::dragonbox::to_decimal(value); // shortest, nearest, ties to even
    const int exponent = decimal.exponent;                  // value = significand x 10^exponent
    const int digits = DigitCount(decimal.significand);
    const int scientificExponent = exponent + digits - 1;
    const int scientificLength =
        digits + (digits > 1 ? 1 : 0) + (scientificExponent <= -100 || scientificExponent >= 100 ? 5 : 4);
    const int fixedLength = exponent >= 0 ? digits + exponent : digits + exponent > 0 ? digits + 1 : 2 - exponent;
    const bool fixed = fixedLength <= scientificLength;
    if (fixed && exponent >= 0 && std::abs(value) >= kFirstInexactInteger)
        return std::to_chars(out, out + kRealRoom, value).ptr;
    if (decimal.is_negative)
        *out++ = '-';
    if (fixed) {
        if (exponent >= 0) { // 12300
            WriteDigits(out, decimal.significand, digits);
            std::memset(out + digits, '0', 8); // a fixed form has at most 5 of them
            return out + digits + exponent;
        }
        const int whole = digits + exponent;
        if (whole > 0) { // 12.3
            WriteDigits(out + 1, decimal.significand, digits);
            for (int i = 0; i < whole; ++i)
                out[i] = out[i + 1];
            out[whole] = '.';
            return out + digits + 1;
        }
        const int zeros = -whole; // 0.00123, at most 20 zeros
        out[0] = '0';
        out[1] = '.';
        std::memset(out + 2, '0', 24);
        WriteDigits(out + 2 + zeros, decimal.significand, digits);
        return out + 2 + zeros + digits;
    }
    WriteDigits(out + 1, decimal.significand, digits); // 1.23e-05
    out[0] = out[1];
    out[1] = '.';
    out += digits > 1 ? digits + 1 : 1;
    *out++ = 'e';
    *out++ = scientificExponent < 0 ? '-' : '+';
    int e = std::abs(scientificExponent);
    if (e >= 100) {
        *out++ = static_cast<char>('0' + e / 100);
        e %= 100;
    }
    *out++ = static_cast<char>('0' + e / 10);
    *out++ = static_cast<char>('0' + e % 10);
    return out;
}

void AppendReal(std::string& out, double value)
{
    char buffer[kRealRoom * 2];
    out.append(buffer, WriteReal(buffer, value));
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

std::string JsonMember(std::string_view key, std::string_view value)
{
    return "\n  " + JsonQuote(key) + ": " + std::string(value);
}

namespace {

// Copies through a buffer: where the system cannot copy between the files.
// Returns the bytes copied (fewer when the source ends), or -1 with the
// failure reported to the file.
long long CopyThroughBuffer(int from, std::uint64_t offset, SafeFile& to, std::uint64_t bytes)
{
    std::vector<char> buffer(std::size_t(1) << 20);
    std::uint64_t done = 0;
    while (done < bytes) {
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), bytes - done));
        const ssize_t n = ::pread(from, buffer.data(), want, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        if (!to.Write(buffer.data(), static_cast<std::size_t>(n)))
            return -1;
        done += static_cast<std::uint64_t>(n);
    }
    return static_cast<long long>(done);
}

// Copies into the file's own descriptor where the system can. Returns the
// bytes copied (fewer when the source ends), or -1: with the failure reported
// to the file, except where the source could not be read.
long long CopyRange(int from, std::uint64_t offset, SafeFile& to, std::uint64_t bytes)
{
    std::uint64_t done = 0;
    while (done < bytes) {
        auto position = static_cast<off64_t>(offset + done);
        const ssize_t n =
            ::copy_file_range(from, &position, to.Descriptor(), nullptr, static_cast<std::size_t>(bytes - done), 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && done == 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP))
            return CopyThroughBuffer(from, offset, to, bytes);
        if (n < 0) {
            to.Fail(WriteFailure::Step::kWrite, errno);
            return -1;
        }
        if (n == 0)
            break;
        done += static_cast<std::uint64_t>(n);
    }
    return static_cast<long long>(done);
}

} // namespace

SafeFile& DataFileSet::Begin(const std::filesystem::path& path)
{
    End();
    m_files.push_back(std::make_unique<SafeFile>(path.string()));
    m_open = true;
    return *m_files.back();
}

bool DataFileSet::End()
{
    if (!m_open)
        return m_error.empty();
    m_open = false;
    SafeFile& file = *m_files.back();
    if (!m_error.empty()) { // begun after the set had failed
        file.Discard();
        return false;
    }
    if (file.Failed())
        return Fail(WriteFailureText(file.Failure(), file.Target(), m_english));
    // Its way to the disk starts now; it is finished (flushed and closed)
    // only once a number of later members are written, so that the waits for
    // the disk overlap and one journal commit serves many files.
    ::sync_file_range(file.Descriptor(), 0, 0, SYNC_FILE_RANGE_WRITE);
    for (; m_files.size() - m_finished > kUnfinishedAtMost; ++m_finished) {
        SafeFile& oldest = *m_files[m_finished];
        if (const WriteFailure failure = oldest.Finish())
            return Fail(WriteFailureText(failure, oldest.Target(), m_english));
    }
    return true;
}

bool DataFileSet::Add(const std::filesystem::path& path, std::string_view bytes)
{
    if (!m_error.empty())
        return false;
    Begin(path).Write(bytes);
    return End();
}

bool DataFileSet::AddCopy(const std::filesystem::path& path, const std::string& source, std::uint64_t offset,
                          std::uint64_t bytes)
{
    if (!m_error.empty())
        return false;
    const int from = OpenRegularFileForReading(source);
    if (from < 0)
        return Fail(m_english ? "cannot read " + source : "无法读取 " + source);
    SafeFile& to = Begin(path);
    const long long copied = to.Failed() ? -1 : CopyRange(from, offset, to, bytes);
    ::close(from);
    if (copied >= 0 && static_cast<std::uint64_t>(copied) < bytes)
        return Fail(m_english ? source + ": the file is shorter than when it was read (" + std::to_string(bytes) +
                                    " bytes at byte " + std::to_string(offset) + " to copy to " + path.string() + ")"
                              : source + ": 文件比读取时短 (要从字节 " + std::to_string(offset) + " 起复制 " +
                                    std::to_string(bytes) + " 个字节到 " + path.string() + ")");
    if (copied < 0 && !to.Failed())
        return Fail(m_english ? "cannot read " + source : "无法读取 " + source);
    return End();
}

bool DataFileSet::Commit()
{
    if (!End())
        return false;
    std::vector<SafeFile*> files;
    for (const auto& file : m_files)
        files.push_back(file.get());
    std::string failedTarget;
    if (const WriteFailure failure = CommitTogether(files, &failedTarget))
        return Fail(WriteFailureText(failure, failedTarget, m_english));
    return true;
}

std::vector<std::filesystem::path> DataFileSet::Targets() const
{
    std::vector<std::filesystem::path> targets;
    for (const auto& file : m_files)
        targets.emplace_back(file->Target());
    return targets;
}

// The first failure is the one told; with it the set is given up, and no
// temporary file stays behind.
bool DataFileSet::Fail(const std::string& error)
{
    if (m_error.empty())
        m_error = error;
    for (const auto& file : m_files)
        file->Discard();
    m_open = false;
    return false;
}

std::string WriteFileBytes(const std::filesystem::path& path, std::string_view bytes, bool english)
{
    DataFileSet file(english);
    file.Add(path, bytes) && file.Commit();
    return file.Error();
}

std::string CopyFileBytes(const std::filesystem::path& path, const std::string& source, std::uint64_t offset,
                          std::uint64_t bytes, bool english)
{
    DataFileSet file(english);
    file.AddCopy(path, source, offset, bytes) && file.Commit();
    return file.Error();
}

std::string TspHeaderText(double dSampleFreq, int nSampleType, int nWaveBlocks, const WaveCalibration& calibration,
                          std::string_view unit, std::string_view token)
{
    return FormatReal(dSampleFreq) + "," + std::to_string(nSampleType) + "," + std::to_string(nWaveBlocks) + ",0,0," +
           FormatReal(calibration.dMultiplier) + ",0," + FormatReal(calibration.dDivisor) + ",\"" + std::string(unit) +
           "\" " + std::string(token) + "\n";
}

std::string FrfFileText(double dSampleFreq, const std::vector<std::complex<double>>& lines, std::string_view forceUnit,
                        std::string_view responseUnit)
{
    const std::size_t count = lines.size();
    const int blocks = count > 0 ? static_cast<int>((count - 1) / 512) : 0;
    std::string text = FormatReal(dSampleFreq / 2.0) + ",0," + std::to_string(-blocks) + ",0\n";
    // Written in place into room for the longest numbers, then cut to length.
    const std::size_t head = text.size();
    text.resize(head + count * (3 * (kRealRoom / 2) + 2) + kRealRoom);
    char* const start = text.data() + head;
    char* out = start;
    for (const auto& h : lines) {
        out = WriteReal(out, h.real());
        *out++ = '\n';
    }
    for (const auto& h : lines) {
        out = WriteReal(out, h.imag());
        *out++ = '\n';
    }
    for (std::size_t l = 0; l < count; ++l) {
        *out++ = '1'; // coherence: read by the module, not used
        *out++ = '\n';
    }
    for (const auto& h : lines) {
        const double magnitude = std::sqrt(h.real() * h.real() + h.imag() * h.imag()); // hypot is several times slower
        out = WriteReal(out, std::isfinite(magnitude) ? magnitude : std::abs(h));
        *out++ = '\n';
    }
    text.resize(head + static_cast<std::size_t>(out - start));
    text += std::string(forceUnit) + "  " + std::string(responseUnit) + "  x\n";
    return text;
}
