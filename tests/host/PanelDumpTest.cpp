/*
 * Pins the text of a panel dump by comparing strings, first for the escaping of a single value,
 * then for a filled and a nearly empty PanelState. The escaping keeps a readout of several lines
 * on one "key: value" line, which PanelDumps in KovuProcess.h needs because it splits its input at
 * newlines.
 */
#include "PanelDump.h"

#include <gtest/gtest.h>

namespace {

TEST(EscapeControlCharsTest, KeepsEveryValueOnItsLine)
{
    EXPECT_EQ(EscapeControlChars("f = 10.0 Hz\r\nL\t= 3 dB"), "f = 10.0 Hz\\r\\nL\\t= 3 dB");
    EXPECT_EQ(EscapeControlChars("\n\n"), "\\n\\n");
    // A backslash already in the text is not doubled, and the UTF-8 bytes of the Chinese
    // characters pass through unchanged.
    EXPECT_EQ(EscapeControlChars("路径 \\ plain"), "路径 \\ plain");
}

// Other tools read this text: its keys and their order are fixed.
TEST(FormatPanelDumpTest, PrintsEveryKeyInOrder)
{
    PanelState s;
    s.title = "Frequency Domain Transfer Path Analysis";
    s.dataPath = "/d";
    s.testName = "Car01";
    s.testNo = "1";
    s.responses = {"1 (Driver ear)", "2 (Passenger ear)"};
    s.selected = "2 (Passenger ear)";
    s.timeStart = "0";
    s.timeEnd = "10.24";
    s.style = "spectrum";
    s.components = true;
    s.status = " ";
    s.progressMin = 0;
    s.progressMax = 100;
    s.progressPos = 40;
    s.columns = {"Path", "Value(dB)", "Phase", "Force(dB)"};
    // Empty cells keep their separators, so the second row still shows four columns and ends in a
    // blank.
    s.rows = {{"Mount", "1.0", "2", "3"}, {"Arm", "", "", ""}};
    s.readout = "a\r\nb";
    s.cursor = "12";
    s.outputMode = "1";
    s.filesNotLoaded = "48";
    EXPECT_EQ(FormatPanelDump(s), "title: Frequency Domain Transfer Path Analysis\n"
                                  "data_path: /d\n"
                                  "test_name: Car01\n"
                                  "test_no: 1\n"
                                  "responses: 1 (Driver ear) | 2 (Passenger ear)\n"
                                  "selected: 2 (Passenger ear)\n"
                                  "time_start: 0\n"
                                  "time_end: 10.24\n"
                                  "style: spectrum\n"
                                  "components: on\n"
                                  "status:  \n"
                                  "progress: 0 100 40\n"
                                  "columns: Path | Value(dB) | Phase | Force(dB)\n"
                                  "row 0: Mount | 1.0 | 2 | 3\n"
                                  "row 1: Arm |  |  | \n"
                                  "readout: a\\r\\nb\n"
                                  "cursor: 12\n"
                                  "output_mode: 1\n"
                                  "files_not_loaded: 48\n");
}

// An empty value still prints its key, colon and blank; PanelDumps looks for ": " and would skip a
// line without the blank. The second search also shows that nothing stands between the columns and
// the readout when there are no rows.
TEST(FormatPanelDumpTest, NoRowsAndNoSelection)
{
    PanelState s;
    s.style = "none";
    const std::string dump = FormatPanelDump(s);
    EXPECT_NE(dump.find("responses: \nselected: \n"), std::string::npos);
    EXPECT_NE(dump.find("columns: \nreadout: \ncursor: \noutput_mode: \n"), std::string::npos);
    EXPECT_EQ(dump.find("row "), std::string::npos);
}

} // namespace
