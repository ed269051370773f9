/*
 * Formats printf-style text of any length that fits an int, by measuring it before writing it.
 */
#include "afx/string.h"

#include <cstdio>
#include <vector>

void CString::FormatV(const char* fmt, va_list args)
{
    va_list copy;
    // The first vsnprintf uses up its argument list, so it gets the copy.
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (n < 0) {
        m_s.clear();
        return;
    }
    // m_s changes only after formatting, so its own text may be an argument.
    std::vector<char> buf(static_cast<size_t>(n) + 1);
    std::vsnprintf(buf.data(), buf.size(), fmt, args);
    m_s.assign(buf.data(), static_cast<size_t>(n));
}

void CString::Format(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    FormatV(fmt, args);
    va_end(args);
}
