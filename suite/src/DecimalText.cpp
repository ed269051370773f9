#include "DecimalText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

size_t CountDigits(std::string_view text, size_t from)
{
    size_t n = 0;
    while (from + n < text.size() && IsDigit(text[from + n]))
        ++n;
    return n;
}

// The parts of a number found at the start of a text.
struct DecimalSyntax {
    bool negative = false;
    std::string_view integerDigits;
    std::string_view fractionDigits;
    std::string_view unsignedNumber; // mantissa and exponent, without the sign
    long long exponent = 0;          // saturated; only used to tell overflow from underflow
};

// Saturating value of an exponent's digits, far beyond any double's range.
long long ExponentValue(std::string_view digits)
{
    long long value = 0;
    for (char c : digits)
        value = std::min(value * 10 + (c - '0'), 1'000'000'000LL);
    return value;
}

// false when text starts with no number.
bool ScanDecimal(std::string_view text, DecimalSyntax& syntax)
{
    size_t i = 0;
    while (i < text.size() && IsSpace(text[i]))
        ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        syntax.negative = text[i++] == '-';
    const size_t start = i;
    syntax.integerDigits = text.substr(i, CountDigits(text, i));
    i += syntax.integerDigits.size();
    if (i < text.size() && text[i] == '.') {
        syntax.fractionDigits = text.substr(i + 1, CountDigits(text, i + 1));
        i += 1 + syntax.fractionDigits.size();
    }
    if (syntax.integerDigits.empty() && syntax.fractionDigits.empty())
        return false;
    // An exponent counts only when it has digits: "2e" and "2e+" read as 2.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        const bool negativeExponent = j < text.size() && text[j] == '-';
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            ++j;
        const size_t digits = CountDigits(text, j);
        if (digits > 0) {
            const long long magnitude = ExponentValue(text.substr(j, digits));
            syntax.exponent = negativeExponent ? -magnitude : magnitude;
            i = j + digits;
        }
    }
    syntax.unsignedNumber = text.substr(start, i - start);
    return true;
}

// Decimal exponent of the first significant digit; only asked for numbers
// out of a double's range, which have one.
long long LeadingDigitExponent(const DecimalSyntax& syntax)
{
    const size_t firstInteger = syntax.integerDigits.find_first_not_of('0');
    if (firstInteger != std::string_view::npos)
        return static_cast<long long>(syntax.integerDigits.size() - firstInteger) - 1 + syntax.exponent;
    const size_t firstFraction = syntax.fractionDigits.find_first_not_of('0');
    return -static_cast<long long>(firstFraction + 1) + syntax.exponent;
}

} // namespace

double ParseDecimal(std::string_view text)
{
    DecimalSyntax syntax;
    if (!ScanDecimal(text, syntax))
        return 0.0;
    double value = 0.0;
    const char* first = syntax.unsignedNumber.data();
    const auto result = std::from_chars(first, first + syntax.unsignedNumber.size(), value);
    if (result.ec == std::errc::result_out_of_range)
        value = LeadingDigitExponent(syntax) > 0 ? HUGE_VAL : 0.0;
    return syntax.negative ? -value : value;
}

std::string FormatDecimal(double value, int decimals)
{
    // Room for the largest double in fixed notation.
    char buffer[std::numeric_limits<double>::max_exponent10 + 64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return result.ec == std::errc() ? std::string(buffer, result.ptr) : std::string("0");
}
