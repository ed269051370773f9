// CString: the framework's text type, UTF-8 inside.
#pragma once

#include "FormatString.h"

#include <cstdarg>
#include <string>
#include <string_view>

// Holds its text in one std::string, so copies are deep. A null C string becomes empty on
// construction, and comparing with null is the same as comparing with "".
class CString {
public:
    CString() = default;
    CString(const char* s) : m_s(s ? s : "") {}
    CString(std::string s) : m_s(std::move(s)) {}
    CString(std::string_view s) : m_s(s) {}

    // printf-style formatting; the result may be of any length.
    void Format(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    void FormatV(const char* fmt, va_list args);

    // Counts bytes, not characters: a Chinese character of three UTF-8 bytes adds 3.
    int GetLength() const { return static_cast<int>(m_s.size()); }
    bool IsEmpty() const { return m_s.empty(); }
    void Empty() { m_s.clear(); }
    // The pointer belongs to this string and holds only until the string is changed or destroyed,
    // so don't keep one taken from a temporary.
    operator const char*() const { return m_s.c_str(); }
    const char* GetString() const { return m_s.c_str(); }
    const std::string& str() const { return m_s; }

    CString& operator+=(const CString& o)
    {
        m_s += o.m_s;
        return *this;
    }
    CString& operator+=(const char* o)
    {
        // Needs a non-null o, unlike the constructor.
        m_s += o;
        return *this;
    }
    // The left operand comes in by value, so appending to it leaves the caller's string alone.
    friend CString operator+(CString a, const CString& b)
    {
        a += b;
        return a;
    }
    friend CString operator+(CString a, const char* b)
    {
        a += b;
        return a;
    }
    friend CString operator+(const char* a, const CString& b) { return CString(a) += b; }
    bool operator==(const CString& o) const { return m_s == o.m_s; }
    bool operator==(const char* o) const { return m_s == (o ? o : ""); }

private:
    std::string m_s;
};

