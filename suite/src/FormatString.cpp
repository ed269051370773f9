/*
 * Formats like printf into a std::string: one pass measures on a copy of the arguments, since a
 * va_list is used up by reading, the next writes; errors give an empty string.
 */
#include "FormatString.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

std::string FormatString(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string text;
    if (n >= 0) {
        std::vector<char> buf(static_cast<size_t>(n) + 1);
        std::vsnprintf(buf.data(), buf.size(), fmt, args);
        text.assign(buf.data(), static_cast<size_t>(n));
    }
    va_end(args);
    return text;
}
