/*
 * Passes progress, status texts and messages on to the view and its form. The form is looked up
 * anew on each call, and when there is none, calls meant for it do nothing. SaveProgress and
 * RestoreProgress work as a pair around a task that borrows the progress bar.
 */
#include "display/PanelReporter.h"

#include "DecimalText.h"
#include "display/StatusNote.h"
#include "display/TULOView.h"
#include "display/ViewPanel.h"

ViewPanel* PanelReporter::Form() const { return m_view.GetForm(); }

bool PanelReporter::IsEnglish() const { return m_view.m_pApp && m_view.m_pApp->m_bEnglish; }

void PanelReporter::Show(const char* text) { AfxMessageBox(text, MB_OK); }

void PanelReporter::SetStatus(const std::string& text)
{
    if (ViewPanel* form = Form())
        form->SetStatusText(text.c_str());
}

void PanelReporter::SetProgressRange(int lower, int upper)
{
    if (ViewPanel* form = Form())
        form->Progress().SetRange(static_cast<short>(lower), static_cast<short>(upper));
}

void PanelReporter::SetProgressPosition(int position)
{
    if (ViewPanel* form = Form())
        form->Progress().SetPos(position);
}

void PanelReporter::ShowNow()
{
    if (ViewPanel* form = Form())
        form->ShowNow();
}

// There is one set of saved values, so a second save before the restore replaces the first.
void PanelReporter::SaveProgress()
{
    if (ViewPanel* form = Form()) {
        m_statusBefore = form->StatusText();
        form->Progress().GetRange(m_lowerBefore, m_upperBefore);
        m_positionBefore = form->Progress().GetPos();
    }
}

void PanelReporter::RestoreProgress()
{
    if (ViewPanel* form = Form()) {
        form->SetStatusText(m_statusBefore);
        // The range goes before the position, because a progress bar limits its position to the
        // range in force.
        form->Progress().SetRange(static_cast<short>(m_lowerBefore), static_cast<short>(m_upperBefore));
        form->Progress().SetPos(m_positionBefore);
    }
}

// Goes through ShowStatusText rather than the form, so it does not depend on a form being there.
void PanelReporter::SetNote(const std::string& text) { ShowStatusText(text.c_str()); }

void PanelReporter::TimeRangeLoaded(double seconds)
{
    if (ViewPanel* form = Form()) {
        form->SetTimeTexts("0", FormatDecimal(seconds, 2).c_str());
    }
}

// Only stores the line; the view shows it at its next repaint.
void PanelReporter::StartCursorAt(int line) { m_view.m_nCursor = line; }

void PanelReporter::Redraw(bool erase) { m_view.Invalidate(erase ? TRUE : FALSE); }
