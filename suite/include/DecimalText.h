// Decimal numbers in edit texts, independent of the C locale (the Qt
// application sets the user's locale, under which printf and strtod may use
// a decimal comma).
#pragma once

#include <string>
#include <string_view>

// Reads the leading decimal number of text, as strtod does but for decimal
// notation only: optional white space, an optional sign, digits with an
// optional point, and an optional exponent. Reading stops at the first
// character that does not fit; text that starts with no number gives 0.
// Hexadecimal, "inf" and "nan" are not numbers here. Out of range values
// give plus or minus HUGE_VAL, or 0, as strtod does.
double ParseDecimal(std::string_view text);

// value with a fixed number of decimals and a decimal point, like "%.2f".
std::string FormatDecimal(double value, int decimals);
