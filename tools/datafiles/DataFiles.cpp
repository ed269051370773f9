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
#include <sys/stat.h>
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

namespace {

// Opens path for writing its new contents from the start (ended with
// FinishReplacing). A file of its own (regular, one link) is overwritten in
// place, reusing its blocks and cached pages: cutting it to nothing first makes
// ext4 flush the rewritten file to disk on close, and a rewrite soon after then
// waits for that. Anything else is removed and made anew, so a link is
// replaced, never written through. -1 when it cannot.
int OpenReplacing(const std::filesystem::path& path)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink == 1) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink == 1)
            return fd;
        if (fd >= 0)
            ::close(fd);
    }
    ::unlink(path.c_str());
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
}

// Cuts off what is left of the old contents after size bytes, and closes.
bool FinishReplacing(int fd, std::uint64_t size)
{
    const bool cut = ::ftruncate(fd, static_cast<off_t>(size)) == 0;
    return ::close(fd) == 0 && cut;
}

bool WriteAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Copies through a buffer: where the system cannot copy between the files.
// Returns the bytes copied (fewer when the source ends), or -1.
long long CopyThroughBuffer(int from, std::uint64_t offset, int to, std::uint64_t bytes)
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
        if (!WriteAll(to, buffer.data(), static_cast<std::size_t>(n)))
            return -1;
        done += static_cast<std::uint64_t>(n);
    }
    return static_cast<long long>(done);
}

// Returns the bytes copied (fewer when the source ends), or -1.
long long CopyRange(int from, std::uint64_t offset, int to, std::uint64_t bytes)
{
    std::uint64_t done = 0;
    while (done < bytes) {
        auto position = static_cast<off64_t>(offset + done);
        const ssize_t n = ::copy_file_range(from, &position, to, nullptr, static_cast<std::size_t>(bytes - done), 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && done == 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP))
            return CopyThroughBuffer(from, offset, to, bytes);
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        done += static_cast<std::uint64_t>(n);
    }
    return static_cast<long long>(done);
}

} // namespace

std::string WriteFileBytes(const std::filesystem::path& path, std::string_view bytes)
{
    const int fd = OpenReplacing(path);
    if (fd < 0)
        return "cannot create " + path.string();
    const bool written = WriteAll(fd, bytes.data(), bytes.size());
    if (!FinishReplacing(fd, bytes.size()) || !written)
        return "cannot write " + path.string();
    return {};
}

std::string CopyFileBytes(const std::filesystem::path& path, const std::string& source, std::uint64_t offset,
                          std::uint64_t bytes)
{
    const int from = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (from < 0)
        return "cannot read " + source;
    const int to = OpenReplacing(path);
    if (to < 0) {
        ::close(from);
        return "cannot create " + path.string();
    }
    const long long copied = CopyRange(from, offset, to, bytes);
    ::close(from);
    const bool closed = FinishReplacing(to, copied > 0 ? static_cast<std::uint64_t>(copied) : 0);
    if (copied >= 0 && static_cast<std::uint64_t>(copied) < bytes)
        return source + ": the file is shorter than when it was read (" + std::to_string(bytes) + " bytes at byte " +
               std::to_string(offset) + " to copy to " + path.string() + ")";
    if (copied < 0 || !closed)
        return "cannot write " + path.string();
    return {};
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
