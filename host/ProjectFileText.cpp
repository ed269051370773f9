#include "ProjectFileText.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <vector>

namespace {

// One top-level member: its key and where its key and value lie in the text.
struct Member {
    QString key;
    qsizetype keyBegin = 0;   // the key's opening quote
    qsizetype valueBegin = 0; // the value's first character
    qsizetype valueEnd = 0;   // one past its last
};

struct ObjectLayout {
    qsizetype open = 0;  // the object's '{'
    qsizetype close = 0; // its '}'
    std::vector<Member> members;
};

// Walks a text that QJsonDocument has read as an object; it needs to find
// the ends of tokens only, not to check them.
class ObjectScanner {
public:
    explicit ObjectScanner(const QByteArray& text) : m_text(text) {}

    ObjectLayout Scan()
    {
        ObjectLayout layout;
        if (m_text.startsWith("\xEF\xBB\xBF"))
            m_at = 3; // a byte order mark, which Qt reads past too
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
    QString DecodedKey(qsizetype begin, qsizetype end) const
    {
        const QByteArray quoted = m_text.mid(begin, end - begin);
        if (!quoted.contains('\\'))
            return QString::fromUtf8(quoted.mid(1, quoted.size() - 2));
        return QJsonDocument::fromJson("[" + quoted + "]").array().at(0).toString();
    }

    const QByteArray& m_text;
    qsizetype m_at = 0;
};

// A replacement of text[begin, end) by `with`.
struct Splice {
    qsizetype begin, end;
    QByteArray with;
};

// What stands before a member's key on its line: "\n  " for one member a
// line, " " for members on one line.
QByteArray SeparatorBefore(const QByteArray& text, const Member& member)
{
    qsizetype start = member.keyBegin;
    while (start > 0 && (text[start - 1] == ' ' || text[start - 1] == '\t'))
        --start;
    if (start > 0 && text[start - 1] == '\n')
        return "\n" + text.mid(start, member.keyBegin - start);
    return " ";
}

// The members of `after` that the text does not hold, as "KEY": VALUE.
std::vector<QByteArray> AddedMembers(const ObjectLayout& layout, const QJsonObject& after)
{
    std::vector<QByteArray> added;
    for (const QString& key : after.keys()) {
        const bool present =
            std::any_of(layout.members.begin(), layout.members.end(), [&](const Member& m) { return m.key == key; });
        if (!present)
            added.push_back(JsonValueText(key) + ": " + JsonValueText(after.value(key)));
    }
    return added;
}

QByteArray Join(const std::vector<QByteArray>& parts, const QByteArray& separator)
{
    QByteArray out;
    for (size_t i = 0; i < parts.size(); ++i)
        out += (i ? separator : QByteArray()) + parts[i];
    return out;
}

} // namespace

QStringList ObjectKeysInOrder(const QByteArray& text)
{
    QStringList keys;
    for (const Member& member : ObjectScanner(text).Scan().members)
        if (!keys.contains(member.key))
            keys.append(member.key);
    return keys;
}

QByteArray EditedObjectText(const QByteArray& text, const QJsonObject& before, const QJsonObject& after)
{
    const ObjectLayout layout = ObjectScanner(text).Scan();
    const std::vector<Member>& members = layout.members;
    const auto kept = [&](const Member& m) { return after.contains(m.key); };
    const auto firstKept = std::find_if(members.begin(), members.end(), kept);
    const std::vector<QByteArray> added = AddedMembers(layout, after);
    if (firstKept == members.end()) {
        // Nothing of the old members stays: the object is written anew.
        const QByteArray inside = added.empty() ? QByteArray() : "\n  " + Join(added, ",\n  ") + "\n";
        return text.left(layout.open + 1) + inside + text.mid(layout.close);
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
        if (before.value(m->key) != after.value(m->key))
            splices.push_back({m->valueBegin, m->valueEnd, JsonValueText(after.value(m->key))});
    }
    if (!added.empty()) {
        const QByteArray separator = "," + SeparatorBefore(text, *lastKept);
        splices.push_back({lastKept->valueEnd, lastKept->valueEnd, separator + Join(added, separator)});
    }
    // From the end back, so that the places still hold; where an insertion
    // meets a removal at the same place, the removal goes first.
    std::sort(splices.begin(), splices.end(),
              [](const Splice& a, const Splice& b) { return a.begin != b.begin ? a.begin > b.begin : a.end > b.end; });
    QByteArray out = text;
    for (const Splice& s : splices)
        out.replace(s.begin, s.end - s.begin, s.with);
    return out;
}

QByteArray JsonValueText(const QJsonValue& value)
{
    std::vector<QByteArray> items;
    if (value.isArray()) {
        const QJsonArray array = value.toArray();
        for (const auto& item : array)
            items.push_back(JsonValueText(item));
        return "[" + Join(items, ", ") + "]";
    }
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            items.push_back(JsonValueText(it.key()) + ": " + JsonValueText(it.value()));
        return "{" + Join(items, ", ") + "}";
    }
    // A document holds only arrays and objects: the value goes in one and
    // comes out again, written as Qt writes it (numbers shortest).
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}
