/*
 * Puts one-line notes into the status bar of the main MDI frame, formatting bilingual ones in the
 * host's language first; without such a frame nothing appears.
 */
#include "display/StatusNote.h"

#include "shell/HostApp.h"

#include "afx/doc.h"
#include "afx/wnd.h"

#include <cstdarg>

void ShowStatusText(const char* text)
{
    if (auto* main = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd()))
        main->SetStatusText(text);
}

void ShowStatusNote(const BilingualText& format, ...)
{
    const CHostApp* app = GetHostApp();
    CString text;
    va_list args;
    va_start(args, format);
    text.FormatV(format.In(app && app->m_bEnglish), args);
    va_end(args);
    ShowStatusText(text);
}
