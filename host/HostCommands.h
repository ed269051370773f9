// The host's use of the command ids it shares with the module's menus 206/207
// (all of them in shell/HostApp.h, beside the framework's standard ones).
#pragma once

#include "shell/HostApp.h"

// How many recent projects the File menu lists.
inline constexpr UINT kRecentProjectCount = 5;

// Menu items of the suite's other modules, which this host does not carry.
inline constexpr UINT kSuiteModuleCommands[] = {
    IDM_PARAMETERS,
    IDM_OUTPUT_REPORT, // when no analysis view takes it
    IDM_LOAD_MAIN_MENU, IDM_RETURN_MAIN_MENU, IDM_RANDOM_SAMPLING, IDM_VARIABLE_TIMEBASE_SAMPLING,
    IDM_FRF_COMPUTE,    IDM_FRF_REALTIME,     IDM_FRF_SHOW,        IDM_OPERATING_SAMPLING,
    IDM_TPA_TIME,
};
