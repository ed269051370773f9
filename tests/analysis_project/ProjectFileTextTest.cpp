// The places of a project file's top-level members, found in its text as
// written, and the edits a save makes there.
#include "analysis/project/ProjectFileText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using nlohmann::json;

// If the text does not parse, the failure is reported and the caller gets a null json, because doc
// was never assigned; the test still goes on.
json Read(const std::string& text)
{
    json doc;
    EXPECT_NO_THROW(doc = json::parse(text)) << text;
    return doc;
}

TEST(ProjectFileTextTest, KeysInTheOrderOfTheText)
{
    struct Case {
        std::string text;
        std::vector<std::string> keys;
    };
    // The third text starts with a byte order mark, which is no part of the first key. In the
    // fourth, braces, brackets and an escaped quote sit inside strings and must not end a value
    // early. In the last, the escape is decoded, so the key reads comment, and the repeated e is
    // listed once.
    const Case cases[] = {
        {"{}", {}},
        {" \n{ \"b\" : 1 , \"a\":2 }\n", {"b", "a"}},
        {"\xEF\xBB\xBF{\"z\": true, \"y\": null}", {"z", "y"}},
        {R"({"s": "a \"}\" , [", "n": {"x": [1, {"y": "]"}]}, "m": -1.5e+10})", {"s", "n", "m"}},
        {R"({"\u0063omment": 1, "c\"d": 2, "e": 3, "e": 4})", {"comment", "c\"d", "e"}},
    };
    for (const Case& c : cases) {
        // The result is dropped: the call only proves that the case itself is valid JSON.
        Read(c.text);
        EXPECT_EQ(ObjectKeysInOrder(c.text), c.keys) << c.text;
    }
}

TEST(ProjectFileTextTest, OnlyWhatChangesIsWrittenAnew)
{
    struct Case {
        const char* name;
        std::string text;
        json after; // the members as the save leaves them
        std::string edited;
    };
    // The line break inside b and the trailing zero of c exist only in the text. Parsed, c equals
    // 1.5, so an unchanged member must be copied from the text, not written anew from its value.
    const std::string text = "{\n  \"b\": [1,\n        2],\n  \"a\": \"x\",\n  \"c\": 1.50\n}\n";
    // A removed member takes one comma with it, wherever it stood. An added one goes after the
    // last and follows the layout around it: an indented line of its own in the tall text, the
    // same line in the last case.
    const Case cases[] = {
        {"nothing changed", text, Read(text), text},
        {"last changed",
         text,
         {{"b", {1, 2}}, {"a", "x"}, {"c", 0.1}},
         "{\n  \"b\": [1,\n        2],\n  \"a\": \"x\",\n  \"c\": 0.1\n}\n"},
        {"middle left out", text, {{"b", {1, 2}}, {"c", 1.5}}, "{\n  \"b\": [1,\n        2],\n  \"c\": 1.50\n}\n"},
        {"first left out, one added",
         text,
         {{"a", "x"}, {"c", 1.5}, {"d", {{"k", "v"}}}},
         "{\n  \"a\": \"x\",\n  \"c\": 1.50,\n  \"d\": {\"k\": \"v\"}\n}\n"},
        {"last two left out", text, {{"b", {1, 2}}}, "{\n  \"b\": [1,\n        2]\n}\n"},
        {"all left out", text, json::object(), "{}\n"},
        {"all replaced", text, {{"e", 1e-7}}, "{\n  \"e\": 1e-07\n}\n"},
        {"into an empty object", "{ }", {{"k", "a\"b"}}, "{\n  \"k\": \"a\\\"b\"\n}"},
        {"members on one line",
         R"({"a": 1, "b": 2})",
         {{"a", 1}, {"b", 3}, {"c", json::array()}},
         R"({"a": 1, "b": 3, "c": []})"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EditedObjectText(c.text, Read(c.text), c.after), c.edited) << c.name;
}

// A file laid out by hand, with keys of other tools, odd spacing, escapes,
// a byte order mark, a duplicate key and numbers as written: a save that
// changes one value leaves every other byte as it was.
TEST(ProjectFileTextTest, AnOddLayoutKeepsEveryByteButTheChangedValue)
{
    const std::string before = "\xEF\xBB\xBF"
                               "{\t\"x-tool\" :{ \"deep\": [[[ {\"k\": \"}]\"} ]]], \"n\": 1.000e3 },\r\n"
                               "\"colors\"  :\n\t[\"#000000\"],\"note\":\"\\u00e9t\\u00e9 \\\"r\\u00e9\\\"\" ,\r\n"
                               "   \"dup\": 1, \"dup\": 2,\n"
                               "\"big\": 123456789012345678901234567890 }  \n";
    // The parser keeps the last of two equal keys, so dup is 2 in both documents given to the
    // edit; it counts as unchanged and both its places stay.
    json after = Read(before);
    after["colors"] = {"#123456"};
    const std::string expected = "\xEF\xBB\xBF"
                                 "{\t\"x-tool\" :{ \"deep\": [[[ {\"k\": \"}]\"} ]]], \"n\": 1.000e3 },\r\n"
                                 "\"colors\"  :\n\t[\"#123456\"],\"note\":\"\\u00e9t\\u00e9 \\\"r\\u00e9\\\"\" ,\r\n"
                                 "   \"dup\": 1, \"dup\": 2,\n"
                                 "\"big\": 123456789012345678901234567890 }  \n";
    EXPECT_EQ(EditedObjectText(before, Read(before), after), expected);
    EXPECT_EQ(EditedObjectText(before, Read(before), Read(before)), before);
    EXPECT_EQ(ObjectKeysInOrder(before), (std::vector<std::string>{"x-tool", "colors", "note", "dup", "big"}));
}

// The numbers a save writes, as the project files written so far hold them.
TEST(ProjectFileTextTest, NumbersAreWrittenInTheirShortestForm)
{
    struct Case {
        double value;
        const char* text;
    };
    // Shortest means the fewest digits that read back as the same double, not always the fewest
    // characters: 100000 stays plain, while 0.0001 becomes 1e-04. 2^64 needs 17 digits and is
    // filled up with zeros. Minus zero loses its sign, and infinity and NaN become null because
    // JSON has no number for them.
    const Case cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {1.0, "1"},
        {250.0, "250"},
        {100000.0, "100000"},
        {9007199254740992.0, "9007199254740992"},
        {1e16, "1e+16"},
        {1.5e300, "1.5e+300"},
        {18446744073709551616.0, "18446744073709552000"},
        {0.1, "0.1"},
        {0.125, "0.125"},
        {-2.5, "-2.5"},
        {1e-7, "1e-07"},
        {0.0001, "1e-04"},
        {0.00012, "0.00012"},
        {0.003, "0.003"},
        {1.0 / 3.0, "0.3333333333333333"},
        {5e-324, "5e-324"},
        {std::numeric_limits<double>::infinity(), "null"},
        {std::nan(""), "null"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JsonNumberText(c.value), c.text) << c.value;
    EXPECT_EQ(JsonValueText(json{{"alpha", 0.1}, {"method", "tikhonov"}}), R"({"alpha": 0.1, "method": "tikhonov"})");
    EXPECT_EQ(JsonValueText(json{1, 2.5, true, nullptr, "a"}), R"([1, 2.5, true, null, "a"])");
}

} // namespace
