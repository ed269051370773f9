#include "analysis/TextScan.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <string>

namespace {

// White space as the C locale has it.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

bool IsHexPrefix(const char* p, const char* end) { return end - p > 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X'); }

// from_chars leaves a value out of double's range unconverted; strtod in
// the C locale gives what scanf would have stored (infinity or a zero).
double OutOfRangeValue(const char* begin, const char* end)
{
    static locale_t const cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    const std::string copy(begin, end);
    return cLocale ? strtod_l(copy.c_str(), nullptr, cLocale) : 0.0;
}

} // namespace

void TextScanner::SkipSpace()
{
    while (m_pos != m_end && IsSpace(*m_pos))
        ++m_pos;
}

bool TextScanner::ScanLiteral(char c)
{
    if (m_pos == m_end || *m_pos != c)
        return false;
    ++m_pos;
    return true;
}

bool TextScanner::ScanDouble(double& value)
{
    SkipSpace();
    const char* p = m_pos;
    bool negative = false;
    if (p != m_end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    const char* digits = p;
    std::chars_format format = std::chars_format::general;
    if (IsHexPrefix(p, m_end)) {
        digits = p + 2;
        format = std::chars_format::hex;
    }
    // from_chars takes a sign of its own; a second one is no number.
    if (digits != m_end && (*digits == '+' || *digits == '-'))
        return false;
    double parsed = 0.0;
    const auto [next, error] = std::from_chars(digits, m_end, parsed, format);
    if (error == std::errc::invalid_argument)
        return false;
    if (error == std::errc::result_out_of_range)
        parsed = std::fabs(OutOfRangeValue(p, next));
    value = negative ? -parsed : parsed;
    m_pos = next;
    return true;
}

bool TextScanner::ScanInt(int& value)
{
    SkipSpace();
    const char* p = m_pos;
    if (p != m_end && *p == '+')
        ++p;
    // from_chars takes a minus of its own; a second sign is no number.
    if (p != m_pos && p != m_end && (*p == '+' || *p == '-'))
        return false;
    int parsed = 0;
    const auto [next, error] = std::from_chars(p, m_end, parsed);
    if (error != std::errc())
        return false;
    value = parsed;
    m_pos = next;
    return true;
}

bool TextScanner::ScanToken(std::string& token, std::size_t maxLength)
{
    SkipSpace();
    const char* start = m_pos;
    while (m_pos != m_end && !IsSpace(*m_pos) && static_cast<std::size_t>(m_pos - start) < maxLength)
        ++m_pos;
    if (m_pos == start)
        return false;
    token.assign(start, m_pos);
    return true;
}

int LineAt(std::string_view text, std::size_t offset)
{
    const std::string_view before = text.substr(0, offset);
    const auto breaks = std::count(before.begin(), before.end(), '\n');
    // Saturated: a text of more lines than an int counts is no measurement file.
    return breaks < std::numeric_limits<int>::max() ? 1 + static_cast<int>(breaks) : std::numeric_limits<int>::max();
}
