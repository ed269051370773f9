/*
 * Maps a whole file into memory and offers it as a string_view for as long as the object lives.
 * The constructor opens, measures and maps the file, then gives back both handles; the destructor
 * removes the view. Any piece of text cut from Text() points into that view and must not outlive
 * the object.
 */
#include "data/MappedText.h"

MappedText::MappedText(const char* path)
{
    HANDLE file = OpenFileForReading(path);
    if (file == INVALID_HANDLE_VALUE)
        return;
    // Set before the size is known, so that an empty or unmappable file counts as open with empty
    // text, not as missing.
    m_bOpen = true;
    const std::int64_t size = GetFileSize64(file);
    // A mapping of zero bytes cannot be made, and a negative size would become a huge number in
    // the unsigned cast below.
    if (size > 0) {
        if (HANDLE mapping = CreateFileMapping(file, static_cast<std::uint64_t>(size))) {
            m_pView = MapViewOfFile(mapping);
            // The view stays valid without the handles it was made from, so only m_pView has to be
            // kept for the destructor.
            CloseHandle(mapping);
            if (m_pView)
                m_text = std::string_view(static_cast<const char*>(m_pView), static_cast<std::size_t>(size));
        }
    }
    CloseHandle(file);
}

MappedText::~MappedText()
{
    if (m_pView)
        UnmapViewOfFile(m_pView);
}
