// Every text the host shows exists in English and in Chinese, in the
// catalogue HostTexts.h; the language flag of the project (or the command
// line) picks one at the moment of use.
#pragma once

#include "HostTexts.h"

#include <QString>

// A catalogue text as a QString, in the language asked for.
inline QString TextQ(const BilingualText& text, bool english) { return QString::fromUtf8(text.In(english)); }

inline const char* Tr(bool english, const char* englishText, const char* chineseText)
{
    return english ? englishText : chineseText;
}

inline QString TrQ(bool english, const char* englishText, const char* chineseText)
{
    return QString::fromUtf8(Tr(english, englishText, chineseText));
}

// Exit codes of the program.
enum : int {
    kExitOk = 0,
    kExitActionFailed = 1, // a batch action could not be carried out
    kExitBadInput = 2,     // bad arguments, project file or installation
};
