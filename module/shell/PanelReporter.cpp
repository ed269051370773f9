#include "shell/PanelReporter.h"

#include "display/TULOView.h"
#include "resources/resource.h"
#include "shell/TULOFORM.h"

bool PanelReporter::IsEnglish() const { return m_view.m_pApp && m_view.m_pApp->m_bEnglish; }

void PanelReporter::Show(const char* text) { AfxMessageBox(text, MB_OK); }

void PanelReporter::SetStatus(const std::string& text)
{
    if (CTULOFORM* form = m_view.GetForm())
        form->SetDlgItemText(IDC_STATUS, text.c_str());
}
