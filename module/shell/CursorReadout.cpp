// The readout box and the path list of the control panel show the numbers of
// the cursor line; every drawing of a computed result ends here.
#include "display/DisplayTexts.h"
#include "display/DrawCommon.h"
#include "display/TULOView.h"
#include "resources/resource.h"
#include "shell/Globals.h"
#include "shell/ShellTexts.h"
#include "shell/TULOFORM.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Zero powers read -inf: the user sees that the value is missing rather
// than a made-up level.
CString Decibels(double power)
{
    CString text;
    text.Format("%.2f", ReadoutLevel(power));
    return text;
}

// The imaginary part comes first, as in atan2, and the result lies between -180 and 180 degrees:
// im 1, re 0 gives 90.00, and im 0, re -1 gives 180.00. Both zero read 0.00, so a missing value
// does not show here as it does in Decibels.
CString PhaseDegrees(double im, double re)
{
    CString text;
    text.Format("%.2f", std::atan2(im, re) * 180.0 / std::numbers::pi);
    return text;
}

// Joins the out-of-date note, if there is one, the values at the cursor and the averaging. The
// caller has already checked that the cursor lies within the computed lines.
CString ReadoutText(const CTULOView& view, const PageContext& page)
{
    const int X = view.Model().m_nLines;
    const int cur = view.m_nCursor;
    const double f = LineFrequency(cur, view.Model().m_dSampleFreq, X);
    const double target = ReadoutLevel(ValueAtLine(TargetRow(view, page), cur, X));
    const double total = ReadoutLevel(ValueAtLine(TotalRow(view, page), cur, X));
    CString text;
    if (view.ResultsOutOfDate())
        text = DisplayTexts::kResultsOutOfDate.In(page.english);
    CString values;
    // Both languages' formats must take these arguments in this order and type. The frequency
    // appears twice, in Hz and per minute: 25 Hz gives 1500.
    values.Format(DisplayTexts::kCursorValues.In(page.english), f, 60.0 * f, TargetName(view, page).GetString(), target,
                  total);
    CString averaging;
    averaging.Format(DisplayTexts::kCursorAveraging.In(page.english), view.Model().m_nAverages,
                     view.Model().m_dLineSpacing);
    return text + values + averaging;
}

} // namespace

// Refills rows that already exist; it adds and removes none.
void CTULOFORM::UpdateCursorReadout()
{
    CTULOView* view = GetOwnView();
    if (!view || !view->m_pApp)
        return;
    // Set before the cursor check, so the global follows this frame even when there is no line to
    // show.
    g_pView = view;
    const PageContext page = ReadPageContext(*view);
    const int cur = view->m_nCursor;
    const int X = view->Model().m_nLines;
    // With no computed lines X is 0 and any cursor fails this test, which leaves the present texts
    // standing.
    if (cur < 0 || cur >= X)
        return;
    SetDlgItemText(IDC_READOUT, ReadoutText(*view, page));

    const int rows = std::min(SeriesCount(*view), m_listPath.GetItemCount());
    for (int j = 0; j < rows; ++j) {
        // Declared inside the loop so that they start empty: a path that is not shown gets blank
        // level and phase cells, not those of the row before.
        CString name, level, phase, force;
        if (page.componentMode) {
            name.Format(ShellTexts::kMainComponentName.In(page.english), j + 1);
            level = Decibels(ValueAtLine(SeriesPowerRow(*view, page, j), cur, X));
            phase = PhaseDegrees(ValueAtLine(SeriesImRow(*view, page, j), cur, X),
                                 ValueAtLine(SeriesReRow(*view, page, j), cur, X));
            // A component has no force of its own, so its eigenvalue fills the force column.
            force = Decibels(ValueAtLine(RowOf(view->Model().m_ppEigenValue, j), cur, X));
        } else {
            name = view->m_pApp->m_strExcitation[j];
            if (SeriesShown(*view, page, j)) {
                level = Decibels(ValueAtLine(SeriesPowerRow(*view, page, j), cur, X));
                phase = PhaseDegrees(ValueAtLine(SeriesImRow(*view, page, j), cur, X),
                                     ValueAtLine(SeriesReRow(*view, page, j), cur, X));
            }
            force = Decibels(ValueAtLine(RowOf(view->Model().m_ppForcePower, j), cur, X));
        }
        m_listPath.SetItemText(j, 0, name);
        m_listPath.SetItemText(j, 1, level);
        m_listPath.SetItemText(j, 2, phase);
        m_listPath.SetItemText(j, 3, force);
    }
}
