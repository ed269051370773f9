// The places of a project file's top-level members, found in its text as
// written, and the edits a save makes there.
#include "ProjectFileText.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

// A parse error is reported with its text but does not stop the test; the caller then goes on with
// an empty object.
QJsonObject Read(const QByteArray& text)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << text.constData();
    return doc.object();
}

TEST(ProjectFileTextTest, KeysInTheOrderOfTheText)
{
    struct Case {
        QByteArray text;
        QStringList keys;
    };
    // The rows cover white space, a byte order mark, and brackets and escaped quotes inside
    // strings. Keys of nested objects are not listed, an escaped key comes back decoded, and "e",
    // present twice, is listed once.
    const Case cases[] = {
        {"{}", {}},
        {" \n{ \"b\" : 1 , \"a\":2 }\n", {"b", "a"}},
        {"\xEF\xBB\xBF{\"z\": true, \"y\": null}", {"z", "y"}},
        {R"({"s": "a \"}\" , [", "n": {"x": [1, {"y": "]"}]}, "m": -1.5e+10})", {"s", "n", "m"}},
        {R"({"\u0063omment": 1, "c\"d": 2, "e": 3, "e": 4})", {"comment", "c\"d", "e"}},
    };
    for (const Case& c : cases) {
        // The result is dropped; the call only checks that Qt's parser accepts the text as well.
        Read(c.text);
        EXPECT_EQ(ObjectKeysInOrder(c.text), c.keys) << c.text.constData();
    }
}

TEST(ProjectFileTextTest, OnlyWhatChangesIsWrittenAnew)
{
    struct Case {
        const char* name;
        QByteArray text;
        QJsonObject after; // the members as the save leaves them
        QByteArray edited;
    };
    // The array broken over two lines and the 1.50 show whether a member kept its own text:
    // written anew, 1.50 would read 1.5.
    const QByteArray text = "{\n  \"b\": [1,\n        2],\n  \"a\": \"x\",\n  \"c\": 1.50\n}\n";
    // A member missing from "after" is taken out together with its comma, and a new one goes to
    // the end in the layout of the others, on a line of its own or on the shared line.
    const Case cases[] = {
        {"nothing changed", text, Read(text), text},
        {"last changed",
         text,
         {{"b", QJsonArray{1, 2}}, {"a", "x"}, {"c", 0.1}},
         "{\n  \"b\": [1,\n        2],\n  \"a\": \"x\",\n  \"c\": 0.1\n}\n"},
        {"middle left out",
         text,
         {{"b", QJsonArray{1, 2}}, {"c", 1.5}},
         "{\n  \"b\": [1,\n        2],\n  \"c\": 1.50\n}\n"},
        {"first left out, one added",
         text,
         {{"a", "x"}, {"c", 1.5}, {"d", QJsonObject{{"k", "v"}}}},
         "{\n  \"a\": \"x\",\n  \"c\": 1.50,\n  \"d\": {\"k\": \"v\"}\n}\n"},
        {"last two left out", text, {{"b", QJsonArray{1, 2}}}, "{\n  \"b\": [1,\n        2]\n}\n"},
        {"all left out", text, {}, "{}\n"},
        {"all replaced", text, {{"e", 1e-7}}, "{\n  \"e\": 1e-07\n}\n"},
        {"into an empty object", "{ }", {{"k", "a\"b"}}, "{\n  \"k\": \"a\\\"b\"\n}"},
        {"members on one line",
         R"({"a": 1, "b": 2})",
         {{"a", 1}, {"b", 3}, {"c", QJsonArray{}}},
         R"({"a": 1, "b": 3, "c": []})"},
    };
    // The state before the save is read from the same text, so a member counts as changed by its
    // value and not by its spelling: 1.5 leaves 1.50 alone.
    for (const Case& c : cases)
        EXPECT_EQ(EditedObjectText(c.text, Read(c.text), c.after), c.edited) << c.name;
}

} // namespace
