#include "shell/StatusNote.h"

#include "shell/HostApp.h"

#include "afx/doc.h"
#include "afx/wnd.h"

void ShowStatusNote(const char* englishFormat, const char* chineseFormat, const char* what)
{
    auto* main = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    if (!main)
        return;
    const CHostApp* app = GetHostApp();
    CString text;
    text.Format(app && app->m_bEnglish ? englishFormat : chineseFormat, what ? what : "");
    main->SetStatusText(text);
}
