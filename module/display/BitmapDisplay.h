// The level map display: colour scale and the unit text writer it labels
// with, as functions of their own so they are tested without a view.
#pragma once

#include "afx/gdi.h"
#include "afx/string.h"

#include <vector>

struct LevelColour {
    int red = 0;
    int green = 0;
    int blue = 0;
};

// Dark blue -> blue -> cyan -> green -> yellow -> red over levels 0 .. 255;
// levels outside are clamped.
LevelColour LevelToColour(double a);
// The colour level of value v in a map whose range starts at lo dB:
// (10 log10 v - lo) * 255 / 80, clamped to 0 .. 255; 0 for v <= 0.
double ColourLevel(double v, double lo);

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

// The colour bar's amplitude label of level dB: 20 log10 of an amplitude with
// k, plain, m or μ suffix and three decimals.
CString FormatAmplitudeLabel(double levelDb);
