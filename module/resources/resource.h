// Resource, control and command ids of the transfer path analysis module.
// The host's menus send the same command ids; the values are fixed by the
// suite and must not change.
#pragma once

#include "afx/types.h"

// ---- resources --------------------------------------------------------------
constexpr UINT IDR_TULOTYPE = 206;    // menu and icon group of the document type, Chinese
constexpr UINT IDR_TULOTYPE_EN = 207; // the same in English mode
constexpr UINT IDD_TULO_FORM = 72;    // control panel form
constexpr UINT IDR_TOOL_MENU = 11000; // "Tool" popup; carried for the host, never loaded here

// ---- control panel controls ---------------------------------------------------
constexpr UINT IDC_DATA_PATH = 1008;
constexpr UINT IDC_TEST_NAME = 1001;
constexpr UINT IDC_TEST_NO = 1003;
constexpr UINT IDC_COMPUTE = 1301;
constexpr UINT IDC_PROGRESS = 16001;
constexpr UINT IDC_STYLE_BITMAP = 16003; // first radio button of the display style group
constexpr UINT IDC_STYLE_SPECTRUM = 16004;
constexpr UINT IDC_STYLE_VECTOR = 16005;
constexpr UINT IDC_STYLE_SOURCE_FORCE = 16006;
constexpr UINT IDC_STYLE_DECOMPOSITION = 16008;
constexpr UINT IDC_STYLE_GROUP = 16007;
constexpr UINT IDC_RESPONSE_COMBO = 16053;
constexpr UINT IDC_RESPONSE_LABEL = 16015;
constexpr UINT IDC_STATUS = 16018;
constexpr UINT IDC_TIME_GROUP = 16020;
constexpr UINT IDC_TIME_START = 16021;
constexpr UINT IDC_TIME_END = 16022;
constexpr UINT IDC_TIME_TO = 16024;
constexpr UINT IDC_MAIN_COMPONENT = 15000;
constexpr UINT IDC_PATH_LIST = 15002;
constexpr UINT IDC_READOUT = 15006;
// The labels of the three identification fields, which take the host's language.
constexpr UINT IDC_DATA_PATH_LABEL = 1009;
constexpr UINT IDC_TEST_NAME_LABEL = 1002;
constexpr UINT IDC_TEST_NO_LABEL = 1004;

// ---- menu commands ------------------------------------------------------------
// The module handles IDM_SAVE_BITMAP, IDM_COPY_BITMAP, IDM_EXPORT_UFF and the framework's
// print commands; the host handles the rest. The framework's standard
// commands (ID_FILE_NEW, ID_FILE_PRINT...) come with afx/types.h.
constexpr UINT IDM_PARAMETERS = 32771;
constexpr UINT IDM_SAVE_BITMAP = 32774;
constexpr UINT IDM_COPY_BITMAP = 32777;
// "Export Results (CSV)": the view's results as CSV files.
constexpr UINT IDM_EXPORT_RESULTS = 33120;
// "Generate Report": report.pdf and the CSV files of the export.
constexpr UINT IDM_OUTPUT_REPORT = 32801;
// The inversion: the host's settings dialog, the view's inversion-quality
// page, and that page as a 1280 x 800 PNG file (no menu item; the batch
// runner sends it).
constexpr UINT IDM_INVERSION_SETTINGS = 33121;
constexpr UINT IDM_INVERSION_QUALITY = 33122;
constexpr UINT IDM_SAVE_DIAGNOSTICS = 33123;
constexpr UINT IDM_EXPORT_UFF = 32772;
constexpr UINT IDM_IMPORT_UFF = 33997;
constexpr UINT IDM_LOAD_MAIN_MENU = 32784;
constexpr UINT IDM_RETURN_MAIN_MENU = 32782;
constexpr UINT IDM_RANDOM_SAMPLING = 32980;
constexpr UINT IDM_VARIABLE_TIMEBASE_SAMPLING = 32981;
constexpr UINT IDM_FRF_COMPUTE = 32979;
constexpr UINT IDM_FRF_REALTIME = 32983;
constexpr UINT IDM_FRF_SHOW = 32984;
constexpr UINT IDM_OPERATING_SAMPLING = 32982;
constexpr UINT IDM_TPA_FREQUENCY = 32775;
constexpr UINT IDM_TPA_TIME = 32776;
constexpr UINT IDM_GRAPH_COLORS = 32786;
// The host's: another project (its recent ones come as ID_FILE_MRU_FILE1 + i).
constexpr UINT IDM_OPEN_PROJECT = 32850;
constexpr UINT IDM_TOOL_AMPLIFY = 32779;
constexpr UINT IDM_TOOL_REDUCE = 32780;
constexpr UINT IDM_TOOL_RECOVER = 32781;
constexpr UINT IDM_TOOL_RELER = 32783;
// The host's: printing and the report in black pens ("Print in Black"), a
// check item beside Print Setup.
constexpr UINT IDM_PRINT_BLACK = 33124;
