#include "analysis/project/ProjectFileText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iterator>

namespace {

// One top-level member: its key and where its key and value lie in the text.
struct Member {
    std::string key;
    std::size_t keyBegin = 0;   // the key's opening quote
    std::size_t valueBegin = 0; // the value's first character
    std::size_t valueEnd = 0;   // one past its last
};

struct ObjectLayout {
    std::size_t open = 0;  // the object's '{'
    std::size_t close = 0; // its '}'
    std::vector<Member> members;
};

// Walks a text that the JSON reader has read as an object; it needs to find
// the ends of tokens only, not to check them.
class ObjectScanner {
public:
    explicit ObjectScanner(const std::string& text) : m_text(text) {}

    ObjectLayout Scan()
    {
        ObjectLayout layout;
        if (m_text.rfind("\xEF\xBB\xBF", 0) == 0)
            m_at = 3; // a byte order mark, which the reader skips too
        SkipSpace();
        layout.open = m_at++;
        for (;;) {
            SkipSpace();
            if (Peek() == '}' || m_at >= m_text.size())
                break;
            Member member;
            member.keyBegin = m_at;
            SkipString();
            member.key = DecodedKey(member.keyBegin, m_at);
            SkipSpace();
            ++m_at; // ':'
            SkipSpace();
            member.valueBegin = m_at;
            SkipValue();
            member.valueEnd = m_at;
            layout.members.push_back(member);
            SkipSpace();
            if (Peek() == ',')
                ++m_at;
        }
        layout.close = m_at;
        return layout;
    }

private:
    char Peek() const { return m_at < m_text.size() ? m_text[m_at] : '\0'; }
    static bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
    void SkipSpace()
    {
        while (IsSpace(Peek()))
            ++m_at;
    }
    void SkipString()
    {
        ++m_at; // the opening quote
        while (m_at < m_text.size() && m_text[m_at] != '"')
            m_at += m_text[m_at] == '\\' ? 2 : 1;
        ++m_at; // the closing quote
    }
    void SkipValue()
    {
        const char first = Peek();
        if (first == '"') {
            SkipString();
            return;
        }
        if (first != '{' && first != '[') {
            // A number, true, false or null: up to what follows it.
            while (m_at < m_text.size() && !IsSpace(Peek()) && Peek() != ',' && Peek() != '}')
                ++m_at;
            return;
        }
        int depth = 0;
        do {
            const char c = Peek();
            if (c == '"') {
                SkipString();
                continue;
            }
            if (c == '{' || c == '[')
                ++depth;
            else if (c == '}' || c == ']')
                --depth;
            ++m_at;
        } while (depth > 0 && m_at < m_text.size());
    }
    std::string DecodedKey(std::size_t begin, std::size_t end) const
    {
        const std::string quoted = m_text.substr(begin, end - begin);
        if (quoted.find('\\') == std::string::npos)
            return quoted.substr(1, quoted.size() - 2);
        return nlohmann::json::parse(quoted).get<std::string>();
    }

    const std::string& m_text;
    std::size_t m_at = 0;
};

// A replacement of text[begin, end) by `with`.
struct Splice {
    std::size_t begin, end;
    std::string with;
};

// What stands before a member's key on its line: "\n  " for one member a
// line, " " for members on one line.
std::string SeparatorBefore(const std::string& text, const Member& member)
{
    std::size_t start = member.keyBegin;
    while (start > 0 && (text[start - 1] == ' ' || text[start - 1] == '\t'))
        --start;
    if (start > 0 && text[start - 1] == '\n')
        return "\n" + text.substr(start, member.keyBegin - start);
    return " ";
}

// The members of `after` that the text does not hold, as "KEY": VALUE.
std::vector<std::string> AddedMembers(const ObjectLayout& layout, const nlohmann::json& after)
{
    std::vector<std::string> added;
    for (const auto& item : after.items()) {
        const std::string& key = item.key();
        const bool present =
            std::any_of(layout.members.begin(), layout.members.end(), [&](const Member& m) { return m.key == key; });
        if (!present)
            added.push_back(JsonValueText(key) + ": " + JsonValueText(item.value()));
    }
    return added;
}

std::string Join(const std::vector<std::string>& parts, const std::string& separator)
{
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i)
        out += (i ? separator : std::string()) + parts[i];
    return out;
}

// The largest magnitude up to which every whole number is a double.
constexpr double kLargestExactWhole = 9007199254740992.0; // 2^53

} // namespace

