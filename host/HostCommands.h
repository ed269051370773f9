// Command ids of the host's menus beyond the framework's standard ones
// (shared with the module's menus 206/207).
#pragma once

#include "afx/types.h"

enum : UINT {
    ID_VIEW_GRAPH_COLORS = 32786,
    ID_TPA_FREQUENCY_DOMAIN = 32775,
    ID_OUTPUT_REPORT = 32801, // the analysis view writes its report and its results
    ID_EXPORT_RESULTS = 33120, // the analysis view exports its results as CSV files
    ID_EXPORT_UFF = 32772,    // the analysis view exports its results as a universal file
    ID_IMPORT_UFF = 33997,    // a new project from universal files
    ID_OPEN_PROJECT = 32850,  // File/Open Project; recent projects are ID_FILE_MRU_FILE1 + i
    // Items of the analysis module's menus.
    ID_SAVE_BITMAP = 32774,
    ID_COPY_BITMAP = 32777,
    // The inversion: settings (host dialog), quality page and its PNG file (view).
    ID_INVERSION_SETTINGS = 33121,
    ID_INVERSION_QUALITY = 33122,
    ID_SAVE_DIAGNOSTICS = 33123,
};

// How many recent projects the File menu lists.
inline constexpr UINT kRecentProjectCount = 5;

// Menu items of the suite's other modules, which this host does not carry.
inline constexpr UINT kSuiteModuleCommands[] = {
    32771, // parameter settings
    ID_OUTPUT_REPORT, // when no analysis view takes it
    32784, // load main menu
    32782, // return to main menu
    32980, // random sampling
    32981, // variable time base sampling
    32979, // FRF computation
    32983, // FRF real-time analysis
    32984, // FRF display
    32982, // operating data sampling
    32776, // time domain transfer path analysis
    ID_HELP_FINDER,
};
