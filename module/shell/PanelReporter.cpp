/*
 * Carries a task's status, progress and notes from the analysis view to the control panel of its
 * frame. The panel is looked up anew at each call, and without one the calls that need it do
 * nothing. SaveProgress and RestoreProgress belong in pairs around work that borrows the status
 * line and the bar, as there is one saved state and a second save overwrites it.
 */
#include "shell/PanelReporter.h"

#include "display/TULOView.h"
#include "resources/resource.h"
#include "shell/DecimalText.h"
#include "shell/StatusNote.h"
#include "shell/TULOFORM.h"

CTULOFORM* PanelReporter::Form() const { return m_view.GetForm(); }

bool PanelReporter::IsEnglish() const { return m_view.m_pApp && m_view.m_pApp->m_bEnglish; }

void PanelReporter::Show(const char* text) { AfxMessageBox(text, MB_OK); }

void PanelReporter::SetStatus(const std::string& text)
{
    if (CTULOFORM* form = Form())
        form->SetDlgItemText(IDC_STATUS, text.c_str());
}

void PanelReporter::SetProgressRange(int lower, int upper)
{
    // The bar takes 16-bit bounds, so both must stay within -32768 to 32767.
    if (CTULOFORM* form = Form())
        form->m_progress.SetRange(static_cast<short>(lower), static_cast<short>(upper));
}

void PanelReporter::SetProgressPosition(int position)
{
    if (CTULOFORM* form = Form())
        form->m_progress.SetPos(position);
}

void PanelReporter::ShowNow()
{
    // Paints at once, since a long task keeps the message loop from doing it.
    if (CTULOFORM* form = Form())
        form->UpdateWindow();
}

void PanelReporter::SaveProgress()
{
    if (CTULOFORM* form = Form()) {
        form->GetDlgItemText(IDC_STATUS, m_statusBefore);
        form->m_progress.GetRange(m_lowerBefore, m_upperBefore);
        m_positionBefore = form->m_progress.GetPos();
    }
}

void PanelReporter::RestoreProgress()
{
    if (CTULOFORM* form = Form()) {
        form->SetDlgItemText(IDC_STATUS, m_statusBefore);
        // The range goes back before the position, because the bar limits a position to its
        // current range.
        form->m_progress.SetRange(static_cast<short>(m_lowerBefore), static_cast<short>(m_upperBefore));
        form->m_progress.SetPos(m_positionBefore);
    }
}

void PanelReporter::SetNote(const std::string& text) { ShowStatusText(text.c_str()); }

void PanelReporter::TimeRangeLoaded(double seconds)
{
    if (CTULOFORM* form = Form()) {
        form->SetDlgItemText(IDC_TIME_START, "0");
        form->SetDlgItemText(IDC_TIME_END, FormatDecimal(seconds, 2).c_str());
    }
}

void PanelReporter::StartCursorAt(int line) { m_view.m_nCursor = line; }

void PanelReporter::Redraw(bool erase) { m_view.Invalidate(erase ? TRUE : FALSE); }
