// A minimal JSON reader for the tests: enough to check that a generated
// project file is well-formed and to read its values back.
#pragma once

#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// Holds one parsed value; JsonReader builds a tree of these by recursive descent and the tests
// walk it with the index operators. The reader keeps a single position that moves past whatever it
// accepts, and a false from any level travels up until Parse returns nothing. Accessors do not
// convert: the wrong type throws std::bad_variant_access, a missing key or index
// std::out_of_range.
struct JsonValue {
    using Object = std::map<std::string, JsonValue>;
    using Array = std::vector<JsonValue>;
    // The first alternative is the default, so a new JsonValue is a JSON null.
    std::variant<std::nullptr_t, bool, double, std::string, Array, Object> value;

    const JsonValue& operator[](const std::string& key) const { return std::get<Object>(value).at(key); }
    const JsonValue& operator[](std::size_t index) const { return std::get<Array>(value).at(index); }
    const std::string& Text() const { return std::get<std::string>(value); }
    double Number() const { return std::get<double>(value); }
    // Arrays only; asking an object for its size throws.
    std::size_t Size() const { return std::get<Array>(value).size(); }
    bool Has(const std::string& key) const { return std::get<Object>(value).count(key) > 0; }
};

class JsonReader {
public:
    // Whole text as one value, or nothing when it is not valid JSON.
    static std::optional<JsonValue> Parse(const std::string& text)
    {
        JsonReader reader(text);
        JsonValue value;
        if (!reader.ReadValue(value))
            return std::nullopt;
        // Only white space may follow the value. In "{} x" the reader stops at position 3 of 4, so
        // the text is rejected.
        reader.SkipSpace();
        if (reader.m_pos != text.size())
            return std::nullopt;
        return value;
    }

private:
    explicit JsonReader(const std::string& text) : m_text(text) {}

    void SkipSpace()
    {
        while (m_pos < m_text.size() && std::string(" \t\r\n").find(m_text[m_pos]) != std::string::npos)
            ++m_pos;
    }
    bool Take(char c)
    {
        // Spaces are skipped even when the character then does not match, which lets callers try
        // one token after another.
        SkipSpace();
        if (m_pos < m_text.size() && m_text[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }
    bool TakeWord(const std::string& word)
    {
        // compare stops at the end of the text, so a cut-off "tru" simply fails to match.
        // ReadValue has already made sure that m_pos is inside the text.
        if (m_text.compare(m_pos, word.size(), word) != 0)
            return false;
        m_pos += word.size();
        return true;
    }
    bool ReadString(std::string& out)
    {
        if (!Take('"'))
            return false;
        while (m_pos < m_text.size()) {
            const char c = m_text[m_pos++];
            if (c == '"')
                return true;
            // Without the cast, UTF-8 bytes would be negative where char is signed and be refused
            // as control characters.
            if (static_cast<unsigned char>(c) < 0x20)
                return false;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (m_pos >= m_text.size())
                return false;
            const char e = m_text[m_pos++];
            const std::string simple = "\"\\/bfnrt";
            const std::string meaning = "\"\\/\b\f\n\r\t";
            // The two strings run in parallel: 'n' is at index 5 of the first, and index 5 of the
            // second is the line feed.
            if (simple.find(e) != std::string::npos) {
                out += meaning[simple.find(e)];
            } else if (e == 'u' && m_pos + 4 <= m_text.size()) {
                const long code = std::strtol(m_text.substr(m_pos, 4).c_str(), nullptr, 16);
                m_pos += 4;
                if (code >= 0x80)
                    return false; // not needed by these tests
                // Below 0x80 a code is its own UTF-8 byte: 0041 is 0x41, the letter A.
                out += static_cast<char>(code);
            } else {
                return false;
            }
        }
        return false;
    }
    bool ReadValue(JsonValue& out)
    {
        SkipSpace();
        if (m_pos >= m_text.size())
            return false;
        const char c = m_text[m_pos];
        if (c == '{') {
            ++m_pos;
            JsonValue::Object object;
            // The empty object is settled here, so after each comma another member must follow;
            // {"a":1,} fails when ReadString meets the brace.
            if (!Take('}')) {
                do {
                    std::string key;
                    JsonValue member;
                    if (!ReadString(key) || !Take(':') || !ReadValue(member))
                        return false;
                    // A repeated key keeps its last value.
                    object[key] = std::move(member);
                } while (Take(','));
                if (!Take('}'))
                    return false;
            }
            out.value = std::move(object);
            return true;
        }
        if (c == '[') {
            ++m_pos;
            JsonValue::Array array;
            // Works as for objects: [1,] fails because no value can start with the closing
            // bracket.
            if (!Take(']')) {
                do {
                    JsonValue element;
                    if (!ReadValue(element))
                        return false;
                    array.push_back(std::move(element));
                } while (Take(','));
                if (!Take(']'))
                    return false;
            }
            out.value = std::move(array);
            return true;
        }
        if (c == '"') {
            std::string text;
            if (!ReadString(text))
                return false;
            out.value = std::move(text);
            return true;
        }
        if (TakeWord("true")) {
            out.value = true;
            return true;
        }
        if (TakeWord("false")) {
            out.value = false;
            return true;
        }
        if (TakeWord("null")) {
            out.value = nullptr;
            return true;
        }
        // What is left must be a number. strtod points end at the first character it did not use,
        // so end == start means there was none, which also catches any other unexpected character.
        const char* start = m_text.c_str() + m_pos;
        char* end = nullptr;
        const double number = std::strtod(start, &end);
        if (end == start)
            return false;
        m_pos += static_cast<std::size_t>(end - start);
        out.value = number;
        return true;
    }

    // Refers to the caller's text, which has to outlive the reader; Parse keeps the reader only
    // for its own call.
    const std::string& m_text;
    std::size_t m_pos = 0;
};
