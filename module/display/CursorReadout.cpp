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

// atan2 takes the imaginary part first and uses both signs, so the angle covers the full circle
// from -180 to 180: im = 1, re = -1 reads 135.00, where a plain quotient would give -45. Zero for
// both parts reads 0.00.
CString PhaseDegrees(double im, double re)
{
    CString text;
    text.Format("%.2f", std::atan2(im, re) * 180.0 / std::numbers::pi);
    return text;
}

CString ReadoutText(const CTULOView& view, const PageContext& page)
{
    const int X = view.m_nLines;
    const int cur = view.m_nCursor;
    const double f = X > 1 ? cur * 0.5 * view.m_dSampleFreq / (X - 1) : 0.0;
    const double target = ReadoutLevel(RowValue(TargetRow(view, page), cur));
    const double total = ReadoutLevel(RowValue(TotalRow(view, page), cur));
    CString text;
    if (view.ResultsOutOfDate())
        text = DisplayTexts::kResultsOutOfDate.In(page.english);
    CString values;
    values.Format(DisplayTexts::kCursorValues.In(page.english), f, 60.0 * f, TargetName(view, page).GetString(), target, total);
    CString averaging;
    averaging.Format(DisplayTexts::kCursorAveraging.In(page.english), view.m_nAverages, view.m_dLineSpacing);
    // text is empty while the results are current; otherwise the out-of-date notice comes before
    // the numbers.
    return text + values + averaging;
}

} // namespace

void CTULOFORM::UpdateCursorReadout()
{
    CTULOView* view = GetOwnView();
    if (!view || !view->m_pApp)
        return;
    // The global view is switched to this form's own view even if the cursor check below ends the
    // update.
    g_pView = view;
    const PageContext page = ReadPageContext(*view);
    const int cur = view->m_nCursor;
    // A cursor outside the computed lines leaves the old box text and list rows standing.
    if (cur < 0 || cur >= view->m_nLines)
        return;
    SetDlgItemText(IDC_READOUT, ReadoutText(*view, page));

    // Rows are only overwritten here, not inserted, so the list must already hold them; series
    // beyond its length are not shown.
    const int rows = std::min(SeriesCount(*view), m_listPath.GetItemCount());
    for (int j = 0; j < rows; ++j) {
        CString name, level, phase, force;
        // In component mode the rows are numbered from 1 and the last column shows the component's
        // eigenvalue; otherwise it shows the force power of the excitation.
        if (page.componentMode) {
            name.Format(ShellTexts::kMainComponentName.In(page.english), j + 1);
            level = Decibels(RowValue(SeriesPowerRow(*view, page, j), cur));
            phase = PhaseDegrees(RowValue(SeriesImRow(*view, page, j), cur), RowValue(SeriesReRow(*view, page, j), cur));
            force = Decibels(RowValue(view->m_ppEigenValue ? view->m_ppEigenValue[j] : nullptr, cur));
        } else {
            name = view->m_pApp->m_strExcitation[j];
            // A hidden series keeps empty level and phase texts, which clear what the row showed
            // before. Its name and force are still written.
            if (SeriesShown(*view, page, j)) {
                level = Decibels(RowValue(SeriesPowerRow(*view, page, j), cur));
                phase = PhaseDegrees(RowValue(SeriesImRow(*view, page, j), cur),
                                     RowValue(SeriesReRow(*view, page, j), cur));
            }
            force = Decibels(RowValue(view->m_ppForcePower ? view->m_ppForcePower[j] : nullptr, cur));
        }
        m_listPath.SetItemText(j, 0, name);
        m_listPath.SetItemText(j, 1, level);
        m_listPath.SetItemText(j, 2, phase);
        m_listPath.SetItemText(j, 3, force);
    }
}
