// A text file mapped read-only for the time it is parsed: no copy, no read
// buffer, and nothing is ever written to the file.
#pragma once

#include "afx/filemap.h"

#include <string_view>

class MappedText {
public:
    explicit MappedText(const char* path);
    ~MappedText();
    MappedText(const MappedText&) = delete;
    MappedText& operator=(const MappedText&) = delete;

    // False when the file could not be opened (missing, unreadable, no
    // regular file).
    bool IsOpen() const { return m_bOpen; }
    // The whole file; empty for an empty file or one that could not be
    // mapped.
    std::string_view Text() const { return m_text; }

private:
    bool m_bOpen = false;
    const void* m_pView = nullptr;
    std::string_view m_text;
};
