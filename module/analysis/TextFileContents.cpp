/*
 * Copies a file into memory: a failed open leaves IsOpen false, while a failed allocation or read
 * leaves it true with empty text.
 */
#include "analysis/TextFileContents.h"

#include "FileMapping.h"

#include <new>

TextFileContents::TextFileContents(const char* path)
{
    HANDLE file = OpenFileForReading(path);
    if (file == INVALID_HANDLE_VALUE)
        return;
    m_bOpen = true;
    const std::int64_t size = GetFileSize64(file);
    if (size > 0) {
        try {
            m_text.resize(static_cast<std::size_t>(size));
        } catch (const std::exception&) {
            m_text.clear();
        }
        const std::int64_t got = m_text.empty() ? -1 : ReadWholeFile(file, m_text.data(), size);
        // Cut to the bytes actually read, so no zero filler from the first resize reaches the
        // parser.
        m_text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    }
    CloseHandle(file);
}