std::vector<std::string> ObjectKeysInOrder(const std::string& text)
{
    std::vector<std::string> keys;
    for (const Member& member : ObjectScanner(text).Scan().members)
        if (std::find(keys.begin(), keys.end(), member.key) == keys.end())
            keys.push_back(member.key);
    return keys;
}

std::string EditedObjectText(const std::string& text, const nlohmann::json& before, const nlohmann::json& after)
{
    const ObjectLayout layout = ObjectScanner(text).Scan();
    const std::vector<Member>& members = layout.members;
    const auto kept = [&](const Member& m) { return after.contains(m.key); };
    const auto firstKept = std::find_if(members.begin(), members.end(), kept);
    const std::vector<std::string> added = AddedMembers(layout, after);
    if (firstKept == members.end()) {
        // Nothing of the old members stays: the object is written anew.
        const std::string inside = added.empty() ? std::string() : "\n  " + Join(added, ",\n  ") + "\n";
        return text.substr(0, layout.open + 1) + inside + text.substr(layout.close);
    }

    std::vector<Splice> splices;
    // Members before the first one kept go up to its key; a later one goes
    // with the comma and space that lead to it.
    if (firstKept != members.begin())
        splices.push_back({members.front().keyBegin, firstKept->keyBegin, {}});
    const Member* lastKept = &*firstKept;
    for (auto m = firstKept; m != members.end(); ++m) {
        if (!kept(*m)) {
            splices.push_back({std::prev(m)->valueEnd, m->valueEnd, {}});
            continue;
        }
        lastKept = &*m;
        const nlohmann::json& now = after.at(m->key);
        if (!before.contains(m->key) || before.at(m->key) != now)
            splices.push_back({m->valueBegin, m->valueEnd, JsonValueText(now)});
    }
    if (!added.empty()) {
        const std::string separator = "," + SeparatorBefore(text, *lastKept);
        splices.push_back({lastKept->valueEnd, lastKept->valueEnd, separator + Join(added, separator)});
    }
    // From the end back, so that the places still hold; where an insertion
    // meets a removal at the same place, the removal goes first.
    std::sort(splices.begin(), splices.end(),
              [](const Splice& a, const Splice& b) { return a.begin != b.begin ? a.begin > b.begin : a.end > b.end; });
    std::string out = text;
    for (const Splice& s : splices)
        out.replace(s.begin, s.end - s.begin, s.with);
    return out;
}

std::string JsonValueText(const nlohmann::json& value)
{
    std::vector<std::string> items;
    if (value.is_array()) {
        for (const auto& item : value)
            items.push_back(JsonValueText(item));
        return "[" + Join(items, ", ") + "]";
    }
    if (value.is_object()) {
        for (const auto& [key, item] : value.items())
            items.push_back(JsonValueText(key) + ": " + JsonValueText(item));
        return "{" + Join(items, ", ") + "}";
    }
    if (value.is_number_float())
        return JsonNumberText(value.get<double>());
    return value.dump();
}

std::string JsonNumberText(double value)
{
    if (!std::isfinite(value))
        return "null";
    if (value == std::floor(value) && std::fabs(value) <= kLargestExactWhole)
        return std::to_string(static_cast<long long>(value));
    // The shortest digits that read back as the value, as d.ddde[+-]x.
    char buffer[40];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific).ptr;
    const std::string scientific(buffer, end);
    const std::size_t e = scientific.find('e');
    const bool negative = scientific[0] == '-';
    std::string digits = scientific.substr(negative ? 1 : 0, e - (negative ? 1 : 0));
    digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
    const int exponent = std::atoi(scientific.c_str() + e + 1);
    const int count = static_cast<int>(digits.size());

    std::string exponentForm = digits.substr(0, 1);
    if (count > 1)
        exponentForm += "." + digits.substr(1);
    const int magnitude = std::abs(exponent);
    exponentForm += std::string(exponent < 0 ? "e-" : "e+") + (magnitude < 10 ? "0" : "") + std::to_string(magnitude);

    // The digits before the decimal point: exponent + 1, none below 1.
    const int whole = exponent + 1;
    std::string plainForm;
    if (whole <= 0)
        plainForm = "0." + std::string(static_cast<std::size_t>(-whole), '0') + digits;
    else if (whole >= count)
        plainForm = digits + std::string(static_cast<std::size_t>(whole - count), '0');
    else
        plainForm =
            digits.substr(0, static_cast<std::size_t>(whole)) + "." + digits.substr(static_cast<std::size_t>(whole));
    return (negative ? "-" : "") + (plainForm.size() <= exponentForm.size() ? plainForm : exponentForm);
}
