// Unit texts as the styles label them: a doubled factor written as the
// factor once with a superscript 2.
#pragma once

#include "afx/gdi.h"
#include "afx/string.h"

#include <vector>

// One piece of a unit text: a run of plain text or a raised "2".
struct UnitTextRun {
    CString text;
    bool superscript = false;
};
// How DrawUnitText writes text: a doubled factor (X*X, or "ss" after "/")
// becomes the factor once with a superscript 2.
std::vector<UnitTextRun> UnitTextRuns(const CString& text);
// Writes text with its top-left corner at (x, y) in the current font and text
// colour, squared factors as a superscript 2 in a font 3/4 the height.
void DrawUnitText(CDC* pDC, int x, int y, const CString& text);
