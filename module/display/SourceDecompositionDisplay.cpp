// Display style 4: the power spectra of the principal components the
// excitation forces decompose into, with the cursor line and every
// component's level at it. The page is the same for every response point,
// both states of the component switch and any FRF availability.
#include "display/CurvePanels.h"
#include "display/DisplayTexts.h"
#include "display/DrawCommon.h"
#include "display/TULOView.h"

#include <cmath>
#include <vector>

void CTULOView::DrawSourceDecomposition(CDC* pDC)
{
    const int X = Model().m_nLines;
    const int cur = m_nCursor;
    DrawSourcePage(*this, pDC, DisplayTexts::kSourceDivisionTitle, Model().m_ppEigenValue, DisplayTexts::kProductSourceDivision,
                   [&](const PageContext& context, ReadoutColumn& column) {
                       // One row a component, 20 units apart; with more than
                       // the column holds, the strongest at the cursor.
                       std::vector<double> powers;
                       powers.reserve(SeriesCount(*this));
                       for (int i = 0; i < SeriesCount(*this); ++i)
                           powers.push_back(ValueAtLine(RowOf(Model().m_ppEigenValue, i), cur, X));
                       const std::vector<bool> shown(powers.size(), true);
                       WriteReadoutLegend(column, context, PageTextColour(*this, pDC), powers, shown, 55, 20, 0,
                                          [&](int i, int offset) {
                                              CString text;
                                              text.Format("A%d = %.2fdB ", i + 1, ReadoutLevel(powers[i]));
                                              column.Write(offset, text, SeriesColour(*this, i));
                                          });
                   });
}
