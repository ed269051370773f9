/*
 * Formats a printf-style note in the host's language and puts it in the status bar of the main
 * window; without an MDI main frame the note is dropped.
 */
#include "shell/StatusNote.h"

#include "shell/HostApp.h"

#include "afx/doc.h"
#include "afx/wnd.h"

#include <cstdarg>

void ShowStatusNote(const char* englishFormat, const char* chineseFormat, ...)
{
    auto* main = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    if (!main)
        return;
    const CHostApp* app = GetHostApp();
    CString text;
    va_list args;
    va_start(args, chineseFormat);
    // Without a host application the Chinese format is used.
    text.FormatV(app && app->m_bEnglish ? englishFormat : chineseFormat, args);
    va_end(args);
    main->SetStatusText(text);
}
