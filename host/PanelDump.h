// The state of an analysis frame's control panel, and the view's cursor and
// output mode, as the batch runner prints it (--dump-panel): one
// "key: value" line per item.
#pragma once

#include "compute/Inversion.h"

#include <string>
#include <string_view>
#include <vector>

struct PanelState {
    std::string title; // the analysis frame's window text
    std::string dataPath, testName, testNo;
    std::vector<std::string> responses; // combo box entries
    std::string selected;               // the selected entry, empty when none
    std::string timeStart, timeEnd;
    std::string style; // name of the checked display style radio, "none" when none is
    bool components = false;
    std::string status;
    int progressMin = 0, progressMax = 0, progressPos = 0;
    std::vector<std::string> columns;
    std::vector<std::vector<std::string>> rows; // list rows, cells by column
    std::string readout;
    // The view's state as it reports it: decimal text, empty when it does not.
    std::string cursor, outputMode;
    // The inversion the next Compute uses ("exact", "tikhonov ALPHA",
    // "tsvd TAU") and the response numbers it holds out ("2 5", "none");
    // both lines are left out while inversion is empty.
    std::string inversion, validation;
    // The input files the load found missing or refused, decimal text.
    std::string filesNotLoaded;
};

// CR, LF and tab as the two characters \r, \n and \t, so that every value
// stays on its line.
std::string EscapeControlChars(std::string_view text);

// Keys in this order: title, data_path, test_name, test_no, responses,
// selected, time_start, time_end, style, components, status, progress,
// columns, "row N" for N = 0, 1, ..., readout, cursor, output_mode,
// inversion, validation, files_not_loaded.
std::string FormatPanelDump(const PanelState& state);

// The inversion line of a host method code and parameter (the shortest
// text that reads back as the same number).
std::string InversionDumpText(const TpaInversion& inversion);
// The validation line of the held-out response numbers.
std::string ValidationDumpText(const std::vector<int>& responseNumbers);
