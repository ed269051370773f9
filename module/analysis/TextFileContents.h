// A text file read whole for parsing. The files are small next to memory,
// and a copy cannot be pulled from under the parser by another program
// shortening the file, as a mapping could.
#pragma once

#include <string>
#include <string_view>

class TextFileContents {
public:
    explicit TextFileContents(const char* path);

    // False when the file could not be opened (missing, unreadable, no
    // regular file).
    bool IsOpen() const { return m_bOpen; }
    // The whole file; empty for an empty file or one that could not be read.
    std::string_view Text() const { return m_text; }

private:
    bool m_bOpen = false;
    std::string m_text;
};
