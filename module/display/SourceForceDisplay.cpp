// Display style 3: the identified force of every path as a power spectrum,
// with the cursor line and every force's level at it. The page is the same
// for every response point and both states of the component switch.
#include "display/CurvePanels.h"
#include "display/DisplayTexts.h"
#include "display/DrawCommon.h"
#include "display/TULOView.h"

#include <cmath>

void CTULOView::DrawSourceForce(CDC* pDC)
{
    const int X = m_nLines;
    const int cur = m_nCursor;
    DrawSourcePage(*this, pDC, DisplayTexts::kForceSpectrumTitle, m_ppForcePower, DisplayTexts::kProductSourceForce,
                   [&](const PageContext& context, ReadoutColumn& column) {
                       // Two rows a path, 40 units apart; with many paths the
                       // column runs on below the panel.
                       CString text;
                       for (int j = 0; j < SeriesCount(*this); ++j) {
                           const COLORREF colour = SeriesColour(*this, j);
                           const double force = ValueAtLine(RowOf(m_ppForcePower, j), cur, X);
                           text.Format("F%d = %.2fdB(%s)", j + 1, ReadoutLevel(force), m_strPathUnit[j].GetString());
                           column.Write(55 + 40 * j, text, colour);
                           text.Format(DisplayTexts::kPositionReadout.In(context.english),
                                       m_pApp->m_strExcitation[j].GetString());
                           column.Write(70 + 40 * j, text, colour);
                       }
                   });
}
