// Every text the host shows exists in English and in Chinese, in the
// catalogue HostTexts.h (or SharedTexts.h when the module shows it too); the
// language flag of the project (or the command line) picks one at the moment
// of use.
#pragma once

#include "HostTexts.h"
#include "SharedTexts.h"

#include <QString>

// A catalogue text as a QString, in the language asked for.
inline QString TextQ(const BilingualText& text, bool english) { return QString::fromUtf8(text.In(english)); }

// Exit codes of the program.
enum : int {
    kExitOk = 0,
    kExitActionFailed = 1,  // a batch action could not be carried out
    kExitBadInput = 2,      // bad arguments, project file or installation
    kExitInputsLeftOut = 3, // every action ran, but inputs of the project were left out
};
