/*
 * Writes a filled PanelState as lines of text. Line is the one place where a line is put together,
 * and it escapes the value there, so callers pass raw text. The inversion and validation texts are
 * made by the two helpers at the end before the state is formatted; FormatPanelDump only prints
 * them.
 */
#include "PanelDump.h"

#include <charconv>

namespace {

// Items "a", "b" and "c" give "a | b | c". An empty list gives an empty value, and its line is
// still written.
std::string Join(const std::vector<std::string>& items)
{
    std::string out;
    for (size_t i = 0; i < items.size(); ++i)
        out += (i ? " | " : "") + items[i];
    return out;
}

void Line(std::string& out, std::string_view key, std::string_view value)
{
    out.append(key).append(": ").append(EscapeControlChars(value)).append("\n");
}

} // namespace

std::string EscapeControlChars(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        default: out += c;
        }
    }
    return out;
}

std::string FormatPanelDump(const PanelState& s)
{
    std::string out;
    Line(out, "title", s.title);
    Line(out, "data_path", s.dataPath);
    Line(out, "test_name", s.testName);
    Line(out, "test_no", s.testNo);
    Line(out, "responses", Join(s.responses));
    Line(out, "selected", s.selected);
    Line(out, "time_start", s.timeStart);
    Line(out, "time_end", s.timeEnd);
    Line(out, "style", s.style);
    Line(out, "components", s.components ? "on" : "off");
    Line(out, "status", s.status);
    Line(out, "progress",
         std::to_string(s.progressMin) + " " + std::to_string(s.progressMax) + " " + std::to_string(s.progressPos));
    Line(out, "columns", Join(s.columns));
    // Rows are numbered from 0; an empty list writes no row line at all.
    for (size_t i = 0; i < s.rows.size(); ++i)
        Line(out, "row " + std::to_string(i), Join(s.rows[i]));
    Line(out, "readout", s.readout);
    Line(out, "cursor", s.cursor);
    Line(out, "output_mode", s.outputMode);
    if (!s.inversion.empty()) {
        Line(out, "inversion", s.inversion);
        Line(out, "validation", s.validation);
    }
    Line(out, "files_not_loaded", s.filesNotLoaded);
    return out;
}

std::string InversionDumpText(const TpaInversion& inversion)
{
    // The exact method is printed without its parameter.
    if (inversion.method == TpaInversionMethod::Exact)
        return InversionMethodName(inversion.method);
    char number[40];
    // The shortest form of a double takes at most 24 characters, so the buffer is large enough.
    // to_chars writes no terminating zero, hence the string made from two pointers below. A
    // parameter of 0.01 becomes "0.01" in any locale.
    const auto end = std::to_chars(number, number + sizeof number, inversion.parameter).ptr;
    return InversionMethodName(inversion.method) + std::string(" ") + std::string(number, end);
}

std::string ValidationDumpText(const std::vector<int>& responseNumbers)
{
    std::string out;
    for (int n : responseNumbers)
        out += (out.empty() ? "" : " ") + std::to_string(n);
    return out.empty() ? "none" : out;
}
