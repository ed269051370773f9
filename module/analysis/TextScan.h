// Reading of the measurement text files the way the C scanf reads them,
// without its locale (the host runs under the user's locale, where scanf
// would want a decimal comma) and without copying: a cursor over text held
// in memory, one conversion per call.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class TextScanner {
public:
    explicit TextScanner(std::string_view text)
        : m_begin(text.data()), m_pos(text.data()), m_end(text.data() + text.size())
    {}

    // "%lf": white space skipped, then a decimal or 0x hexadecimal real with
    // an optional sign, or inf / infinity / nan. Out of range values become
    // plus or minus infinity or a (signed) zero as strtod makes them. On
    // failure nothing past the white space is consumed and value is kept.
    bool ScanDouble(double& value);
    // "%d": white space skipped, an optional sign and decimal digits. A
    // number outside int fails, consuming nothing past the white space.
    bool ScanInt(int& value);
    // A literal character of a format: matches only that very character,
    // no white space skipped.
    bool ScanLiteral(char c);
    // "%<maxLength>s": white space skipped, then up to maxLength characters
    // up to the next white space.
    bool ScanToken(std::string& token, std::size_t maxLength);
    // A space in a format: any white space, none included.
    void SkipSpace();

    bool AtEnd() const { return m_pos == m_end; }
    std::string_view Rest() const { return {m_pos, static_cast<std::size_t>(m_end - m_pos)}; }
    // How far the cursor is from the start of the text.
    std::size_t Offset() const { return static_cast<std::size_t>(m_pos - m_begin); }

private:
    const char* m_begin;
    const char* m_pos;
    const char* m_end;
};

// The line (from 1) of text that holds the character at offset.
int LineAt(std::string_view text, std::size_t offset);
