// Display style 4: the power spectra of the principal components the
// excitation forces decompose into, with the cursor line and every
// component's level at it. The page is the same for every response point,
// both states of the component switch and any FRF availability.
#include "display/CurvePanels.h"
#include "display/DisplayTexts.h"
#include "display/DrawCommon.h"
#include "display/TULOView.h"

#include <cmath>

void CTULOView::DrawSourceDecomposition(CDC* pDC)
{
    const int X = m_nLines;
    const int cur = m_nCursor;
    DrawSourcePage(*this, pDC, DisplayTexts::kSourceDivisionTitle, m_ppEigenValue, DisplayTexts::kProductSourceDivision,
                   [&](const PageContext&, ReadoutColumn& column) {
                       // One row a component, 20 units apart, running on
                       // below the panel when there are many.
                       CString text;
                       for (int i = 0; i < SeriesCount(*this); ++i) {
                           const double power = ValueAtLine(RowOf(m_ppEigenValue, i), cur, X);
                           text.Format("A%d = %.2fdB ", i + 1, ReadoutLevel(power));
                           column.Write(55 + 20 * i, text, SeriesColour(*this, i));
                       }
                   });
}
