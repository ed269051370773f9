// Messages of the loaders, in the host's language, most of them naming the
// file they are about.
#pragma once

#include "afx/doc.h"
#include "afx/string.h"

inline const char* Choose(bool english, const char* chinese, const char* englishText)
{
    return english ? englishText : chinese;
}

// format holds one %s, which becomes path.
inline void ShowFileMessage(const char* format, const CString& path)
{
    CString text;
    text.Format(format, path.GetString());
    AfxMessageBox(text, MB_OK);
}
